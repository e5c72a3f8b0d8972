/*
 * Checks the fire filter from its colour ramp up to whole images. FireChannel works out one
 * channel on its own: noise folded once per wisp gives a band, the closeness of the old pixel's
 * brightness to that band gives a level, and the level gives the colour. It reads the old pixels
 * from a Before, which therefore has to be copied after the noise fill and before the filter runs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "filters/cloud_reference.h"
#include "filters/render/flame_colour.h"
#include "filters/stylize_fixture.h"

namespace {

using stylizetest::Before;
using stylizetest::Canvas;

TEST(Fires, FlameColoursAndLevels) {
  struct Case {
    double Level;
    int32_t R, G, B;
  };
  // The channels are 300 x level to the power 1, 3 and 8 for red, green and blue, capped at 255.
  // Level 0.5 gives 150, 37.5 (to even: 38) and 1.17; level 0.9 gives 270 (capped), 218.7 and
  // 129.1.
  const Case cases[] = {{0.5, 150, 38, 1}, {1.0, 255, 255, 255}, {0.0, 0, 0, 0}, {0.9, 255, 219, 129}};
  for (const Case& k : cases) {
    const flame::Colour c = flame::ColourOf(k.Level);
    EXPECT_EQ(c.R, k.R) << k.Level;
    EXPECT_EQ(c.G, k.G) << k.Level;
    EXPECT_EQ(c.B, k.B) << k.Level;
  }
  // A black pixel stays black whatever the band value; a not-a-number band is dark too.
  for (double f : {-1.0, 0.0, 0.4, 1.0}) EXPECT_EQ(flame::Level(f, 0), 0.0) << f;
  EXPECT_EQ(flame::Level(std::numeric_limits<double>::quiet_NaN(), 500), 0.0);
  EXPECT_EQ(flame::Level(0.0, 0), 0.0);
  EXPECT_DOUBLE_EQ(flame::Level(0.0, 512), 0.5);  // 1 - |1.5 - 2|
}

// The fire of one pixel, step by step.
int32_t FireChannel(const Before& old, int32_t x, int32_t y, int32_t k, int32_t d, double persistence, int32_t wisps,
                    int32_t seed) {
  double f = 0;
  for (int32_t w = 0; w < wisps; ++w) {
    const double total = cloudref::Total(x, y, old.W, old.H, seed, d, persistence, true, true, w);
    // Each wisp folds the noise around the result of the one before, so the order of w matters.
    // With no wisps f stays 0 and the band below is 2.
    f = 1 - std::fabs((total + 1) * 0.5 - f);
  }
  // Green counts twice, so s runs from 0 to 1020 and 3 s / 1024 from 0 to just under 3.
  const int32_t s = old.At(x, y, 0) + 2 * old.At(x, y, 1) + old.At(x, y, 2);
  double level = 1 - std::fabs(3.0 * s / 1024 - (std::fabs(f * f - 1) + 1));
  // Needed before the powers: the even exponent 8 would turn a negative level into blue light.
  // Written as a negation so that a not-a-number level becomes 0 too.
  if (!(level > 0)) level = 0;
  const double v = 300 * std::pow(level, k == 2 ? 1.0 : (k == 1 ? 3.0 : 8.0));
  return std::min(255, int32_t(std::nearbyint(v)));
}

TEST(Fires, FoldedWispsUnderTheMask) {
  struct Case {
    int32_t Scale;
    float Power;
    int32_t Wisp, Seed;
  };
  const Case cases[] = {{7, 0.5f, 1, 3}, {40, 1.0f, 3, 300}, {250, 0.0f, 2, -9}, {3, 0.7f, 0, 1}};
  for (const Case& k : cases)
    for (int32_t bits : {24, 32})
      for (bool soft : {false, true}) {
        Canvas c(15, 10, bits);
        c.Noise(uint32_t(bits + soft + k.Scale));
        if (soft) c.Select(stylizetest::SoftMask);
        const Before old(c);
        EXPECT_TRUE(c.Img.Fires(k.Scale, k.Power, k.Wisp, k.Seed));
        stylizetest::ExpectResult(
            c, old, 3,
            [&](int32_t x, int32_t y, int32_t ch) {
              return FireChannel(old, x, y, ch, k.Scale, double(k.Power), k.Wisp, k.Seed);
            },
            [&](int32_t x, int32_t y) { return soft ? stylizetest::SoftMask(x, y) : 255; },
            "scale " + std::to_string(k.Scale) + " bits " + std::to_string(bits));
        EXPECT_EQ(c.Log.Entries[0].Name, "火焰");
      }
}

TEST(Fires, GreyImagesAndClampedParameters) {
  Canvas grey(10, 6, 8);
  grey.Noise(1);
  const std::vector<uint8_t> before = grey.Bytes();
  // An 8-bit image is left alone, yet the call still returns true and logs its step.
  EXPECT_TRUE(grey.Img.Fires(250, 0.5f, 4, 9));
  EXPECT_EQ(grey.Bytes(), before);
  EXPECT_EQ(grey.Log.Steps(), 1);

  struct Case {
    int32_t Scale;
    float Power;
    int32_t SameScale;
    float SamePower;
  };
  const Case cases[] = {{1, 0.5f, 2, 0.5f}, {99999, 0.5f, 1000, 0.5f}, {30, -3.0f, 30, 0.0f},
                        {30, 4.0f, 30, 1.0f}, {30, std::numeric_limits<float>::quiet_NaN(), 30, 0.0f}};
  for (const Case& k : cases) {
    Canvas a(24, 16, 24), b(24, 16, 24);
    a.Noise(5);
    b.Noise(5);
    a.Img.Fires(k.Scale, k.Power, 2, 44);
    b.Img.Fires(k.SameScale, k.SamePower, 2, 44);
    // Both canvases start from the same noise, so equal bytes mean the out-of-range value acted
    // like its limit: scale 2 to 1000, power 0 to 1, not-a-number as 0.
    EXPECT_EQ(a.Bytes(), b.Bytes()) << k.Scale << " " << k.Power;
  }
}

}  // namespace
