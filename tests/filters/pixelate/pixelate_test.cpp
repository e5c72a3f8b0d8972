#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "filters/frame_checks.h"
#include "platform/rnd.h"
#include "filters/stylize_fixture.h"

namespace {

using blurtest::Canvas;
using blurtest::FilterRun;
using stylizetest::Before;

// The mean of the samples at (x + ox, y + oy) that lie on the picture, as the fragment
// forms it: plain on 24 and 8 bits, by alpha on 32 bits (a pixel with no alpha in its
// samples, or no sample at all, keeps its bytes).
std::vector<int32_t> FragmentOf(const Before& old, int32_t x, int32_t y, const std::vector<std::pair<int, int>>& at) {
  int64_t sum[4] = {0, 0, 0, 0};
  int32_t j = 0;
  for (const auto& [ox, oy] : at) {
    if (!old.Inside(x + ox, y + oy)) continue;
    ++j;
    const int32_t a = old.Bpp == 4 ? old.At(x + ox, y + oy, 3) : 1;
    for (int32_t k = 0; k < std::min(old.Bpp, 3); ++k) sum[k] += old.At(x + ox, y + oy, k) * a;
    sum[3] += a;
  }
  std::vector<int32_t> out;
  for (int32_t k = 0; k < old.Bpp; ++k) out.push_back(old.At(x, y, k));
  if (j == 0 || sum[3] == 0) return out;
  for (int32_t k = 0; k < std::min(old.Bpp, 3); ++k) out[size_t(k)] = int32_t(sum[k] / (old.Bpp == 4 ? sum[3] : j));
  if (old.Bpp == 4) out[3] = int32_t(sum[3] / j);
  return out;
}

TEST(Fragment, FourCopiesTenPixelsAwayAroundTheCircle) {
  // Rotation 90: copies from 10 pixels below, right, above and left.
  const std::vector<std::pair<int, int>> at = {{0, 10}, {10, 0}, {0, -10}, {-10, 0}};
  for (int32_t bits : stylizetest::kBits) {
    Canvas c(31, 26, bits);
    c.Noise(uint32_t(bits));
    c.Select(stylizetest::SoftMask);
    const Before old(c);
    EXPECT_TRUE(c.Img.Fragment(4, 10, 90));
    stylizetest::ExpectResult(
        c, old, c.Bpp(), [&](int32_t x, int32_t y, int32_t k) { return FragmentOf(old, x, y, at)[size_t(k)]; },
        stylizetest::SoftMask, "fragment " + std::to_string(bits));
  }
}

TEST(Fragment, CountsAreHeldToTwoToAHundredAndDistanceZeroChangesNothing) {
  auto run = [](const FilterRun& f) {
    Canvas c(40, 30, 24);
    c.Noise(6);
    f(c.Img);
    return c.Bytes();
  };
  EXPECT_EQ(run([](CImage& i) { return i.Fragment(1, 7, 30); }), run([](CImage& i) { return i.Fragment(2, 7, 30); }));
  EXPECT_EQ(run([](CImage& i) { return i.Fragment(150, 7, 30); }),
            run([](CImage& i) { return i.Fragment(100, 7, 30); }));
  EXPECT_EQ(run([](CImage& i) { return i.Fragment(3, 7, -40); }), run([](CImage& i) { return i.Fragment(3, 7, 0); }));
  EXPECT_EQ(run([](CImage& i) { return i.Fragment(9, 0, 45); }), run([](CImage&) { return true; }));
  EXPECT_EQ(run([](CImage& i) { return i.Fragment(9, -5, 45); }), run([](CImage&) { return true; }));
}

TEST(Fragment, ClearSamplesDoNotTint) {
  // Opaque red columns between clear blue ones: the mean stays pure red.
  Canvas c(20, 6, 32);
  for (int32_t y = 0; y < 6; ++y)
    for (int32_t x = 0; x < 20; ++x) {
      uint8_t* p = c.At(x, y);
      const bool red = x % 4 < 2;
      p[0] = red ? 0 : 255, p[1] = 0, p[2] = red ? 255 : 0, p[3] = red ? 255 : 0;
    }
  EXPECT_TRUE(c.Img.Fragment(2, 1, 0));  // copies from one pixel left and right
  for (int32_t y = 0; y < 6; ++y)
    for (int32_t x = 0; x < 20; ++x) {
      const uint8_t* p = c.At(x, y);
      if (p[3] == 0) {
        // Both samples clear: the pixel kept its own blue.
        EXPECT_EQ(p[0], 255) << x;
        continue;
      }
      EXPECT_EQ(p[0], 0) << x;
      EXPECT_EQ(p[2], 255) << x;
    }
}

TEST(ColorHalftone, DotsGrowWithDarknessOnTheScreenGrid) {
  // DotRadius 8: cells 22.624 pixels, dots of radius 15.995 at level 0, none at 255.
  const double g = 8 * 2 * 1.414, half = g / 2;
  for (int32_t bits : {24, 32})
    for (int32_t level : {0, 180, 255}) {
      Canvas c(60, 50, bits);
      for (int32_t y = 0; y < 50; ++y)
        for (int32_t x = 0; x < 60; ++x)
          for (int32_t k = 0; k < c.Bpp(); ++k) c.At(x, y)[k] = uint8_t(k == 3 ? 77 : level);
      EXPECT_TRUE(c.Img.ColorHalftone(8, 0, 0, 0));
      const double r = half * (1 - (level / 255.0) * (level / 255.0)) * 1.414;
      if (level == 0) {
        EXPECT_NEAR(r, 15.995, 5e-4);
      }
      for (int32_t y = 0; y < 50; ++y)
        for (int32_t x = 0; x < 60; ++x) {
          // Cells start half a cell off the origin, so their centres lie on multiples of
          // the cell size; the distance to the nearest of the pixel's cell and its four
          // neighbours, centres rounded to whole pixels and held to the picture.
          const double kx = std::floor((x - half) / g) + 1, ky = std::floor((y - half) / g) + 1;
          double d = 1e9;
          for (const auto& [i, j] : {std::pair{0, 0}, std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}}) {
            const double cx = std::clamp(std::nearbyint((kx + i) * g), 0.0, 59.0);
            const double cy = std::clamp(std::nearbyint((ky + j) * g), 0.0, 49.0);
            d = std::min(d, std::hypot(x - cx, y - cy));
          }
          const uint8_t* p = c.At(x, y);
          ASSERT_EQ(p[0], p[1]);
          ASSERT_EQ(p[1], p[2]);
          if (bits == 32) {
            ASSERT_EQ(p[3], 77);
          }
          if (r < d - 1e-9) {
            ASSERT_EQ(p[0], 255) << level << " at " << x << "," << y;
          }
          if (r >= d + 1 + 1e-9) {
            ASSERT_EQ(p[0], 0) << level << " at " << x << "," << y;
          }
        }
    }
}

TEST(ColorHalftone, GreyAndRadiusBelowOneChangeNothingWithBothEvents) {
  for (const auto& [bits, radius] : {std::pair{8, 8}, std::pair{24, 0}, std::pair{32, -3}}) {
    Canvas c(21, 13, bits);
    c.Noise(3);
    const std::vector<uint8_t> before = c.Bytes();
    EXPECT_TRUE(c.Img.ColorHalftone(radius, 108, 162, 90));
    EXPECT_EQ(c.Bytes(), before) << bits;
    EXPECT_EQ(c.Log.Entries.size(), 2u);
    EXPECT_EQ(c.Log.Steps(), 1);
  }
}

TEST(Cubism, ATileLargerThanTheBoxCoversItToTheLastColumnAndRow) {
  // TileSize beyond the box: one column, one row, 4 slots, each 1 + 5 draws. Every draw
  // gives the first cell, a centre on the box's corner and a square turned 0 degrees.
  for (int32_t bits : stylizetest::kBits) {
    Canvas c(20, 14, bits);
    std::fill(c.Img.Pointer(), c.Img.Pointer() + c.Img.Stride() * 14, uint8_t(0));
    for (int32_t k = 0; k < c.Bpp(); ++k) c.At(0, 0)[k] = 255;
    std::vector<double> draws(4, 0.0);
    for (int t = 0; t < 4; ++t) draws.insert(draws.end(), {0.5, 0.5, 0.0, 0.0, 0.0});
    draws.push_back(0.25);  // not for the operation
    platform::Rnd::ScriptDraws(draws);
    EXPECT_TRUE(c.Img.Cubism(100, 1.0));
    EXPECT_EQ(platform::Rnd::ScriptedDrawsLeft(), 1u);
    platform::Rnd::ScriptDraws({});
    for (int32_t y = 0; y < 14; ++y)
      for (int32_t x = 0; x < 20; ++x) {
        if (x == 0 && y == 0) continue;
        // The white of the corner, shaded across the tile, on every pixel of the box.
        ASSERT_GT(c.At(x, y)[0], 0) << bits << " at " << x << "," << y;
        if (bits == 32) {
          ASSERT_EQ(c.At(x, y)[3], 0) << x << "," << y;
        }
      }
  }
}

TEST(Cubism, UniformStaysAndSeedsRepeat) {
  for (int32_t bits : stylizetest::kBits) {
    Canvas c(37, 23, bits);
    for (int32_t y = 0; y < 23; ++y)
      for (int32_t x = 0; x < 37; ++x)
        for (int32_t k = 0; k < c.Bpp(); ++k) c.At(x, y)[k] = uint8_t(40 + 50 * k);
    const std::vector<uint8_t> before = c.Bytes();
    EXPECT_TRUE(c.Img.Cubism(5, 5));
    EXPECT_EQ(c.Bytes(), before) << bits;
  }
  auto run = [](uint64_t seed) {
    Canvas c(37, 23, 24);
    c.Noise(2);
    platform::Rnd::Seed(seed);
    c.Img.Cubism(4, 3);
    return c.Bytes();
  };
  EXPECT_EQ(run(5), run(5));
  EXPECT_NE(run(5), run(6));
}

TEST(PixelateFilters, FrameRefusalFormatsFarOutValuesAndThreads) {
  const std::vector<std::pair<std::string, FilterRun>> ops = {
      {"碎片", [](CImage& i) { return i.Fragment(4, 8, 0); }},
      {"彩色半调", [](CImage& i) { return i.ColorHalftone(8, 108, 162, 90); }},
      {"立体主义", [](CImage& i) { return i.Cubism(5, 5); }},
  };
  for (const auto& [caption, run] : ops) {
    blurtest::ExpectRefusal(caption, run);
    blurtest::ExpectOtherFormatsUntouched(caption, run, true);
  }
  std::vector<FilterRun> farOut = {
      [](CImage& i) { return i.Fragment(100, 100, 360); },
      [](CImage& i) { return i.Fragment(-5, 1000, -720); },
      [](CImage& i) { return i.ColorHalftone(100, -720, 720, 45); },
      [](CImage& i) { return i.ColorHalftone(2147483647, 0, 0, 0); },
      [](CImage& i) { return i.Cubism(100, 10); },
      [](CImage& i) { return i.Cubism(1, 10); },
      [](CImage& i) { return i.Cubism(0.2, 0); },
      [](CImage& i) { return i.Cubism(0, 5); },
      [](CImage& i) { return i.Cubism(-3, 5); },
      [](CImage& i) { return i.Cubism(1e300, 1e300); },
      [](CImage& i) { return i.Cubism(std::nan(""), 5); },
      [](CImage& i) { return i.Cubism(3, -4); },
  };
  blurtest::ExpectFarOutRunsKeepUnselectedPixels(farOut);
  blurtest::ExpectSameBytesOnAnyThreadCount("fragment", ops[0].second, false);
  blurtest::ExpectSameBytesOnAnyThreadCount("halftone", ops[1].second, true);
  blurtest::ExpectSameBytesOnAnyThreadCount("cubism", [](CImage& i) {
    platform::Rnd::Seed(9);
    return i.Cubism(6, 4);
  }, false);
}

}  // namespace
