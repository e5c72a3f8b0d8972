#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "filters/lane_math.h"
#include "filters/render/fractal_iteration.h"
#include "filters/render/fractal_lanes.h"
#include "platform/colors.h"
#include "filters/stylize_fixture.h"

namespace {

using stylizetest::Before;
using stylizetest::Canvas;

constexpr double kFixR = -0.81442, kFixI = 0.19633;

TEST(Fractal, EscapeCountsOfTheKinds) {
  // The pinned number: c = 1 runs 1, 2, 5, 26 and escapes at i = 3 with q 676 after 25.
  const fractal::Escape one = fractal::IterateMandelbrot(1, 0, 100);
  EXPECT_NEAR(one.Mu, 0.5743712338, 1e-9);
  EXPECT_DOUBLE_EQ(one.Q, 676);

  // Each kind's path to its escape: the step i, the modulus q that escaped and the one
  // before it (0 for an escape before any step).
  struct Case {
    const char* What;
    fractal::Escape Got;
    int32_t I;
    double Q, Previous, Level;
  };
  const double ll128 = fractal::kLogLog128, julia = std::log(std::log(129.000001));
  const Case cases[] = {
      {"mandelbrot at once", fractal::IterateMandelbrot(12, 0, 100), 0, 144, 0, ll128},
      // 2, 10, 1002.
      {"cubic c = 2", fractal::IterateMandelbrotCubic(2, 0, 100), 2, 1002.0 * 1002.0, 100, ll128},
      // 2, 18.
      {"quartic c = 2", fractal::IterateMandelbrotQuartic(2, 0, 100), 1, 324, 4, ll128},
      // i, 1 + i, -4 + i, 161 - 239i.
      {"quartic c = i", fractal::IterateMandelbrotQuartic(0, 1, 100), 3, 161.0 * 161 + 239.0 * 239, 17, ll128},
      // With K = 0 from 3: 3, 9, 81.
      {"julia from 3", fractal::IterateJulia(3, 0, 0, 0, 100), 2, 6561, 81, julia},
      // z 3, C 3; z 12, C 13.5.
      {"spider c = 3", fractal::IterateSpider(3, 0, 100), 1, 144, 9, ll128},
      // z 1 + i, C 1 + i; z 1 + 3i, C 1.5 + 3.5i; z -6.5 + 9.5i.
      {"spider c = 1 + i", fractal::IterateSpider(1, 1, 100), 2, 132.5, 10, ll128},
  };
  for (const Case& k : cases) {
    EXPECT_DOUBLE_EQ(k.Got.Q, k.Q) << k.What;
    const double l1 = fractal::SmoothIterationLog(k.Q), l0 = fractal::SmoothIterationLog(k.Previous);
    EXPECT_NEAR(k.Got.Mu, (k.I - 2) - (l1 - k.Level) / (l1 - l0), 1e-12) << k.What;
  }
  // An escape before any step lies about -2; a first modulus of exactly 128 gives the
  // Julia set -2 exactly and the other kinds a little less.
  EXPECT_NEAR(fractal::IterateMandelbrot(12, 0, 100).Mu, -2, 0.01);
  EXPECT_EQ(fractal::IterateJulia(8, 8, kFixR, kFixI, 100).Mu, -2);
  const fractal::Escape m = fractal::IterateMandelbrot(8, 8, 100);
  EXPECT_LT(m.Mu, -2);
  EXPECT_GT(m.Mu, -2.01);
  // Points that stay: mu is the limit, q the modulus tested last; no iterations at all
  // leave q at 0.
  const fractal::Escape inside = fractal::IterateMandelbrot(-0.1, 0.1, 100);
  EXPECT_EQ(inside.Mu, 100);
  EXPECT_GT(inside.Q, 0);
  EXPECT_LT(inside.Q, 1);
  const fractal::Escape none = fractal::IterateMandelbrot(-0.1, 0.1, 0);
  EXPECT_EQ(none.Mu, 0);
  EXPECT_EQ(none.Q, 0);
}

TEST(Fractal, SineTableAndAngles) {
  const std::vector<uint8_t> table = fractal::SineColourTable();
  ASSERT_EQ(table.size(), 32769u);
  EXPECT_EQ(table[0], 128);
  EXPECT_EQ(table[8192], 255);
  EXPECT_EQ(table[24576], 0);
  // Negative angles come back into one turn; angles that are not finite read entry 0.
  EXPECT_EQ(fractal::SineIndex(-6.28318530717958 / 4), 24576);
  EXPECT_EQ(fractal::SineIndex(6.28318530717958 * 3 + 6.28318530717958 / 4), 8192);
  EXPECT_EQ(fractal::SineIndex(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(fractal::SineIndex(std::numeric_limits<double>::infinity()), 0);
}

TEST(Fractal, PixelOfTheStandardView) {
  // On a 4 x 4 view of radius 2 around 0, pixel (3, 2) is c = 1; black gives phases 0.
  for (int32_t bits : stylizetest::kBits) {
    Canvas c(4, 4, bits);
    c.Noise(7);
    const uint8_t alpha = bits == 32 ? c.At(3, 2)[3] : 0;
    EXPECT_FALSE(c.Img.Fractal(0, 0, kFixR, kFixI, 2, 100, 0, 0));
    if (bits == 8) {
      EXPECT_EQ(c.At(3, 2)[0], 145);  // the red factor at the blue phase
    } else {
      EXPECT_EQ(c.At(3, 2)[0], 137);
      EXPECT_EQ(c.At(3, 2)[1], 141);
      EXPECT_EQ(c.At(3, 2)[2], 145);
    }
    if (bits == 32) {
      EXPECT_EQ(c.At(3, 2)[3], alpha);
    }
    ASSERT_EQ(c.Log.Entries.size(), 2u);
    EXPECT_EQ(c.Log.Entries[0].Name, "分形");
  }
}

TEST(Fractal, ViewsKindsAndTheMask) {
  // Radius 0: every pixel is the centre, one colour.
  Canvas flat(9, 5, 24);
  flat.Noise(2);
  flat.Img.Fractal(-0.3, 0.2, kFixR, kFixI, 0, 100, platform::Rgb(40, 90, 200), 1);
  for (int32_t y = 0; y < 5; ++y)
    for (int32_t x = 0; x < 9; ++x)
      for (int32_t k = 0; k < 3; ++k) ASSERT_EQ(flat.At(x, y)[k], flat.At(0, 0)[k]) << x << "," << y;

  // The Spider with a centre of exactly 0 is drawn around -0.5; 0.0001 is drawn where it says.
  auto spider = [](double startR) {
    Canvas c(24, 16, 24);
    c.Img.Fractal(startR, 0.1, kFixR, kFixI, 1.5, 100, 0x00336699, 4);
    return c.Bytes();
  };
  EXPECT_EQ(spider(0), spider(-0.5));
  EXPECT_NE(spider(0.0001), spider(-0.5));

  // A kind outside the list leaves the pixels as they are.
  Canvas other(6, 4, 24);
  other.Noise(3);
  const std::vector<uint8_t> before = other.Bytes();
  other.Img.Fractal(0, 0, kFixR, kFixI, 2, 100, 0, 5);
  EXPECT_EQ(other.Bytes(), before);
  EXPECT_EQ(other.Log.Steps(), 1);

  // Under a soft mask every channel is old + (value - old) m / 255 of the unmasked value.
  for (int32_t bits : stylizetest::kBits)
    for (int32_t kind = 0; kind < 5; ++kind) {
      Canvas whole(15, 10, bits), soft(15, 10, bits);
      whole.Noise(uint32_t(bits + kind));
      soft.Noise(uint32_t(bits + kind));
      soft.Select(stylizetest::SoftMask);
      const Before old(soft);
      whole.Img.Fractal(-0.4, 0.1, kFixR, kFixI, 1.7, 60, platform::Rgb(10, 200, 77), kind);
      soft.Img.Fractal(-0.4, 0.1, kFixR, kFixI, 1.7, 60, platform::Rgb(10, 200, 77), kind);
      stylizetest::ExpectResult(
          soft, old, bits == 8 ? 1 : 3, [&](int32_t x, int32_t y, int32_t k) { return whole.At(x, y)[k]; },
          stylizetest::SoftMask, "kind " + std::to_string(kind) + " bits " + std::to_string(bits));
    }
}

}  // namespace

namespace {

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

TEST(Fractal, QuadraticLanesGiveTheScalarEscapes) {
  const fractal::FractalForms forms = fractal::FractalFormsAt(Simd::Active());
  if (!forms.QuadraticEscapes) GTEST_SKIP() << "no wide lanes here";
  // Points inside, on the way out, escaping at once, far off and not numbers, in rows of
  // lengths around the lane blocks, for the Mandelbrot and the Julia set.
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  std::vector<double> xs;
  for (int32_t k = 0; k < 53; ++k) xs.push_back(-2.2 + k * 0.061);
  const double odd[] = {0.0, -0.0, 0.25, -0.75, 12, -1e300, 1e300, nan, inf, -inf, 0.2500000000000001, -2};
  xs.insert(xs.end(), std::begin(odd), std::end(odd));
  const double ys[] = {0.0, 0.1, -0.65, 1.0, 1e200, nan};
  for (bool julia : {false, true})
    for (int32_t iterations : {0, 1, 2, 7, 100})
      for (double y : ys)
        for (size_t n : {size_t(1), size_t(7), size_t(8), size_t(9), xs.size()}) {
          std::vector<fractal::Escape> got(n);
          forms.QuadraticEscapes(xs.data(), y, int32_t(n), julia, kFixR, kFixI, iterations, got.data());
          for (size_t j = 0; j < n; ++j) {
            const fractal::Escape want = julia ? fractal::IterateJulia(xs[j], y, kFixR, kFixI, iterations)
                                               : fractal::IterateMandelbrot(xs[j], y, iterations);
            ASSERT_TRUE(SameBits(got[j].Mu, want.Mu) && SameBits(got[j].Q, want.Q))
                << (julia ? "julia" : "mandelbrot") << " it " << iterations << " at " << xs[j] << "," << y
                << ": " << got[j].Mu << "/" << got[j].Q << " vs " << want.Mu << "/" << want.Q;
          }
        }
}

TEST(Fractal, RenderWithoutLanesIsTheSame) {
  for (int32_t bits : stylizetest::kBits)
    for (int32_t kind : {0, 3}) {
      auto render = [&](bool lanes) {
        const Simd::ScopedCap cap(lanes ? Simd::kAvx512Vbmi : Simd::kPlain);
        Canvas c(67, 23, bits);
        c.Noise(uint32_t(bits + kind));
        c.Select(stylizetest::SoftMask);
        c.Img.Fractal(-0.4, 0.05, kFixR, kFixI, 1.7, 100, 0x00336699, kind);
        return c.Bytes();
      };
      EXPECT_EQ(render(true), render(false)) << bits << " bits, kind " << kind;
    }
}
