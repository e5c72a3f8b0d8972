// The distortions: the resampler's pinned numbers, the properties of each mapping, the
// frame (refusal, events, other formats, masks), far-out parameters on tiny images and
// thread-count invariance.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "filters/blur_fixture.h"
#include "filters/frame_checks.h"
#include "filters/distortion_resampler.h"
#include "filters/stylize_fixture.h"

namespace {

using blurtest::Canvas;

// The two ends of the int32_t range, fed to the distortions as hostile-sized arguments: kMin has
// no positive counterpart in int32_t, so negating it, taking its absolute value or subtracting a
// coordinate from it overflows unless the code widens or clamps first.
constexpr int32_t kMin = std::numeric_limits<int32_t>::min(), kMax = std::numeric_limits<int32_t>::max();

// One distortion with fixed arguments. Caption goes to the frame checks together with Run and
// names the operation in failure messages; several entries may share a caption when they exercise
// different modes of one operation.
struct Op {
  const char* Caption;
  std::function<bool(CImage&)> Run;
};

// The table behind the alpha, feathered mask, refusal and thread-count tests, so an entry added
// here is covered by all four. It is built once, on first use. The centres and offsets are small
// because two of those tests run the entries on 19 x 13 canvases. An entry that fills uncovered
// pixels with a colour needs green 255, or the alpha test fails.
const std::vector<Op>& Ops() {
  static const std::vector<Op> ops = {
      {"水波", [](CImage& i) { return i.Wave(6, 5, 30, false, 7, 4); }},
      {"水波", [](CImage& i) { return i.Wave(2, 4, 0, true, 5, 6); }},
      {"极坐标", [](CImage& i) { return i.Polar(45, true); }},
      {"极坐标", [](CImage& i) { return i.Polar(45, false); }},
      {"挤压", [](CImage& i) { return i.Pinch(80, 6, 5); }},
      {"扭曲", [](CImage& i) { return i.Twist(60, 100, 6, 5); }},
      {"万花筒", [](CImage& i) { return i.Kaleidoscope(5, 45, 0, 1, 6, 4); }},
      {"万花筒", [](CImage& i) { return i.Kaleidoscope(3, 10, 4, 0, 6, 4); }},
      {"涟漪", [](CImage& i) { return i.Ripple(3, 5, 40, 0, 0, 0); }},
      {"涟漪", [](CImage& i) { return i.Ripple(4, 6, 0, 1, 1, 1); }},
      // A background of full green keeps the alpha equal to the green outside too.
      {"镜头形变", [](CImage& i) { return i.LensDistortion(40, 30, -20, 2, -3, platform::Rgb(0, 255, 0)); }},
      {"切变", [](CImage& i) { return i.Shear({{255, 0}, {60, 140}, {0, 255}}, false); }},
      {"切变", [](CImage& i) { return i.Shear({{20, 0}, {200, 255}}, true); }},
      {"玻璃瓦片", [](CImage& i) { return i.Tile(200, 5, 30); }},
      {"极面倒转", [](CImage& i) { return i.PolarInversion(100, 2, 1, 1, -1); }},
      {"极面倒转", [](CImage& i) { return i.PolarInversion(-60, 3, 0, -2, 2); }},
  };
  return ops;
}

// Every pixel's largest channel difference between two canvases of one size.
int32_t MaxDifference(Canvas& a, Canvas& b, int32_t rows = -1) {
  // The loops take their bounds and channel count from a, so b must have the same pixel format and
  // be at least as large. Taking the maximum instead of a mean keeps one bad pixel from being
  // averaged away.
  int32_t worst = 0;
  for (int32_t y = 0; y < (rows < 0 ? a.Img.Height() : rows); ++y)
    for (int32_t x = 0; x < a.Img.Width(); ++x)
      for (int32_t k = 0; k < a.Bpp(); ++k) worst = std::max(worst, std::abs(a.At(x, y)[k] - b.At(x, y)[k]));
  return worst;
}

// A smooth picture: ramps and a slow wave in each channel.
void Smooth(Canvas& c) {
  // The values stay within 120 - 110 = 10 and 120 + 110 = 230, so the cast to a byte never wraps
  // and leaves no false edge. Adding k to the phase makes the channels differ, so a mix-up of
  // channels would show as a difference.
  for (int32_t y = 0; y < c.Img.Height(); ++y)
    for (int32_t x = 0; x < c.Img.Width(); ++x)
      for (int32_t k = 0; k < c.Bpp(); ++k)
        c.At(x, y)[k] = uint8_t(120 + 60 * std::sin(x * 0.21 + k) + 50 * std::cos(y * 0.17 - k));
}

// Both sets of offsets add up to zero, so the four samples average to the pixel's own position.
// The ramp test below relies on this: on a linear slope the offsets cancel out. The farthest
// sample lies hypot(0.4, 0.3) = 0.5 pixels away.
TEST(DistortionResampler, OffsetsAreCentredOnThePixel) {
  const Distortion::Offsets& o = Distortion::SupersampleOffsets();
  const double x[4] = {0.4, -0.2, 0.2, -0.4}, y[4] = {-0.3, -0.1, 0.1, 0.3};
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(o.X[k], x[k], 1e-12) << k;
    EXPECT_NEAR(o.Y[k], y[k], 1e-12) << k;
  }
}

// Pins the fixed-point arithmetic of one sample: fractions are in 1024ths, and both ways of
// choosing the cell must agree on these positions.
TEST(DistortionResampler, SamplerCellsAndFractions) {
  // Columns 0 .. 4 of a grey row: 10, 50, 90, 130, 250; one row, so y reads the row itself.
  Canvas c(5, 1, 8);
  const uint8_t row[5] = {10, 50, 90, 130, 250};
  for (int32_t x = 0; x < 5; ++x) *c.At(x, 0) = row[x];
  const Distortion::Source src(c.Img);
  struct Case {
    double Sx;
    int32_t Centred, Floor;
  };
  // The fraction is rounded, not truncated. At 1.2 it is 0.2 x 1024 = 204.8, taken as 205, which
  // gives 59400 / 1024 = 58; with 204 the result would be 57. At 3.6 it is 614.4, taken as 614,
  // and 206800 / 1024 truncates to 201.
  const Case cases[] = {
      {5 - 1.4, (130 * 410 + 250 * 614) / 1024, (130 * 410 + 250 * 614) / 1024},  // ix = W - 2, fx = 614
      {5 - 0.4, 250, 250},  // ix = W - 1, fx = 614 on the repeated last column
      {2.0, 90, 90},        // a whole position is the pixel itself
      {1.2, (50 * 819 + 90 * 205) / 1024, (50 * 819 + 90 * 205) / 1024},
      {-7.0, 10, 10},       // clamped before any conversion
      {1e300, 250, 250},
      {std::nan(""), 10, 10},
  };
  for (const Case& t : cases) {
    // Add accumulates into its argument, so both sums have to start at zero for one call to give
    // the value of one sample.
    int32_t a[1] = {0}, b[1] = {0};
    src.Add<1, Distortion::Cells::Centred>(t.Sx, 0.0, a);
    src.Add<1, Distortion::Cells::Floor>(t.Sx, 0.0, b);
    EXPECT_EQ(a[0], t.Centred) << t.Sx;
    EXPECT_EQ(b[0], t.Floor) << t.Sx;
  }
}

// With amplitude 0 the output shows the supersampling weights alone. The centre's bilinear shares
// are 0.42, 0.72, 0.72 and 0.42; their mean, 0.57, times 255 is 145.35, held as 145. The pixel to
// the right gets (0.18 + 0.28) / 4 x 255 = 29.3.
TEST(DistortionResampler, ZeroDisplacementKeepsAnImpulseInPlace) {
  Canvas c(21, 21, 8);
  *c.At(10, 10) = 255;
  ASSERT_TRUE(c.Img.Wave(0, 10, 0, false, 10, 10));
  // The diagonal neighbours differ because the offsets slope one way: (9, 11) is reached by the
  // sample at (0.4, -0.3), with 0.12 / 4 x 255 = 7.65, but (9, 9) by the one at (0.2, 0.1), with
  // 0.02 / 4 x 255 = 1.3.
  const std::tuple<int, int, int> pinned[] = {{10, 10, 145}, {9, 10, 29}, {11, 10, 29}, {10, 9, 16}, {10, 11, 16},
                                              {9, 11, 7},    {11, 9, 7},  {9, 9, 1},    {11, 11, 1}};
  for (int32_t y = 0; y < 21; ++y)
    for (int32_t x = 0; x < 21; ++x) {
      // Pixels not in the table must stay 0, so a sample that reaches farther than one pixel fails
      // the test as well.
      int want = 0;
      for (const auto& [px, py, v] : pinned)
        if (px == x && py == y) want = v;
      EXPECT_EQ(*c.At(x, y), want) << x << "," << y;
    }
}

// On a linear ramp the four samples average to the pixel itself, which leaves truncation as the
// source of the one level allowed.
TEST(DistortionResampler, ZeroDisplacementKeepsRampsWithinOneLevel) {
  for (bool vertical : {false, true}) {
    Canvas c(24, 24, 24);
    // The largest value is 10 x 23 + 2 = 232, so the ramp does not wrap within a byte.
    for (int32_t y = 0; y < 24; ++y)
      for (int32_t x = 0; x < 24; ++x)
        for (int32_t k = 0; k < 3; ++k) c.At(x, y)[k] = uint8_t(10 * (vertical ? y : x) + k);
    Canvas before(24, 24, 24);
    // The distortion works in place, so the copy has to be made before it runs. Equal size and
    // format give both canvases the same stride, which lets the rows be copied in one block.
    std::copy_n(c.Img.Pointer(), c.Img.Stride() * 24, before.Img.Pointer());
    c.Img.Wave(0, 10, 0, false, 12, 12);
    // Inner pixels: at the last row or column the ramp stops at the repeated edge.
    for (int32_t y = 1; y < 23; ++y)
      for (int32_t x = 1; x < 23; ++x)
        for (int32_t k = 0; k < 3; ++k) EXPECT_LE(std::abs(c.At(x, y)[k] - before.At(x, y)[k]), 1) << x << "," << y;
  }
}

// Checks the rounding of the blend. The step from 10 towards 0 at mask 128 is 10 x 128 / 255 =
// 5.02, cut to 5, which leaves 5. Truncating the whole weighted sum, 4.98, would leave 4 instead.
TEST(DistortionResampler, PartialMaskMovesTowardTheResult) {
  // Reflective with amplitude 0: every sample is the centre pixel (0, 0), which holds 0.
  Canvas c(9, 9, 8);
  for (int32_t y = 0; y < 9; ++y)
    for (int32_t x = 0; x < 9; ++x) *c.At(x, y) = x + y == 0 ? 0 : 10;
  c.Select([](int32_t, int32_t) { return 128; });
  c.Img.Wave(0, 5, 0, true, 0, 0);
  for (int32_t y = 0; y < 9; ++y)
    for (int32_t x = 0; x < 9; ++x) EXPECT_EQ(*c.At(x, y), x + y == 0 ? 0 : 5) << x << "," << y;
}

// Half a turn of phase equals a negated amplitude, since sin(a + 180°) = -sin(a), while in
// reflective mode the sign makes no difference. One level is allowed because the two angles are
// computed from different numbers and may round differently.
TEST(Wave, PhaseTurnsAndInverts) {
  // Repaints the canvas before distorting it in place, which is why e can be used again for the
  // reflective pair.
  auto run = [](int32_t amp, int32_t phase, bool reflective, Canvas& c) {
    Smooth(c);
    c.Img.Wave(amp, 7, phase, reflective, 11, 8);
  };
  Canvas a(31, 23, 24), b(31, 23, 24), d(31, 23, 24), e(31, 23, 24), f(31, 23, 24);
  run(5, 0, false, a);
  run(5, 360, false, b);
  EXPECT_LE(MaxDifference(a, b), 1);
  run(5, 180, false, d);
  run(-5, 0, false, e);
  EXPECT_LE(MaxDifference(d, e), 1);
  EXPECT_GT(MaxDifference(a, d), 20);  // the inversion is a different picture
  run(3, 0, true, e);
  run(3, 180, true, f);
  EXPECT_LE(MaxDifference(e, f), 1);
}

// The picture rises by 6 levels a pixel and the farthest supersample lies half a pixel out, hence
// the allowance of 6 x 0.5, plus one level for rounding.
TEST(Wave, ReflectingWithAmplitudeOneNeverReadsFartherOut) {
  // Brightness grows with the distance from the centre: no pixel may get brighter than
  // the half pixel of the supersampling allows.
  Canvas c(33, 33, 8);
  auto bright = [](double x, double y) { return std::min(255.0, 6 * std::hypot(x - 16, y - 16)); };
  for (int32_t y = 0; y < 33; ++y)
    for (int32_t x = 0; x < 33; ++x) *c.At(x, y) = uint8_t(bright(x, y));
  c.Img.Wave(1, 3, 20, true, 16, 16);
  // Guards against an empty pass: a picture left as it was would meet the upper limit too, so some
  // pixel must also have dropped by more than 10 levels.
  bool darker = false;
  for (int32_t y = 0; y < 33; ++y)
    for (int32_t x = 0; x < 33; ++x) {
      EXPECT_LE(*c.At(x, y), bright(x, y) + 6 * 0.5 + 1) << x << "," << y;
      darker |= *c.At(x, y) + 10 < bright(x, y);
    }
  EXPECT_TRUE(darker);
}

TEST(Wave, NonSquareImagesKeepPixelsWhereThereIsNoDisplacement) {
  // The pure sampler of a pixel reads its neighbours only: rows 0 .. 10 of a 30 x 12
  // picture come out as from the same rows of a square one.
  for (bool wide : {true, false}) {
    const int32_t w = wide ? 30 : 12, h = wide ? 12 : 30;
    Canvas a(w, h, 24), b(30, 30, 24);
    // Different seeds make the part of b outside the shared area unlike anything in a, so a sample
    // taken from too far away shows up.
    a.Noise(5);
    b.Noise(9);
    for (int32_t y = 0; y < h; ++y) std::copy_n(a.At(0, y), w * 3, b.At(0, y));
    a.Img.Wave(0, 4, 0, false, 3, 2);
    b.Img.Wave(0, 4, 0, false, 3, 2);
    // The last row and column are left out because a repeats its edge there, where b can have a
    // real neighbour with other noise.
    for (int32_t y = 0; y < h - 1; ++y)
      for (int32_t x = 0; x < w - 1; ++x)
        for (int32_t k = 0; k < 3; ++k) ASSERT_EQ(a.At(x, y)[k], b.At(x, y)[k]) << wide << " " << x << "," << y;
  }
}

// 450 is 90 plus a full turn. The single level of tolerance covers rounding in the angle.
TEST(Polar, AngleIsReducedToOneTurn) {
  for (bool toPolar : {true, false}) {
    Canvas a(27, 19, 24), b(27, 19, 24);
    Smooth(a);
    Smooth(b);
    a.Img.Polar(90, toPolar);
    b.Img.Polar(450, toPolar);
    EXPECT_LE(MaxDifference(a, b), 1) << toPolar;
  }
}

TEST(Polar, PixelsLevelWithTheCentreTakeAFixedAngle) {
  // Columns coded by their number: with Angle 90 the turn starts straight up, so a pixel
  // right of the centre reads column (WS - 1) / 4 and one left of it 3 (WS - 1) / 4.
  Canvas c(41, 15, 8);
  // A byte divided by 4 is the column it was read from; the largest value, 4 x 40 = 160, fits.
  for (int32_t y = 0; y < 15; ++y)
    for (int32_t x = 0; x < 41; ++x) *c.At(x, y) = uint8_t(4 * x);
  c.Img.Polar(90, true);
  // Row 7 is level with the centre. The expected columns are 39 / 4 = 9.75 and 3 x 39 / 4 = 29.25,
  // so WS is 40 here, one less than the canvas width. Column 20, the centre itself, counts as
  // lying to the right.
  for (int32_t x = 0; x < 41; ++x) EXPECT_NEAR(*c.At(x, 7), x >= 20 ? 4 * 9.75 : 4 * 29.25, 1.0) << x;
}

// Covers boxes one pixel wide, from the picture or from the selection, and a selection of the
// origin alone. The call must still report success and leave two log entries, so doing nothing is
// not the same as being refused.
TEST(Polar, OnePixelWideOrAtTheOriginChangesNothing) {
  struct Case {
    int32_t W, H;
    std::function<int32_t(int32_t, int32_t)> Mask;  // null: no selection
  };
  const Case cases[] = {
      {1, 9, nullptr},
      {1, 1, nullptr},
      {12, 9, [](int32_t x, int32_t) { return x == 5 ? 255 : 0; }},
      {12, 9, [](int32_t x, int32_t y) { return x + y == 0 ? 255 : 0; }},
  };
  for (const Case& t : cases)
    for (bool toPolar : {true, false}) {
      Canvas c(t.W, t.H, 24);
      c.Noise(7);
      // An empty std::function tests as false, which leaves the canvas without a selection.
      if (t.Mask) c.Select(t.Mask);
      const std::vector<uint8_t> before = c.Bytes();
      EXPECT_TRUE(c.Img.Polar(0, toPolar));
      EXPECT_EQ(c.Bytes(), before) << t.W << "x" << t.H;
      EXPECT_EQ(c.Log.Entries.size(), 2u);
    }
}

// Amount 0 must return the exact bytes, with no tolerance for resampling.
TEST(Pinch, AmountZeroKeepsThePictureAndTheRimIsOutside) {
  Canvas c(20, 20, 24);
  c.Noise(3);
  const std::vector<uint8_t> before = c.Bytes();
  c.Img.Pinch(0, 10, 10);
  EXPECT_EQ(c.Bytes(), before);
  const stylizetest::Before old(c);
  c.Img.Pinch(150, 10, 10);
  int changed = 0;
  for (int32_t y = 0; y < 20; ++y)
    for (int32_t x = 0; x < 20; ++x) {
      // The comparison is strict: a pixel exactly 10 away, such as (0, 10) or (16, 18), counts as
      // outside and must keep its bytes.
      const bool inside = (x - 10) * (x - 10) + (y - 10) * (y - 10) < 100;
      for (int32_t k = 0; k < 3; ++k) {
        if (!inside) {
          ASSERT_EQ(c.At(x, y)[k], old.At(x, y, k)) << x << "," << y;
        }
        changed += inside && c.At(x, y)[k] != old.At(x, y, k);
      }
    }
  // The count is of channels, not pixels; the circle holds about 300 pixels, or 900 channels, so
  // 100 is a low bar that proves the pinch took effect.
  EXPECT_GT(changed, 100);
}

TEST(Twist, NegativeAmountsTurnTheOtherWay) {
  // Mirrored top to bottom, a turn one way is the turn the other way, up to the
  // supersample positions, which do not mirror onto themselves (a few levels on this
  // picture's slopes of up to 20 levels a pixel).
  Canvas a(41, 41, 24), b(41, 41, 24), plain(41, 41, 24);
  Smooth(a);
  Smooth(plain);
  // Row y of b is row 40 - y of the picture. Row 20, which holds the centre of the turn, maps onto
  // itself, so both twists share one centre.
  for (int32_t y = 0; y < 41; ++y) std::copy_n(plain.At(0, 40 - y), 41 * 3, b.At(0, y));
  a.Img.Twist(40, 100, 20, 20);
  b.Img.Twist(-40, 100, 20, 20);
  int32_t worst = 0;
  for (int32_t y = 0; y < 41; ++y)
    for (int32_t x = 0; x < 41; ++x)
      for (int32_t k = 0; k < 3; ++k) worst = std::max(worst, std::abs(a.At(x, y)[k] - b.At(x, 40 - y)[k]));
  EXPECT_LE(worst, 8);
  plain.Img.Twist(-40, 100, 20, 20);
  // Without the mirroring the two directions must differ clearly; otherwise a twist that ignored
  // the sign could pass the check above.
  EXPECT_GT(MaxDifference(a, plain), 30);
}

// With no turn the centre must drop out of the result, even one millions of pixels away, where
// adding and subtracting it could cost precision.
TEST(Twist, AmountZeroAndOutsideTheCircleOnlyResample) {
  Canvas a(30, 22, 24), b(30, 22, 24);
  a.Noise(4);
  b.Noise(4);
  a.Img.Twist(0, 100, 13, 9);
  b.Img.Twist(0, 100, -5000000, 9000000);
  EXPECT_EQ(a.Bytes(), b.Bytes());
}

// Pixel (7, 5) holds 75, a value no other pixel has, since the rest are multiples of 10. Reading
// back exactly 75 shows that the centre is taken without any blending.
TEST(Kaleidoscope, CentreKeepsItsColourAndEdgesRepeatOrWrap) {
  Canvas c(16, 16, 8);
  for (int32_t y = 0; y < 16; ++y)
    for (int32_t x = 0; x < 16; ++x) *c.At(x, y) = uint8_t(10 * x + (x == 7 && y == 5 ? 5 : 0));
  Canvas wrap(16, 16, 8);
  std::copy_n(c.Img.Pointer(), c.Img.Stride() * 16, wrap.Img.Pointer());
  Canvas centre(16, 16, 8);
  std::copy_n(c.Img.Pointer(), c.Img.Stride() * 16, centre.Img.Pointer());
  centre.Img.Kaleidoscope(7, 30, 0, 1, 7, 5);
  EXPECT_EQ(*centre.At(7, 5), 75);
  // From (0, 0) with Sides 2 and no turn, pixel (15, 15) looks 21.2 pixels along the
  // direction 0.5 rad: column 18.6, past the last one.
  c.Img.Kaleidoscope(2, 0, 0, 0, 0, 0);
  wrap.Img.Kaleidoscope(2, 0, 0, 1, 0, 0);
  EXPECT_EQ(*c.At(15, 15), 150);
  // Column 18.6 less the width of 16 is 2.6, about 26 on the ramp, while repeating the edge gives
  // column 15 and its 150. The row reached does not matter, as the ramp runs across the columns.
  EXPECT_NEAR(*wrap.At(15, 15), 10 * (21.2132 * std::cos(0.5) - 16), 2.0);
}

// Alpha starts as a copy of green, so it stays equal to it if both go through the same positions,
// weights and rounding.
TEST(Distortions, AlphaMovesWithTheColours) {
  for (const Op& op : Ops()) {
    Canvas c(19, 13, 32);
    c.Noise(8);
    for (int32_t y = 0; y < 13; ++y)
      for (int32_t x = 0; x < 19; ++x) c.At(x, y)[3] = c.At(x, y)[1];
    op.Run(c.Img);
    for (int32_t y = 0; y < 13; ++y)
      for (int32_t x = 0; x < 19; ++x) ASSERT_EQ(c.At(x, y)[3], c.At(x, y)[1]) << op.Caption << " " << x << "," << y;
  }
}

TEST(Distortions, FeatheredMaskBlendsTheWholeResult) {
  for (int32_t bits : stylizetest::kBits)
    for (const Op& op : Ops()) {
      // The polar box follows the selection: the full result is taken on the same box.
      Canvas full(19, 13, bits), soft(19, 13, bits);
      full.Noise(2);
      soft.Noise(2);
      // The hard mask selects exactly the pixels where the soft one is above 0. Both runs then
      // work on the same box, and full holds the unblended result that soft is blended towards.
      full.Select([](int32_t x, int32_t y) { return stylizetest::SoftMask(x, y) > 0 ? 255 : 0; });
      soft.Select(stylizetest::SoftMask);
      // Taken after the selection and before the run, because the blend is checked against the
      // original pixels.
      const stylizetest::Before old(soft);
      op.Run(full.Img);
      op.Run(soft.Img);
      stylizetest::ExpectResult(
          soft, old, soft.Bpp(), [&](int32_t x, int32_t y, int32_t k) { return full.At(x, y)[k]; },
          stylizetest::SoftMask, std::string(op.Caption) + " " + std::to_string(bits));
    }
}

TEST(Distortions, EmptySelectionsAreRefusedAndOtherFormatsLeftAlone) {
  for (const Op& op : Ops()) {
    blurtest::ExpectRefusal(op.Caption, op.Run);
    blurtest::ExpectOtherFormatsUntouched(op.Caption, op.Run, true);
  }
}

TEST(Distortions, FarOutParametersOnTinyImagesAndSeveralAreas) {
  // Besides the extremes, the list has zero and negative periods and sizes, which would otherwise
  // end up as divisors, centres far off the picture, and curve points one row apart, which make a
  // steep spline and can fall on the same row of a small box.
  const std::vector<std::function<bool(CImage&)>> runs = {
      [](CImage& i) { return i.Wave(kMax, kMax, kMax, false, kMin, kMax); },
      [](CImage& i) { return i.Wave(kMin, 0, kMin, true, kMax, kMin); },
      [](CImage& i) { return i.Wave(100, -7, 0, false, 1000000000, -3); },
      [](CImage& i) { return i.Polar(kMax, true); },
      [](CImage& i) { return i.Polar(kMin, false); },
      [](CImage& i) { return i.Pinch(kMax, 0, 0); },
      [](CImage& i) { return i.Pinch(kMin, kMax, kMin); },
      [](CImage& i) { return i.Pinch(150, 3, -2); },
      [](CImage& i) { return i.Twist(kMax, kMax, kMin, kMin); },
      [](CImage& i) { return i.Twist(kMin, 0, 2, 1); },
      [](CImage& i) { return i.Twist(200, kMin, kMax, 3); },
      [](CImage& i) { return i.Kaleidoscope(kMax, kMax, kMax, 1, kMin, kMax); },
      [](CImage& i) { return i.Kaleidoscope(kMin, kMin, kMin, 0, kMax, kMin); },
      [](CImage& i) { return i.Kaleidoscope(0, 0, -5, 7, 1000000000, 1000000000); },
      [](CImage& i) { return i.Kaleidoscope(200, 359, 200, 1, -3, 2); },
      [](CImage& i) { return i.Ripple(kMax, kMax, kMax, 1, 1, 0); },
      [](CImage& i) { return i.Ripple(kMin, 0, kMin, 0, 0, 0); },
      [](CImage& i) { return i.Ripple(200, -5, 360, 7, -1, 1); },
      [](CImage& i) { return i.LensDistortion(kMax, kMax, kMin, kMax, kMin, -1); },
      [](CImage& i) { return i.LensDistortion(kMin, kMin, kMax, kMin, kMax, kMax); },
      [](CImage& i) { return i.LensDistortion(100, 100, -100, 0, 0, 0); },
      [](CImage& i) { return i.Shear({{kMax, kMin}, {kMin, kMax}}, false); },
      [](CImage& i) { return i.Shear({{255, 0}, {0, 1}, {255, 2}, {0, 255}}, false); },
      [](CImage& i) { return i.Shear({{0, 0}, {255, 255}}, true); },
      [](CImage& i) { return i.Tile(kMax, kMin, kMax); },
      [](CImage& i) { return i.Tile(kMin, kMax, kMin); },
      [](CImage& i) { return i.Tile(90, 1, 100); },
      [](CImage& i) { return i.PolarInversion(kMax, kMax, 1, kMin, kMax); },
      [](CImage& i) { return i.PolarInversion(kMin, kMin, 0, kMax, kMin); },
      [](CImage& i) { return i.PolarInversion(200, 5, 1, 0, 0); },
  };
  // No particular picture is expected from such arguments: the runs have to finish and leave the
  // pixels outside the selection alone.
  blurtest::ExpectFarOutRunsKeepUnselectedPixels(runs);
}

// A distortion that carried a running value from one row to the next would give other bytes once
// the rows were divided differently.
TEST(Distortions, BytesDoNotDependOnTheThreadCount) {
  for (const Op& op : Ops()) blurtest::ExpectSameBytesOnAnyThreadCount(op.Caption, op.Run, false);
}

}  // namespace
