/*
 * Checks the outline operation, which turns the spread of values in a window round each pixel into
 * a brightness, 255 where there is no spread. The percentile counts and the plain histogram walk
 * are pinned by hand, then the grouped walk is held to the plain one. With the plain walk
 * established, it serves as the reference for whole images, so a failure in the first test makes
 * the later ones hard to interpret.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "filters/stylize/outline_spread.h"
#include "filters/stylize_fixture.h"

namespace {

using stylizetest::Before;
using stylizetest::Canvas;

// Sums the bins group by group, as the grouped walk needs them. The group size has to divide 256,
// or the last values would index past the vector.
std::vector<int32_t> Groups(const int32_t* hist) {
  std::vector<int32_t> groups(256 / kOutlineGroupBins);
  for (int32_t v = 0; v < 256; ++v) groups[size_t(v / kOutlineGroupBins)] += hist[v];
  return groups;
}

TEST(Outline, PercentilesAndSpreads) {
  EXPECT_EQ(OutlinePercentilesOf(49, 50).Low, 12);
  EXPECT_EQ(OutlinePercentilesOf(49, 50).High, 37);
  EXPECT_EQ(OutlinePercentilesOf(49, 99).Low, 0);
  struct Case {
    std::vector<std::pair<int32_t, int32_t>> Bins;  // value, count
    int32_t Intensity, Expected;
  };
  // The result is not simply 255 minus the distance between two filled bins: 0 and 255 give 1 at
  // intensity 50 and 0 only at 100.
  const Case cases[] = {
      {{{0, 24}, {255, 25}}, 50, 1},
      {{{0, 24}, {255, 25}}, 100, 0},
      {{{0, 24}, {255, 25}}, 0, 255},
      {{{90, 49}}, 50, 255},
      {{{90, 49}}, 100, 254},  // low 0: the high scan counts the one bin
      {{{90, 49}}, 99, 254},
      {{{255, 49}}, 100, 255},
      {{{10, 10}, {20, 29}, {200, 10}}, 50, 255},  // both counts met inside bin 20
      {{{10, 10}, {20, 29}, {200, 10}}, 90, 255 - 190},
  };
  for (const Case& k : cases) {
    int32_t hist[256] = {};
    int64_t n = 0;
    for (const auto& [v, count] : k.Bins) hist[v] += count, n += count;
    EXPECT_EQ(OutlineValue(hist, OutlinePercentilesOf(n, k.Intensity)), k.Expected) << k.Intensity;
    EXPECT_EQ(OutlineValueByGroups(hist, Groups(hist).data(), OutlinePercentilesOf(n, k.Intensity)), k.Expected)
        << k.Intensity;
  }
}

// The walk over groups of bins finds the bins the plain walk finds, for windows packed
// in a few bins or spread over all, and intensities past both ends.
TEST(Outline, GroupedWalkGivesThePlainWalksSpread) {
  // The fixed seed repeats the same windows on every run; unsigned overflow wraps by definition,
  // and the shift drops the low bits, which vary least.
  uint32_t s = 7;
  auto next = [&s] { return s = s * 1664525u + 1013904223u, s >> 8; };
  for (int32_t round = 0; round < 3000; ++round) {
    int32_t hist[256] = {};
    const int32_t n = 1 + int32_t(next() % 120), spread = 1 + int32_t(next() % 256), from = int32_t(next() % 256);
    // Values past the end pile up in bin 255: from 250 with a spread of 20, everything from 255 to
    // 269 lands there.
    for (int32_t i = 0; i < n; ++i) ++hist[std::min(255, from + int32_t(next() % uint32_t(spread)))];
    const std::vector<int32_t> groups = Groups(hist);
    for (int32_t intensity : {-30, 0, 1, 37, 50, 99, 100, 140}) {
      const OutlinePercentiles p = OutlinePercentilesOf(n, intensity);
      ASSERT_EQ(OutlineValueByGroups(hist, groups.data(), p), OutlineValue(hist, p)) << round << " " << intensity;
    }
  }
}

// The window of every pixel counted afresh, alpha included.
int32_t Expected(const Before& b, int32_t t, int32_t intensity, int32_t x, int32_t y, int32_t k) {
  // The window is cut at the border instead of repeating edge pixels, so n shrinks and the
  // percentiles must follow it: thickness 3 counts 49 pixels inside but 16 in a corner.
  int32_t hist[256] = {};
  int64_t n = 0;
  for (int32_t j = -t; j <= t; ++j)
    for (int32_t i = -t; i <= t; ++i)
      if (b.Inside(x + i, y + j)) ++hist[b.At(x + i, y + j, k)], ++n;
  return OutlineValue(hist, OutlinePercentilesOf(n, intensity));
}

TEST(Outline, MatchesFreshWindowsInEveryFormatAndMask) {
  const struct {
    // Thickness 20 makes each window cover the whole 15 x 10 image, and 0 leaves only the pixel
    // itself.
    int32_t Thickness, Intensity;
  } cases[] = {{3, 50}, {1, 80}, {0, 50}, {20, 30}, {-4, 50}};
  for (const auto& p : cases)
    for (int32_t bits : stylizetest::kBits)
      for (bool soft : {false, true}) {
        Canvas c(15, 10, bits);
        c.Noise(uint32_t(p.Thickness * 7 + bits + soft));
        if (soft) c.Select(stylizetest::SoftMask);
        const Before old(c);
        EXPECT_TRUE(c.Img.OutLine(p.Thickness, p.Intensity));
        // A negative thickness is expected to act as 0; without this the reference loops would
        // count no pixels.
        const int32_t t = std::max(p.Thickness, 0);
        stylizetest::ExpectResult(
            c, old, old.Bpp, [&](int32_t x, int32_t y, int32_t k) { return Expected(old, t, p.Intensity, x, y, k); },
            [&](int32_t x, int32_t y) { return soft ? stylizetest::SoftMask(x, y) : 255; },
            "thickness " + std::to_string(p.Thickness) + " bits " + std::to_string(bits));
        EXPECT_EQ(c.Log.Entries.at(0).Name, "轮廓");
      }
}

TEST(Outline, IntensityBoundsAndOpaqueAlpha) {
  for (int32_t intensity : {0, 100, -50, 250}) {
    Canvas c(9, 7, 32);
    c.Noise(uint32_t(intensity + 500));
    for (int32_t y = 0; y < 7; ++y)
      for (int32_t x = 0; x < 9; ++x) c.At(x, y)[3] = 255;
    EXPECT_TRUE(c.Img.OutLine(3, intensity));
    for (int32_t y = 0; y < 7; ++y)
      for (int32_t x = 0; x < 9; ++x) {
        // At intensity 0 even noise must come out white in all four channels. At the other
        // intensities only alpha is known beforehand: its windows hold nothing but 255, so they
        // have no spread.
        if (intensity == 0) {
          for (int32_t k = 0; k < 4; ++k) EXPECT_EQ(c.At(x, y)[k], 255);
        }
        EXPECT_EQ(c.At(x, y)[3], 255) << intensity;
      }
  }
}

}  // namespace
