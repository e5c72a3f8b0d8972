// Gradient blocks and blinds against their formulas written out per pixel, with the
// pinned cases of each.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "filters/blur_fixture.h"

namespace {

using blurtest::Canvas;

// Gives the selection weight of a pixel, 0 to 255. Under the default setting it answers 255
// without touching the mask bytes. Otherwise it steps through the mask by the selection's own
// stride, which need not equal the picture's.
int MaskAt(Canvas& c, int x, int y) { return c.Sel.UseDefaultSetting() ? 255 : c.Sel.Pointer()[y * c.Sel.Stride() + x]; }

// A mask of holes and partial bytes that leaves the first column unselected.
void SoftMask(Canvas& c) {
  // Remainders from 255 to 299 are cut to 255, so the mask mixes fully selected pixels with
  // partial ones. On row 0, x = 1 gives 41, x = 7 gives 287 and therefore 255, and x = 8 gives 328
  // % 300 = 28.
  c.Select([](int32_t x, int32_t y) { return x == 0 ? 0 : std::min(255, (x * 41 + y * 17) % 300); });
}

// Has to run before the filter, because it takes the canvas's present bytes as the source. Corners
// are read from the untouched copy `old`, so pixels already written to `out` cannot leak into
// later blocks.
std::vector<uint8_t> ExpectedBlocks(Canvas& c, int rx, int ry, bool match) {
  const std::vector<uint8_t> old = c.Bytes();
  std::vector<uint8_t> out = old;
  const int w = c.Img.Width(), h = c.Img.Height(), bpp = c.Bpp(), stride = c.Img.Stride();
  auto at = [&](int x, int y, int k) { return int(old[size_t(y * stride + x * bpp + k)]); };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int left = x - x % rx, top = y - y % ry;
      // The far corner is the first pixel of the next block, or one further with `match`, held at
      // the picture's edge. With rx = 20 and w = 101, x = 45 lies between columns 40 and 60 (61
      // with `match`). At x = 100 both corners are column 100. The weights below still count in
      // whole blocks, even where the corner was pulled in.
      const int right = std::min(left + rx + (match ? 1 : 0), w - 1), bottom = std::min(top + ry + (match ? 1 : 0), h - 1);
      const int a = x - left, wl = rx - a, b = y - top, wt = ry - b;
      for (int k = 0; k < bpp; ++k) {
        // wl + a is rx and wt + b is ry, so the four weights add up to rx * ry and the quotient
        // stays within a byte. It is divided once, at the end; rounding each row separately could
        // give other bytes.
        const int v = ((at(left, top, k) * wl + at(right, top, k) * a) * wt +
                       (at(left, bottom, k) * wl + at(right, bottom, k) * a) * b) / (rx * ry);
        const int o = at(x, y, k);
        // The difference may be negative, and integer division cuts towards zero, so a partial
        // mask stops short of the target from either side. With o = 100, v = 90 and mask 128 the
        // step is -1280 / 255 = -5, giving 95. The loop covers all bytes of a pixel, the fourth
        // included.
        out[size_t(y * stride + x * bpp + k)] = uint8_t(o + (v - o) * MaskAt(c, x, y) / 255);
      }
    }
  return out;
}

TEST(GradientBlocks, MatchesTheBlockFormula) {
  struct Case {
    int Bits, W, H, Rx, Ry;
    bool Match, Soft;
  };
  // 101 columns with RadiusX 20: the last column is a block of its own.
  const Case cases[] = {{24, 101, 23, 20, 20, false, false}, {24, 101, 23, 20, 7, true, true},
                        {32, 40, 30, 6, 9, false, true},     {32, 40, 30, 3, 3, true, false},
                        {8, 37, 41, 5, 200, false, false},   {8, 37, 41, 2, 4, true, true}};
  for (const Case& k : cases) {
    Canvas c(k.W, k.H, k.Bits);
    c.Noise(uint32_t(k.Rx * 7 + k.Bits));
    if (k.Soft) SoftMask(c);
    // The expected bytes come first, since the call below overwrites the picture they are derived
    // from.
    const std::vector<uint8_t> want = ExpectedBlocks(c, k.Rx, k.Ry, k.Match);
    int32_t rx = k.Rx, ry = k.Ry;
    bool match = k.Match;
    EXPECT_TRUE(c.Img.GradientBlocks(rx, ry, match));
    EXPECT_TRUE(c.Bytes() == want) << k.Bits << " bits " << k.Rx << "x" << k.Ry << " match " << k.Match;
    EXPECT_EQ(c.Log.Entries.size(), 2u);
  }
}

TEST(GradientBlocks, LastColumnInterpolatesOnlyDownItself) {
  Canvas c(101, 40, 8);
  c.Noise(5);
  const std::vector<uint8_t> before = c.Bytes();
  int32_t rx = 20, ry = 20;
  bool match = false;
  c.Img.GradientBlocks(rx, ry, match);
  // Column 100, row 5: corners (100, 0) and (100, 20) weighted 15 and 5 of 20.
  auto old = [&](int y) { return int(before[size_t(y * c.Img.Stride() + 100)]); };
  // 100 % 20 is 0, so the whole horizontal weight of 20 falls on column 100 itself and the right
  // corner counts for nothing. That is the factor 20 in both terms, and 400 is 20 * 20.
  EXPECT_EQ(*c.At(100, 5), (old(0) * 20 * 15 + old(20) * 20 * 5) / 400);
}

TEST(GradientBlocks, UnitBlocksFlatPicturesAndRadiiBelowOneLeaveThePicture) {
  for (int bits : {24, 32, 8}) {
    Canvas noise(13, 9, bits);
    noise.Noise(uint32_t(bits));
    const std::vector<uint8_t> before = noise.Bytes();
    // With a radius of 1 the offset inside a block is always 0, so the near corner, which is the
    // pixel itself, has all the weight. This holds with `match` too, as the shifted far corner is
    // multiplied by 0.
    for (auto [rx, ry] : {std::pair{1, 1}, std::pair{0, 0}, std::pair{-4, 1}, std::pair{1, -9}})
      for (bool match : {false, true}) {
        int32_t x = rx, y = ry;
        EXPECT_TRUE(noise.Img.GradientBlocks(x, y, match));
        EXPECT_TRUE(noise.Bytes() == before) << bits << " " << rx << "x" << ry;
        EXPECT_EQ(x, rx);  // radii below 1 act as 1, but are not written back
        EXPECT_EQ(y, ry);
      }
    Canvas flat(23, 17, bits);
    // The fill runs over the full stride, padding included, so whole buffers can be compared. Four
    // equal corners give 77 * 35 / 35 = 77 with no rounding loss.
    std::fill(flat.Img.Pointer(), flat.Img.Pointer() + flat.Img.Stride() * 17, uint8_t(77));
    const std::vector<uint8_t> flatBefore = flat.Bytes();
    int32_t rx = 5, ry = 7;
    bool match = true;
    flat.Img.GradientBlocks(rx, ry, match);
    EXPECT_TRUE(flat.Bytes() == flatBefore) << bits;
  }
}

// Like ExpectedBlocks, this reads the canvas before the filter runs. The width must be at least 1
// here, since it is used as a divisor; widths below 1 are tested separately against pinned
// colours.
std::vector<uint8_t> ExpectedBlinds(Canvas& c, int width, int blend, bool vertical, COLORREF back) {
  const std::vector<uint8_t> old = c.Bytes();
  std::vector<uint8_t> out = old;
  const int bpp = c.Bpp(), stride = c.Img.Stride();
  // The colour's high byte goes to channel 0 and its low byte to channel 2: 0x2080C0 becomes 32,
  // 128, 192. A grey picture uses only the first of them.
  const int comps[3] = {int(back >> 16 & 255), int(back >> 8 & 255), int(back & 255)};
  for (int y = 0; y < c.Img.Height(); ++y)
    for (int x = 0; x < c.Img.Width(); ++x) {
      const int p = vertical ? x : y;
      // The picture's weight starts at 0 on each stripe's first line and climbs along the stripe.
      // Width 10 and blend 80 give 9 * 80 * 255 / 999 = 183 on the last line.
      const int w = (p % width) * blend * 255 / (width * 100 - 1);
      // At most three channels are painted, which leaves the fourth byte of a 32-bit pixel as it
      // was.
      for (int k = 0; k < std::min(bpp, 3); ++k) {
        uint8_t& o = out[size_t(y * stride + x * bpp + k)];
        const int v = ((255 - w) * comps[k] + w * o) / 255;
        o = uint8_t(o + (v - o) * MaskAt(c, x, y) / 255);
      }
    }
  return out;
}

TEST(Blinds, MatchesTheStripeFormulaAndKeepsAlpha) {
  struct Case {
    int Bits, Width, Blend;
    bool Vertical, Soft;
    COLORREF Back;
  };
  const Case cases[] = {{24, 10, 80, false, false, 0xFFFFFF}, {24, 7, 100, true, true, 0x2080C0},
                        {32, 3, 55, false, true, 0x102030},   {32, 200, 10, true, false, 0x0000FF},
                        {8, 4, 90, true, true, 0x3366AA},     {8, 11, 37, false, false, 0x000000}};
  // Width 200 is larger than either side of this 31 x 26 canvas, so that case shows only the
  // beginning of a single stripe.
  for (const Case& k : cases) {
    Canvas c(31, 26, k.Bits);
    c.Noise(uint32_t(k.Width + k.Bits));
    if (k.Soft) SoftMask(c);
    const std::vector<uint8_t> want = ExpectedBlinds(c, k.Width, k.Blend, k.Vertical, k.Back);
    int32_t width = k.Width, blend = k.Blend;
    bool vertical = k.Vertical;
    COLORREF back = k.Back;
    EXPECT_TRUE(c.Img.Blinds(width, blend, vertical, back));
    EXPECT_TRUE(c.Bytes() == want) << k.Bits << " bits, width " << k.Width << ", blend " << k.Blend;
  }
}

// White under a black background shows the picture's weight itself.
TEST(Blinds, PinnedWeights) {
  auto run = [](Canvas& c, int32_t width, int32_t blend, COLORREF back) {
    bool vertical = false;
    EXPECT_TRUE(c.Img.Blinds(width, blend, vertical, back));
  };
  Canvas ten(3, 20, 24);
  std::fill(ten.Img.Pointer(), ten.Img.Pointer() + ten.Img.Stride() * 20, uint8_t(255));
  run(ten, 10, 100, 0);
  EXPECT_EQ(*ten.At(1, 0), 0);
  // 9 * 100 * 255 / 999 is 229 after truncation, so even the last line of a stripe at full blend
  // keeps some background. Row 10 starts the next stripe at 0 again.
  EXPECT_EQ(*ten.At(1, 9), 229);
  EXPECT_EQ(*ten.At(1, 10), 0);
  EXPECT_EQ(*ten.At(1, 19), 229);
  // Width 1 (and below, which acts as 1) and Blend 0 paint only the background.
  for (auto [width, blend] : {std::pair{1, 100}, std::pair{0, 100}, std::pair{-3, 100}, std::pair{10, 0}}) {
    Canvas c(4, 12, 32);
    c.Noise(9);
    const std::vector<uint8_t> before = c.Bytes();
    run(c, width, blend, 0x112233);
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(c.At(x, y)[0], 0x11);  // blue, from the high byte
        EXPECT_EQ(c.At(x, y)[1], 0x22);
        EXPECT_EQ(c.At(x, y)[2], 0x33);
        EXPECT_EQ(c.At(x, y)[3], before[size_t(y * c.Img.Stride() + x * 4 + 3)]);
      }
  }
  // A grey picture takes the blue component: a red background gives black stripes.
  Canvas grey(3, 4, 8);
  std::fill(grey.Img.Pointer(), grey.Img.Pointer() + grey.Img.Stride() * 4, uint8_t(200));
  run(grey, 4, 100, 0x0000FF);
  EXPECT_EQ(*grey.At(0, 0), 0);
  EXPECT_EQ(*grey.At(0, 1), 49);  // weight 25500 / 399 = 63: 63 * 200 / 255
}

}  // namespace
