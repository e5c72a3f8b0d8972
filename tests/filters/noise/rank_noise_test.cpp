// Median, noise reduction and added noise against windows written out in the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/clock.h"
#include "platform/rnd.h"
#include "filters/stylize_fixture.h"

namespace {

using stylizetest::Before;
using stylizetest::Canvas;

// The values of channel k over the (2r + 1)^2 window of (x, y) clipped to the image.
std::vector<int32_t> Window(const Before& old, int32_t x, int32_t y, int32_t r, int32_t k) {
  // The pixel itself is in its window, so the result is never empty for a pixel inside the
  // picture. Radius 0 gives that one value, radius 1 gives nine inside and four at a corner.
  std::vector<int32_t> v;
  for (int32_t yy = y - r; yy <= y + r; ++yy)
    for (int32_t xx = x - r; xx <= x + r; ++xx)
      if (old.Inside(xx, yy)) v.push_back(old.At(xx, yy, k));
  // The rank lookups index this list and ReduceNoise searches it with upper_bound, so both need it
  // in ascending order.
  std::sort(v.begin(), v.end());
  return v;
}

// Alpha is left out: 8-bit pictures give 1, 24-bit and 32-bit ones both give 3.
int32_t Channels(const Canvas& c) { return std::min(c.Bpp(), 3); }

TEST(Median, IsTheRankedValueOfTheClippedWindow) {
  // On a full window of nine, 11 % still takes the first value (0.99 rounds up to 1) and 12 % the
  // second (1.08 rounds up to 2). At radius 30 each window holds the whole 15 x 10 picture.
  for (int32_t bits : stylizetest::kBits)
    for (int32_t r : {0, 1, 2, 5, 30})
      for (int32_t pct : {1, 11, 12, 50, 73, 100}) {
        Canvas c(15, 10, bits);
        c.Noise(uint32_t(r * 100 + pct + bits));
        c.Select(stylizetest::SoftMask);
        const Before old(c);
        EXPECT_TRUE(c.Img.Median(r, pct));
        stylizetest::ExpectResult(
            c, old, Channels(c),
            [&](int32_t x, int32_t y, int32_t k) {
              const std::vector<int32_t> v = Window(old, x, y, r, k);
              // The rank rounds up and counts from 1: a corner window of four at 73 % gives 2.92,
              // so the third value.
              const int32_t u = std::max<int32_t>(1, int32_t(std::ceil(v.size() * pct / 100.0)));
              return v[size_t(u - 1)];
            },
            stylizetest::SoftMask, "median");
      }
}

// Wide windows: the walk in strips of columns (24- and 32-bit at radius 40 on a picture
// 280 wide) and the 16-bit column counts of radii past 127, under a mask over the whole
// width with holes.
TEST(Median, StripsAndWideColumnsGiveTheRankedValue) {
  // The holes are nine columns wide, come every 45 columns and move nine to the left with each
  // row. Elsewhere the mask climbs from 60, stays at 255 from x = 195 and drops back to 60 at x =
  // 230.
  auto wide = [](int32_t x, int32_t y) { return (x / 9 + y) % 5 == 0 ? 0 : std::min(255, 60 + x % 230); };
  struct Run {
    int32_t bits, r, pct;
  };
  // A column of radius 127 has 255 rows, the most a byte can count; radius 128 has 257. The
  // picture is only eight rows high, so each window here covers its full height.
  for (const Run& run : {Run{24, 40, 50}, Run{32, 40, 30}, Run{8, 130, 50}, Run{24, 128, 90}}) {
    Canvas c(280, 8, run.bits);
    c.Noise(uint32_t(run.r + run.bits));
    c.Select(wide);
    const Before old(c);
    EXPECT_TRUE(c.Img.Median(run.r, run.pct));
    stylizetest::ExpectResult(
        c, old, Channels(c),
        [&](int32_t x, int32_t y, int32_t k) {
          const std::vector<int32_t> v = Window(old, x, y, run.r, k);
          const int32_t u = std::max<int32_t>(1, int32_t(std::ceil(v.size() * run.pct / 100.0)));
          return v[size_t(u - 1)];
        },
        wide, "median");
  }
}

TEST(Median, PinnedRanks) {
  Canvas c(5, 5, 8);
  // The cast wraps values below zero in the top row: (0, 0) is -30 and becomes 226, (1, 0) becomes
  // 236. The corner window is then 0, 10, 226, 236, and its second value is 10.
  for (int32_t y = 0; y < 5; ++y)
    for (int32_t x = 0; x < 5; ++x) *c.At(x, y) = uint8_t(10 * (1 + (x - 1) + 3 * (y - 1)));
  // The middle 3 x 3 holds 10, 20, ..., 90.
  const Before old(c);
  EXPECT_TRUE(c.Img.Median(1, 50));
  EXPECT_EQ(*c.At(2, 2), 50);  // the fifth of nine
  // A corner window of four at 50 % takes the second.
  EXPECT_EQ(*c.At(0, 0), Window(old, 0, 0, 1, 0)[1]);
  Canvas d(3, 3, 24);
  for (int32_t i = 0; i < 9; ++i) std::fill_n(d.At(i % 3, i / 3), 3, uint8_t(10 * (i + 1)));
  for (int32_t pct : {1, 11}) {
    Canvas e(3, 3, 24);
    // Each percentage starts from an untouched copy, since the filter writes in place.
    std::copy_n(d.Img.Pointer(), 3 * d.Img.Stride(), e.Img.Pointer());
    EXPECT_TRUE(e.Img.Median(1, pct));
    EXPECT_EQ(e.At(1, 1)[0], 10) << pct;  // the minimum, never black
  }
}

TEST(ReduceNoise, MatchesTheRankRuleAndThePinnedFlatAreas) {
  for (int32_t bits : stylizetest::kBits)
    for (int32_t r : {0, 1, 3})
      for (int32_t strength : {0, 50, 200}) {
        Canvas c(14, 11, bits);
        c.Noise(uint32_t(r * 7 + strength + bits));
        c.Select(stylizetest::SoftMask);
        const Before old(c);
        EXPECT_TRUE(c.Img.ReduceNoise(r, strength));
        // Strength 50 gives -0.1 and 200 gives -0.4. The sign is negative, so a value is pushed
        // away from its rank.
        const double f = strength / 100.0 * -0.2;
        stylizetest::ExpectResult(
            c, old, Channels(c),
            [&](int32_t x, int32_t y, int32_t k) {
              const std::vector<int32_t> v = Window(old, x, y, r, k);
              const int32_t own = old.At(x, y, k);
              // Counts the values not above the pixel's own, ties included. The pixel is in its
              // window, so this is at least 1, and in a flat area it is the whole window, which
              // makes t 255.
              const int32_t s = int32_t(std::upper_bound(v.begin(), v.end(), own) - v.begin());
              const int32_t t = s * 255 / int32_t(v.size());
              const int32_t lum =
                  old.Bpp == 1 ? own : (old.At(x, y, 2) + 2 * old.At(x, y, 1) + old.At(x, y, 0)) / 4;
              // Dark pixels get the full factor and white ones a quarter of it. For flat 128 at
              // strength 50 this is about -0.062, and 127 times that moves 128 to 120.
              const double w = f * (1 - 0.75 * lum / 255);
              return std::clamp(int32_t(std::nearbyint((t - own) * w + own)), 0, 255);
            },
            stylizetest::SoftMask, "reduce noise");
      }
  // Flat areas move away from their rank (kept as the filter behaves): 128 -> 120 / 112.
  const struct {
    uint8_t Flat;
    int32_t Strength;
    uint8_t Want;
  } flats[] = {{128, 50, 120}, {128, 100, 112}, {0, 50, 0}, {255, 200, 255}};
  for (const auto& f : flats) {
    Canvas c(6, 6, 24);
    std::fill_n(c.Img.Pointer(), c.Img.Stride() * 6, f.Flat);
    EXPECT_TRUE(c.Img.ReduceNoise(2, f.Strength));
    EXPECT_EQ(c.At(3, 2)[1], f.Want) << int(f.Flat) << " " << f.Strength;
  }
}

// The noise added to a flat grey of 128 by a frozen clock, channel by channel.
std::vector<int32_t> NoiseOf(int32_t bits, int32_t amount, int32_t type, bool homochromy, int32_t w = 300,
                             int32_t h = 40) {
  // The clock must be frozen before the noise is made, or two calls could not be compared. The
  // check below is an EXPECT, so the clock is released even when it fails.
  platform::Clock::FreezeSecondsSinceMidnight(777.25f);
  Canvas c(w, h, bits);
  std::fill_n(c.Img.Pointer(), c.Img.Stride() * h, uint8_t(128));
  EXPECT_TRUE(c.Img.AddNoise(amount, type, homochromy));
  platform::Clock::UnfreezeSecondsSinceMidnight();
  std::vector<int32_t> d;
  // Values are stored by row, pixel and channel, so on 24-bit pictures each group of three is one
  // pixel; the tests below index on that.
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      for (int32_t k = 0; k < Channels(c); ++k) d.push_back(c.At(x, y)[k] - 128);
  return d;
}

TEST(AddNoise, RepeatsUnderAFrozenClockAndIsZeroMean) {
  EXPECT_EQ(NoiseOf(24, 30, 0, false), NoiseOf(24, 30, 0, false));
  EXPECT_NE(NoiseOf(24, 30, 0, false), NoiseOf(24, 31, 0, false));
  for (int32_t v : NoiseOf(24, 0, 0, false)) ASSERT_EQ(v, 0);  // amount 0 changes nothing
  for (int32_t v : NoiseOf(24, 0, 1, false)) ASSERT_EQ(v, 0);
  for (int32_t type : {0, 1}) {
    const std::vector<int32_t> d = NoiseOf(24, 20, type, false);
    double mean = 0, sq = 0;
    for (int32_t v : d) mean += v, sq += double(v) * v;
    mean /= double(d.size());
    const double sd = std::sqrt(sq / double(d.size()) - mean * mean);
    EXPECT_NEAR(mean, 0.0, 0.5) << type;
    // Type 0 spreads evenly and the amount is its hard limit, hence a deviation near 20 / sqrt(3),
    // or 11.5. For type 1 the amount is the deviation itself.
    if (type == 0) {
      EXPECT_EQ(*std::min_element(d.begin(), d.end()), -20);
      EXPECT_EQ(*std::max_element(d.begin(), d.end()), 20);
      EXPECT_NEAR(sd, 20 / std::sqrt(3.0), 0.6);
    } else {
      EXPECT_NEAR(sd, 20.0, 1.0);
    }
  }
}

TEST(AddNoise, HomochromyKeepsGreysGreyAndWideRowsWrapTheTable) {
  const std::vector<int32_t> one = NoiseOf(24, 50, 0, true);
  bool coloured = false;
  for (size_t i = 0; i < one.size(); i += 3) ASSERT_TRUE(one[i] == one[i + 1] && one[i] == one[i + 2]);
  const std::vector<int32_t> three = NoiseOf(24, 50, 0, false);
  for (size_t i = 0; i < three.size(); i += 3) coloured |= three[i] != three[i + 1];
  EXPECT_TRUE(coloured);
  // A row of 6000 pixels reads past 15001 entries and wraps: still every value drawn.
  const std::vector<int32_t> wide = NoiseOf(24, 10, 0, false, 6000, 2);
  int32_t lo = 0, hi = 0;
  // These are the last thousand pixels of the first row, three values each.
  for (size_t i = 3 * 5000; i < 3 * 6000; ++i) lo = std::min(lo, wide[i]), hi = std::max(hi, wide[i]);
  EXPECT_EQ(lo, -10);
  EXPECT_EQ(hi, 10);
  // Grey images take one value a pixel.
  EXPECT_EQ(NoiseOf(8, 15, 1, false).size(), size_t(300 * 40));
}

TEST(AddNoise, ASelectionStartingAtColumnOneHundredChangesNothingBeforeIt) {
  Canvas c(160, 4, 8);
  std::fill_n(c.Img.Pointer(), c.Img.Stride() * 4, uint8_t(100));
  c.Select([](int32_t x, int32_t) { return x >= 100 ? 255 : 0; });
  EXPECT_TRUE(c.Img.AddNoise(60, 0, false));
  int32_t changed = 0;
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 160; ++x) {
      if (x < 100) {
        ASSERT_EQ(*c.At(x, y), 100);
      }
      changed += *c.At(x, y) != 100;
    }
  // Of the 240 selected pixels a few may draw zero noise, so the limit stays below the full count.
  EXPECT_GT(changed, 200);
}

}  // namespace
