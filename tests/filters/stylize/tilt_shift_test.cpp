// Tilt-shift: the focus line's pinned values, and the operation against the direct tent
// convolution mixed by the distance written out here.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "filters/stylize/focus_line.h"
#include "filters/tent_reference.h"

namespace {

using blurtest::Canvas;
using blurtest::Plane;
using blurtest::PlaneOf;
using blurtest::TentPass;

TEST(TiltShiftLine, PinnedValues) {
  // The normal has length D and points down the rows, so C = -(10 * 50) = -500 puts the line
  // through row 50. U agrees with 1/10 + 0.0001.
  const FocusLine flat = MakeFocusLine(200, 100, 0, 10, 0);  // the shorter side: D = 10
  EXPECT_EQ(flat.Nx, 0);
  EXPECT_EQ(flat.Ny, 10);
  EXPECT_EQ(flat.C, -500);
  EXPECT_DOUBLE_EQ(flat.U, 0.1001);
  EXPECT_DOUBLE_EQ(flat.T, 10);
  // Row 45 gives |45 * 10 - 500| * 0.1001 = 5.005. Because of the small excess in U, row 40 comes
  // to 10.01 and is already past T, while row 41 is still inside.
  for (const auto& [row, dist] : {std::pair{50, 0.0}, std::pair{45, 5.005}, std::pair{55, 5.005}, std::pair{41, 9.009},
                                  std::pair{40, 10.01}, std::pair{60, 10.01}})
    for (int32_t x : {0, 100, 199}) EXPECT_NEAR(flat.Distance(x, flat.RowPart(row)), dist, 1e-9) << row;

  // The normal 10 * (sin 45, cos 45) is 7.07 each way and is stored as 7, but C matches the
  // unrounded one: -(7.0711 * 150) = -1060.66, pinned as -1061. U agrees with 1/sqrt(7 * 7 + 7 *
  // 7) + 0.0001.
  const FocusLine turned = MakeFocusLine(200, 100, 45, 10, 0);
  EXPECT_NEAR(turned.Px, 107.0711, 1e-4);
  EXPECT_NEAR(turned.Py, 57.0711, 1e-4);
  EXPECT_EQ(turned.Nx, 7);
  EXPECT_EQ(turned.Ny, 7);
  EXPECT_EQ(turned.C, -1061);
  EXPECT_NEAR(turned.U, 0.101115, 1e-6);
  // The centre is not at distance 0, since the rounded terms do not cancel: |700 + 350 - 1061| *
  // 0.101115 = 1.112.
  EXPECT_NEAR(turned.Distance(100, turned.RowPart(50)), 1.112, 1e-3);

  const FocusLine upright = MakeFocusLine(200, 100, 90, 10, 0);
  EXPECT_EQ(upright.Ny, 0);
  EXPECT_EQ(upright.Nx, 10);
  // The offset moves the centre by a percentage of each side: 100 + 200 * 50 / 100 = 200 across
  // and 50 + 50 = 100 down, the far corner.
  EXPECT_DOUBLE_EQ(MakeFocusLine(200, 100, 0, 10, 50).Cx, 200);
  EXPECT_DOUBLE_EQ(MakeFocusLine(200, 100, 0, 10, 50).Cy, 100);
  EXPECT_DOUBLE_EQ(MakeFocusLine(200, 100, 0, 10, -50).Cx, 0);
  EXPECT_DOUBLE_EQ(MakeFocusLine(200, 100, 0, 10, -50).Cy, 0);
  EXPECT_DOUBLE_EQ(MakeFocusLine(200, 3, 0, 10, 0).T, 1);  // raised to one pixel
}

// The image after the operation: the tent blur mixed by dist / T as written out here.
std::vector<uint8_t> Expected(Canvas& c, int r, int angle, int range, int offset) {
  // The canvas is read as it stands, so callers must ask for the expected bytes before they run
  // TiltShift on it.
  const Plane old = PlaneOf(c);
  std::vector<bool> first, has;
  // The flags left by the second pass decide below which pixels have a blurred value at all; those
  // of the first pass are not read.
  const Plane q = TentPass(TentPass(old, r, true, first), r, false, has);
  const FocusLine line = MakeFocusLine(old.w, old.h, angle, range, offset);
  // Starting from a copy keeps the old bytes of row padding and of the pixels skipped below.
  std::vector<uint8_t> out = c.Bytes();
  for (int y = 0; y < old.h; ++y)
    for (int x = 0; x < old.w; ++x) {
      const int m = c.Sel.UseDefaultSetting() ? 255 : c.Sel.Pointer()[y * c.Sel.Stride() + x];
      if (m == 0 || !has[size_t(y * old.w + x)]) continue;
      // The grouping of the products matters: another order may change the last bits of the
      // double, and those can tip a rounding below.
      const double dist = std::fabs(x * (double(line.Nx) * line.U) + double(y * line.Ny + line.C) * line.U);
      for (int k = 0; k < old.bpp; ++k) {
        const int o = old.Get(x, y, k), b = q.Get(x, y, k);
        int v;
        // With o = 100, b = 200 and m = 128, a pixel beyond T gives 100 + 12800 / 255 = 150. At
        // half of T a full mask gives 150 as well, and m = 128 gives 100 + 6400 / 255 = 125.
        // Integer division cuts toward zero, nearbyint rounds to nearest, so the three forms
        // cannot be merged without changing bytes.
        if (dist >= line.T) v = o + (b - o) * m / 255;
        else if (m == 255) v = int(std::nearbyint(o + (b - o) * dist / line.T));
        else v = o + int(std::nearbyint((b - o) * dist / line.T * m)) / 255;
        out[size_t(y * c.Img.Stride() + x * old.bpp + k)] = uint8_t(v);
      }
    }
  return out;
}

TEST(TiltShiftReference, MatchesTheBlurMixedByDistance) {
  struct Case {
    int Bits, Radius, Angle, Range, Offset;
    bool Soft;
  };
  // The shorter side is 31, so range 1 would be 0.31 pixels and is raised to one. Radius 0 leaves
  // the blur nothing to spread, and radius 40 reaches past the whole height.
  const Case cases[] = {
      {24, 3, 0, 20, 0, false}, {24, 5, 45, 30, 10, true}, {32, 4, 30, 25, -20, true}, {8, 6, 90, 15, 0, false},
      {8, 2, -60, 1, 5, true},  {32, 0, 45, 10, 0, false}, {24, 40, 120, 50, 50, false},
  };
  for (const Case& k : cases) {
    Canvas c(43, 31, k.Bits);
    c.Noise(uint32_t(k.Radius * 3 + k.Bits));
    // The border is left unselected, and sums from 255 to 329 are cut to 255, so the mask has
    // clear, soft and full parts: (10, 10) gives 540 % 330 = 210.
    if (k.Soft)
      c.Select([](int32_t x, int32_t y) { return x < 3 || y < 2 || x > 38 ? 0 : std::min(255, (x * 41 + y * 13) % 330); });
    const std::vector<uint8_t> want = Expected(c, k.Radius, k.Angle, k.Range, k.Offset);
    // False comes back from these runs although they do their work, so it must not be read as a
    // refusal.
    EXPECT_FALSE(c.Img.TiltShift(k.Radius, k.Angle, k.Range, k.Offset));
    EXPECT_TRUE(c.Bytes() == want) << k.Bits << " bits, radius " << k.Radius << ", angle " << k.Angle;
  }
}

// A radius a 24-bit image allows, repeated on a bright opaque 32-bit image: the
// alpha-weighted sums pass 2^31 and must stay exact.
TEST(TiltShiftReference, LargeRadiusOn32BitStaysExact) {
  Canvas c(23, 15, 32);
  c.Noise(5);
  // Green becomes at least 192, so each unit of weight adds at least 255 * 192 = 48960 to the
  // alpha-weighted sum, and a weight total of about 43,900 is enough to pass 2^31.
  for (int y = 0; y < 15; ++y)
    for (int x = 0; x < 23; ++x) c.At(x, y)[3] = 255, c.At(x, y)[1] |= 0xC0;
  const std::vector<uint8_t> want = Expected(c, 230, 0, 10, 0);
  c.Img.TiltShift(230, 0, 10, 0);
  EXPECT_TRUE(c.Bytes() == want);
}

TEST(TiltShiftPins, LineKeepsItsPixelsAndClearNeighbourhoodsStay) {
  Canvas c(200, 100, 32);
  c.Noise(3);
  for (int y = 40; y < 60; ++y)
    for (int x = 0; x < 20; ++x) c.At(x, y)[3] = 0;  // a clear block wider than the window
  const std::vector<uint8_t> before = c.Bytes();
  c.Img.TiltShift(2, 0, 10, 0);
  // Range 10 on a height of 100 puts the line on row 50 with distance 0, where the mix adds
  // nothing of the blur.
  for (int x = 0; x < 200; ++x)
    for (int k = 0; k < 4; ++k) EXPECT_EQ(c.At(x, 50)[k], before[size_t(50 * c.Img.Stride() + x * 4 + k)]) << x;
  // These pixels lie at least 3 from the block's inner edges, so a window of radius 2 meets
  // nothing but alpha 0 and has no colour to average. Row 43 is 7.007 from the line, so the
  // distance alone would not have kept it.
  for (int y = 43; y < 57; ++y)
    for (int x = 0; x < 17; ++x)
      for (int k = 0; k < 4; ++k) EXPECT_EQ(c.At(x, y)[k], before[size_t(y * c.Img.Stride() + x * 4 + k)]) << x << "," << y;
}

}  // namespace
