#include <gtest/gtest.h>

#include "filters/stylize/edge_enhance_kernel.h"
#include "filters/stylize_fixture.h"

namespace {

using stylizetest::Before;
using stylizetest::Canvas;

TEST(EdgeDetectEffects, KernelsOfRoundedCosines) {
  using K = std::array<int32_t, 9>;
  const struct {
    int32_t Angle;
    K Kernel;
  } cases[] = {
      {0, {1, 0, -1, 1, 0, -1, 1, 0, -1}},
      {15, {1, 0, -1, 1, 0, -1, 1, 0, 0}},
      {45, {0, -1, -1, 1, 0, -1, 1, 1, 0}},
      {90, {-1, -1, -1, 0, 0, 0, 1, 1, 1}},
      {180, {-1, 0, 1, -1, 0, 1, -1, 0, 1}},
      {360, {1, 0, -1, 1, 0, -1, 1, 0, -1}},
      {-360, {1, 0, -1, 1, 0, -1, 1, 0, -1}},
  };
  for (const auto& k : cases) EXPECT_EQ(EdgeEnhanceKernel(k.Angle), k.Kernel) << k.Angle;
  // Angles far outside a turn give kernels of -1, 0 and 1 still.
  for (int32_t a : {2147483647, -2147483647 - 1, 123456789})
    for (int32_t w : EdgeEnhanceKernel(a)) EXPECT_TRUE(w >= -1 && w <= 1) << a;
}

// A plain convolution with the neighbours outside the image left out.
TEST(EdgeDetectEffects, MatchesAConvolutionWithoutOutsideNeighbours) {
  for (int32_t angle : {0, 45, 135, 15, -100})
    for (int32_t bits : stylizetest::kBits)
      for (bool soft : {false, true}) {
        Canvas c(15, 10, bits);
        c.Noise(uint32_t(angle + bits + soft));
        if (soft) c.Select(stylizetest::SoftMask);
        const Before old(c);
        const std::array<int32_t, 9> k = EdgeEnhanceKernel(angle);
        c.Img.EdgeDetectEffects(angle);
        stylizetest::ExpectResult(
            c, old, bits == 8 ? 1 : 3,
            [&](int32_t x, int32_t y, int32_t ch) {
              int32_t sum = 0;
              for (int32_t j = -1; j <= 1; ++j)
                for (int32_t i = -1; i <= 1; ++i)
                  if (old.Inside(x + i, y + j)) sum += k[size_t((j + 1) * 3 + i + 1)] * old.At(x + i, y + j, ch);
              return std::clamp(sum, 0, 255);
            },
            [&](int32_t x, int32_t y) { return soft ? stylizetest::SoftMask(x, y) : 255; },
            "angle " + std::to_string(angle) + " bits " + std::to_string(bits));
      }
}

TEST(EdgeDetectEffects, FlatAreasGoBlackExceptAtTheBorder) {
  Canvas c(5, 4, 8);
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 5; ++x) *c.At(x, y) = 60;
  c.Img.EdgeDetectEffects(0);
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 5; ++x) {
      // The left column sums -v per row (clamped to 0), the right one +v: 180 in the
      // middle rows and 120 in the corners, where one row is missing.
      const int32_t rows = (y > 0) + 1 + (y < 3);
      EXPECT_EQ(*c.At(x, y), x == 4 ? 60 * rows : 0) << x << "," << y;
    }
}

}  // namespace
