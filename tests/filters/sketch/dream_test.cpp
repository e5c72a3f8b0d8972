// Dream against the tent-blur reference, with its pinned cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "filters/tent_reference.h"

namespace {

using blurtest::Canvas;
using blurtest::Plane;

TEST(Dream, MatchesTheTentBlurReference) {
  for (int bits : {24, 32, 8})
    for (int r : {1, 3, 10, 40, 250}) {
      Canvas c(25, 13, bits);
      c.Noise(uint32_t(r * 3 + bits));
      // Row 0 is unselected; below it the weights vary up to 255, so partial blends are covered
      // too.
      c.Select([](int32_t x, int32_t y) { return y < 1 ? 0 : std::min(255, (x * 29 + y * 13) % 300); });
      const Plane old = blurtest::PlaneOf(c);
      std::vector<bool> first, has;
      const Plane blur = blurtest::TentPass(blurtest::TentPass(old, r, true, first), r, false, has);
      std::vector<uint8_t> want = c.Bytes();
      for (int y = 0; y < old.h; ++y)
        for (int x = 0; x < old.w; ++x) {
          // Pixels the second pass flags as having no blur keep their original bytes in the
          // expected picture.
          if (!has[size_t(y * old.w + x)]) continue;
          const int m = c.Sel.Pointer()[y * c.Sel.Stride() + x];
          for (int k = 0; k < old.bpp; ++k) {
            // Taking the smaller value means a byte can only darken or stay. With o = 200, a blur
            // of 150 and m = 128 it becomes 200 - 50 * 128 / 255 = 175.
            const int o = old.Get(x, y, k), q = std::min(o, blur.Get(x, y, k));
            want[size_t(y * c.Img.Stride() + x * old.bpp + k)] = uint8_t(o + (q - o) * m / 255);
          }
        }
      int32_t radius = r;
      EXPECT_TRUE(c.Img.Dream(radius));
      EXPECT_EQ(radius, r);
      EXPECT_EQ(c.Bytes(), want) << bits << " r" << r;
    }
}

TEST(Dream, PinnedCases) {
  Canvas rows(3, 3, 8);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) *rows.At(x, y) = uint8_t(y * 100);
  int32_t r = 1;
  EXPECT_TRUE(rows.Img.Dream(r));
  // Rows of 0, 100 and 200 balance around the middle one, so its blur is 100 as well and nothing
  // changes.
  EXPECT_EQ(*rows.At(1, 1), 100);

  Canvas dot(5, 5, 8);
  std::fill(dot.Img.Pointer(), dot.Img.Pointer() + dot.Img.Stride() * 5, uint8_t(0));
  *dot.At(2, 2) = 255;
  EXPECT_TRUE(dot.Img.Dream(r));
  // A centre weight of one half in each pass gives 255 / 2 = 127, then 127 / 2 = 63. The neighbour
  // stays 0 although its blur is brighter.
  EXPECT_EQ(*dot.At(2, 2), 63);
  EXPECT_EQ(*dot.At(1, 2), 0);

  Canvas flat(6, 4, 32);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) std::fill(flat.At(x, y), flat.At(x, y) + 4, uint8_t(y == 0 ? 90 : 255));
  for (int x = 0; x < 6; ++x) std::fill(flat.At(x, 3), flat.At(x, 3) + 3, uint8_t(90));
  const std::vector<uint8_t> before = flat.Bytes();
  // Radius 0 must succeed and change nothing. Any real blur would show, pulling row 1 from 255
  // toward the 90 above it.
  int32_t zero = 0;
  EXPECT_TRUE(flat.Img.Dream(zero));
  EXPECT_EQ(flat.Bytes(), before);
}

}  // namespace
