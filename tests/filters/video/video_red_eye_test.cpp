// Video raster, de-interlace, broadcast-safe colours, red-eye removal and edge smoothing
// (the last against the published Scale3x rules on a magnified copy).
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "filters/stylize_fixture.h"

namespace {

using stylizetest::Before;
using stylizetest::Canvas;

// Stores blue first, then green, then red, and touches no fourth byte, so a caller can set alpha
// separately. The canvas needs at least three bytes per pixel.
void SetRgb(Canvas& c, int32_t x, int32_t y, int32_t r, int32_t g, int32_t b) {
  c.At(x, y)[0] = uint8_t(b);
  c.At(x, y)[1] = uint8_t(g);
  c.At(x, y)[2] = uint8_t(r);
}

TEST(Video, StripesFollowTheImageOriginAndTheAdditiveMode) {
  for (bool additive : {false, true})
    for (bool rotated : {false, true}) {
      Canvas c(7, 6, 24);
      // The fill runs over whole strides, so any row padding gets 200 too.
      std::fill_n(c.Img.Pointer(), c.Img.Stride() * 6, uint8_t(200));
      c.Select([](int32_t x, int32_t) { return x >= 1 ? 255 : 0; });
      int32_t mode = 2;
      bool a = additive, r = rotated;
      EXPECT_TRUE(c.Img.Video(mode, a, r));
      for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 1; x < 7; ++x)
          for (int32_t k = 0; k < 3; ++k) {
            // The channel index comes from the image coordinate, not from the selection's left
            // edge at 1: rotated, column 1 keeps channel 1 and column 2 keeps channel 2. The kept
            // channel stays 200 while the others go to 0; in additive mode it rises to 255 and the
            // others stay 200.
            const bool kept = k == (rotated ? x : y) % 3;
            EXPECT_EQ(c.At(x, y)[k], kept ? (additive ? 255 : 200) : (additive ? 200 : 0));
          }
      EXPECT_EQ(c.At(0, 3)[0], 200);  // outside the selection
      if (rotated && !additive) {
        EXPECT_EQ(c.At(1, 0)[1], 200);  // the first column is green
      }
    }
  // The 3 x 3 pattern on grey: channel 0 places keep their level, the others go black.
  Canvas g(6, 3, 8);
  std::fill_n(g.Img.Pointer(), g.Img.Stride() * 3, uint8_t(90));
  int32_t mode = 5;
  bool a = false, r = false;
  EXPECT_TRUE(g.Img.Video(mode, a, r));
  // Three rows of three cells, with the '0' on the diagonal. At x 4, y 1 the index is 3 + 4 % 3 =
  // 4, a '0', so that pixel keeps 90; six columns show the pattern repeating.
  const char* cells = "012201120";
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 6; ++x) EXPECT_EQ(*g.At(x, y), cells[3 * y + x % 3] == '0' ? 90 : 0);
}

TEST(DeInterlace, CopyAndInterpolateEitherField) {
  const struct {
    bool Even, Copy;
  } cases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
  for (int32_t bits : stylizetest::kBits)
    for (const auto& k : cases) {
      Canvas c(9, 7, bits);
      c.Noise(uint32_t(bits + k.Even + 2 * k.Copy));
      c.Select(stylizetest::SoftMask);
      // The copy has to follow the noise and precede the call, since every expected value is
      // computed from unprocessed pixels.
      const Before old(c);
      bool even = k.Even, copy = k.Copy;
      EXPECT_TRUE(c.Img.DeInterlace(even, copy));
      stylizetest::ExpectResult(
          c, old, c.Bpp(),
          [&](int32_t x, int32_t y, int32_t ch) {
            // With Even set the odd rows are rebuilt from the even ones, otherwise the reverse.
            // Copying takes the row above for odd rows and the row below for even rows, so in a
            // height of 7 row 6 has no source and stays as it was.
            const bool rebuilt = (y % 2 == 1) == k.Even && !(k.Copy && !k.Even && y == old.H - 1);
            if (!rebuilt) return old.At(x, y, ch);
            if (k.Copy) return old.At(x, k.Even ? y - 1 : y + 1, ch);
            // Clamping repeats the edge row, so a rebuilt row 0 is the mean of itself and row 1.
            return (old.Clamped(x, y - 1, ch) + old.Clamped(x, y + 1, ch)) / 2;
          },
          stylizetest::SoftMask, "de-interlace");
    }
  Canvas c(1, 3, 8);
  *c.At(0, 0) = 100;
  *c.At(0, 2) = 201;
  bool even = true, copy = false;
  EXPECT_TRUE(c.Img.DeInterlace(even, copy));
  // (100 + 201) / 2 is 150.5, and the half is dropped.
  EXPECT_EQ(*c.At(0, 1), 150);
}

TEST(NtscAndPal, PinnedHotColoursAndColoursLeftAlone) {
  // Rows whose In and Out agree are colours that must come through unchanged. For yellow, action 0
  // leaves blue at 0 while action 1 raises it, to 43 in mode 0.
  const struct {
    int32_t Mode, Action;
    int32_t In[3], Out[3];  // red, green, blue
  } cases[] = {
      {0, 0, {255, 0, 0}, {181, 0, 0}},      {0, 1, {255, 0, 0}, {201, 0, 0}},
      {0, 0, {255, 255, 0}, {170, 170, 0}},  {0, 1, {255, 255, 0}, {224, 224, 43}},
      {0, 0, {0, 0, 255}, {0, 0, 255}},      {1, 0, {255, 0, 0}, {132, 0, 0}},
      {1, 1, {255, 0, 0}, {164, 0, 0}},      {1, 0, {255, 255, 0}, {149, 149, 0}},
      {1, 1, {255, 255, 0}, {215, 215, 29}}, {0, 0, {128, 128, 128}, {128, 128, 128}},
      {1, 1, {255, 255, 255}, {255, 255, 255}}, {0, 1, {0, 0, 0}, {0, 0, 0}},
  };
  for (const auto& k : cases)
    for (int32_t bits : {24, 32}) {
      Canvas c(3, 1, bits);
      for (int32_t x = 0; x < 3; ++x) SetRgb(c, x, 0, k.In[0], k.In[1], k.In[2]);
      int32_t mode = k.Mode, action = k.Action;
      EXPECT_TRUE(c.Img.NtscAndPal(mode, action));
      for (int32_t x = 0; x < 3; ++x)  // the run reuses the first correction
        EXPECT_EQ((std::vector<int32_t>{c.At(x, 0)[2], c.At(x, 0)[1], c.At(x, 0)[0]}),
                  (std::vector<int32_t>{k.Out[0], k.Out[1], k.Out[2]}))
            << k.Mode << k.Action << " " << k.In[0] << "," << k.In[1] << "," << k.In[2];
    }
  // A soft edge blends every pixel of a run by its own weight.
  Canvas c(4, 1, 24);
  for (int32_t x = 0; x < 4; ++x) SetRgb(c, x, 0, 255, 0, 0);
  // The weights are 255, 195, 135 and 75. At x 1 the change is -74 * 195 / 255 = -56, truncated
  // toward zero, which leaves red at 199.
  c.Select([](int32_t x, int32_t) { return 255 - 60 * x; });
  int32_t mode = 0, action = 0;
  EXPECT_TRUE(c.Img.NtscAndPal(mode, action));
  for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(c.At(x, 0)[2], 255 + (181 - 255) * (255 - 60 * x) / 255);
}

TEST(RemoveRedEye, PinnedPixelsAndParametersWrittenBackEvenWhenRefused) {
  Canvas c(2, 1, 32);
  SetRgb(c, 0, 0, 255, 0, 0);
  // Red leads by 50, which passes the tolerance of 0, so only the saturation test can spare this
  // pixel.
  SetRgb(c, 1, 0, 200, 150, 150);
  c.At(0, 0)[3] = 77;
  int32_t tol = 0, sat = 10;
  EXPECT_TRUE(c.Img.RemoveRedEye(tol, sat));
  // The grey is (0 + 2 * 0 + 255) / 4 = 63, and 10 percent of it is 6.
  EXPECT_EQ(c.At(0, 0)[2], 6);
  EXPECT_EQ(c.At(0, 0)[3], 77);
  EXPECT_EQ(c.At(1, 0)[2], 200);  // saturation 63 is not enough
  Canvas e(3, 3, 24);
  // Nothing is selected, so the call returns false, yet both parameters must still come back
  // clamped to 0 and 100.
  e.Select([](int32_t, int32_t) { return 0; });
  int32_t t = -5, s = 150;
  EXPECT_FALSE(e.Img.RemoveRedEye(t, s));
  EXPECT_EQ(t, 0);
  EXPECT_EQ(s, 100);
}

TEST(RemoveRedEye, FollowsItsRuleUnderASoftSelection) {
  for (int32_t tol : {0, 40, 100})
    for (int32_t sat : {0, 55, 100}) {
      Canvas c(16, 10, 24);
      c.Noise(uint32_t(tol + sat));
      c.Select(stylizetest::SoftMask);
      const Before old(c);
      int32_t t = tol, s = sat;
      EXPECT_TRUE(c.Img.RemoveRedEye(t, s));
      stylizetest::ExpectResult(
          c, old, 3,
          [&](int32_t x, int32_t y, int32_t k) {
            const int32_t b = old.At(x, y, 0), g = old.At(x, y, 1), r = old.At(x, y, 2);
            const int32_t hi = std::max({b, g, r}), lo = std::min({b, g, r});
            // The test for hi being 0 avoids dividing by zero on black pixels.
            const int32_t st = hi != 0 && hi != lo ? (hi - lo) * 255 / hi : 0;
            // Only red is ever replaced, and both limits are strict. Blue 40, green 60, red 200
            // has a lead of 140 and a saturation of 160 * 255 / 200 = 204, so with sat 55 red
            // becomes 55 * 90 / 100 = 49.
            if (k != 2 || r - std::max(g, b) <= tol || st <= 100) return old.At(x, y, k);
            return sat * ((b + 2 * g + r) / 4) / 100;
          },
          stylizetest::SoftMask, "red eye");
    }
}

// The published Scale3x magnification of one channel of a 3 x 3 neighbourhood (edges
// repeated), and the weighted mean of its nine sub-pixels.
int32_t Scale3xMean(const Before& old, int32_t x, int32_t y, int32_t k) {
  auto p = [&](int32_t dx, int32_t dy) { return old.Clamped(x + dx, y + dy, k); };
  // The letters run in reading order with E at the centre.
  const int32_t A = p(-1, -1), B = p(0, -1), C = p(1, -1), D = p(-1, 0), E = p(0, 0), F = p(1, 0), G = p(-1, 1),
                H = p(0, 1), I = p(1, 1);
  int32_t e[9];
  std::fill_n(e, 9, E);
  // When this fails all nine sub-pixels stay E, and the mean is then exactly E.
  if (B != H && D != F) {
    e[0] = D == B ? D : E;
    // An edge sub-pixel takes its neighbour's value only if an adjoining corner matched and E
    // differs from the corner at the other end of that edge.
    e[1] = (D == B && E != C) || (B == F && E != A) ? B : E;
    e[2] = B == F ? F : E;
    e[3] = (D == B && E != G) || (D == H && E != A) ? D : E;
    e[5] = (B == F && E != I) || (H == F && E != C) ? F : E;
    e[6] = D == H ? D : E;
    e[7] = (D == H && E != I) || (H == F && E != G) ? H : E;
    e[8] = H == F ? F : E;
  }
  const int32_t w[9] = {3, 5, 3, 5, 6, 5, 3, 5, 3};
  // The weights add up to 38, so starting from 19 rounds the quotient to nearest.
  int32_t s = 19;
  for (int32_t i = 0; i < 9; ++i) s += w[i] * e[i];
  return s / 38;
}

TEST(AntiAlias, IsTheMeanOfTheScale3xSubPixels) {
  for (int32_t bits : stylizetest::kBits) {
    Canvas c(15, 11, bits);
    // Few levels, so that equal neighbours (and so the rules) occur often.
    c.Noise(uint32_t(bits));
    for (int32_t y = 0; y < 11; ++y)
      for (int32_t x = 0; x < 15; ++x)
        for (int32_t k = 0; k < std::min(c.Bpp(), 3); ++k) c.At(x, y)[k] = uint8_t(c.At(x, y)[k] / 128 * 255);
    // The loop above has reduced the colour channels to 0 or 255 and left a fourth byte as it was.
    c.Select(stylizetest::SoftMask);
    const Before old(c);
    EXPECT_TRUE(c.Img.AntiAlias());
    stylizetest::ExpectResult(
        c, old, std::min(c.Bpp(), 3), [&](int32_t x, int32_t y, int32_t k) { return Scale3xMean(old, x, y, k); },
        stylizetest::SoftMask, "anti-alias");
  }
  // Pinned neighbourhoods, row by row.
  const struct {
    uint8_t V[9];
    // The first case changes only the top-left sub-pixel: (3 * 255 + 19) / 38 = 20. In the second,
    // C differs from E, so the top one changes too: (8 * 255 + 19) / 38 = 54. The third loses only
    // the bottom-right one: (35 * 255 + 19) / 38 = 235.
    uint8_t Want;
  } cases[] = {{{255, 255, 0, 255, 0, 0, 0, 0, 0}, 20},
               {{255, 255, 255, 255, 0, 0, 0, 0, 0}, 54},
               {{255, 255, 255, 255, 255, 0, 255, 0, 0}, 235}};
  for (const auto& k : cases) {
    Canvas c(3, 3, 8);
    for (int32_t i = 0; i < 9; ++i) *c.At(i % 3, i / 3) = k.V[i];
    // Only the centre is selected: the border pixels would see repeated edges.
    c.Select([](int32_t x, int32_t y) { return x == 1 && y == 1 ? 255 : 0; });
    EXPECT_TRUE(c.Img.AntiAlias());
    EXPECT_EQ(*c.At(1, 1), k.Want);
  }
}

}  // namespace
