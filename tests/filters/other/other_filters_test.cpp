// Offset, local deviation, custom kernel and the maximum and minimum filters against
// their rules written out per pixel, with their pinned cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "filters/stylize_fixture.h"

namespace {

using stylizetest::Before;
using stylizetest::Canvas;

// Gives 1 for grey and 3 for both 24 and 32 bits, so the rules that use it describe the colour
// bytes and leave alpha out. Offset passes Bpp() instead, because there alpha moves with its
// pixel.
int32_t Channels(const Canvas& c) { return std::min(c.Bpp(), 3); }

TEST(Offset, FillRepeatAndWrapWithTheWholeImageAsSource) {
  for (int32_t bits : stylizetest::kBits)
    for (int32_t back : {0, 1, 2, 7})
      for (const auto& by : {std::pair{10, 0}, std::pair{-3, 4}, std::pair{-60, -2 * 13 - 1}, std::pair{0, 0}}) {
        Canvas c(17, 13, bits);
        c.Noise(uint32_t(back * 10 + by.first + bits));
        c.Select(stylizetest::SoftMask);
        const Before old(c);
        int32_t h = by.first, v = by.second, action = back, colour = 0x2080F0;
        EXPECT_TRUE(c.Img.Offset(h, v, action, colour));
        // The offset is passed as a variable and must come back unchanged, since the rule below
        // still reads h.
        EXPECT_EQ(h, by.first);
        // These are the bytes of 0x2080F0 from the highest down, then an opaque alpha. A grey
        // image has only k = 0, so its fill is 0x20 and not a luminance of the colour.
        const int32_t fill[4] = {0x20, 0x80, 0xF0, 255};
        auto source = [&](int64_t to, int64_t n) -> int64_t {
          // The remainder of a negative number is negative in C++, hence the second step: to = -10
          // with n = 17 gives -10 + 17 = 7. Action 0 answers -1 outside the image, and other
          // actions, 7 as well as 1, repeat the edge.
          if (back == 2) return ((to % n) + n) % n;
          if (back == 0) return to < 0 || to >= n ? -1 : to;
          return std::clamp<int64_t>(to, 0, n - 1);
        };
        stylizetest::ExpectResult(
            c, old, c.Bpp(),
            [&](int32_t x, int32_t y, int32_t k) {
              // The rule looks backwards from the target: a shift of h to the right reads from x -
              // h. The 64-bit type keeps the subtraction from overflowing.
              const int64_t sx = source(int64_t(x) - h, old.W), sy = source(int64_t(y) - v, old.H);
              if (sx < 0 || sy < 0) return fill[k];
              return old.At(int32_t(sx), int32_t(sy), k);
            },
            stylizetest::SoftMask, "offset");
      }
  // The pinned cases on a whole image: wrap rotates rows, repeat copies column 0.
  Canvas c(30, 2, 8);
  for (int32_t x = 0; x < 30; ++x) *c.At(x, 0) = *c.At(x, 1) = uint8_t(x * 5);
  int32_t h = 10, v = 0, wrap = 2, repeat = 1, colour = 0;
  EXPECT_TRUE(c.Img.Offset(h, v, wrap, colour));
  // Column 0 reads from -10, which wraps to column 20 of 30, hence 100; column 10 reads the old
  // column 0.
  EXPECT_EQ(*c.At(0, 1), 20 * 5);
  EXPECT_EQ(*c.At(10, 1), 0);
  // This second shift works on the wrapped rows, whose column 0 is now 100. Columns 0 to 10
  // therefore all become 100, and column 11 takes the wrapped column 1, once column 21, which is
  // 105.
  EXPECT_TRUE(c.Img.Offset(h, v, repeat, colour));
  for (int32_t x = 0; x <= 10; ++x) EXPECT_EQ(*c.At(x, 0), 100) << x;
  EXPECT_EQ(*c.At(11, 0), 105);
}

TEST(ShowMeanSquareError, IsTheDeviationOfTheRepeatedEdgeWindow) {
  for (int32_t bits : stylizetest::kBits)
    for (int32_t r : {0, 1, 2, 6, 40}) {
      Canvas c(16, 12, bits);
      c.Noise(uint32_t(r + bits));
      c.Select(stylizetest::SoftMask);
      const Before old(c);
      EXPECT_TRUE(c.Img.ShowMeanSquareError(r));
      stylizetest::ExpectResult(
          c, old, Channels(c),
          [&](int32_t x, int32_t y, int32_t k) {
            int64_t s = 0, n = 0;
            std::vector<int64_t> v;
            for (int32_t dy = -r; dy <= r; ++dy)
              for (int32_t dx = -r; dx <= r; ++dx) v.push_back(old.Clamped(x + dx, y + dy, k));
            for (int64_t a : v) s += a, ++n;
            // Both divisions drop their fraction, and only the root is rounded. Four 0 and five
            // 255 have the sum 1275 and mean 141; the squares add up to 144504, / 9 = 16056, whose
            // root 126.7 gives 127. An exact mean would change some results.
            const int64_t mu = s / n;
            int64_t ss = 0;
            for (int64_t a : v) ss += (a - mu) * (a - mu);
            return int32_t(std::nearbyint(std::sqrt(double(ss / n))));
          },
          stylizetest::SoftMask, "deviation");
    }
  // Pinned: four 0 and five 255 give 127; eight 100 and one 109 give 3.
  const struct {
    uint8_t Values[9];
    uint8_t Want;
  } windows[] = {{{0, 255, 0, 255, 255, 255, 0, 255, 0}, 127}, {{100, 100, 100, 100, 109, 100, 100, 100, 100}, 3}};
  for (const auto& w : windows) {
    Canvas c(3, 3, 24);
    for (int32_t i = 0; i < 9; ++i) std::fill_n(c.At(i % 3, i / 3), 3, w.Values[i]);
    EXPECT_TRUE(c.Img.ShowMeanSquareError(1));
    // Only the centre is checked, as its window of radius 1 is exactly the nine values with no
    // repeated edge.
    EXPECT_EQ(c.At(1, 1)[2], w.Want);
  }
}

TEST(Convolute, CorrelatesOverAZeroBorderAndTruncatesTheQuotient) {
  int32_t m[5][5] = {{1, 0, 0, 0, -4}, {0, 2, 0, 7, 0}, {0, 0, 5, 0, 0}, {0, -3, 0, 1, 0}, {9, 0, 0, 0, 2}};
  for (int32_t bits : stylizetest::kBits)
    for (int32_t div : {1, 3, -7})
      for (int32_t off : {0, -20, 40}) {
        Canvas c(13, 9, bits);
        c.Noise(uint32_t(div * 5 + off + bits));
        c.Select(stylizetest::SoftMask);
        const Before old(c);
        int32_t o = off, d = div;
        EXPECT_TRUE(c.Img.Convolute(m, o, d));
        stylizetest::ExpectResult(
            c, old, Channels(c),
            [&](int32_t x, int32_t y, int32_t k) {
              int32_t s = 0;
              for (int32_t r = 0; r < 5; ++r)
                for (int32_t q = 0; q < 5; ++q)
                  if (old.Inside(x + q - 2, y + r - 2)) s += m[r][q] * old.At(x + q - 2, y + r - 2, k);
              // The offset joins after the division, which truncates toward zero: s = 20 with div
              // = -7 gives -2, and an offset of 40 makes that 38.
              return std::clamp(s / div + off, 0, 255);
            },
            stylizetest::SoftMask, "kernel");
      }
}

TEST(Convolute, PinnedTruncationAndAZeroDividerThatRecordsNothing) {
  // The centre pixel of 7 under a kernel -1 at the centre: S = -7, / 2 = -3.
  for (const auto& k : {std::pair{0, 0}, std::pair{5, 2}}) {
    Canvas c(5, 5, 8);
    std::fill_n(c.Img.Pointer(), c.Img.Stride() * 5, uint8_t(7));
    int32_t m[5][5] = {};
    m[2][2] = -1;
    int32_t off = k.first, div = 2;
    EXPECT_TRUE(c.Img.Convolute(m, off, div));
    // The offset 5 tells truncation from rounding down: -3 + 5 = 2, whereas -4 + 5 would be 1.
    // With offset 0 the clamp turns -3 into 0.
    EXPECT_EQ(*c.At(2, 2), k.second);
  }
  Canvas c(5, 5, 24);
  c.Noise(1);
  const std::vector<uint8_t> before = c.Bytes();
  int32_t m[5][5] = {};
  int32_t off = 0, div = 0;
  // A zero divider is refused before anything is touched: false, the same bytes and no log entry.
  EXPECT_FALSE(c.Img.Convolute(m, off, div));
  EXPECT_EQ(c.Bytes(), before);
  EXPECT_TRUE(c.Log.Entries.empty());
}

TEST(ExtremeFilters, AreTheExtremesOfTheClippedWindowWithTheirRadiusRules) {
  for (int32_t bits : stylizetest::kBits)
    for (const auto& rad : {std::pair{0, 0}, std::pair{1, 1}, std::pair{3, 0}, std::pair{2, 5}, std::pair{500, 7}})
      for (bool largest : {true, false}) {
        Canvas c(18, 12, bits);
        c.Noise(uint32_t(rad.first + 3 * rad.second + bits + largest));
        c.Select(stylizetest::SoftMask);
        const Before old(c);
        EXPECT_TRUE(largest ? c.Img.MaxFilters(rad.first, rad.second) : c.Img.MinFilters(rad.first, rad.second));
        // The maximum takes its radii into 1 .. 100; the minimum as they are.
        const int32_t rx = largest ? std::clamp(rad.first, 1, 100) : rad.first;
        const int32_t ry = largest ? std::clamp(rad.second, 1, 100) : rad.second;
        stylizetest::ExpectResult(
            c, old, Channels(c),
            [&](int32_t x, int32_t y, int32_t k) {
              // The start value can never win wrongly, because the window always contains the
              // pixel itself.
              int32_t best = largest ? 0 : 255;
              for (int32_t yy = y - ry; yy <= y + ry; ++yy)
                for (int32_t xx = x - rx; xx <= x + rx; ++xx)
                  if (old.Inside(xx, yy)) best = largest ? std::max(best, old.At(xx, yy, k)) : std::min(best, old.At(xx, yy, k));
              return best;
            },
            stylizetest::SoftMask, largest ? "max" : "min");
      }
  // Channels are independent; a negative minimum radius is 0.
  Canvas c(2, 1, 24);
  const uint8_t px[2][3] = {{10, 200, 30}, {100, 20, 30}};
  std::copy_n(px[0], 3, c.At(0, 0));
  std::copy_n(px[1], 3, c.At(1, 0));
  EXPECT_TRUE(c.Img.MaxFilters(1, 1));
  // The result mixes red, green and blue from different pixels, so it is a colour that neither
  // pixel had.
  EXPECT_EQ(std::vector<uint8_t>(c.At(0, 0), c.At(0, 0) + 3), (std::vector<uint8_t>{100, 200, 30}));
  // The maximum has changed both pixels, so they are written again before the minimum runs.
  std::copy_n(px[0], 3, c.At(0, 0));
  std::copy_n(px[1], 3, c.At(1, 0));
  EXPECT_TRUE(c.Img.MinFilters(-4, -1));
  // With radius 0 the pixel keeps 200; a window reaching its neighbour would give 20.
  EXPECT_EQ(c.At(0, 0)[1], 200);
}

}  // namespace
