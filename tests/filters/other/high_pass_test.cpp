// High pass against the tent-blur reference, with its pinned cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "filters/tent_reference.h"

namespace {

using blurtest::Canvas;
using blurtest::Plane;

TEST(HighPass, MatchesTheTentBlurReferenceAndKeepsAlpha) {
  for (int bits : {24, 32, 8})
    for (int r : {1, 3, 10, 40, 250}) {
      Canvas c(27, 12, bits);
      c.Noise(uint32_t(r + bits));
      // The first two columns are unselected. Elsewhere the mask runs through 0 to 279 and is cut
      // at 255, so it has zero, partial and full values.
      c.Select([](int32_t x, int32_t y) { return x < 2 ? 0 : std::min(255, (x * 37 + y * 11) % 280); });
      const Plane old = blurtest::PlaneOf(c);
      std::vector<bool> first, has;
      const Plane blur = blurtest::TentPass(blurtest::TentPass(old, r, true, first), r, false, has);
      // Starts from the unfiltered bytes, so pixels skipped below, alpha and row padding are all
      // expected unchanged.
      std::vector<uint8_t> want = c.Bytes();
      const int channels = bits == 8 ? 1 : 3;
      for (int y = 0; y < old.h; ++y)
        for (int x = 0; x < old.w; ++x) {
          if (!has[size_t(y * old.w + x)]) continue;
          const int m = c.Sel.Pointer()[y * c.Sel.Stride() + x];
          for (int k = 0; k < channels; ++k) {
            // A pixel equal to its blur becomes 128. The mask then mixes with truncating division:
            // 200 towards 128 at mask 100 moves by -28, to 172.
            const int o = old.Get(x, y, k), q = std::clamp(o - blur.Get(x, y, k) + 128, 0, 255);
            want[size_t(y * c.Img.Stride() + x * old.bpp + k)] = uint8_t(o + (q - o) * m / 255);
          }
        }
      int32_t radius = r;
      EXPECT_TRUE(c.Img.HighPass(radius));
      EXPECT_EQ(c.Bytes(), want) << bits << " r" << r;
    }
}

TEST(HighPass, PinnedBlackPixelOnWhiteAndFlatAreas) {
  Canvas c(7, 7, 8);
  std::fill(c.Img.Pointer(), c.Img.Pointer() + c.Img.Stride() * 7, uint8_t(255));
  *c.At(3, 3) = 0;
  int32_t r = 1;
  EXPECT_TRUE(c.Img.HighPass(r));
  // At radius 1 the black pixel weighs 4/16 on itself, 2/16 on its side neighbours and 1/16 on the
  // diagonal ones. A side neighbour's blur is 223, and 255 - 223 + 128 gives 160; a diagonal one
  // has 239, giving 144.
  EXPECT_EQ(*c.At(3, 3), 0);
  EXPECT_EQ(*c.At(3, 2), 160);
  EXPECT_EQ(*c.At(4, 3), 160);
  EXPECT_EQ(*c.At(2, 2), 144);
  EXPECT_EQ(*c.At(4, 4), 144);
  EXPECT_EQ(*c.At(0, 6), 128);
  EXPECT_EQ(c.Log.Steps(), 1);
}

TEST(HighPass, LargeRadiiOnOpaqueArgbStayExactAndOpaque) {
  // Alpha-weighted windows at radius 181 and more pass 32-bit sums.
  Canvas c(420, 3, 32);
  // White meets black at column 210.
  for (int x = 0; x < 420; ++x)
    for (int y = 0; y < 3; ++y) {
      uint8_t* p = c.At(x, y);
      p[0] = p[1] = p[2] = uint8_t(x < 210 ? 255 : 0);
      p[3] = 255;
    }
  const Plane old = blurtest::PlaneOf(c);
  std::vector<bool> first, has;
  const Plane blur = blurtest::TentPass(blurtest::TentPass(old, 250, true, first), 250, false, has);
  int32_t r = 250;
  EXPECT_TRUE(c.Img.HighPass(r));
  for (int x = 0; x < 420; x += 7) {
    EXPECT_EQ(c.At(x, 1)[0], std::clamp(old.Get(x, 1, 0) - blur.Get(x, 1, 0) + 128, 0, 255)) << x;
    EXPECT_EQ(c.At(x, 1)[3], 255);
  }
}

}  // namespace
