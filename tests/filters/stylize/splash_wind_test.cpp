// Splash and wind under scripted draws: the offset table of the splash and its modes,
// the edges, streaks and gusts of the wind in both directions, the mask blend of a
// pass, the row reversal, and the frame (refusal, formats, far-out values, threads).
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "filters/frame_checks.h"
#include "filters/scatter_fixture.h"
#include "filters/stylize_fixture.h"

namespace {

using scattertest::Canvas;
using scattertest::DrawsTaken;
using scattertest::FrozenClock;
using scattertest::Repeated;
using scattertest::SourceOf;

TEST(Splash, OffsetsRoundHalvesToEvenWithinHalfTheBrush) {
  FrozenClock clock;
  struct Case {
    int32_t Brush;
    double Even, Odd;
    int32_t Dx, Dy;
  };
  const Case cases[] = {
      {1, 0.0, 0.99, 0, 0},    // -0.5 and 0.49 both round to 0: the picture stays
      {5, 0.0, 0.9999, -2, 2},  // -2.5 rounds to -2; 2.4995 to 2
      {5, 0.1, 0.3, -2, -1},   {5, 0.5, 0.7, 0, 1},  {4, 0.0, 0.99, -2, 2},
      {9, 0.95, 0.05, 4, -4},
  };
  for (const Case& t : cases) {
    Canvas c(100, 60, 24);
    scattertest::Coordinates(c);
    EXPECT_EQ(DrawsTaken(Repeated({t.Even, t.Odd}, 10001), [&] { EXPECT_TRUE(c.Img.Splash(t.Brush, 0)); }), 10001u);
    for (int32_t y = 0; y < 60; ++y)
      for (int32_t x = 0; x < 100; ++x) {
        const std::pair<int32_t, int32_t> want = {std::clamp(x + t.Dx, 0, 99), std::clamp(y + t.Dy, 0, 59)};
        ASSERT_EQ(SourceOf(c, x, y), want) << t.Brush << " at " << x << "," << y;
      }
  }
}

// The pairs run on through the walk of the rectangles and start over after 5000 pixels.
TEST(Splash, ScatterRepeatsEveryFiveThousandPixelsOfTheWalk) {
  FrozenClock clock;
  Canvas c(100, 60, 24);
  scattertest::Coordinates(c);
  std::vector<double> draws(10001, 0.5);
  draws[14] = draws[15] = 0.9999;  // pair 7: (+2, +2)
  DrawsTaken(draws, [&] { c.Img.Splash(5, 0); });
  for (int32_t y = 0; y < 60; ++y)
    for (int32_t x = 0; x < 100; ++x) {
      const bool moved = (y * 100 + x) % 5000 == 7;
      const std::pair<int32_t, int32_t> want = moved ? std::pair{x + 2, y + 2} : std::pair{x, y};
      ASSERT_EQ(SourceOf(c, x, y), want) << x << "," << y;
    }
}

// Each channel on its own: the source, the darker, the lighter or halfway rounding down
// (any mode beyond 2), blended in by a soft mask.
TEST(Splash, ModesChooseChannelByChannel) {
  FrozenClock clock;
  for (int32_t mode : {0, 1, 2, 3, 7})
    for (int32_t bits : stylizetest::kBits) {
      Canvas c(15, 10, bits);
      c.Noise(uint32_t(mode + bits));
      c.Select(stylizetest::SoftMask);
      const stylizetest::Before old(c);
      const std::vector<int64_t> walk = scattertest::WalkIndex(c.Img);
      DrawsTaken(Repeated({0.1, 0.9, 0.7, 0.3}, 10001), [&] { c.Img.Splash(5, mode); });
      stylizetest::ExpectResult(
          c, old, c.Bpp(),
          [&](int32_t x, int32_t y, int32_t k) {
            const bool even = walk[size_t(y * 15 + x)] % 2 == 0;  // pairs (-2, 2) and (1, -1) in turn
            const int32_t s = old.Clamped(x + (even ? -2 : 1), y + (even ? 2 : -1), k), o = old.At(x, y, k);
            switch (mode) {
              case 0: return s;
              case 1: return std::min(s, o);
              case 2: return std::max(s, o);
              default: return (s + o) / 2;
            }
          },
          stylizetest::SoftMask, "mode " + std::to_string(mode) + " bits " + std::to_string(bits));
    }
}

// One grey row: 50, ten of 200 from x = 10, 50 again from x = 20; Blast with streaks of 3.
TEST(Wind, EdgeCodesFindFallsRisesOrBoth) {
  FrozenClock clock;
  auto row = [](int32_t x) { return x >= 10 && x < 20 ? 200 : 50; };
  struct Case {
    int32_t Edge;
    size_t Edges;  // one draw each; the fall to black after the row's end counts too
    std::function<int32_t(int32_t)> Want;
  };
  const Case cases[] = {
      {0, 3, [](int32_t x) { return x >= 12 && x < 22 ? 200 : 50; }},
      {1, 2, [](int32_t x) { return x >= 10 && x < 22 ? 200 : 50; }},
      {2, 1, [](int32_t x) { return x >= 12 && x < 20 ? 200 : 50; }},
  };
  for (const Case& t : cases) {
    Canvas c(30, 1, 8);
    for (int32_t x = 0; x < 30; ++x) *c.At(x, 0) = uint8_t(row(x));
    EXPECT_EQ(DrawsTaken(std::vector<double>(t.Edges, 0.0), [&] { EXPECT_FALSE(c.Img.Wind(1, 10, 3, 1, t.Edge)); }),
              t.Edges);
    for (int32_t x = 0; x < 30; ++x) EXPECT_EQ(*c.At(x, 0), t.Want(x)) << "edge " << t.Edge << " at " << x;
  }
}

TEST(Wind, UniformRowsStayAsTheyAre) {
  FrozenClock clock;
  for (int32_t strong : {0, 1})
    for (int32_t direction : {0, 1})
      for (int32_t edge : {0, 1, 2}) {
        Canvas c(40, 3, 24);
        for (int32_t y = 0; y < 3; ++y)
          for (int32_t x = 0; x < 40; ++x) std::fill_n(c.At(x, y), 3, uint8_t(180));
        const std::vector<uint8_t> before = c.Bytes();
        c.Img.Wind(strong, 0, 30, direction, edge);
        EXPECT_EQ(c.Bytes(), before) << strong << direction << edge;
      }
}

// A leftward wind is the rightward one on the mirrored picture, mirrored back.
TEST(Wind, LeftwardIsTheMirroredRightward) {
  FrozenClock clock;
  auto mirror = [](Canvas& c) {
    for (int32_t y = 0; y < c.Img.Height(); ++y) CImage::ReverseRow24(c.At(0, y), c.Img.Width() * 3);
  };
  const std::vector<double> draws = Repeated({0.3, 0.8, 0.55, 0.05, 0.95, 0.7}, 30000);
  for (const auto& [strong_, threshold_, strength_, edge_] :
       {std::tuple{0, 5, 10, 0}, std::tuple{0, 20, 60, 2}, std::tuple{1, 20, 4, 1}, std::tuple{1, 0, 7, 0}}) {
    // Plain copies for the lambdas below: not every compiler lets a lambda capture a binding.
    const int strong = strong_, threshold = threshold_, strength = strength_, edge = edge_;
    Canvas left(37, 9, 24), right(37, 9, 24);
    left.Noise(21);
    right.Noise(21);
    mirror(right);
    const size_t a = DrawsTaken(draws, [&] { left.Img.Wind(strong, threshold, strength, 0, edge); });
    const size_t b = DrawsTaken(draws, [&] { right.Img.Wind(strong, threshold, strength, 1, edge); });
    mirror(right);
    EXPECT_EQ(a, b);
    EXPECT_EQ(left.Bytes(), right.Bytes()) << strong << " " << edge;
  }
}

// A streak of Strength 0 is one pixel long and ends on the colour three pixels on, which
// is its own: nothing changes. Longer streaks fade the colours past the edge.
TEST(Wind, WindsOfStrengthZeroBlowStreaksOfOnePixel) {
  FrozenClock clock;
  for (int32_t strength : {0, 100}) {
    Canvas c(20, 1, 8);
    for (int32_t x = 0; x < 20; ++x) *c.At(x, 0) = uint8_t(x < 10 ? 100 : 10);
    const std::vector<uint8_t> before = c.Bytes();
    // Entries of 1024: past 511 (every streak pixel changes), lengths Strength.
    EXPECT_EQ(DrawsTaken(Repeated({0.9999}, 10001), [&] { c.Img.Wind(0, 5, strength, 1, 0); }), 10001u);
    if (strength == 0) {
      EXPECT_EQ(c.Bytes(), before);
    } else {
      for (int32_t x = 13; x < 20; ++x) EXPECT_GT(*c.At(x, 0), 10) << x;
    }
  }
}

// Rows of 200 up to x = 4 and black after it; the wind blows over rows 0 .. 7 of 10. A
// gust (floor(11 r) > 7) leaves floor(3 r) + 1 rows out, never past the box.
TEST(Wind, BlastGustsLeaveRowsOutWithinTheBox) {
  FrozenClock clock;
  Canvas c(12, 10, 8);
  for (int32_t y = 0; y < 10; ++y)
    for (int32_t x = 0; x < 12; ++x) *c.At(x, y) = uint8_t(x < 5 ? 200 : 0);
  c.Select([](int32_t, int32_t y) { return y < 8 ? 255 : 0; });
  const std::vector<uint8_t> before = c.Bytes();
  // Row 0 no gust; row 1 a gust of 3 rows; row 5 no gust (7 is not past 7); row 6 a gust of
  // 2, cut at row 7.
  const std::vector<double> draws = {0.0, 0.9, 0.99, 0.727, 0.75, 0.5};
  EXPECT_EQ(DrawsTaken(draws, [&] { c.Img.Wind(1, 10, 3, 1, 1); }), draws.size());
  for (int32_t y = 0; y < 10; ++y) {
    const bool blown = y == 0 || y == 1 || y == 5 || y == 6;
    for (int32_t x = 0; x < 12; ++x)
      EXPECT_EQ(*c.At(x, y), blown && x < 7 ? 200 : before[size_t(y * c.Img.Stride() + x)]) << x << "," << y;
  }
}

// The pass sees whole rows of the box whatever the mask; the mask only weighs the result.
TEST(Wind, MaskWeighsThePassResult) {
  FrozenClock clock;
  auto mask = [](int32_t x, int32_t y) { return 1 + (x * 37 + y * 11) % 255; };
  const std::vector<double> draws = Repeated({0.6, 0.1, 0.85, 0.4, 0.97}, 20000);
  for (int32_t strong : {0, 1})
    for (int32_t bits : stylizetest::kBits) {
      Canvas whole(23, 11, bits), soft(23, 11, bits);
      whole.Noise(9);
      soft.Noise(9);
      soft.Select(mask);
      const stylizetest::Before old(soft);
      DrawsTaken(draws, [&] { whole.Img.Wind(strong, 15, 6, 0, 0); });
      DrawsTaken(draws, [&] { soft.Img.Wind(strong, 15, 6, 0, 0); });
      stylizetest::ExpectResult(
          soft, old, soft.Bpp(), [&](int32_t x, int32_t y, int32_t k) { return int32_t(whole.At(x, y)[k]); }, mask,
          "strong " + std::to_string(strong) + " bits " + std::to_string(bits));
    }
}

TEST(Wind, RowReversalKeepsTheBytesOfEachPixel) {
  for (const auto& [reverse, bpp] : {std::pair{&CImage::ReverseRow8, 1}, std::pair{&CImage::ReverseRow24, 3},
                                     std::pair{&CImage::ReverseRow32, 4}})
    for (int32_t pixels : {5, 4, 1, 0}) {
      std::vector<uint8_t> row(size_t(6 * bpp));
      for (size_t i = 0; i < row.size(); ++i) row[i] = uint8_t(i);
      reverse(row.data(), pixels * bpp);
      for (int32_t p = 0; p < 6; ++p)
        for (int32_t k = 0; k < bpp; ++k) {
          const int32_t from = p < pixels ? pixels - 1 - p : p;  // bytes past the length stay
          EXPECT_EQ(row[size_t(p * bpp + k)], from * bpp + k) << bpp << " " << pixels;
        }
    }
}


TEST(SplashAndWind, RefusalFormatsAndTheSameBytesFromTheSameClock) {
  scattertest::ExpectFrame({
      {"喷溅", [](CImage& i) { return i.Splash(7, 0); }, true},
      {"喷溅", [](CImage& i) { return i.Splash(4, 3); }, true},
      {"风", [](CImage& i) { return i.Wind(0, 5, 20, 0, 0); }, false},
      {"风", [](CImage& i) { return i.Wind(1, 5, 8, 1, 2); }, false},
  });
}

TEST(SplashAndWind, FarOutValuesOnTinyImagesAndSeveralAreas) {
  FrozenClock clock;
  std::vector<blurtest::FilterRun> runs;
  for (int32_t v : {0, 1, 2, 101, INT_MAX, INT_MIN, -7}) {
    runs.push_back([v](CImage& i) { return i.Splash(v, v); });
    runs.push_back([v](CImage& i) { return i.Wind(0, v, v, 0, v); });
    runs.push_back([v](CImage& i) { return i.Wind(1, v, v, 1, 0); });
    runs.push_back([v](CImage& i) { return i.Wind(v, 0, v, v, 1); });
  }
  blurtest::ExpectFarOutRunsKeepUnselectedPixels(runs);
}

}  // namespace
