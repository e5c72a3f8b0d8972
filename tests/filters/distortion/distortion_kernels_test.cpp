// The distortions that sample in their own way (ripple, lens distortion, shear, glass
// tiles, polar inversion): the numbers their kernels, mappings and edges pin, on small
// pictures. The frame's checks run with the other distortions (distortion_test.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "filters/blur_fixture.h"
#include "filters/distortion_resampler.h"
#include "filters/distortion/polar_inversion.h"

namespace {

using blurtest::Canvas;

// Every channel of every pixel from v(x, y, channel).
void Paint(Canvas& c, const std::function<int32_t(int32_t, int32_t, int32_t)>& v) {
  for (int32_t y = 0; y < c.Img.Height(); ++y)
    for (int32_t x = 0; x < c.Img.Width(); ++x)
      for (int32_t k = 0; k < c.Bpp(); ++k) c.At(x, y)[k] = uint8_t(v(x, y, k));
}

// Bytes of a grey column-coded picture: 9 levels apart, jumbled so that neighbours differ.
int32_t Column(int32_t x) { return (x * 97 + 13) % 251; }

TEST(Ripple, UndisplacedAxisIsReadHalfAPixelBack) {
  // Amplitude 0: the displaced axis reads the pixel itself; along the other one the
  // weights -128, 640, 640, -128 fall on pixels p - 2 .. p + 1 (edges repeated), and the
  // first row or column is taken unchanged.
  for (int32_t orient : {0, 1}) {
    Canvas c(9, 8, 8);
    auto v = [](int32_t x, int32_t y, int32_t) { return (x * 37 + y * 71 + x * y * 13) % 256; };
    Paint(c, v);
    ASSERT_TRUE(c.Img.Ripple(0, 20, 0, orient, 0, 1));
    for (int32_t y = 0; y < 8; ++y)
      for (int32_t x = 0; x < 9; ++x) {
        const int32_t p = orient == 0 ? y : x, n = orient == 0 ? 8 : 9;
        auto at = [&](int32_t q) {
          q = std::clamp(q, 0, n - 1);
          return orient == 0 ? v(x, q, 0) : v(q, y, 0);
        };
        const int32_t sum = -128 * at(p - 2) + 640 * at(p - 1) + 640 * at(p) - 128 * at(p + 1);
        const int32_t want = p == 0 ? at(0) : std::clamp(sum / 1024, 0, 255);
        EXPECT_EQ(*c.At(x, y), want) << orient << " " << x << "," << y;
      }
  }
}

TEST(Ripple, TriangleShiftsPhaseAndEdges) {
  // Columns coded: the rows' half-pixel filter leaves them as they are, so each output
  // pixel shows which column it read.
  constexpr int32_t kW = 10, kH = 12;
  struct Case {
    int32_t Amplitude, Period, Phase, Edge;
    std::function<int32_t(int32_t, int32_t)> Source;  // column read by (x, y)
  };
  const Case cases[] = {
      // Period 1: every row moves by the amplitude; 180 degrees negates it.
      {3, 1, 0, 0, [](int32_t x, int32_t) { return (x + 3) % kW; }},
      {3, 1, 360, 0, [](int32_t x, int32_t) { return (x + 3) % kW; }},
      {3, 1, 180, 0, [](int32_t x, int32_t) { return (x + kW - 3) % kW; }},
      {3, 1, 0, 1, [](int32_t x, int32_t) { return std::min(x + 3, kW - 1); }},
      {3, 1, 180, 1, [](int32_t x, int32_t) { return std::max(x - 3, 0); }},
      // Row 11 of period 37 at 107 degrees moves by 0.9997: fx = 1024 takes the next
      // pixel whole; at 17 degrees by -0.0003, which takes the pixel itself.
      {1, 37, 107, 1, [](int32_t x, int32_t y) { return y == 11 ? std::min(x + 1, kW - 1) : -1; }},
      {1, 37, 17, 1, [](int32_t x, int32_t y) { return y == 11 ? x : -1; }},
  };
  for (const Case& t : cases) {
    Canvas c(kW, kH, 8);
    Paint(c, [](int32_t x, int32_t, int32_t) { return Column(x); });
    c.Img.Ripple(t.Amplitude, t.Period, t.Phase, 0, 0, t.Edge);
    for (int32_t y = 0; y < kH; ++y)
      for (int32_t x = 0; x < kW; ++x)
        if (const int32_t from = t.Source(x, y); from >= 0) {
          EXPECT_EQ(*c.At(x, y), Column(from)) << t.Period << "/" << t.Phase << "/" << t.Edge << " " << x << "," << y;
        }
  }
}

TEST(Ripple, ColumnsMoveAsTheTransposedRows) {
  for (int32_t wave : {0, 1})
    for (int32_t edge : {0, 1}) {
      Canvas rows(13, 17, 24), columns(17, 13, 24);
      rows.Noise(5);
      Paint(columns, [&](int32_t x, int32_t y, int32_t k) { return rows.At(y, x)[k]; });
      rows.Img.Ripple(4, 6, 50, 0, wave, edge);
      columns.Img.Ripple(4, 6, 50, 1, wave, edge);
      for (int32_t y = 0; y < 17; ++y)
        for (int32_t x = 0; x < 13; ++x)
          for (int32_t k = 0; k < 3; ++k) ASSERT_EQ(rows.At(x, y)[k], columns.At(y, x)[k]) << wave << edge;
    }
}

TEST(DistortionResampler, WrapIntoStaysBelowTheSize) {
  const std::pair<double, double> cases[] = {
      {-1e-300, 0}, {5, 0}, {-0.5, 4.5}, {12.25, 2.25}, {-10, 0}, {4.75, 4.75},
      {std::nan(""), 0}, {std::numeric_limits<double>::infinity(), 0}};
  for (const auto& [s, want] : cases) EXPECT_EQ(Distortion::WrapInto(s, 5), want) << s;
  const double far = Distortion::WrapInto(1e300, 5);
  EXPECT_TRUE(far >= 0 && far < 5);
}

TEST(LensDistortion, NeutralSettingsKeepThePicture) {
  for (int32_t bits : {8, 24, 32}) {
    Canvas c(16, 10, bits);
    c.Noise(4);
    const std::vector<uint8_t> before = c.Bytes();
    // Offsets 0 and 2: the centres (8, 5) and (9, 5) are whole pixels.
    ASSERT_TRUE(c.Img.LensDistortion(0, 0, 0, 0, 0, 0));
    c.Img.LensDistortion(0, 0, 0, 2, 0, 0);
    EXPECT_EQ(c.Bytes(), before) << bits;
  }
}

TEST(LensDistortion, ScaleHalvesOrDoublesDistancesWithTheBackgroundOutside) {
  // Square and Quad 0: ScaleFactor 100 reads at half the distance from the centre (8, 6),
  // -100 at twice it. Where that lands on a whole pixel the tap is the pixel itself.
  const COLORREF back = platform::Rgb(200, 100, 50);
  for (int32_t bits : {8, 24, 32})
    for (int32_t scale : {100, -100}) {
      Canvas c(16, 12, bits);
      c.Noise(6);
      const std::vector<uint8_t> before = c.Bytes();
      auto old = [&](int32_t x, int32_t y, int32_t k) { return before[size_t(y * c.Img.Stride() + x * c.Bpp() + k)]; };
      c.Img.LensDistortion(0, 0, scale, 0, 0, back);
      const uint8_t background[4] = {50, 100, 200, 255};  // blue first; grey takes the blue
      int32_t outside = 0;
      for (int32_t y = 0; y < 12; ++y)
        for (int32_t x = 0; x < 16; ++x) {
          const int32_t dx = x - 8, dy = y - 6;
          if (scale == 100 && (dx % 2 != 0 || dy % 2 != 0)) continue;
          const int32_t sx = scale == 100 ? 8 + dx / 2 : 8 + 2 * dx, sy = scale == 100 ? 6 + dy / 2 : 6 + 2 * dy;
          const bool in = sx >= 0 && sx < 16 && sy >= 0 && sy < 12;
          outside += !in;
          for (int32_t k = 0; k < c.Bpp(); ++k)
            EXPECT_EQ(c.At(x, y)[k], in ? old(sx, sy, k) : background[k]) << bits << " " << scale << " " << x << "," << y;
        }
      EXPECT_EQ(outside > 0, scale == -100);
    }
}

TEST(LensDistortion, OvershootIsClamped) {
  // An odd width puts the centre between pixels: each pixel reads at m + 0.5, m even,
  // between columns coded bright, bright, dark, dark. Where m and m + 1 are the bright
  // ones the cubic gives 286.9, where they are the dark ones -31.9: held to 255 and 0.
  Canvas c(17, 4, 8);
  Paint(c, [](int32_t x, int32_t, int32_t) { return x % 4 <= 1 ? 255 : 0; });
  c.Img.LensDistortion(0, 0, 0, 0, 0, 0);
  for (int32_t x = 3; x < 14; ++x) {
    const int32_t m = int32_t(std::floor(8.5 + std::nearbyint(x - 8.5)));
    EXPECT_EQ(*c.At(x, 1), m % 4 == 0 ? 255 : 0) << x;
  }
}

// A cross: column 10 and row 5 white on black, in a 40 x 20 grey picture.
void Cross(Canvas& c) { Paint(c, [](int32_t x, int32_t y, int32_t) { return x == 10 || y == 5 ? 255 : 0; }); }

// The brightest column of row y (the first of equals).
int32_t BrightestColumn(Canvas& c, int32_t y) {
  int32_t best = 0;
  for (int32_t x = 1; x < c.Img.Width(); ++x)
    if (*c.At(x, y) > *c.At(best, y)) best = x;
  return best;
}

TEST(Shear, StraightOrUnusableCurvesChangeNothing) {
  using P = std::vector<platform::Point>;
  P many;
  for (int32_t i = 0; i < 17; ++i) many.push_back({i * 15, i * 15});
  const P curves[] = {
      {{127, 0}, {127, 255}},           // the editor's start
      {{127, 0}, {127, 90}, {127, 255}},
      {},                                // no points
      {{0, 0}},                          // one point
      {{0, 0}, {255, 200}, {0, 100}},    // falling y
      {{0, 10}, {255, 10}},              // one row
      {{0, -40}, {255, -3}},             // both rows held to 0
      many,                              // more than the editor allows
  };
  for (const P& points : curves)
    for (bool repeat : {false, true}) {
      Canvas c(12, 9, 24);
      c.Noise(2);
      const std::vector<uint8_t> before = c.Bytes();
      EXPECT_TRUE(c.Img.Shear(points, repeat));
      EXPECT_EQ(c.Bytes(), before) << points.size();
      EXPECT_EQ(c.Log.Entries.size(), 2u);
    }
}

TEST(Shear, ConstantShiftMovesColumnsAndKeepsRows) {
  // x 255 for the whole height shifts by round(128 / 255 x box width): 20 over the whole
  // picture, 10 over a box 20 wide; rows stay where they are.
  struct Case {
    int32_t Left, Right, Shift;
  };
  for (const Case& t : {Case{0, 39, 20}, Case{4, 23, 10}}) {
    Canvas c(40, 20, 8);
    Cross(c);
    if (t.Left > 0) c.Select([&](int32_t x, int32_t) { return x >= t.Left && x <= t.Right ? 255 : 0; });
    c.Img.Shear({{255, 0}, {255, 255}}, true);
    for (int32_t y = 0; y < 20; ++y)
      if (y != 5) {
        EXPECT_EQ(BrightestColumn(c, y), 10 + t.Shift) << t.Shift << " row " << y;
      }
    for (int32_t x = t.Left; x <= t.Right; ++x) {
      if (std::abs(x - (10 + t.Shift)) <= 1) continue;
      EXPECT_GT(*c.At(x, 5), 200) << x;
      EXPECT_LT(*c.At(x, 4), 60) << x;
      EXPECT_LT(*c.At(x, 6), 60) << x;
    }
  }
}

TEST(Shear, DiagonalCurveWrapsOverTheWholeImageOrRepeatsTheEdge) {
  // From x 255 at the top to 0 at the bottom: row 0 reads 20 columns to the left, the
  // last row about 20 to the right (the straight spline, row r: 20 - 40 r / 20).
  constexpr int32_t kW = 40, kH = 20;
  for (bool repeat : {false, true}) {
    Canvas c(kW, kH, 8);
    Paint(c, [](int32_t x, int32_t, int32_t) { return 6 * x; });
    c.Img.Shear({{255, 0}, {0, 255}}, repeat);
    for (int32_t y = 0; y < kH; ++y) {
      const double e = 20 - 40.0 * y / 20;
      for (int32_t x = 2; x < kW - 2; ++x) {
        double s = x - e;
        if (repeat) s = std::clamp(s, 0.0, kW - 1.0);
        else s = s - kW * std::floor(s / kW);
        // Off the seam the ramp is linear, and the four samples average to the position.
        if (!repeat && (s < 1 || s > kW - 2)) continue;
        EXPECT_NEAR(*c.At(x, y), 6 * s, 2.5) << repeat << " " << x << "," << y;
      }
    }
  }
}

TEST(Shear, PointsOnOneScaledRowCountOnce) {
  // A box 2 rows high: y 0 and 10 both land on row 0, and only the first counts.
  Canvas a(20, 6, 24), b(20, 6, 24);
  a.Noise(3);
  b.Noise(3);
  auto box = [](int32_t, int32_t y) { return y == 2 || y == 3 ? 255 : 0; };
  a.Select(box);
  b.Select(box);
  a.Img.Shear({{0, 0}, {255, 10}, {127, 255}}, false);
  b.Img.Shear({{0, 0}, {127, 255}}, false);
  EXPECT_EQ(a.Bytes(), b.Bytes());
}

TEST(Tile, NoCurvatureKeepsRampsInPlace) {
  for (int32_t angle : {180, 210})
    for (bool vertical : {false, true}) {
      Canvas c(24, 24, 8);
      Paint(c, [&](int32_t x, int32_t y, int32_t) { return 10 * (vertical ? y : x); });
      c.Img.Tile(angle, 40, 0);
      for (int32_t y = 1; y < 23; ++y)
        for (int32_t x = 1; x < 23; ++x)
          EXPECT_LE(std::abs(*c.At(x, y) - 10 * (vertical ? y : x)), 1) << angle << " " << x << "," << y;
    }
}

TEST(Tile, AngleHalfTurnIsAxisAlignedAndArgumentsAreHeld) {
  // At 180 degrees the tiles lie along the axes: a picture that changes only down the
  // rows keeps each row uniform; turned by 30 degrees it does not.
  for (int32_t angle : {180, 210}) {
    Canvas c(30, 30, 8);
    Paint(c, [](int32_t, int32_t y, int32_t) { return 8 * y; });
    c.Img.Tile(angle, 7, 40);
    bool uniform = true;
    for (int32_t y = 0; y < 30; ++y)
      for (int32_t x = 1; x < 30; ++x) uniform &= *c.At(x, y) == *c.At(0, y);
    EXPECT_EQ(uniform, angle == 180);
  }
  struct Pair {
    int32_t A[3], B[3];
  };
  const Pair same[] = {
      {{-500, 9, 30}, {0, 9, 30}},     // below 0 held at -180
      {{1000, 9, 30}, {360, 9, 30}},   // above 360 held at 180
      {{200, 0, 30}, {200, 1, 30}},    // size 0 is 1
      {{200, 900, 30}, {200, 800, 30}},
      {{200, 9, 150}, {200, 9, 100}},  // curvature held to -100 .. 100
      {{200, 9, -150}, {200, 9, -100}},
  };
  for (const Pair& p : same) {
    Canvas a(21, 17, 24), b(21, 17, 24);
    a.Noise(9);
    b.Noise(9);
    a.Img.Tile(p.A[0], p.A[1], p.A[2]);
    b.Img.Tile(p.B[0], p.B[1], p.B[2]);
    EXPECT_EQ(a.Bytes(), b.Bytes()) << p.A[0] << " " << p.A[1] << " " << p.A[2];
  }
}

TEST(PolarInversion, WrapAndEdgeIndices) {
  struct Case {
    double S;
    int32_t Wrap, Repeat;
  };
  constexpr int32_t kW = 10;
  const Case cases[] = {{-1, kW - 2, 0}, {-kW, kW - 1, 0}, {kW, 0, kW - 1}, {kW + 1, 1, kW - 1}, {0, 0, 0},
                        {3.5, 4, 4},     {2.5, 2, 2},      {-25, 4, 0},     {1e300, -1, kW - 1}, {-1e300, -1, 0}};
  for (const Case& t : cases) {
    const int32_t wrapped = Distortion::InversionIndex(t.S, kW, true);
    if (t.Wrap >= 0) {
      EXPECT_EQ(wrapped, t.Wrap) << t.S;
    }
    EXPECT_TRUE(wrapped >= 0 && wrapped < kW) << t.S;
    EXPECT_EQ(Distortion::InversionIndex(t.S, kW, false), t.Repeat) << t.S;
  }
}

TEST(PolarInversion, AmountZeroTakesItsSamplesAroundThePixel) {
  // Amount 0: F = 1, so the samples are the pixel's own offsets, rounded to even: Quality
  // 1 is the identity; Quality 2 reads (0, 0), (0.5, -0.25), (0, -0.5), (0.5, -0.75).
  for (int32_t edge : {1, 0}) {
    Canvas c(12, 8, 8);
    c.Noise(7);
    const std::vector<uint8_t> before = c.Bytes();
    c.Img.PolarInversion(0, 1, edge, 0, 0);
    EXPECT_EQ(c.Bytes(), before);
    c.Img.PolarInversion(0, 2, edge, 0, 0);
    auto old = [&](int32_t x, int32_t y) { return int32_t(before[size_t(y * c.Img.Stride() + x)]); };
    // x + 0.5 rounds to the even one of x and x + 1 (12 wraps to 0 or repeats 11); y - 0.5
    // to the even one of y - 1 and y; y - 0.75 is y - 1, and -1 wraps to H - 2 = 6.
    auto right = [&](int32_t x) {
      const int32_t r = x % 2 == 0 ? x : x + 1;
      return r < 12 ? r : (edge == 1 ? 0 : 11);
    };
    auto above = [&](int32_t y) { return y >= 0 ? y : (edge == 1 ? 6 : 0); };
    for (int32_t y = 0; y < 8; ++y)
      for (int32_t x = 0; x < 12; ++x) {
        const int32_t want =
            (old(x, y) + old(right(x), y) + old(x, y % 2 == 0 ? y : y - 1) + old(right(x), above(y - 1))) / 4;
        EXPECT_EQ(*c.At(x, y), want) << edge << " " << x << "," << y;
      }
  }
}

TEST(PolarInversion, FullAmountKeepsTheCircleAndSwapsInsideAndOut) {
  // Quality 1 round the middle (10, 10) of a 20 x 20 picture: R = 10, so (10, 0) reads
  // itself and (10, 5), at half the radius, reads (10, -10) (repeated edge: (10, 0)).
  Canvas c(20, 20, 8);
  c.Noise(12);
  const std::vector<uint8_t> before = c.Bytes();
  c.Img.PolarInversion(100, 1, 0, 0, 0);
  EXPECT_EQ(*c.At(10, 0), before[10]);
  EXPECT_EQ(*c.At(10, 5), before[10]);
  EXPECT_EQ(*c.At(0, 10), before[size_t(10 * c.Img.Stride())]);
}

}  // namespace
