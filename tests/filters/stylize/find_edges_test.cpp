#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "filters/edge_frame.h"
#include "filters/stylize_fixture.h"

namespace {

using stylizetest::Before;
using stylizetest::Canvas;

// Sobel with the edge pixels repeated, written out per pixel; 255 minus the rounded root.
int32_t Expected(const Before& b, int32_t x, int32_t y, int32_t k) {
  auto s = [&](int32_t dx, int32_t dy) { return b.Clamped(x + dx, y + dy, k); };
  const int32_t gx = s(-1, -1) + 2 * s(-1, 0) + s(-1, 1) - s(1, -1) - 2 * s(1, 0) - s(1, 1);
  const int32_t gy = s(-1, -1) + 2 * s(0, -1) + s(1, -1) - s(-1, 1) - 2 * s(0, 1) - s(1, 1);
  const int32_t v = std::min(gx * gx + gy * gy, 65025);
  return 255 - int32_t(std::nearbyint(std::sqrt(double(v))));
}

// The computed magnitude is the table's for every sum of squares a 3 x 3 Sobel can give.
TEST(FindEdges, ComputedMagnitudeIsTheTables) {
  const std::vector<int32_t> table = MagnitudeTable();
  for (int32_t m = 0; m <= 2 * 1020 * 1020; ++m)
    ASSERT_EQ(MagnitudeOf(m), table[size_t(std::min(m, kSquares255))]) << m;
}

TEST(FindEdges, MatchesTheSobelDefinitionInEveryFormatAndMask) {
  for (int32_t bits : stylizetest::kBits)
    for (bool soft : {false, true}) {
      Canvas c(61, 10, bits);  // wide enough for the 32-byte lanes and their tails
      c.Noise(uint32_t(bits + soft));
      if (soft) c.Select(stylizetest::SoftMask);
      const Before old(c);
      EXPECT_TRUE(c.Img.FindEdges());
      stylizetest::ExpectResult(
          c, old, bits == 8 ? 1 : 3, [&](int32_t x, int32_t y, int32_t k) { return Expected(old, x, y, k); },
          [&](int32_t x, int32_t y) { return soft ? stylizetest::SoftMask(x, y) : 255; },
          "bits " + std::to_string(bits));
      ASSERT_EQ(c.Log.Entries.size(), 2u);
      EXPECT_EQ(c.Log.Entries[0].Name, "查找边缘");
    }
}

TEST(FindEdges, SmallGradientsAndAStep) {
  // Grids whose centre has v = 0 and v = 2 (Gx and Gy share their parity, so v = 1
  // cannot occur and the table's 254 there is not reachable).
  struct Case {
    uint8_t Grid[9];
    int32_t Centre;
  };
  const Case cases[] = {
      {{5, 5, 5, 5, 5, 5, 5, 5, 5}, 255},  // v = 0
      {{5, 5, 5, 5, 5, 5, 5, 5, 6}, 254},  // Gx = -1, Gy = -1: v = 2
      {{5, 5, 5, 5, 5, 5, 6, 5, 5}, 254},  // bottom-left one up: v = 2
  };
  for (const Case& k : cases) {
    Canvas c(3, 3, 8);
    for (int32_t i = 0; i < 9; ++i) *c.At(i % 3, i / 3) = k.Grid[i];
    c.Img.FindEdges();
    EXPECT_EQ(*c.At(1, 1), k.Centre);
  }
  // A 0 to 255 step: both columns beside it clamp to 0, the rest stays white.
  Canvas step(8, 3, 24);
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 8; ++x)
      for (int32_t k = 0; k < 3; ++k) step.At(x, y)[k] = x < 4 ? 0 : 255;
  step.Img.FindEdges();
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 8; ++x)
      EXPECT_EQ(step.At(x, y)[1], x == 3 || x == 4 ? 0 : 255) << x << "," << y;
}

}  // namespace
