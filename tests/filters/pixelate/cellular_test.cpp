#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "filters/pixelate/cellular.h"
#include "filters/perlin_noise.h"
#include "filters/frame_checks.h"
#include "platform/clock.h"
#include "platform/colors.h"
#include "platform/rnd.h"
#include "filters/stylize_fixture.h"

namespace {

using blurtest::Canvas;
using blurtest::FilterRun;
using stylizetest::Before;

const COLORREF kBack = platform::Rgb(200, 30, 91);  // red, green, blue

bool IsPermutation(const std::array<uint8_t, 256>& t) {
  std::vector<int> seen(256, 0);
  for (uint8_t v : t) ++seen[v];
  return std::all_of(seen.begin(), seen.end(), [](int n) { return n == 1; });
}

TEST(CellularCore, HashedPointsComeFromTheTwoPermutations) {
  Cellular cell;
  cell.InitCellHashTables();
  EXPECT_TRUE(IsPermutation(cell.HashTableA()));
  EXPECT_TRUE(IsPermutation(cell.HashTableB()));
  struct Case {
    int32_t Cx, Cy;
    double X, Y;
  };
  for (const Case& k : {Case{0, 0, 44 / 255.0, 250 / 255.0}, Case{-1, -1, -1 + 222 / 255.0, -1 + 229 / 255.0}}) {
    CellSearch s;
    s.F1 = s.F2 = 1e300;
    cell.TestCellFeaturePoint(k.Cx, k.Cy, s);
    EXPECT_NEAR(s.NearestX, k.X, 1e-12) << k.Cx;
    EXPECT_NEAR(s.NearestY, k.Y, 1e-12) << k.Cx;
  }
  // The nearest point is exact over the 3 x 3 cells around the query, for any seed.
  for (int32_t seed : {0, 77, -5}) {
    uint32_t r = 12345u + uint32_t(seed);
    for (int i = 0; i < 400; ++i) {
      r = r * 1664525u + 1013904223u;
      CellSearch s;
      s.Seed = seed;
      s.X = (r >> 8) % 10000 / 1000.0 - 5, s.Y = (r >> 4) % 7919 / 997.0 - 4;
      cell.FindNearestFeaturePoints(s);
      double best = 1e300;
      for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx) {
          CellSearch one = s;
          one.F1 = one.F2 = 1e300;
          cell.TestCellFeaturePoint(int32_t(std::floor(s.X)) + dx, int32_t(std::floor(s.Y)) + dy, one);
          best = std::min(best, one.F1);
        }
      ASSERT_EQ(s.F1, best) << s.X << "," << s.Y;
      ASSERT_GE(s.F2, s.F1);
    }
  }
  // A query on a point finds it at distance 0.
  CellSearch s;
  s.X = 44 / 255.0, s.Y = 250 / 255.0;
  cell.FindNearestFeaturePoints(s);
  EXPECT_EQ(s.F1, 0.0);
}

TEST(CellularCore, GridPointsSearchAndWrap) {
  Cellular cell;
  auto reset = [] {
    CellNearest n{};
    for (CellPoint& p : n) p.Distance = 2147483647.0;
    return n;
  };
  // Octagons: the second point weighs its distance by 1.6.
  cell.SetGridType(3);
  CellNearest n = reset();
  cell.TestGridCellPoints(0.807, 0.707, 0, 0, n);
  EXPECT_NEAR(n[0].Distance, 0.0256, 1e-12);
  n = reset();
  cell.TestGridCellPoints(0.4, 0.207, 0, 0, n);
  EXPECT_NEAR(n[0].Distance, 0.01, 1e-12);
  EXPECT_NEAR(n[0].X, 0.3, 1e-12);
  // Hexagons: the point of even columns on the cell's top edge.
  cell.SetGridType(2);
  struct Hex {
    int32_t Cx, Cy;
    double X, Y;
  };
  for (const Hex& h : {Hex{0, 0, 0.75, 0}, Hex{1, 1, 1.75, 1.5}, Hex{-1, -1, -0.25, -0.5}}) {
    n = reset();
    cell.TestGridCellPoints(0.5, 0.5, h.Cx, h.Cy, n);
    EXPECT_EQ(n[0].X, h.X) << h.Cx;
    EXPECT_EQ(n[0].Y, h.Y) << h.Cx;
  }
  // An unknown type places nothing.
  cell.SetGridType(7);
  n = reset();
  EXPECT_EQ(cell.TestGridCellPoints(0.5, 0.5, 0, 0, n), 2147483647.0);

  double f = -1;
  EXPECT_EQ(Cellular::GridCellOf(3.0, f), 2);
  EXPECT_EQ(f, 1.0);
  EXPECT_EQ(Cellular::GridCellOf(4.0, f), 4);
  EXPECT_EQ(f, 0.0);
  EXPECT_EQ(Cellular::GridCellOf(-0.25, f), -1);
  EXPECT_EQ(f, 0.75);

  const std::pair<int64_t, int32_t> wraps[] = {{100, 0}, {250, 50}, {-1, 98}, {-100, 99}, {-150, 49}, {42, 42}};
  for (const auto& [c, want] : wraps) EXPECT_EQ(Cellular::WrapCoordinate(c, 100), want) << c;
  EXPECT_EQ(Cellular::WrapCoordinate(-7, 1), 0);
}

TEST(CellularCore, JitterMovesEachCellAlongItsDiagonalByTheNoise) {
  platform::Rnd::Seed(3);
  Canvas c(40, 30, 24);
  c.Noise(2);
  Cellular none;
  none.PaintStainedGlass(c.Img, 10, 0.1, 0, 30, false, 0, kBack);
  EXPECT_EQ(none.Noise(), nullptr);

  Cellular cell;
  cell.PaintStainedGlass(c.Img, 10, 0.1, 0.5, 30, false, 1, kBack);
  ASSERT_NE(cell.Noise(), nullptr);
  // Its first point on even rows, the same sample for odd ones.
  for (const auto& [u, v] : {std::pair{0, 0}, std::pair{-2, 3}, std::pair{4, -1}})
    EXPECT_EQ(cell.Jitter(u, v), cell.Noise()->SmoothNoise2D(u + 0.25, v + 0.35) * 0.5) << u << "," << v;
  CellNearest n{};
  for (CellPoint& p : n) p.Distance = 2147483647.0;
  cell.TestGridCellPoints(0.5, 0.5, 2, 1, n);
  const double j = cell.Jitter(2, 1);
  EXPECT_NE(j, 0.0);
  // Row 1 is odd: its points are (0.75, 0.35) and (0.25, 0.65), both moved by j.
  const double xs[2] = {n[0].X, n[1].X}, ys[2] = {n[0].Y, n[1].Y};
  EXPECT_TRUE((std::abs(xs[0] - (2.75 + j)) < 1e-12 && std::abs(ys[0] - (1.35 + j)) < 1e-12) ||
              (std::abs(xs[1] - (2.75 + j)) < 1e-12 && std::abs(ys[1] - (1.35 + j)) < 1e-12));
}

// The crystal under a query by brute force: the nearest hashed point of the 3 x 3 cells
// (the search's own neighbourhood) and the nearest other point of the 5 x 5 around
// them, which no search can place nearer than it is.
struct Crystal {
  double F1, F2, X, Y;
};
Crystal CrystalAt(const Cellular& cell, int32_t seed, double qx, double qy) {
  struct Found {
    double D, X, Y;
    bool Inner;
  };
  std::vector<Found> all;
  for (int32_t dy = -2; dy <= 2; ++dy)
    for (int32_t dx = -2; dx <= 2; ++dx) {
      CellSearch s;
      s.Seed = seed, s.X = qx, s.Y = qy, s.F1 = s.F2 = 1e300;
      cell.TestCellFeaturePoint(int32_t(std::floor(qx)) + dx, int32_t(std::floor(qy)) + dy, s);
      all.push_back({s.F1, s.NearestX, s.NearestY, std::abs(dx) <= 1 && std::abs(dy) <= 1});
    }
  size_t best = 12;  // the home cell
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i].Inner && all[i].D < all[best].D) best = i;
  double second = 1e300;
  for (size_t i = 0; i < all.size(); ++i)
    if (i != best) second = std::min(second, all[i].D);
  return {all[best].D, second, all[best].X, all[best].Y};
}

TEST(Crystalize, PixelsWellInsideACrystalTakeTheColourUnderItsPoint) {
  for (int32_t bits : stylizetest::kBits)
    for (uint32_t ticks : {0u, 900u, 4294967295u}) {
      Canvas c(61, 47, bits);
      c.Noise(5);
      const Before old(c);
      platform::Clock::FreezeTickCount(ticks);
      EXPECT_TRUE(c.Img.Crystalize(9));
      platform::Clock::UnfreezeTickCount();
      Cellular cell;
      cell.InitCellHashTables();
      const int32_t seed = int32_t(ticks + 1566083941u);
      int checked = 0;
      for (int32_t y = 0; y < old.H; ++y)
        for (int32_t x = 0; x < old.W; ++x) {
          const Crystal k = CrystalAt(cell, seed, x * (1.0 / 9), y * (1.0 / 9));
          if (!(std::sqrt(k.F2) - std::sqrt(k.F1) > 2.0 / 9)) continue;
          const int32_t px = std::clamp(int32_t(std::nearbyint(9 * k.X)), 0, old.W - 1);
          const int32_t py = std::clamp(int32_t(std::nearbyint(9 * k.Y)), 0, old.H - 1);
          for (int32_t ch = 0; ch < old.Bpp; ++ch)
            ASSERT_EQ(c.At(x, y)[ch], old.At(px, py, ch)) << bits << " bits at " << x << "," << y;
          ++checked;
        }
      EXPECT_GT(checked, old.W * old.H / 3);
    }
}

TEST(Crystalize, LayoutFollowsTheTickCountAndMasksBlend) {
  auto run = [](uint32_t ticks) {
    Canvas c(40, 40, 24);
    c.Noise(8);
    platform::Clock::FreezeTickCount(ticks);
    c.Img.Crystalize(10);
    platform::Clock::UnfreezeTickCount();
    return c.Bytes();
  };
  EXPECT_EQ(run(17), run(17 + 256));  // only the low byte of the seed counts
  EXPECT_NE(run(17), run(18));

  // One pixel selected at 128 in a picture of one other level: the sample is that level.
  struct Blend {
    int32_t Old, Sample, Want;
  };
  for (const Blend& b : {Blend{0, 255, 128}, Blend{100, 200, 150}}) {
    Canvas c(30, 30, 8);
    std::fill(c.Img.Pointer(), c.Img.Pointer() + c.Img.Stride() * 30, uint8_t(b.Sample));
    *c.At(13, 17) = uint8_t(b.Old);
    c.Select([](int32_t x, int32_t y) { return x == 13 && y == 17 ? 128 : 0; });
    platform::Clock::FreezeTickCount(5);
    EXPECT_TRUE(c.Img.Crystalize(12));
    platform::Clock::UnfreezeTickCount();
    EXPECT_EQ(*c.At(13, 17), b.Want);
    EXPECT_EQ(*c.At(14, 17), b.Sample);
  }

  // Cells of one pixel are all border: nine clear samples leave a pixel as it was.
  Canvas clear(20, 15, 32);
  clear.Noise(4);
  for (int32_t y = 0; y < 15; ++y)
    for (int32_t x = 0; x < 20; ++x) clear.At(x, y)[3] = 0;
  const std::vector<uint8_t> before = clear.Bytes();
  EXPECT_TRUE(clear.Img.Crystalize(1));
  EXPECT_EQ(clear.Bytes(), before);
}

// Runs of the grid painters on a picture: `run(img)` with the pane centres of a 10-pixel
// grid at x, y = 5, 15, 25 ... for any multiple of 90 degrees.
TEST(StainedGlass, PanesTakeTheColourUnderTheirOwnCentreAtAnyQuarterTurn) {
  for (int32_t angle : {0, 90, 180, 270, -90, 360, 720})
    for (int32_t bits : stylizetest::kBits) {
      Canvas c(50, 40, bits);
      c.Noise(uint32_t(angle + 800));
      const Before old(c);
      EXPECT_TRUE(c.Img.StainedGlass(10, 0.1, 0, angle, false, 0, kBack));
      for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 50; ++x) {
          // The pane's centre pixel, for pixels a pixel or more off the borders.
          const int32_t dx = x % 10, dy = y % 10;
          if (dx == 0 || dy == 0 || dx == 9 || dy == 9) continue;
          const int32_t cx = x - dx + 5, cy = y - dy + 5;
          const int32_t n = bits == 8 ? 1 : 3;
          for (int32_t k = 0; k < n; ++k)
            ASSERT_EQ(c.At(x, y)[k], old.At(cx, cy, k)) << angle << " " << bits << " at " << x << "," << y;
          if (bits == 32) {
            ASSERT_EQ(c.At(x, y)[3], old.At(x, y, 3));
          }
        }
    }
}

TEST(StainedGlass, BordersShowTheBackgroundOrTheMeanOfTheTwoPanes) {
  for (int32_t bits : stylizetest::kBits)
    for (bool fade : {false, true}) {
      Canvas c(30, 20, bits);
      c.Noise(21);
      const Before old(c);
      EXPECT_TRUE(c.Img.StainedGlass(10, 0.1, 0, 0, fade, 0, kBack));
      // x = 10 lies exactly between the panes centred on x = 5 and 15.
      const int32_t y = 5;
      if (bits == 8) {
        const int32_t want = fade ? (old.At(5, 5, 0) + old.At(15, 5, 0)) / 2 : (200 + 2 * 30 + 91) / 4;
        EXPECT_EQ(*c.At(10, y), want) << fade;
      } else {
        const int32_t back[3] = {91, 30, 200};
        for (int32_t k = 0; k < 3; ++k)
          EXPECT_EQ(c.At(10, y)[k], fade ? (old.At(5, 5, k) + old.At(15, 5, k)) / 2 : back[k]) << bits << fade;
      }
    }
}

TEST(Pointillize, DotsOnTheBackgroundOrFadedIntoTheNeighbour) {
  for (int32_t bits : stylizetest::kBits) {
    Canvas c(30, 30, bits);
    c.Noise(31);
    const Before old(c);
    // Dots of squared radius 0.04 (2 pixels) with a rim of 0.02 on 10-pixel cells.
    EXPECT_TRUE(c.Img.Pointillize(10, 0.04, 0.02, 0, false, 0, kBack));
    const int32_t back[3] = {91, 30, 200};
    for (int32_t k = 0; k < (bits == 8 ? 1 : 3); ++k) {
      EXPECT_EQ(c.At(15, 15)[k], old.At(15, 15, k)) << bits;  // on the point: the cell's colour
      // Far from the point: the background; grey pictures take its blue.
      EXPECT_EQ(c.At(11, 11)[k], back[k]) << bits;
    }
    Canvas f(30, 30, bits);
    f.Noise(31);
    EXPECT_TRUE(f.Img.Pointillize(10, 0.04, 0.02, 0, true, 0, kBack));
    // With fading, a pixel on its point takes the second-nearest cell's colour, one on
    // a border the mean of the two cells.
    const uint8_t* on = f.At(15, 15);
    bool fromNeighbour = false;
    for (const auto& [nx, ny] : {std::pair{5, 15}, std::pair{25, 15}, std::pair{15, 5}, std::pair{15, 25}}) {
      bool same = true;
      for (int32_t k = 0; k < (bits == 8 ? 1 : 3); ++k) same &= on[k] == old.At(nx, ny, k);
      fromNeighbour |= same;
    }
    EXPECT_TRUE(fromNeighbour) << bits;
    const int32_t k0 = 0;
    EXPECT_NEAR(f.At(10, 15)[k0], (old.At(5, 15, k0) + old.At(15, 15, k0)) / 2.0, 0.51) << bits;
  }
}

TEST(CellFilters, UniformPicturesStayAndAlphaStays) {
  const std::vector<std::pair<std::string, FilterRun>> runs = {
      {"crystals", [](CImage& i) { return i.Crystalize(7); }},
      {"panes", [](CImage& i) { return i.StainedGlass(8, 0.3, 0.6, 33, true, 3, kBack); }},
      {"dots", [](CImage& i) { return i.Pointillize(8, 0.1, 0.1, -45, true, 1, kBack); }},
  };
  for (const auto& [what, run] : runs)
    for (int32_t bits : stylizetest::kBits) {
      Canvas c(33, 21, bits);
      for (int32_t y = 0; y < 21; ++y)
        for (int32_t x = 0; x < 33; ++x)
          for (int32_t k = 0; k < c.Bpp(); ++k) c.At(x, y)[k] = uint8_t(k == 3 ? 255 : 70 + 40 * k);
      const std::vector<uint8_t> before = c.Bytes();
      EXPECT_TRUE(run(c.Img));
      EXPECT_EQ(c.Bytes(), before) << what << " " << bits;
    }
  // The grid painters leave alpha alone on a picture whose alpha varies.
  Canvas c(33, 21, 32);
  c.Noise(9);
  const Before old(c);
  EXPECT_TRUE(c.Img.StainedGlass(6, 0.2, 0.3, 10, false, 2, kBack));
  EXPECT_TRUE(c.Img.Pointillize(6, 0.2, 0.1, 10, false, 2, kBack));
  for (int32_t y = 0; y < 21; ++y)
    for (int32_t x = 0; x < 33; ++x) ASSERT_EQ(c.At(x, y)[3], old.At(x, y, 3));
}

TEST(CellFilters, EachCallMakesAFreshNoise) {
  // Two stained-glass calls with jitter draw two noises from the running generator.
  platform::Rnd::Seed(11);
  Canvas a(40, 30, 24), b(40, 30, 24);
  a.Noise(1), b.Noise(1);
  a.Img.StainedGlass(8, 0.1, 0.8, 0, false, 0, kBack);
  b.Img.StainedGlass(8, 0.1, 0.8, 0, false, 0, kBack);
  EXPECT_NE(a.Bytes(), b.Bytes());
  platform::Rnd::Seed(11);
  Canvas again(40, 30, 24);
  again.Noise(1);
  again.Img.StainedGlass(8, 0.1, 0.8, 0, false, 0, kBack);
  EXPECT_EQ(again.Bytes(), a.Bytes());
}

TEST(CellFilters, FrameRefusalFormatsFarOutValuesAndThreads) {
  blurtest::ExpectRefusal("晶格化", [](CImage& i) { return i.Crystalize(10); });
  blurtest::ExpectRefusal("染色玻璃", [](CImage& i) { return i.StainedGlass(10, 0.1, 0, 0, true, 2, kBack); });
  blurtest::ExpectRefusal("点状化", [](CImage& i) { return i.Pointillize(10, 0.1, 0.1, 0, false, 2, kBack); });
  blurtest::ExpectOtherFormatsUntouched("晶格化", [](CImage& i) { return i.Crystalize(10); }, true);
  blurtest::ExpectOtherFormatsUntouched(
      "染色玻璃", [](CImage& i) { return i.StainedGlass(10, 0.1, 0.5, 0, true, 2, kBack); }, true);
  blurtest::ExpectOtherFormatsUntouched(
      "点状化", [](CImage& i) { return i.Pointillize(10, 0.1, 0.1, 0, false, 2, kBack); }, true);
  std::vector<FilterRun> farOut;
  for (int32_t size : {1, 300, 0, -4, 2147483647})
    for (int32_t angle : {-720, 45, 720}) {
      farOut.push_back([=](CImage& i) { return i.Crystalize(size); });
      for (double e : {0.0, 1.0, -0.5})
        farOut.push_back([=](CImage& i) { return i.StainedGlass(size, e, 1.0 - e, angle, e > 0, angle & 7, -1); });
      for (double e : {0.0, 1.0})
        farOut.push_back([=](CImage& i) { return i.Pointillize(size, e, 0.0, angle, e > 0, angle & 3, kBack); });
    }
  blurtest::ExpectFarOutRunsKeepUnselectedPixels(farOut);
  platform::Clock::FreezeTickCount(99);
  blurtest::ExpectSameBytesOnAnyThreadCount("crystals", [](CImage& i) { return i.Crystalize(6); }, false);
  platform::Clock::UnfreezeTickCount();
  blurtest::ExpectSameBytesOnAnyThreadCount("panes", [](CImage& i) {
    platform::Rnd::Seed(6);
    return i.StainedGlass(9, 0.2, 0.7, 20, false, 1, kBack);
  }, false);
  blurtest::ExpectSameBytesOnAnyThreadCount(
      "dots", [](CImage& i) { return i.Pointillize(9, 0.2, 0.1, 20, true, 3, kBack); }, false);
}

}  // namespace
