/*
 * Checks the copies of an image in fewer colours: between 8-bit and 4-bit indices, and into 16-bit
 * words in several layouts, cut plainly, with ordered dither or with error diffusion. The 16-bit
 * tests fill a small image with one colour, convert it and compare the packed words with fixed
 * numbers. As the source is flat, pixels of a copy differ only through the dither pattern or
 * carried error. A source of the wrong kind gives a null copy, an unknown layout or dither code an
 * image.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "image/modes/bmp16_layout.h"
#include "image/cimage.h"
#include "image/utility_pixel.h"

namespace {

// Entry i gets red 10 * i and blue i, so a checked colour tells its index: entry 15 has red 150.
// Red fits its byte up to i = 25.
ColorPalette PaletteOf(uint32_t count) {
  ColorPalette pal;
  pal.Count = count;
  for (uint32_t i = 0; i < count; ++i) pal.Entries[i] = Utility::PackColor(255, uint8_t(i * 10), 0, uint8_t(i));
  return pal;
}

uint16_t WordAt(const CImage& img, int32_t x, int32_t y) {
  const uint8_t* p = img.Pointer() + y * img.Stride() + x * 2;
  return uint16_t(p[0] | p[1] << 8);
}

// A w x h image of one colour; alpha only for 32 bits.
CImage& Flat(CImage& img, int bits, int32_t w, int32_t h, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
  EXPECT_TRUE(img.CreateNewImage(w, h, bits, 0));
  // EXPECT_TRUE records a failure but goes on, so a failed creation has to stop here, before the
  // pixel writes.
  if (!img.Pointer()) return img;
  const int bpp = bits == 32 ? 4 : 3;
  const uint8_t pixel[4] = {b, g, r, a};
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) std::memcpy(img.Pointer() + y * img.Stride() + x * bpp, pixel, size_t(bpp));
  return img;
}

TEST(LowColourCopies, FourBitFromIndexed) {
  CImage src;
  ASSERT_TRUE(src.CreateNewImage(3, 2, 8, 0));
  src.SetPixelFormat(PixelFormat8bppIndexed);
  src.SetPalette(PaletteOf(16));
  // The odd width leaves half of the last byte unused: 1, 2, 3 pack to 0x12 0x30, the first pixel
  // in the high nibble and the spare nibble 0.
  const uint8_t row0[3] = {1, 2, 3}, row1[3] = {15, 0, 9};
  std::copy(row0, row0 + 3, src.Pointer());
  std::copy(row1, row1 + 3, src.Pointer() + src.Stride());
  CImagePtr copy = src.Get4BppIndexedImage();
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->PixelFormat(), PixelFormat4bppIndexed);
  EXPECT_EQ(copy->Width(), 3);
  EXPECT_EQ(copy->Height(), 2);
  EXPECT_EQ(copy->Pointer()[0], 0x12);
  EXPECT_EQ(copy->Pointer()[1], 0x30);
  EXPECT_EQ(copy->Pointer()[copy->Stride()], 0xF0);
  EXPECT_EQ(copy->Pointer()[copy->Stride() + 1], 0x90);
  EXPECT_EQ(copy->Palette().Count, 16u);
  EXPECT_EQ(copy->Palette().Entries[15], src.Palette().Entries[15]);
  EXPECT_EQ(copy->Section()->ColorTable()[15].Red, 150);
  EXPECT_EQ(src.Pointer()[0], 1) << "the source stays as it was";

  // Four bits can index 16 entries, so a palette of 17 is refused. So are an 8-bit image left in
  // the format it was created with, a 24-bit one and an image with no pixels.
  CImage seventeen, grey, rgb, empty;
  ASSERT_TRUE(seventeen.CreateNewImage(3, 2, 8, 0));
  seventeen.SetPixelFormat(PixelFormat8bppIndexed);
  seventeen.SetPalette(PaletteOf(17));
  ASSERT_TRUE(grey.CreateNewImage(3, 2, 8, 0));
  ASSERT_TRUE(rgb.CreateNewImage(3, 2, 24, 0));
  EXPECT_FALSE(seventeen.Get4BppIndexedImage());
  EXPECT_FALSE(grey.Get4BppIndexedImage());
  EXPECT_FALSE(rgb.Get4BppIndexedImage());
  EXPECT_FALSE(empty.Get4BppIndexedImage());
}

TEST(LowColourCopies, EightBitFromFourBit) {
  CImage src;
  ASSERT_TRUE(src.CreateNewImage(3, 1, 4, 0));
  src.SetPalette(PaletteOf(12));
  src.Pointer()[0] = 0xAB;
  src.Pointer()[1] = 0x5F;  // the low nibble lies past the width
  CImagePtr copy = src.Get8BppIndexedImage();
  ASSERT_TRUE(copy);
  // The copy carries the source's palette, yet its format is the grey one: code that goes by the
  // format alone would take the indices 10, 11, 5 for grey levels.
  EXPECT_EQ(copy->PixelFormat(), PixelFormat8bppGray);
  EXPECT_EQ(std::vector<uint8_t>(copy->Pointer(), copy->Pointer() + 3), std::vector<uint8_t>({10, 11, 5}));
  EXPECT_EQ(copy->Pointer()[3], 0);
  EXPECT_EQ(copy->Palette().Count, 12u);
  EXPECT_EQ(copy->Palette().Entries[11], src.Palette().Entries[11]);

  CImage indexed;
  ASSERT_TRUE(indexed.CreateNewImage(3, 1, 8, 0));
  EXPECT_FALSE(indexed.Get8BppIndexedImage());
}

TEST(LowColour16Bit, LayoutsWithoutDither) {
  struct Case { int bits; int32_t layout; uint8_t r, g, b, a; uint16_t word; };
  // A field keeps the top bits of its channel. For 8, 128, 255 in X1R5G5B5 these are 8 >> 3 = 1,
  // 128 >> 3 = 16 and 255 >> 3 = 31, packed as 1 << 10 | 16 << 5 | 31 = 0x061F. A 24-bit source
  // has no alpha, and the two alpha layouts give word 0 for it, even for white. The single alpha
  // bit of A1R5G5B5 is set at 128 and clear at 127.
  const Case cases[] = {
      {24, Bmp16Layout::X1R5G5B5, 8, 128, 255, 255, 0x061F},
      {24, Bmp16Layout::R5G6B5, 8, 128, 255, 255, 0x0C1F},
      {24, Bmp16Layout::R5G5B6, 8, 128, 255, 255, 0x0C3F},
      {24, Bmp16Layout::R6G5B5, 8, 128, 255, 255, 0x0A1F},
      {24, Bmp16Layout::X4R4G4B4, 8, 128, 255, 255, 0x008F},
      {24, Bmp16Layout::X1R5G5B5, 255, 255, 255, 255, 0x7FFF},
      {24, Bmp16Layout::R5G6B5, 255, 255, 255, 255, 0xFFFF},
      {24, Bmp16Layout::X4R4G4B4, 255, 255, 255, 255, 0x0FFF},
      {24, Bmp16Layout::A1R5G5B5, 255, 255, 255, 255, 0},
      {24, Bmp16Layout::A4R4G4B4, 255, 255, 255, 255, 0},
      // 32-bit colours go over white for the layouts without alpha.
      {32, Bmp16Layout::X1R5G5B5, 0, 0, 0, 0, 0x7FFF},
      {32, Bmp16Layout::R5G6B5, 0, 0, 0, 0, 0xFFFF},
      {32, Bmp16Layout::R5G5B6, 0, 0, 0, 0, 0xFFFF},
      {32, Bmp16Layout::R6G5B5, 0, 0, 0, 0, 0xFFFF},
      {32, Bmp16Layout::X4R4G4B4, 0, 0, 0, 0, 0x0FFF},
      {32, Bmp16Layout::X1R5G5B5, 0, 0, 0, 128, 0x3DEF},  // 0 * 128 / 255 - 128 + 255 = 127
      {32, Bmp16Layout::X1R5G5B5, 8, 128, 255, 255, 0x061F},
      // ... and keep their colours with the alpha ones.
      {32, Bmp16Layout::A4R4G4B4, 0, 0, 0, 0, 0},
      {32, Bmp16Layout::A4R4G4B4, 255, 255, 255, 0xF0, 0xFFFF},
      {32, Bmp16Layout::A4R4G4B4, 8, 128, 255, 0x70, 0x708F},
      {32, Bmp16Layout::A1R5G5B5, 8, 128, 255, 128, 0x861F},
      {32, Bmp16Layout::A1R5G5B5, 8, 128, 255, 127, 0x061F},
      {32, Bmp16Layout::A1R5G5B5, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    CImage src;
    Flat(src, c.bits, 3, 2, c.r, c.g, c.b, c.a);
    CImagePtr copy = src.ChangeTo16Bmp(c.layout, Bmp16Dither::None);
    ASSERT_TRUE(copy);
    // The layouts in the table all report RGB555, so a copy's format does not tell how its words
    // are packed; the caller has to remember the layout.
    EXPECT_EQ(copy->PixelFormat(), PixelFormat16bppRGB555);
    EXPECT_EQ(copy->Stride(), 8);
    for (int32_t y = 0; y < 2; ++y)
      for (int32_t x = 0; x < 3; ++x)
        EXPECT_EQ(WordAt(*copy, x, y), c.word)
            << c.bits << " bits, layout " << c.layout << ", a " << int(c.a) << " at " << x << "," << y;
  }
}

TEST(LowColour16Bit, RefusedAndUnknownCodes) {
  CImage grey;
  ASSERT_TRUE(grey.CreateNewImage(3, 2, 8, 0));
  EXPECT_FALSE(grey.ChangeTo16Bmp(0, 0));
  EXPECT_FALSE(CImage().ChangeTo16Bmp(0, 0));
  CImage src;
  Flat(src, 24, 3, 2, 255, 255, 255);
  // Layout first, dither second. A bad code is not refused like a bad source: the copy exists, but
  // the word checked is 0 although the source is white.
  const std::pair<int32_t, int32_t> unknown[] = {{7, 0}, {-1, 0}, {0, 3}, {0, -1}};
  for (auto [layout, dither] : unknown) {
    CImagePtr copy = src.ChangeTo16Bmp(layout, dither);
    ASSERT_TRUE(copy);
    EXPECT_EQ(WordAt(*copy, 2, 1), 0) << layout << "/" << dither;
  }
}

TEST(LowColour16Bit, OrderedDither) {
  // Each value rounds up at exactly (c mod 8) x 32 of the 256 positions of a tile: the
  // matrix holds every threshold once.
  for (uint8_t c = 0; c < 8; ++c) {
    CImage src;
    Flat(src, 24, 16, 16, 0, 0, c);
    CImagePtr copy = src.ChangeTo16Bmp(Bmp16Layout::X1R5G5B5, Bmp16Dither::Ordered);
    int raised = 0;
    for (int32_t y = 0; y < 16; ++y)
      for (int32_t x = 0; x < 16; ++x) raised += WordAt(*copy, x, y) == 1;
    EXPECT_EQ(raised, c * 32) << int(c);
  }
  // Threshold 128 for value 4: the first row's thresholds are 0, 128, 32, 160 ...
  CImage four;
  Flat(four, 24, 32, 32, 0, 0, 4);
  CImagePtr copy = four.ChangeTo16Bmp(Bmp16Layout::X1R5G5B5, Bmp16Dither::Ordered);
  // The remainder 4 counts as 4 * 32 = 128 and rounds up where it is greater than the threshold:
  // above 0 and 32, but not above 160 or the equal 128.
  const int32_t row[4] = {1, 0, 1, 0};
  for (int32_t x = 0; x < 4; ++x) {
    EXPECT_EQ(WordAt(*copy, x, 0), row[x]) << x;
    EXPECT_EQ(WordAt(*copy, x + 16, 16), row[x]) << "the tile repeats";
  }
  // ... and the first column's 0, 192, 48, 240 (value 7: threshold 224; value 6: 192).
  CImage seven, six;
  Flat(seven, 24, 1, 4, 0, 0, 7);
  Flat(six, 24, 1, 4, 0, 0, 6);
  CImagePtr c7 = seven.ChangeTo16Bmp(Bmp16Layout::X1R5G5B5, Bmp16Dither::Ordered);
  CImagePtr c6 = six.ChangeTo16Bmp(Bmp16Layout::X1R5G5B5, Bmp16Dither::Ordered);
  const int32_t col7[4] = {1, 1, 1, 0}, col6[4] = {1, 0, 1, 0};
  for (int32_t y = 0; y < 4; ++y) {
    EXPECT_EQ(WordAt(*c7, 0, y), col7[y]) << y;
    EXPECT_EQ(WordAt(*c6, 0, y), col6[y]) << y;
  }
  // The 6-bit green of R5G6B5 steps by 4; values near the top never overflow.
  CImage green, top;
  // A 6-bit field drops two bits, so the remainder 2 counts as 2 * 64 = 128: over threshold 0 at x
  // = 0, not over the equal 128 at x = 1.
  Flat(green, 24, 2, 1, 0, 2, 0);
  // 252 is 31 * 8 + 4, so half of the positions would round 31 up to 32, which does not fit five
  // bits and would spill into the next field.
  Flat(top, 24, 16, 16, 252, 252, 252);
  CImagePtr cg = green.ChangeTo16Bmp(Bmp16Layout::R5G6B5, Bmp16Dither::Ordered);
  EXPECT_EQ(WordAt(*cg, 0, 0), 1 << 5);
  EXPECT_EQ(WordAt(*cg, 1, 0), 0);
  CImagePtr ct = top.ChangeTo16Bmp(Bmp16Layout::X1R5G5B5, Bmp16Dither::Ordered);
  for (int32_t x = 0; x < 16; ++x) EXPECT_EQ(WordAt(*ct, x, 5), 0x7FFF);
}

TEST(LowColour16Bit, ErrorDiffusion) {
  CImage four;
  Flat(four, 24, 4, 2, 4, 4, 4);
  CImagePtr copy = four.ChangeTo16Bmp(Bmp16Layout::X1R5G5B5, Bmp16Dither::ErrorDiffusion);
  // A plain cut turns 4 into 0, so a word other than 0 shows carried error. In the second row two
  // pixels reach a full step of 8 in the three channels at once: 1 << 10 | 1 << 5 | 1 = 0x0421.
  const uint16_t expected[2][4] = {{0, 0, 0, 0}, {0, 0x0421, 0, 0x0421}};
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(WordAt(*copy, x, y), expected[y][x]) << x << "," << y;

  // Errors that push past 255 are clamped.
  CImage white;
  Flat(white, 24, 5, 3, 255, 255, 255);
  copy = white.ChangeTo16Bmp(Bmp16Layout::X1R5G5B5, Bmp16Dither::ErrorDiffusion);
  for (int32_t x = 0; x < 5; ++x) EXPECT_EQ(WordAt(*copy, x, 2), 0x7FFF);

  // The 4-bit alpha of A4R4G4B4 diffuses like the colours: value 8 gives 0, 0, 1, 0.
  CImage eight;
  Flat(eight, 32, 4, 1, 8, 8, 8, 8);
  copy = eight.ChangeTo16Bmp(Bmp16Layout::A4R4G4B4, Bmp16Dither::ErrorDiffusion);
  const uint16_t row[4] = {0, 0, 0x1111, 0};
  for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(WordAt(*copy, x, 0), row[x]) << x;
  // The 1-bit alpha is not diffused.
  CImage half;
  // Alpha 127 lies one below the limit of 128, so a little carried error would be enough to set
  // the bit in a later pixel.
  Flat(half, 32, 4, 1, 0, 0, 0, 127);
  copy = half.ChangeTo16Bmp(Bmp16Layout::A1R5G5B5, Bmp16Dither::ErrorDiffusion);
  for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(WordAt(*copy, x, 0) & 0x8000, 0) << x;
}

}  // namespace
