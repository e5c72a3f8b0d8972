/*
 * Checks what Render puts on a destination, by comparing pixel bytes for its two drawing paths:
 * the plain stretch, which returns false, and the imaging library, which returns true. The first
 * group covers geometry, opacity and palettes; the RenderInterpolation group covers the sampling
 * modes and pixel offsets. Destinations start zeroed, and several tests fill them with white or
 * green first so that untouched pixels can be told from drawn ones. Width and height arguments of
 * 0 stand for the image's own size.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "image/cimage.h"
#include "image/mode_test_helpers.h"
#include "platform/gp_draw_image.h"

namespace {

using modetest::At;
using modetest::Make;
using modetest::PaletteOf;
using modetest::SetBgr;
using modetest::SetBgra;

// Here bpp counts bytes, not bits, and the result is in memory order, blue first.
std::vector<uint8_t> Px(const CImage& img, int32_t x, int32_t y, int bpp) {
  const uint8_t* p = At(img, x, y, bpp);
  return std::vector<uint8_t>(p, p + bpp);
}

// A 24-bit picture whose every pixel is distinct.
CImagePtr Pattern24(int32_t w, int32_t h) {
  // Blue 2x and green 3y identify column and row as long as both fit a byte, that is up to 128
  // columns and 86 rows. The largest use below, 100 x 50, reaches 198 and 147.
  CImagePtr img = Make(w, h, 24);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) SetBgr(*img, x, y, x * 2, y * 3, (x + y) & 0xFF);
  return img;
}

TEST(Render, GdiPathDrawsOneToOneAndReportsFalse) {
  CImagePtr img = Pattern24(100, 50);
  CImagePtr dest = Make(120, 60, 24);
  EXPECT_FALSE(img->Render(*dest->Hdc(), 0, 0, 0, 0, 0, 0, 0, 0, 5, 4, 255, 0, false));
  // 300 bytes are the 100 pixels of a row without padding. Pixel (100, 0), just right of the
  // picture, must stay black.
  for (int32_t y = 0; y < 50; ++y)
    ASSERT_EQ(0, std::memcmp(At(*dest, 0, y, 3), At(*img, 0, y, 3), 300)) << y;
  EXPECT_EQ(Px(*dest, 100, 0, 3), (std::vector<uint8_t>{0, 0, 0}));
}

TEST(Render, GdiplusPathForThirtyTwoBitReportsTrue) {
  CImagePtr img = Make(100, 50, 32);
  // Returns true without being forced, because 32-bit images go to the imaging library by
  // themselves.
  SetBgra(*img, 3, 4, 10, 20, 30, 40);
  CImagePtr dest = Make(100, 50, 32);
  EXPECT_TRUE(img->Render(*dest->Hdc(), 0, 0, 0, 0, 0, 0, 0, 0, 5, 4, 255, 0, false));
  // A transparent destination takes the pixel as it is, faint alpha and all.
  EXPECT_EQ(Px(*dest, 3, 4, 4), (std::vector<uint8_t>{10, 20, 30, 40}));
}

TEST(Render, NegativeSourceWidthMirrorsLeftOfDestX) {
  CImagePtr img = Pattern24(100, 50);
  for (bool forced : {false, true}) {
    CImagePtr dest = Make(300, 50, 24);
    dest->Hdc()->FillRect({0, 0, 300, 50}, 0xFFFFFF);
    // With a source width of -100 the picture extends left from the destination x: columns 50 to
    // 149 are drawn, column 50 from source column 99 and column 149 from source column 0. The
    // white neighbours 49 and 150 guard both borders.
    img->Render(*dest->Hdc(), 150, 0, 0, 0, 0, 0, -100, 0, 5, 4, 255, 0, forced);
    for (int32_t x = 0; x < 100; ++x) ASSERT_EQ(Px(*dest, 50 + x, 7, 3), Px(*img, 99 - x, 7, 3)) << x << forced;
    EXPECT_EQ(Px(*dest, 49, 7, 3), (std::vector<uint8_t>{255, 255, 255}));
    EXPECT_EQ(Px(*dest, 150, 7, 3), (std::vector<uint8_t>{255, 255, 255}));
  }
}

TEST(Render, NegativeSourcePositionCountsAsZeroAndSourcePastTheEdgeIsHarmless) {
  CImagePtr img = Pattern24(10, 10);
  CImagePtr dest = Make(20, 20, 24);
  // The position (-10, -3) is taken as (0, 0) without shortening the 4 x 4 size, so destination
  // and source pixels match one to one.
  img->Render(*dest->Hdc(), 0, 0, 4, 4, -10, -3, 4, 4, 5, 4, 255, 0, false);
  EXPECT_EQ(Px(*dest, 0, 0, 3), Px(*img, 0, 0, 3));
  EXPECT_EQ(Px(*dest, 3, 3, 3), Px(*img, 3, 3, 3));
  // Two columns and rows beyond the image: they draw nothing, on both paths.
  for (bool forced : {false, true}) {
    CImagePtr d = Make(20, 20, 24);
    d->Hdc()->FillRect({0, 0, 20, 20}, 0xFFFFFF);
    // Asks for 12 x 12 from a 10 x 10 picture. The scale stays 1, so pixel (9, 9) is the last one
    // drawn and the white beyond it must not be blended into, even by the filtered mode.
    img->Render(*d->Hdc(), 0, 0, 12, 12, 0, 0, 12, 12, 3, 2, 255, 0, forced);
    EXPECT_EQ(Px(*d, 9, 9, 3), Px(*img, 9, 9, 3));
    EXPECT_EQ(Px(*d, 10, 5, 3), (std::vector<uint8_t>{255, 255, 255}));
    EXPECT_EQ(Px(*d, 5, 11, 3), (std::vector<uint8_t>{255, 255, 255}));
  }
}

TEST(Render, OpacityScalesAlphaThroughAttributes) {
  CImagePtr img = Make(1, 1, 32);
  SetBgra(*img, 0, 0, 200, 100, 0, 255);
  struct Case { int32_t opacity; uint8_t blue; };
  // Over black: 200 x alpha.
  const Case cases[] = {{255, 200}, {100, 200}, {50, 100}, {0, 0}};
  for (const Case& c : cases) {
    CImagePtr dest = Make(1, 1, 24);
    EXPECT_TRUE(img->Render(*dest->Hdc(), 0, 0, 0, 0, 0, 0, 0, 0, 5, 4, c.opacity, 0, false));
    EXPECT_EQ(At(*dest, 0, 0, 3)[0], c.blue) << c.opacity;
  }
  // Half of alpha 128 is 64 over white: 255 + (0 - 255) x 64 / 255.
  SetBgra(*img, 0, 0, 0, 0, 0, 128);
  CImagePtr dest = Make(1, 1, 24);
  dest->Hdc()->FillRect({0, 0, 1, 1}, 0xFFFFFF);
  img->Render(*dest->Hdc(), 0, 0, 0, 0, 0, 0, 0, 0, 5, 4, 50, 0, false);
  EXPECT_EQ(At(*dest, 0, 0, 3)[0], 191);
}

TEST(Render, PaletteImagesUseTheirRecordAndGreyUsesTheSectionTable) {
  // Indexed: the record is changed without SetPalette; the drawing still follows it.
  CImagePtr indexed = Make(2, 1, 8);
  // Black and white first, so that a draw using this earlier table instead of the record copied
  // below would give visibly different pixels.
  indexed->SetPalette(PaletteOf({0xFF000000u, 0xFFFFFFFFu}));
  indexed->SetPixelFormat(PixelFormat8bppIndexed);
  At(*indexed, 1, 0, 1)[0] = 1;
  CImagePtr other = Make(1, 1, 8);
  other->SetPalette(PaletteOf({0xFF0000FFu, 0xFF00FF00u}));
  // Palette entries are ARGB, unlike fill colours: 0xFF0000FF is opaque blue, stored as 255, 0, 0.
  indexed->CopyPaletteFrom(*other);
  CImagePtr dest = Make(2, 1, 24);
  EXPECT_TRUE(indexed->Render(*dest->Hdc(), 0, 0, 0, 0, 0, 0, 0, 0, 5, 4, 255, 0, false));
  EXPECT_EQ(Px(*dest, 0, 0, 3), (std::vector<uint8_t>{255, 0, 0}));
  EXPECT_EQ(Px(*dest, 1, 0, 3), (std::vector<uint8_t>{0, 255, 0}));

  // Grey goes through the plain stretch and so the section's own grey table.
  CImagePtr grey = Make(1, 1, 8);
  At(*grey, 0, 0, 1)[0] = 77;
  // The copied palette has only two entries and must be ignored: the grey value 77 still draws as
  // 77, 77, 77.
  grey->CopyPaletteFrom(*other);
  CImagePtr d2 = Make(1, 1, 24);
  EXPECT_FALSE(grey->Render(*d2->Hdc(), 0, 0, 0, 0, 0, 0, 0, 0, 5, 4, 255, 0, false));
  EXPECT_EQ(Px(*d2, 0, 0, 3), (std::vector<uint8_t>{77, 77, 77}));
}

TEST(Render, TransparentPaletteEntriesDrawTransparent) {
  CImagePtr img = Make(2, 1, 8);
  // Entry 0 is red with alpha 0. Pixel 0 uses it, so the green below has to show through.
  img->SetPalette(PaletteOf({0x00FF0000u, 0xFF0000FFu}, 1));
  img->SetPixelFormat(PixelFormat8bppIndexed);
  At(*img, 1, 0, 1)[0] = 1;
  CImagePtr dest = Make(2, 1, 24);
  dest->Hdc()->FillRect({0, 0, 2, 1}, 0x00FF00);
  // The destination is filled once before the loop, so a mode that painted the transparent pixel
  // would spoil the checks of the later modes too.
  for (int32_t mode : {5, 3, 7}) {
    img->Render(*dest->Hdc(), 0, 0, 0, 0, 0, 0, 0, 0, mode, 4, 255, 0, false);
    EXPECT_EQ(Px(*dest, 0, 0, 3), (std::vector<uint8_t>{0, 255, 0})) << mode;
  }
}

TEST(Render, WithoutPixelsDrawsNothing) {
  CImage empty;
  CImagePtr dest = Make(2, 2, 24);
  // Forcing the imaging library does not change the result for an image without pixels.
  EXPECT_FALSE(empty.Render(*dest->Hdc(), 0, 0, 0, 0, 0, 0, 0, 0, 5, 4, 255, 0, true));
}

// The sample positions of the filtered modes: with half offset a 2-pixel row of 0 and
// 255 doubled samples at -0.25, 0.25, 0.75, 1.25.
TEST(RenderInterpolation, BilinearSamplesAtPixelCentres) {
  CImagePtr img = Make(2, 1, 24);
  SetBgr(*img, 1, 0, 255, 255, 255);
  struct Case { int32_t offset; std::vector<uint8_t> blue; };
  // Offsets 4 and 2 sample at pixel centres, x / 2 - 0.25: position 0.25 gives 63.75, rounded to
  // 64, and 0.75 gives 191. Offset 0 samples at x / 2: position 0.5 gives 128, and 1.5 lies past
  // the last pixel and is held at 255.
  const Case cases[] = {{4, {0, 64, 191, 255}}, {2, {0, 64, 191, 255}}, {0, {0, 128, 255, 255}}};
  for (const Case& c : cases) {
    CImagePtr dest = Make(4, 1, 24);
    img->Render(*dest->Hdc(), 0, 0, 4, 1, 0, 0, 2, 1, 3, c.offset, 255, 0, true);
    std::vector<uint8_t> got;
    for (int32_t x = 0; x < 4; ++x) got.push_back(At(*dest, x, 0, 3)[0]);
    EXPECT_EQ(got, c.blue) << c.offset;
  }
}

TEST(RenderInterpolation, EveryModeKeepsAOneToOneDrawExact) {
  CImagePtr img = Make(7, 5, 32);
  // Alpha runs from 1 to 181 on purpose. Stored premultiplied in 8 bits, a blue of 200 at alpha 1
  // would round to 1 and come back as 255, so an exact match rules out such a detour.
  for (int32_t y = 0; y < 5; ++y)
    for (int32_t x = 0; x < 7; ++x) SetBgra(*img, x, y, 200 - x, 13 * y, x * y, 1 + x * 30);
  for (int32_t mode : {2, 3, 4, 5, 6, 7}) {
    CImagePtr dest = Make(7, 5, 32);
    ASSERT_TRUE(img->Render(*dest->Hdc(), 0, 0, 0, 0, 0, 0, 0, 0, mode, 2, 255, 0, true));
    for (int32_t y = 0; y < 5; ++y) EXPECT_EQ(0, std::memcmp(At(*dest, 0, y, 4), At(*img, 0, y, 4), 28)) << mode;
  }
}

TEST(RenderInterpolation, HighQualityModesAverageWhenShrinking) {
  // One-pixel stripes of 0 and 255: fixed kernels alias, widened ones give grey.
  CImagePtr img = Make(16, 16, 24);
  for (int32_t y = 0; y < 16; ++y)
    for (int32_t x = 0; x < 16; x += 2) SetBgr(*img, x, y, 255, 255, 255);
  for (int32_t mode : {6, 7}) {
    CImagePtr dest = Make(4, 4, 24);
    img->Render(*dest->Hdc(), 0, 0, 4, 4, 0, 0, 16, 16, mode, 2, 255, 0, true);
    // Destination column 1 is centred on source position 5.5. A triangle widened fourfold weighs
    // columns 2 to 9, where white and black columns lie at the same distances (0.5, 1.5, 2.5,
    // 3.5), so the mean is 127.5.
    EXPECT_NEAR(At(*dest, 1, 1, 3)[0], 128, 2) << mode;
  }
  CImagePtr dest = Make(4, 4, 24);
  // Mode 5 picks a single source pixel, so the result is pure black or white, never grey.
  img->Render(*dest->Hdc(), 0, 0, 4, 4, 0, 0, 16, 16, 5, 2, 255, 0, true);
  EXPECT_TRUE(At(*dest, 1, 1, 3)[0] == 0 || At(*dest, 1, 1, 3)[0] == 255);
}

TEST(RenderInterpolation, FlatAreasStayFlatInEveryFormat) {
  for (int bits : {8, 16, 24, 32}) {
    CImagePtr img = Make(9, 7, bits);
    img->Hdc()->FillRect({0, 0, 9, 7}, platform::Rgb(120, 64, 200));
    // A source of alpha 0 would draw nothing, so the 32-bit picture is made opaque before it is
    // compared.
    if (bits == 32) img->SetAlphaChannelToMaxValue();
    for (int32_t mode : {3, 4, 6, 7}) {
      CImagePtr dest = Make(20, 3, bits);
      // Grows from 9 to 20 columns and shrinks from 7 to 3 rows, so one draw exercises both
      // directions. The outermost columns are compared too: a filter that mixed in empty space
      // beyond the border would darken them.
      img->Render(*dest->Hdc(), 0, 0, 20, 3, 0, 0, 9, 7, mode, 2, 255, 0, true);
      const int bpp = bits / 8;
      for (int32_t x = 0; x < 20; ++x)
        EXPECT_EQ(Px(*dest, x, 1, bpp), Px(*img, 0, 0, bpp)) << bits << " mode " << mode << " x " << x;
    }
  }
}

}  // namespace
