/*
 * Checks the conversion of 1, 4, 8, 24 and 32-bit images to 24 and 32 bits, both into a new image
 * and in place. Most tests build a tiny picture, convert it and compare raw row bytes, in blue,
 * green, red, alpha order, with values worked by hand. The in-place tests also attach a listener,
 * because a change must report its start, convert, and then report its end, and must stay silent
 * when the format is already right.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "settings/app_settings.h"
#include "image/cimage.h"
#include "mode_test_helpers.h"

using namespace modetest;

namespace {

// The count is in bytes, not pixels, and is not checked against the row, so callers must keep it
// within the stride.
std::vector<uint8_t> Bytes(const CImage& img, int32_t y, int32_t count) {
  const uint8_t* p = img.Pointer() + int64_t(y) * img.Stride();
  return std::vector<uint8_t>(p, p + count);
}

// Each channel follows back + (c - back) * alpha / 255, with the division truncated: over white at
// alpha 128, blue is 255 - 128 = 127. The back colour holds red in its low byte, so 0x0080FF comes
// out as the bytes 0, 128, 255. A back of -1 gives black at alpha 0.
TEST(RgbMode, ThirtyTwoBitPixelTo24) {
  struct Case { int alpha; COLORREF back; bool ignore; std::vector<uint8_t> bgr; };
  const Case cases[] = {
      {128, 0xFFFFFF, false, {127, 127, 255}}, {0, 0xFFFFFF, false, {255, 255, 255}},
      {255, 0xFFFFFF, false, {0, 0, 255}},     {128, 0xFFFFFF, true, {0, 0, 255}},
      {0, -1, false, {0, 0, 0}},               {0, 0x0080FF, false, {0, 128, 255}},
      {100, 0x102030, false, {10, 20, 129}},  // 16 - 1600 / 255, 32 - 3200 / 255, 48 + 20700 / 255: truncated
  };
  for (const Case& c : cases) {
    CImagePtr img = Make(1, 1, 32);
    SetBgra(*img, 0, 0, 0, 0, 255, c.alpha);
    CImagePtr out = img->GetRGB24Image(c.back, c.ignore);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->PixelFormat(), PixelFormat24bppRGB);
    EXPECT_EQ(Bytes(*out, 0, 3), c.bgr) << "alpha " << c.alpha << " back " << c.back;
    EXPECT_EQ(Bytes(*img, 0, 4), (std::vector<uint8_t>{0, 0, 255, uint8_t(c.alpha)})) << "source unchanged";
  }
}

TEST(RgbMode, IndexedEntryAlpha) {
  CImagePtr img = Make(2, 1, 8);
  std::vector<uint32_t> entries(4, 0xFF102030u);
  entries[3] = 0x00C0FFEEu;
  img->SetPalette(PaletteOf(entries));
  // An 8-bit image labelled grey ignores its palette, so the indexed label is what makes these
  // entries count.
  img->SetPixelFormat(PixelFormat8bppIndexed);
  img->Pointer()[0] = 3;
  img->Pointer()[1] = 1;

  EXPECT_EQ(Bytes(*img->GetRGB24Image(0x00FF00, false), 0, 6), (std::vector<uint8_t>{0, 255, 0, 0x30, 0x20, 0x10}));
  EXPECT_EQ(Bytes(*img->GetRGB24Image(0x00FF00, true), 0, 3), (std::vector<uint8_t>{0xEE, 0xFF, 0xC0}));
  // The 32-bit result has room for alpha, so the transparent entry keeps its colour and its 0
  // instead of being blended.
  EXPECT_EQ(Bytes(*img->GetRGB32Image(), 0, 8),
            (std::vector<uint8_t>{0xEE, 0xFF, 0xC0, 0x00, 0x30, 0x20, 0x10, 0xFF}));
}

TEST(RgbMode, GreyIgnoresItsPalette) {
  CImagePtr img = Make(2, 1, 8);
  img->Pointer()[0] = 40;
  img->Pointer()[1] = 200;
  ColorPalette p = img->Palette();
  p.Entries[40] &= 0x00FFFFFFu;  // a transparent grey level, as the grey conversion leaves it
  // If the palette were read, pixel 0 would turn into the red back colour and pixel 1 into green.
  p.Entries[200] = 0xFF00FF00u;
  img->SetPalette(p);
  EXPECT_EQ(Bytes(*img->GetRGB24Image(0x0000FF, false), 0, 6), (std::vector<uint8_t>{40, 40, 40, 200, 200, 200}));
  EXPECT_EQ(Bytes(*img->GetRGB32Image(), 0, 8), (std::vector<uint8_t>{40, 40, 40, 255, 200, 200, 200, 255}));
}

TEST(RgbMode, PackedPixelsToTheLastPartByte) {
  CImagePtr four = Make(3, 2, 4);
  four->SetPalette(PaletteOf({0xFF000000u, 0xFF0000FFu, 0x80FF0000u}));
  CImagePtr mono = Make(9, 2, 1);
  for (int y = 0; y < 2; ++y) {
    // The high nibble is the left pixel, so the row reads 0, 1, 2; in the mono row the highest bit
    // is leftmost, and 0x01 sets pixel 7.
    four->Pointer()[y * four->Stride()] = 0x01;
    four->Pointer()[y * four->Stride() + 1] = 0x2F;  // low nibble lies past the width
    mono->Pointer()[y * mono->Stride()] = 0x01;
    mono->Pointer()[y * mono->Stride() + 1] = 0x80;  // pixel 8
  }
  for (int y = 0; y < 2; ++y) {
    // Entry 2 is red at alpha 128, so over white it becomes 127, 127, 255; the 32-bit result below
    // keeps the plain red and its 128.
    EXPECT_EQ(Bytes(*four->GetRGB24Image(0xFFFFFF, false), y, 9),
              (std::vector<uint8_t>{0, 0, 0, 255, 0, 0, 127, 127, 255}));
    EXPECT_EQ(Bytes(*four->GetRGB32Image(), y, 12),
              (std::vector<uint8_t>{0, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 128}));
    const std::vector<uint8_t> m24 = Bytes(*mono->GetRGB24Image(0, false), y, 27);
    const std::vector<uint8_t> m32 = Bytes(*mono->GetRGB32Image(), y, 36);
    for (int x = 0; x < 9; ++x) {
      const uint8_t v = (x == 7 || x == 8) ? 255 : 0;
      EXPECT_EQ(m24[size_t(x) * 3], v) << x;
      EXPECT_EQ(m32[size_t(x) * 4 + 1], v) << x;
      EXPECT_EQ(m32[size_t(x) * 4 + 3], 255) << x;
    }
  }
}

TEST(RgbMode, ChangeKeepsObjectPropertiesAndPaletteRecord) {
  CImagePtr img = Make(3, 2, 8);
  GiveFileProperties(*img);
  img->Pointer()[0] = 77;
  Events ev;
  img->AddListener(&ev);
  img->ChangeToRGB24Mode(0xFFFFFF, false);
  ExpectOneModeStep(ev, "RGB24模式");
  ExpectFileProperties(*img);
  EXPECT_EQ(img->PixelFormat(), PixelFormat24bppRGB);
  // Three pixels take 9 bytes, and the row is padded to a multiple of four.
  EXPECT_EQ(img->Stride(), 12);
  EXPECT_EQ(img->Palette().Count, 256u) << "the record stays as it was";
  // The fourth byte is already the blue of pixel 1, which shows that pixels are packed three bytes
  // apart.
  EXPECT_EQ(Bytes(*img, 0, 4), (std::vector<uint8_t>{77, 77, 77, 0}));

  // The listener gathers entries across calls, so they are cleared before checking that a repeated
  // change sends no event.
  ev.entries.clear();
  img->ChangeToRGB24Mode(0xFFFFFF, false);
  EXPECT_TRUE(ev.entries.empty());

  img->ChangeToRGBA32Mode();
  ExpectOneModeStep(ev, "RGB32模式");
  ExpectFileProperties(*img);
  EXPECT_EQ(img->PixelFormat(), PixelFormat32bppARGB);
  EXPECT_EQ(Bytes(*img, 0, 8), (std::vector<uint8_t>{77, 77, 77, 255, 0, 0, 0, 255}));
  ev.entries.clear();
  img->ChangeToRGBA32Mode();
  EXPECT_TRUE(ev.entries.empty());

  SetBgra(*img, 0, 0, 0, 0, 255, 128);
  img->SetInnerCall(true);
  // Alpha is ignored here, so the half-transparent red stays 0, 0, 255; blended over white it
  // would be 127, 127, 255.
  img->ChangeToRGB24Mode(0xFFFFFF, true);
  ExpectOneModeStep(ev, "RGB24模式");
  EXPECT_TRUE(ev.entries[0].inner && ev.entries[1].inner);
  EXPECT_EQ(Bytes(*img, 0, 3), (std::vector<uint8_t>{0, 0, 255}));
  // ev is declared after img and so destroyed first; the image must not keep a pointer to it.
  img->RemoveListener(&ev);
}

// The start event comes before the conversion: what the image holds then is what is
// converted, so the time between the events is the conversion's.
TEST(RgbMode, ConversionRunsBetweenTheEvents) {
  // Overwrites the first pixel during the start event: a conversion done before that event would
  // still show 77 instead of 200.
  struct TouchAtStart : IImageEvents {
    CImage* Img = nullptr;
    void ProgressStart(bool, const std::string&, int32_t) override { Img->Pointer()[0] = 200; }
    void ProgressEnd(bool, const std::string&, int32_t, const std::string&) override {}
  };
  for (bool to32 : {false, true}) {
    CImagePtr img = Make(3, 2, 8);
    img->Pointer()[0] = 77;
    TouchAtStart touch;
    touch.Img = img.get();
    img->AddListener(&touch);
    if (to32) img->ChangeToRGBA32Mode();
    else img->ChangeToRGB24Mode(0xFFFFFF, false);
    img->RemoveListener(&touch);
    EXPECT_EQ(Bytes(*img, 0, 3), (std::vector<uint8_t>{200, 200, 200})) << (to32 ? "32" : "24");
  }
}

TEST(RgbMode, SameFormatCopiesAreExact) {
  CImagePtr rgb = Make(5, 3, 24);
  CImagePtr argb = Make(5, 3, 32);
  // The fill and the comparison cover whole strides, so the padding byte after the 15 pixel bytes
  // of each 24-bit row must be copied too.
  for (int i = 0; i < rgb->Stride() * 3; ++i) rgb->Pointer()[i] = uint8_t(i * 7);
  // The pattern also gives varied alpha values, so blending or forcing alpha to 255 would break
  // the match.
  for (int i = 0; i < argb->Stride() * 3; ++i) argb->Pointer()[i] = uint8_t(i * 11);
  CImagePtr rgbCopy = rgb->GetRGB24Image(0, false);
  CImagePtr argbCopy = argb->GetRGB32Image();
  EXPECT_EQ(std::memcmp(rgbCopy->Pointer(), rgb->Pointer(), size_t(rgb->Stride()) * 3), 0);
  EXPECT_EQ(std::memcmp(argbCopy->Pointer(), argb->Pointer(), size_t(argb->Stride()) * 3), 0);
  CImagePtr widened = rgb->GetRGB32Image();
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) {
      EXPECT_EQ(std::memcmp(At(*widened, x, y, 4), At(*rgb, x, y, 3), 3), 0);
      EXPECT_EQ(At(*widened, x, y, 4)[3], 255);
    }
}

}  // namespace
