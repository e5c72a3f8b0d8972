/*
 * Checks the read-only queries of an image: the colour of a pixel or of the square around it, grey
 * ink, the number of colours used, selected pixel counts and histograms, along with some static
 * number helpers. Small images with hand-set bytes give exact expected values, and larger random
 * ones are compared with a plain count written in the test. Many outputs are set to marker values
 * first, which shows whether a call wrote them or left them alone. The selection queries need a
 * selection attached to the image, and Select builds one from a function of the mask coordinates.
 */
#include <gtest/gtest.h>

#include <climits>
#include <numeric>
#include <cmath>
#include <random>
#include <set>
#include <vector>

#include "image/cimage.h"
#include "image/selection/cselection.h"
#include "image/histogram_channel.h"
#include "image/utility_pixel.h"
#include "platform/rnd.h"

namespace {

// Takes red, green, blue but stores blue first, as the pixels are laid out in memory. The alpha
// argument has no effect on a 24-bit image, and an image without pixels is left alone.
void PutBgr(CImage& img, int32_t x, int32_t y, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
  const int bpp = img.PixelFormat() == PixelFormat32bppARGB ? 4 : 3;
  if (!img.Pointer()) return;
  uint8_t* p = img.Pointer() + y * img.Stride() + x * bpp;
  p[0] = b, p[1] = g, p[2] = r;
  if (bpp == 4) p[3] = a;
}

// Writes the whole stride, so the padding and any alpha bytes hold noise too; a query that wrongly
// counted them would give a different result.
void FillRandom(CImage& img, uint32_t seed) {
  std::mt19937 gen(seed);
  for (int32_t y = 0; y < img.Height(); ++y)
    for (int32_t x = 0; x < img.Stride(); ++x) img.Pointer()[y * img.Stride() + x] = uint8_t(gen());
}

// An image with a palette of distinct colours: entry i is (i, 2i, 3i).
void MakeIndexed(CImage& img, int32_t w, int32_t h, int bits) {
  ASSERT_TRUE(img.CreateNewImage(w, h, bits, 0));
  ColorPalette pal;
  pal.Count = bits == 8 ? 256 : 16;
  // Green and blue wrap at 256, so entry 100 has blue 300 - 256 = 44. Red equals the index, which
  // keeps the entries distinct.
  for (uint32_t i = 0; i < pal.Count; ++i) pal.Entries[i] = Utility::PackColor(255, uint8_t(i), uint8_t(2 * i), uint8_t(3 * i));
  img.SetPalette(pal);
  // A new 8-bit image reads as grey, so the format has to be switched for the palette to decide
  // the colours.
  if (bits == 8) img.SetPixelFormat(PixelFormat8bppIndexed);
}

// ---- GetPixelColor ----

TEST(PixelQueriesColor, OutsideOrUnreadableLeavesOutputs) {
  CImage img;
  ASSERT_TRUE(img.CreateNewImage(4, 3, 24, 0x00FFFFFF));
  // Each edge is missed by one pixel, and the last pair is extreme enough to overflow an offset
  // worked out before the range check.
  const std::pair<int32_t, int32_t> outside[] = {{4, 0}, {-1, 0}, {0, 3}, {0, -1}, {INT_MAX, INT_MIN}};
  for (auto [x, y] : outside)
    for (int32_t mode = 0; mode <= 2; ++mode) {
      int32_t r = 7, g = 8, b = 9, a = 10;
      EXPECT_FALSE(img.GetPixelColor(x, y, r, g, b, a, mode)) << x << "," << y;
      // The four markers add up to 34, so the sum shows that a refused read wrote none of them.
      EXPECT_EQ(r + g + b + a, 34);
    }
  CImage empty, wide;
  ASSERT_TRUE(wide.CreateNewImage(4, 3, 16, 0));
  int32_t r = 7, g = 8, b = 9, a = 10;
  EXPECT_FALSE(empty.GetPixelColor(0, 0, r, g, b, a, 0));
  EXPECT_FALSE(wide.GetPixelColor(0, 0, r, g, b, a, 0));
  EXPECT_EQ(r + g + b + a, 34);
  // An unknown mode is accepted but reads nothing.
  EXPECT_TRUE(img.GetPixelColor(0, 0, r, g, b, a, 3));
  EXPECT_EQ(r + g + b + a, 34);
}

TEST(PixelQueriesColor, ReadsEveryFormat) {
  int32_t r, g, b, a;
  CImage rgb;
  ASSERT_TRUE(rgb.CreateNewImage(3, 2, 24, 0));
  PutBgr(rgb, 2, 1, 10, 20, 30);
  // The -1 must survive, because a 24-bit pixel has no alpha to report.
  a = -1;
  ASSERT_TRUE(rgb.GetPixelColor(2, 1, r, g, b, a, 0));
  EXPECT_EQ(std::vector<int32_t>({r, g, b, a}), std::vector<int32_t>({10, 20, 30, -1}));

  CImage argb;
  ASSERT_TRUE(argb.CreateNewImage(3, 2, 32, 0));
  PutBgr(argb, 1, 1, 10, 20, 30, 40);
  ASSERT_TRUE(argb.GetPixelColor(1, 1, r, g, b, a, 0));
  EXPECT_EQ(std::vector<int32_t>({r, g, b, a}), std::vector<int32_t>({10, 20, 30, 40}));

  CImage grey;
  ASSERT_TRUE(grey.CreateNewImage(3, 2, 8, 0));
  grey.Pointer()[grey.Stride() + 2] = 99;
  a = -1;
  ASSERT_TRUE(grey.GetPixelColor(2, 1, r, g, b, a, 0));
  EXPECT_EQ(std::vector<int32_t>({r, g, b, a}), std::vector<int32_t>({99, 99, 99, -1}));

  CImage indexed;
  MakeIndexed(indexed, 3, 2, 8);
  indexed.Pointer()[1] = 50;
  ASSERT_TRUE(indexed.GetPixelColor(1, 0, r, g, b, a, 0));
  // For an indexed image the alpha output carries the palette index: index 50 gives the colour 50,
  // 100, 150 and then 50 again.
  EXPECT_EQ(std::vector<int32_t>({r, g, b, a}), std::vector<int32_t>({50, 100, 150, 50}));

  CImage nibble;
  MakeIndexed(nibble, 3, 1, 4);
  // Two pixels share a byte with the left one in the high half, so 0x5A reads as 5 and then 10.
  nibble.Pointer()[0] = 0x5A;
  nibble.Pointer()[1] = 0x30;
  const int32_t expect[3] = {5, 10, 3};
  for (int32_t x = 0; x < 3; ++x) {
    ASSERT_TRUE(nibble.GetPixelColor(x, 0, r, g, b, a, 0));
    EXPECT_EQ(std::vector<int32_t>({r, g, b, a}),
              std::vector<int32_t>({expect[x], 2 * expect[x], 3 * expect[x], expect[x]})) << x;
  }

  CImage mono;
  ASSERT_TRUE(mono.CreateNewImage(10, 1, 1, 0));
  mono.Pointer()[0] = 0x80;  // the first pixel is the top bit
  mono.Pointer()[1] = 0x40;  // pixel 9
  // Pairs of column and expected grey value: a set bit reads as 255 and a clear one as 0. Columns
  // 7 and 8 lie on either side of the byte boundary.
  const std::pair<int32_t, int32_t> bits[] = {{0, 255}, {1, 0}, {7, 0}, {8, 0}, {9, 255}};
  for (auto [x, v] : bits) {
    a = -1;
    ASSERT_TRUE(mono.GetPixelColor(x, 0, r, g, b, a, 0));
    EXPECT_EQ(std::vector<int32_t>({r, g, b, a}), std::vector<int32_t>({v, v, v, -1})) << x;
  }
}

TEST(PixelQueriesColor, MeansCountOnlyPixelsInside) {
  // Red (and alpha) 10 * (3y + x) + 1 on a 3 x 3 image: 1, 11, 21 / 31, 41, 51 / 61, 71, 81.
  CImage img;
  ASSERT_TRUE(img.CreateNewImage(3, 3, 32, 0));
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 3; ++x) PutBgr(img, x, y, uint8_t(10 * (3 * y + x) + 1), 0, 0, uint8_t(10 * (3 * y + x) + 1));
  struct Case { int32_t x, y, mode, mean; };
  // Mode 0 reads one pixel, mode 1 averages a 3 x 3 square and mode 2 a 5 x 5 square. Positions
  // off the image are left out of both the sum and the divisor: the corner in mode 1 gives (1 + 11
  // + 31 + 41) / 4 = 21.
  const Case cases[] = {
      {0, 0, 1, 84 / 4},   // the corner: 4 pixels
      {0, 0, 2, 369 / 9},  // the corner of the 5 x 5 square: all 9
      {1, 1, 1, 369 / 9},
      {2, 1, 1, (11 + 21 + 41 + 51 + 71 + 81) / 6},
      {1, 0, 0, 11},
  };
  for (const Case& c : cases) {
    int32_t r, g, b, a;
    ASSERT_TRUE(img.GetPixelColor(c.x, c.y, r, g, b, a, c.mode));
    EXPECT_EQ(r, c.mean) << c.x << "," << c.y << " mode " << c.mode;
    EXPECT_EQ(a, c.mean);
    EXPECT_EQ(g, 0);
  }

  CImage indexed;
  MakeIndexed(indexed, 2, 2, 8);
  const uint8_t idx[4] = {1, 2, 4, 8};
  for (int i = 0; i < 4; ++i) indexed.Pointer()[(i / 2) * indexed.Stride() + i % 2] = idx[i];
  int32_t r, g, b, a;
  ASSERT_TRUE(indexed.GetPixelColor(0, 0, r, g, b, a, 2));
  // The colours are averaged after the palette lookup, giving 3, 7, 11. Averaging the indices
  // first would pick entry 3, which is 3, 6, 9. The last output is the mean index.
  EXPECT_EQ(std::vector<int32_t>({r, g, b, a}), std::vector<int32_t>({15 / 4, 30 / 4, 45 / 4, 15 / 4}));
}

TEST(PixelQueriesColor, GrayKInk) {
  struct Case { uint8_t r, g, b; int32_t k; };
  // Ink runs opposite to brightness, from 0 for white to 100 for black.
  const Case cases[] = {{255, 255, 255, 0}, {0, 0, 0, 100}, {128, 128, 128, 50}, {255, 0, 0, 42}};
  for (const Case& c : cases) {
    CImage img;
    ASSERT_TRUE(img.CreateNewImage(2, 2, 24, 0x00FFFFFF));
    PutBgr(img, 1, 0, c.r, c.g, c.b);
    EXPECT_EQ(img.GetGrayK(1, 0, 0, 0), c.k) << int(c.r) << "," << int(c.g) << "," << int(c.b);
    EXPECT_EQ(img.GetGrayK(0, 0, 5, 6), 0) << "the neighbour stays white";
  }
  // Filled with black, which would read as 100 inside the image, so the 0 below can only be the
  // answer for a position outside.
  CImage img;
  ASSERT_TRUE(img.CreateNewImage(2, 2, 24, 0));
  EXPECT_EQ(img.GetGrayK(2, 0, 0, 0), 0);
  EXPECT_EQ(img.GetGrayK(0, -1, 0, 0), 0);
  EXPECT_EQ(CImage().GetGrayK(0, 0, 0, 0), 0);
}

// ---- GetUsedColorAmount ----

TEST(PixelQueriesUsedColors, ByFormat) {
  CImage flat;
  ASSERT_TRUE(flat.CreateNewImage(7, 5, 24, platform::Rgb(1, 2, 3)));
  EXPECT_EQ(flat.GetUsedColorAmount(), 1);

  // Random pixels against a plain set; alpha and row padding do not count.
  for (int bits : {24, 32}) {
    CImage img;
    ASSERT_TRUE(img.CreateNewImage(61, 40, bits, 0));
    FillRandom(img, 7);
    const int bpp = bits / 8;
    std::set<uint32_t> colours;
    for (int32_t y = 0; y < 40; ++y)
      for (int32_t x = 0; x < 61; ++x) {
        uint8_t* p = img.Pointer() + y * img.Stride() + x * bpp;
        // Done before the insert, and the image is queried after the loops, so the set and the
        // image hold the same colours.
        if (x % 5 == 0) p[0] = p[1] = p[2] = 0;  // some repeats
        // The key is built from the three colour bytes alone, so pixels that differ just in alpha
        // count as one colour.
        colours.insert(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16);
      }
    EXPECT_EQ(img.GetUsedColorAmount(), int32_t(colours.size())) << bits;
  }

  CImage grey;
  ASSERT_TRUE(grey.CreateNewImage(3, 2, 8, 0));
  grey.FillSolidColor(200);  // padding too
  // The first pixel of the first row and the last of the second change, so with the fill value
  // three greys remain.
  grey.Pointer()[0] = 5;
  grey.Pointer()[grey.Stride() + 2] = 6;
  EXPECT_EQ(grey.GetUsedColorAmount(), 3);

  CImage mono, nibble, wide, empty;
  ASSERT_TRUE(mono.CreateNewImage(8, 8, 1, 0));
  ASSERT_TRUE(nibble.CreateNewImage(8, 8, 4, 0));
  ASSERT_TRUE(wide.CreateNewImage(8, 8, 16, 0));
  // The bitmap is blank and still gives 2: the answer comes from the format, not from counting.
  // The formats below and the empty image give 0.
  EXPECT_EQ(mono.GetUsedColorAmount(), 2);
  EXPECT_EQ(nibble.GetUsedColorAmount(), 0);
  EXPECT_EQ(wide.GetUsedColorAmount(), 0);
  EXPECT_EQ(empty.GetUsedColorAmount(), 0);
}

// ---- Numeric helpers ----

TEST(PixelQueriesNumbers, ModuloForms) {
  struct IntCase { int32_t a, b, r; };
  // The result takes a sign that fits a positive divisor: -6 % 5 is -1 in C++, and adding 5 gives
  // 4, while -5 must give 0 and not 5. The last two cases have no defined result for the built-in
  // operator and are expected to give 0.
  const IntCase ints[] = {{-1, 5, 4}, {7, 5, 2}, {-5, 5, 0}, {-6, 5, 4}, {0, 3, 0}, {INT_MIN, -1, 0}, {3, 0, 0}};
  for (const IntCase& c : ints) {
    int32_t r = -99;
    CImage::Modulo(c.a, c.b, r);
    EXPECT_EQ(r, c.r) << c.a << " mod " << c.b;
  }
  struct RealCase { double a, b, r; };
  const RealCase reals[] = {{7.5, 5, 2.5}, {2.5, 5, 2.5}, {12.5, 5, 2.5}, {-1.5, 5, 3.5}, {10, 5, 0}};
  for (const RealCase& c : reals) {
    double r = -99;
    CImage::ModuloReal(c.a, c.b, r);
    EXPECT_DOUBLE_EQ(r, c.r) << c.a << " mod " << c.b;
  }
}

TEST(PixelQueriesNumbers, IntersectRectsWithInclusiveEdges) {
  using platform::Rect;
  struct Case { Rect a, b, dest; bool meet; };
  // Right and bottom edges belong to the rectangle, so an edge at 7 and one starting at 8 do not
  // meet, while two equal single-pixel rectangles do. Without a common pixel the result is all
  // zeros.
  const Case cases[] = {
      {{0, 0, 7, 7}, {5, 5, 20, 20}, {5, 5, 7, 7}, true},
      {{0, 0, 7, 7}, {8, 0, 9, 7}, {0, 0, 0, 0}, false},
      {{3, 3, 3, 3}, {3, 3, 3, 3}, {3, 3, 3, 3}, true},
      {{0, 0, 4, 4}, {0, 5, 4, 9}, {0, 0, 0, 0}, false},
  };
  for (const Case& c : cases) {
    Rect dest{9, 9, 9, 9};
    EXPECT_EQ(CImage::IntersectRects(dest, c.a, c.b), c.meet);
    EXPECT_EQ(dest, c.dest);
    Rect same = c.a;  // the result may overwrite an input
    EXPECT_EQ(CImage::IntersectRects(same, same, c.b), c.meet);
    EXPECT_EQ(same, c.dest);
  }
}

TEST(PixelQueriesNumbers, AngleOfPoint) {
  struct Case { double a, b, angle; };
  // The angle is measured from the positive b axis towards positive a, so (1, 0) gives a quarter
  // turn and (0, -1) a half turn. The point (0, 0) gives 0.
  const Case cases[] = {
      {1, 1, std::atan(1.0)},  {0, 2, 0},  {1, 0, 1.57079632679485}, {0, 0, 0}, {-3, 0, -1.57079632679485},
      {0, -1, 3.1415926535897}, {1, -1, 3.1415926535897 - std::atan(1.0)}, {-2, -1, -(3.1415926535897 - std::atan(2.0))},
  };
  for (const Case& c : cases) {
    double angle = -99;
    CImage::GetAngle(c.a, c.b, angle);
    // This comparison allows a difference of four units in the last place. The shortened constants
    // in the table are therefore part of the expected result, and a full-precision pi would fail.
    EXPECT_DOUBLE_EQ(angle, c.angle) << c.a << "," << c.b;
  }
}

TEST(PixelQueriesNumbers, GausseRndIsStandardNormal) {
  platform::Rnd::Seed(1234);
  const double first = CImage::GausseRnd();
  platform::Rnd::Seed(1234);
  // The same seed must give the same first value, so the numbers come from the shared generator
  // and the statistics below are repeatable.
  EXPECT_EQ(CImage::GausseRnd(), first) << "the process generator decides";

  // With this many samples the standard error of the mean is about 0.0022, so the tolerance of
  // 0.01 is more than four times as wide.
  const int n = 200000;
  double sum = 0, squares = 0;
  int within1 = 0;
  for (int i = 0; i < n; ++i) {
    const double v = CImage::GausseRnd();
    ASSERT_TRUE(std::isfinite(v));
    sum += v;
    squares += v * v;
    within1 += std::fabs(v) < 1.0;
  }
  EXPECT_NEAR(sum / n, 0.0, 0.01);
  EXPECT_NEAR(squares / n, 1.0, 0.02);
  // About 68.27 percent of a normal distribution lies within one standard deviation, which a
  // merely similar mean and variance would not ensure.
  EXPECT_NEAR(double(within1) / n, 0.6827, 0.005);
}

// ---- Selected pixels and histogram ----

// A selection whose mask bytes come from pattern(x, y) in mask coordinates.
template <class Pattern>
void Select(CImage& img, CSelection& sel, int32_t w, int32_t h, int32_t left, int32_t top, Pattern pattern) {
  ASSERT_TRUE(sel.CreateNewSelection(w, h));
  // The position and the mask bytes are set before the region is updated, and the selection is
  // attached last, so the image sees the finished state.
  sel.SetLeft(left);
  sel.SetTop(top);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) sel.Pointer()[y * sel.Stride() + x] = pattern(x, y);
  sel.SetUseDefaultSetting(false);
  sel.UpdateSelectionRegion();
  img.SetSelection(&sel);
}

TEST(HistogramSelectedPixels, DefaultStateIsScaledArea) {
  struct Case { int32_t w, h, level, count; };
  // In the default state the count is worked out as width * height / level squared and no pixels
  // are walked: 3 x 3 at level 2 gives 9 / 4 = 2, though a walk would visit 4. Levels below 1 act
  // as 1.
  const Case cases[] = {{100, 100, 2, 2500}, {3, 3, 2, 2}, {3, 3, 1, 9}, {3, 3, 0, 9}, {3, 3, -4, 9}, {5, 1, 2, 1}, {7, 3, 4, 1}};
  for (const Case& c : cases) {
    CImage img;
    CSelection sel;
    ASSERT_TRUE(img.CreateNewImage(c.w, c.h, 24, 0));
    ASSERT_TRUE(sel.CreateNewSelection(c.w, c.h));
    img.SetSelection(&sel);
    EXPECT_EQ(img.GetSelectedPixelCount(c.level), c.count) << c.w << "x" << c.h << " / " << c.level;
  }
}

TEST(HistogramSelectedPixels, SampledMaskBytes) {
  // A mask that hangs over the top-left of the image: only bytes on the image count.
  CImage img;
  CSelection sel;
  ASSERT_TRUE(img.CreateNewImage(9, 7, 24, 0));
  // Gives 0, 1 or 2, so the test also shows that any weight above 0 counts as one pixel.
  auto pattern = [](int32_t x, int32_t y) { return uint8_t((x * 7 + y * 3) % 5 == 0 ? 0 : (x + y) % 3); };
  // The 10 x 9 mask starts at column -2 and row -1, so it covers image columns 0 to 7 and all
  // seven rows. Image pixel (x, y) reads mask byte (x + 2, y + 1), as in the loop below.
  Select(img, sel, 10, 9, -2, -1, pattern);
  for (int32_t level : {1, 2, 3}) {
    int32_t expected = 0;
    // The walk starts at the first image column and row the mask covers.
    for (int32_t y = 0; y < 7; y += level)
      for (int32_t x = 0; x < 8; x += level) expected += pattern(x + 2, y + 1) != 0;
    EXPECT_EQ(img.GetSelectedPixelCount(level), expected) << level;
  }
}

TEST(HistogramArray, ChannelsOfOnePixel) {
  CImage img;
  CSelection sel;
  ASSERT_TRUE(img.CreateNewImage(1, 1, 24, 0));
  PutBgr(img, 0, 0, 10, 20, 30);
  ASSERT_TRUE(sel.CreateNewSelection(1, 1));
  img.SetSelection(&sel);
  struct Case { int32_t channel; std::vector<int32_t> at; size_t size; };
  // Each case lists the bins that must hold 1. The separate form puts blue at 0, green at 256 and
  // red at 512, so red 10 lands in bin 522. Unknown channels succeed with 256 empty bins.
  const Case cases[] = {
      {HistogramChannel::Blue, {30}, 256},       {HistogramChannel::Green, {20}, 256},
      {HistogramChannel::Red, {10}, 256},        {HistogramChannel::AllInOne, {10, 20, 30}, 256},
      {HistogramChannel::Luminosity, {20}, 256}, {HistogramChannel::Separate, {30, 256 + 20, 512 + 10}, 768},
      {3, {}, 256},                              {-1, {}, 256},
  };
  for (const Case& c : cases) {
    // Starts with the wrong size and stale values, so the call has to both resize and clear the
    // array.
    std::vector<int32_t> h(5, 77);
    ASSERT_TRUE(img.GetHistgramArray(h, c.channel, 1));
    ASSERT_EQ(h.size(), c.size);
    std::vector<int32_t> expected(c.size, 0);
    for (int32_t i : c.at) expected[size_t(i)] = 1;
    EXPECT_EQ(h, expected) << "channel " << c.channel;
  }
}

// A plain count of the sampled pixels of every selected rectangle.
std::vector<int32_t> PlainHistogram(const CImage& img, int32_t level) {
  std::vector<int32_t> h(768, 0);
  const int bpp = img.PixelFormat() == PixelFormat32bppARGB ? 4 : 3;
  // Sampling starts afresh at the top-left corner of each rectangle, and both far edges are
  // included.
  for (const platform::Rect& r : img.DealRects())
    for (int32_t y = r.Top; y <= r.Bottom; y += level)
      for (int32_t x = r.Left; x <= r.Right; x += level) {
        const uint8_t* p = img.Pointer() + y * img.Stride() + x * bpp;
        ++h[p[0]];
        ++h[256 + p[1]];
        ++h[512 + p[2]];
      }
  return h;
}

TEST(HistogramArray, MatchesPlainCount) {
  for (int bits : {24, 32}) {
    CImage img;
    CSelection sel;
    ASSERT_TRUE(img.CreateNewImage(37, 23, bits, 0));
    FillRandom(img, uint32_t(bits));
    ASSERT_TRUE(sel.CreateNewSelection(37, 23));
    img.SetSelection(&sel);
    for (int32_t level : {1, 2, 4}) {
      std::vector<int32_t> h;
      ASSERT_TRUE(img.GetHistgramArray(h, HistogramChannel::Separate, level));
      EXPECT_EQ(h, PlainHistogram(img, level)) << bits << " bits, level " << level;
    }
    // Every mask value above 0 counts once, whatever its weight.
    Select(img, sel, 37, 23, 0, 0, [](int32_t x, int32_t y) { return uint8_t((x * y) % 4 == 1 ? 0 : (x + y) % 2 + 1); });
    std::vector<int32_t> expected(768, 0);
    for (int32_t y = 0; y < 23; ++y)
      for (int32_t x = 0; x < 37; ++x) {
        if ((x * y) % 4 == 1) continue;
        const uint8_t* p = img.Pointer() + y * img.Stride() + x * (bits / 8);
        for (int c = 0; c < 3; ++c) ++expected[size_t(256 * c + p[c])];
      }
    std::vector<int32_t> h;
    ASSERT_TRUE(img.GetHistgramArray(h, HistogramChannel::Separate, 1));
    EXPECT_EQ(h, expected) << bits;
    std::vector<int32_t> luminosity;
    ASSERT_TRUE(img.GetHistgramArray(luminosity, HistogramChannel::Luminosity, 1));
    int64_t total = 0;
    for (int32_t v : luminosity) total += v;
    // Each selected pixel adds one to the luminosity histogram and one to the blue row, so the
    // first 256 bins give the total to expect.
    EXPECT_EQ(total, int64_t(std::accumulate(expected.begin(), expected.begin() + 256, 0)));
  }
}

TEST(HistogramArray, PaletteAndGreyImages) {
  CImage indexed;
  CSelection sel;
  MakeIndexed(indexed, 4, 2, 8);
  // Index 40 has blue 3 * 40 = 120. The other six pixels keep index 0, whose blue is 0.
  indexed.Pointer()[0] = 40;
  indexed.Pointer()[1] = 40;
  ASSERT_TRUE(sel.CreateNewSelection(4, 2));
  indexed.SetSelection(&sel);
  std::vector<int32_t> h;
  ASSERT_TRUE(indexed.GetHistgramArray(h, HistogramChannel::Blue, 1));
  EXPECT_EQ(h[120], 2) << "each pixel counts its palette colour";
  EXPECT_EQ(h[0], 6);

  // 4-bit images are walked in full whatever the step.
  CImage nibble;
  MakeIndexed(nibble, 3, 3, 4);
  for (int32_t y = 0; y < 3; ++y) {
    // The two bytes hold the indices 1, 2 and 3, with green values 2, 4 and 6. A step of 4 would
    // visit a single pixel, but each value is expected once per row.
    nibble.Pointer()[y * nibble.Stride()] = 0x12;
    nibble.Pointer()[y * nibble.Stride() + 1] = 0x30;
  }
  ASSERT_TRUE(sel.CreateNewSelection(3, 3));
  nibble.SetSelection(&sel);
  ASSERT_TRUE(nibble.GetHistgramArray(h, HistogramChannel::Green, 4));
  EXPECT_EQ(h[2], 3);
  EXPECT_EQ(h[4], 3);
  EXPECT_EQ(h[6], 3);

  // Grey counts its value whatever the channel; the three-row form holds it in each row.
  CImage grey;
  ASSERT_TRUE(grey.CreateNewImage(3, 3, 8, 0));
  grey.FillSolidColor(9);
  grey.SetSelection(&sel);
  // Channel 3 gives empty bins for a colour image, while a grey image must count its value there
  // too.
  for (int32_t channel : {0, 2, 3, 5}) {
    ASSERT_TRUE(grey.GetHistgramArray(h, channel, 1));
    EXPECT_EQ(h[9], 9) << channel;
  }
  ASSERT_TRUE(grey.GetHistgramArray(h, HistogramChannel::Separate, 2));
  // At step 2 a 3 x 3 image is sampled at columns and rows 0 and 2, which makes 4 pixels.
  EXPECT_EQ(h[9], 4);
  EXPECT_EQ(h[256 + 9], 4);
  EXPECT_EQ(h[512 + 9], 4);

  for (int bits : {1, 16}) {
    CImage img;
    ASSERT_TRUE(img.CreateNewImage(3, 3, bits, 0));
    // The pixels are not zero, so empty bins show that these formats succeed without being
    // counted.
    img.FillSolidColor(0xFF);
    img.SetSelection(&sel);
    ASSERT_TRUE(img.GetHistgramArray(h, HistogramChannel::AllInOne, 1));
    EXPECT_EQ(h, std::vector<int32_t>(256, 0)) << bits;
  }
}

TEST(HistogramArray, NothingSelectedKeepsArray) {
  CImage img;
  CSelection sel;
  ASSERT_TRUE(img.CreateNewImage(4, 4, 24, 0));
  // Both ways of having nothing selected, no selection attached and a mask of zeros, must return
  // false and leave these values alone, unlike an unknown channel, which succeeds with empty bins.
  std::vector<int32_t> h{1, 2, 3};
  EXPECT_FALSE(img.GetHistgramArray(h, HistogramChannel::Separate, 1)) << "no selection attached";
  Select(img, sel, 4, 4, 0, 0, [](int32_t, int32_t) { return uint8_t(0); });
  EXPECT_FALSE(img.GetHistgramArray(h, HistogramChannel::Separate, 1));
  EXPECT_EQ(h, std::vector<int32_t>({1, 2, 3}));
  EXPECT_EQ(img.GetSelectedPixelCount(1), 0);
}

}  // namespace
