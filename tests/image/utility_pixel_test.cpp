/*
 * Checks the helpers for pixel formats, palettes, packed colours, byte order and rectangles.
 * Formats are translated to bits per pixel and back, and a palette is given a format by its size
 * and content. The rectangle tests fit a source size into a box, first with ordinary sizes and
 * then with extreme ones.
 */
#include <gtest/gtest.h>

#include "image/utility_color.h"
#include "image/utility_pixel.h"

namespace {

TEST(UtilityPixel, PixelFormatBits) {
  // The result is not always the stored depth: the 1555 format with alpha counts as 32. A format
  // without an answer gives 0.
  const std::pair<int32_t, int32_t> cases[] = {
      {PixelFormat16bppRGB555, 16}, {PixelFormat16bppRGB565, 16}, {PixelFormat24bppRGB, 24},
      {PixelFormat32bppRGB, 32},    {PixelFormat16bppARGB1555, 32}, {PixelFormat32bppPARGB, 32},
      {PixelFormat32bppARGB, 32},   {PixelFormat1bppIndexed, 1},  {PixelFormat4bppIndexed, 4},
      {PixelFormat8bppIndexed, 8},  {PixelFormat8bppGray, 8},     {PixelFormat16bppGrayScale, 0}, {0, 0}};
  for (auto [format, bits] : cases) EXPECT_EQ(Utility::GetPixelFormatBits(format), bits) << std::hex << format;
  // Several formats share a depth, so the way back names one for each: 16 gives RGB555, 32 gives
  // ARGB. A depth of 2 has none and gives 0.
  const std::pair<int32_t, int32_t> back[] = {{1, PixelFormat1bppIndexed}, {4, PixelFormat4bppIndexed},
                                              {8, PixelFormat8bppIndexed}, {16, PixelFormat16bppRGB555},
                                              {24, PixelFormat24bppRGB},   {32, PixelFormat32bppARGB}, {2, 0}};
  for (auto [bits, format] : back) EXPECT_EQ(Utility::GetPixelFormatFromBits(bits), format) << bits;
}

TEST(UtilityPixel, PalettePixelFormat) {
  ColorPalette p;
  // The format is the smallest that holds the count: up to 2 entries take 1 bit, up to 16 take 4
  // bits, and more take 8.
  const std::pair<uint32_t, int32_t> byCount[] = {
      {0, PixelFormat1bppIndexed}, {2, PixelFormat1bppIndexed}, {3, PixelFormat4bppIndexed},
      {16, PixelFormat4bppIndexed}, {17, PixelFormat8bppIndexed}, {255, PixelFormat8bppIndexed}};
  for (auto [count, format] : byCount) {
    p.Count = count;
    EXPECT_EQ(Utility::GetPalettePixelFormat(p), format) << count;
  }
  p.Count = 256;
  // Alpha is 0 here, so a grey ramp is recognised by its colour channels alone.
  for (uint32_t i = 0; i < 256; ++i) p.Entries[i] = Utility::PackColor(0, uint8_t(i), uint8_t(i), uint8_t(i));
  EXPECT_EQ(Utility::GetPalettePixelFormat(p), PixelFormat8bppGray);
  EXPECT_TRUE(Utility::IsGrayPalette(p));
  // One channel off by one, blue 254 instead of 255, is enough to lose the grey format.
  p.Entries[255] = Utility::PackColor(255, 255, 255, 254);
  EXPECT_EQ(Utility::GetPalettePixelFormat(p), PixelFormat8bppIndexed);
  EXPECT_FALSE(Utility::IsGrayPalette(p));
  // Entry 255 is still not grey, but with a count of 0 no entry is looked at, so the empty palette
  // passes.
  p.Count = 0;
  EXPECT_TRUE(Utility::IsGrayPalette(p));
}

TEST(UtilityPixel, PackingSwapsAndRects) {
  const uint32_t argb = Utility::PackColor(0x12, 0x34, 0x56, 0x78);
  EXPECT_EQ(argb, 0x12345678u);
  int32_t a, r, g, b;
  Utility::UnpackColor(0xFF807060u, a, r, g, b);
  EXPECT_EQ(a, 255);
  EXPECT_EQ(r, 0x80);
  EXPECT_EQ(g, 0x70);
  EXPECT_EQ(b, 0x60);
  EXPECT_EQ(Utility::SwapLong(0x11223344), 0x44332211);
  // The high bit is set, so a shift that copies the sign would spoil the upper bytes; swapping
  // twice must restore the value.
  EXPECT_EQ(Utility::SwapLong(Utility::SwapLong(int32_t(0x80FF0102))), int32_t(0x80FF0102));
  EXPECT_EQ(Utility::SwapInteger(0x1234), 0x3412);
  EXPECT_EQ(Utility::SwapInteger(int16_t(0xFF01)), 0x01FF);
  EXPECT_EQ(Utility::MinLong(-3, 2), -3);
  int32_t l = 9, t = 1, rr = 2, bb = 5;
  // Each axis is put in order by itself: 9 and 2 change places, 1 and 5 stay.
  Utility::NormalizeRect(l, t, rr, bb);
  EXPECT_EQ(l, 2);
  EXPECT_EQ(rr, 9);
  EXPECT_EQ(t, 1);
  EXPECT_EQ(bb, 5);
}

TEST(UtilityPixel, FitRectangle) {
  struct Case { int32_t sw, sh, l, t, w, h; };
  // Sources are shrunk to the box but never enlarged, then centred: 256 x 128 becomes 128 x 64
  // with (128 - 64) / 2 = 32 above, while 100 x 50 keeps its size at 14, 39. For 129 x 3 the
  // height is 2.98, rounded to 3.
  const Case cases[] = {{256, 128, 0, 32, 128, 64}, {100, 50, 14, 39, 100, 50},
                        {300, 300, 0, 0, 128, 128}, {0, 0, 64, 64, 0, 0}, {129, 3, 0, 62, 128, 3}};
  for (const Case& c : cases) {
    int32_t l, t, w, h;
    Utility::FitRectangle(c.sw, c.sh, 128, 128, l, t, w, h);
    EXPECT_EQ((std::vector<int32_t>{l, t, w, h}), (std::vector<int32_t>{c.l, c.t, c.w, c.h})) << c.sw << "x" << c.sh;
  }
  // Sizes from damaged headers: no area fits as nothing at the centre, and no step
  // overflows (the sanitizer build checks the arithmetic).
  constexpr int32_t kMin = INT32_MIN, kMax = INT32_MAX;
  struct Odd { int32_t sw, sh, bw, bh, l, t, w, h; };
  // A negative box side counts as 0, so a box of -5 x 128 has its centre at 0, 64. A strip of the
  // largest width and height 1 shrinks to a height of 0.
  const Odd odd[] = {{kMin, 5, 128, 128, 64, 64, 0, 0},        {-3, -3, 128, 128, 64, 64, 0, 0},
                     {5, kMin, 128, 128, 64, 64, 0, 0},        {kMax, kMax, 128, 128, 0, 0, 128, 128},
                     {kMax, 1, 128, 128, 0, 64, 128, 0},       {10, 10, -5, 128, 0, 64, 0, 0},
                     {kMax, kMax, kMax, kMax, 0, 0, kMax, kMax}, {10, 10, kMin, kMin, 0, 0, 0, 0}};
  for (const Odd& c : odd) {
    int32_t l, t, w, h;
    Utility::FitRectangle(c.sw, c.sh, c.bw, c.bh, l, t, w, h);
    EXPECT_EQ((std::vector<int32_t>{l, t, w, h}), (std::vector<int32_t>{c.l, c.t, c.w, c.h}))
        << c.sw << "x" << c.sh << " in " << c.bw << "x" << c.bh;
  }
}

TEST(UtilityColor, SplitRgbLeavesOutputsForSystemColours) {
  int32_t r = 1, g = 2, b = 3;
  Utility::SplitRgb(-5, r, g, b);
  EXPECT_EQ((std::vector<int32_t>{r, g, b}), (std::vector<int32_t>{1, 2, 3}));
  // Red is the lowest byte and blue the third, the reverse of the order in PackColor.
  Utility::SplitRgb(0x00C08040, r, g, b);
  EXPECT_EQ((std::vector<int32_t>{r, g, b}), (std::vector<int32_t>{0x40, 0x80, 0xC0}));
}

}  // namespace
