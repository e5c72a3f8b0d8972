// Invert, threshold, desaturate, posterize, equalize and brightness and contrast on
// pictures: the tones the formulas give, the mask rules and the formats each handles.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "adjust/tone_table.h"
#include "adjust_test_helpers.h"

namespace {

using namespace adjust_test;

// One 24-bit pixel (red, green, blue) at mask byte m; returns its new red, green, blue.
struct Rgb {
  int R, G, B;
  bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Rgb& c) { return os << c.R << "," << c.G << "," << c.B; }

template <class Op>
Rgb OnePixel(Rgb c, uint8_t m, Op op) {
  CImage img;
  EXPECT_TRUE(Make(img, PixelFormat24bppRGB, 2, 1, [&](int32_t, int32_t, int32_t i) {
    return uint8_t(i == 0 ? c.B : i == 1 ? c.G : c.R);
  }));
  Selected sel(img);
  if (m != 255) {
    // Pixel 1 keeps the selection from being empty when m is 0.
    sel.Select(img, 1, 0, 1, 0, 255);
    sel.Select(img, 0, 0, 0, 0, m);
  }
  EXPECT_TRUE(op(img));
  return {img.Pointer()[2], img.Pointer()[1], img.Pointer()[0]};
}

TEST(Invert, FullAndPartlySelectedBytes) {
  const auto inv = [](CImage& i) { return i.Invert(); };
  EXPECT_EQ(OnePixel({100, 0, 255}, 255, inv), (Rgb{155, 255, 0}));
  EXPECT_EQ(OnePixel({100, 100, 100}, 128, inv), (Rgb{128, 128, 128}));
  EXPECT_EQ(OnePixel({100, 100, 100}, 0, inv), (Rgb{100, 100, 100}));
  // Twice restores every byte, alpha untouched throughout.
  CImage img;
  ASSERT_TRUE(Make(img, PixelFormat32bppARGB, 17, 5, [](int32_t x, int32_t y, int32_t i) { return uint8_t(x * 15 + y * 7 + i * 61); }));
  Selected sel(img);
  const Snapshot before = Take(img);
  ASSERT_TRUE(img.Invert());
  for (int32_t x = 0; x < 17; ++x) EXPECT_EQ(img.Pointer()[x * 4 + 3], before.Bytes[size_t(x * 4 + 3)]);
  ASSERT_TRUE(img.Invert());
  EXPECT_EQ(Take(img), before);
}

TEST(Invert, PaletteImagesOfEveryDepthInvertTheirWholePalette) {
  for (int32_t format : {PixelFormat1bppIndexed, PixelFormat4bppIndexed, PixelFormat8bppIndexed}) {
    CImage img;
    ASSERT_TRUE(Make(img, format, 8, 2, [](int32_t x, int32_t, int32_t) { return uint8_t(x * 29); }));
    const uint32_t count = format == PixelFormat1bppIndexed ? 2 : 16;
    img.SetPalette(TestPalette(count));
    Selected sel(img);
    sel.Select(img, 0, 0, 1, 0, 90);
    const Snapshot before = Take(img);
    ASSERT_TRUE(img.Invert());
    EXPECT_EQ(Take(img).Bytes, before.Bytes);
    for (uint32_t i = 0; i < 256; ++i)
      EXPECT_EQ(img.Palette().Entries[i], i < count ? before.Palette[i] ^ 0x00FFFFFFu : before.Palette[i]) << i;
  }
}

TEST(Threshold, OneTestWhateverTheMaskByte) {
  const auto th = [](CImage& i) { return i.Threshold(128); };
  // s = 128 + 2 x 129 + 128 = 514: 514 \ 4 = 128 is not above 128.
  EXPECT_EQ(OnePixel({128, 129, 128}, 255, th), (Rgb{0, 0, 0}));
  // Partly selected, the same pixel moves toward black: c - c m \ 255.
  EXPECT_EQ(OnePixel({128, 129, 128}, 200, th), (Rgb{28, 28, 28}));
  // s = 516 goes white, partly: c + (255 - c) m \ 255.
  EXPECT_EQ(OnePixel({129, 129, 129}, 255, th), (Rgb{255, 255, 255}));
  EXPECT_EQ(OnePixel({129, 129, 129}, 200, th), (Rgb{227, 227, 227}));
}

TEST(Threshold, GreyBytesAndPalettes) {
  CImage grey;
  ASSERT_TRUE(Make(grey, PixelFormat8bppGray, 4, 2, [](int32_t x, int32_t, int32_t) { return uint8_t(60 * x + 10); }));
  Selected sel(grey);
  sel.Select(grey, 0, 1, 3, 1, 100);
  ASSERT_TRUE(grey.Threshold(100));
  const uint8_t* row0 = grey.Pointer();
  const uint8_t* row1 = grey.Pointer() + grey.Stride();
  EXPECT_EQ(row0[0], 10) << "outside the selection";
  // v - v m \ 255, plus m above the value: 10 -> 7, 70 -> 43, 130 -> 80 + 100, 190 -> 116 + 100.
  EXPECT_EQ(std::vector<int>(row1, row1 + 4), (std::vector<int>{7, 43, 180, 216}));

  CImage indexed;
  ASSERT_TRUE(Make(indexed, PixelFormat8bppIndexed, 3, 1, [](int32_t x, int32_t, int32_t) { return uint8_t(x); }));
  ColorPalette p;
  p.Count = 3;
  p.Entries[0] = 0x80808080u;  // luminance 128: black
  p.Entries[1] = 0x7F818181u;  // 129: white, alpha kept
  p.Entries[2] = 0xFF123456u;
  indexed.SetPalette(p);
  Selected s2(indexed);
  ASSERT_TRUE(indexed.Threshold(128));
  EXPECT_EQ(indexed.Palette().Entries[0], 0x80000000u);
  EXPECT_EQ(indexed.Palette().Entries[1], 0x7FFFFFFFu);
  EXPECT_EQ(indexed.Palette().Entries[2], 0xFF000000u);

  CImage bits;
  ASSERT_TRUE(Make(bits, PixelFormat1bppIndexed, 16, 1, [](int32_t, int32_t, int32_t) { return uint8_t(0x5A); }));
  Selected s3(bits);
  const Snapshot before = Take(bits);
  EXPECT_TRUE(bits.Threshold(0));
  EXPECT_EQ(Take(bits), before);
}

TEST(Desaturate, MiddleOfTheLargestAndSmallest) {
  const auto de = [](CImage& i) { return i.Desaturate(); };
  EXPECT_EQ(OnePixel({255, 0, 0}, 255, de), (Rgb{127, 127, 127}));
  EXPECT_EQ(OnePixel({10, 200, 60}, 255, de), (Rgb{105, 105, 105}));
  // c + (h - c) m \ 255 with the division truncating toward zero.
  EXPECT_EQ(OnePixel({10, 200, 60}, 128, de), (Rgb{57, 153, 82}));
  // Grey images are left alone, indexed ones change their palette.
  CImage grey;
  ASSERT_TRUE(Make(grey, PixelFormat8bppGray, 3, 1, [](int32_t x, int32_t, int32_t) { return uint8_t(x * 50); }));
  Selected sel(grey);
  const Snapshot before = Take(grey);
  EXPECT_TRUE(grey.Desaturate());
  EXPECT_EQ(Take(grey), before);
  CImage indexed;
  ASSERT_TRUE(Make(indexed, PixelFormat4bppIndexed, 3, 1, [](int32_t, int32_t, int32_t) { return uint8_t(0x12); }));
  ColorPalette p;
  p.Count = 1;
  p.Entries[0] = 0x400AC83Cu;  // (10, 200, 60)
  p.Entries[1] = 0xFF00FF00u;
  indexed.SetPalette(p);
  Selected s2(indexed);
  EXPECT_TRUE(indexed.Desaturate());
  EXPECT_EQ(indexed.Palette().Entries[0], 0x40696969u);
  EXPECT_EQ(indexed.Palette().Entries[1], 0xFF00FF00u) << "beyond Count";
}

TEST(Posterize, GreyRampThroughEveryFormat) {
  // A 256 x 1 ramp in each format that holds pixels: the table of the level.
  for (int32_t format : {PixelFormat8bppGray, PixelFormat24bppRGB, PixelFormat32bppARGB}) {
    CImage img;
    ASSERT_TRUE(Make(img, format, 256, 1, [](int32_t x, int32_t, int32_t i) { return uint8_t(i == 3 ? 33 : x); }));
    Selected sel(img);
    ASSERT_TRUE(img.Posterize(3));
    const ToneTable t = PosterizeTable(3);
    const int32_t bpp = format == PixelFormat8bppGray ? 1 : format == PixelFormat24bppRGB ? 3 : 4;
    for (int32_t x = 0; x < 256; ++x)
      for (int32_t c = 0; c < bpp; ++c)
        ASSERT_EQ(img.Pointer()[x * bpp + c], c == 3 ? 33 : t[size_t(x)]) << x << " byte " << c;
  }
}

TEST(Equalize, GreyHalvesAndFlatAreas) {
  CImage img;
  ASSERT_TRUE(Make(img, PixelFormat8bppGray, 10, 1, [](int32_t x, int32_t, int32_t) { return uint8_t(x < 5 ? 0 : 255); }));
  Selected sel(img);
  ASSERT_TRUE(img.Equalize(true, true));
  EXPECT_EQ(img.Pointer()[0], 128);
  EXPECT_EQ(img.Pointer()[9], 255);

  CImage flat;
  ASSERT_TRUE(Make(flat, PixelFormat24bppRGB, 4, 4, [](int32_t, int32_t, int32_t) { return uint8_t(90); }));
  Selected s2(flat);
  ASSERT_TRUE(flat.Equalize(true, true));
  EXPECT_EQ(flat.Pointer()[0], 255);
}

TEST(Equalize, SampleAndMapAreasFollowTheOptions) {
  // 6 x 1 picture of thirds 0, 128, 255 (two pixels each); pixels 0..1 selected fully,
  // pixel 2 at 128.
  const auto picture = [](CImage& img, Selected*& sel) {
    EXPECT_TRUE(Make(img, PixelFormat32bppARGB, 6, 1, [](int32_t x, int32_t, int32_t i) {
      return uint8_t(i == 3 ? 200 : x < 2 ? 0 : x < 4 ? 128 : 255);
    }));
    sel = new Selected(img);
    sel->Select(img, 0, 0, 1, 0, 255);
    sel->Select(img, 2, 0, 2, 0, 128);
  };
  struct Case {
    bool Sample, Map;
    int Expected[6];
  };
  const Case cases[] = {
      // Sampled on pixels 0..2 (0, 0, 128): 0 -> 170, 128 -> 255; mapped on the selection.
      {true, true, {170, 170, 128 + 127 * 128 / 255, 128, 255, 255}},
      // The same table over the whole image at full strength.
      {true, false, {170, 170, 255, 255, 255, 255}},
      // Sampled on the whole image: thirds give 85, 170, 255; mapped on the selection.
      {false, true, {85, 85, 128 + 42 * 128 / 255, 128, 255, 255}},
  };
  for (const Case& c : cases) {
    CImage img;
    Selected* sel = nullptr;
    picture(img, sel);
    ASSERT_TRUE(img.Equalize(c.Sample, c.Map));
    for (int32_t x = 0; x < 6; ++x) {
      EXPECT_EQ(int(img.Pointer()[x * 4]), c.Expected[x]) << c.Sample << c.Map << " at " << x;
      EXPECT_EQ(img.Pointer()[x * 4 + 3], 200) << "alpha";
    }
    img.SetSelection(nullptr);
    delete sel;
  }
}

TEST(Equalize, IndexedImagesCountAndMapTheWholeImageThroughThePalette) {
  CImage img;
  ASSERT_TRUE(Make(img, PixelFormat4bppIndexed, 4, 1, [](int32_t x, int32_t, int32_t) { return uint8_t(x == 0 ? 0x01 : 0x11); }));
  ColorPalette p;
  p.Count = 2;
  p.Entries[0] = 0xFF000000u;  // pixel 0 (high nibble of byte 0) is black
  p.Entries[1] = 0xFFFFFFFFu;  // pixels 1..3 white
  img.SetPalette(p);
  Selected sel(img);
  sel.Select(img, 1, 0, 1, 0);
  const Snapshot before = Take(img);
  ASSERT_TRUE(img.Equalize(true, true));
  EXPECT_EQ(Take(img).Bytes, before.Bytes);
  // One black of four pixels: 0 -> 64 (63.75), 255 -> 255.
  EXPECT_EQ(img.Palette().Entries[0], 0xFF404040u);
  EXPECT_EQ(img.Palette().Entries[1], 0xFFFFFFFFu);
}

TEST(BrightnessContrast, MeanOfTheSelectedRectangles) {
  // A ramp 0..255: mean luminance 127.5, to even 128, so the pixels take the table at 128.
  CImage img;
  ASSERT_TRUE(Make(img, PixelFormat24bppRGB, 256, 1, [](int32_t x, int32_t, int32_t) { return uint8_t(x); }));
  Selected sel(img);
  ASSERT_TRUE(img.AdjustBrightnessAndContrast(0, 50));
  const ToneTable t = BrightnessContrastTable(0, 50, 128);
  for (int32_t x = 0; x < 256; ++x) ASSERT_EQ(img.Pointer()[x * 3 + 1], t[size_t(x)]) << x;
  // A flat 100: contrast -100 flattens to mean + brightness.
  CImage flat;
  ASSERT_TRUE(Make(flat, PixelFormat24bppRGB, 3, 3, [](int32_t, int32_t, int32_t) { return uint8_t(100); }));
  Selected s2(flat);
  ASSERT_TRUE(flat.AdjustBrightnessAndContrast(-30, -100));
  EXPECT_EQ(flat.Pointer()[0], 70);
}

TEST(BrightnessContrast, WhiteTwelveMegapixelsSumPastThirtyTwoBits) {
  // 4000 x 3000 white: the luminance sum is 3.06e9. A wrapped sum would move the mean
  // and with it every tone of contrast 100.
  CImage img;
  ASSERT_TRUE(img.CreateNewImage(4000, 3000, 8, 0));
  img.SetPixelFormat(PixelFormat8bppGray);
  std::memset(img.Pointer(), 255, size_t(img.Stride()) * 3000);
  img.Pointer()[0] = 254;
  Selected sel(img);
  ASSERT_TRUE(img.AdjustBrightnessAndContrast(0, 100));
  // Mean 255: nothing lies above it.
  EXPECT_EQ(img.Pointer()[0], 0);
  EXPECT_EQ(img.Pointer()[size_t(img.Stride()) * 2999 + 3999], 0);
}

TEST(BrightnessContrast, NothingToMeasureStillAnnouncesTheStep) {
  CImage img;
  ASSERT_TRUE(Make(img, PixelFormat1bppIndexed, 30, 2, [](int32_t, int32_t, int32_t) { return uint8_t(0x3C); }));
  Selected sel(img);
  EventLog log;
  img.AddListener(&log);
  const Snapshot before = Take(img);
  EXPECT_TRUE(img.AdjustBrightnessAndContrast(40, 40));
  EXPECT_EQ(Take(img), before);
  EXPECT_EQ(log.Script(), "+亮度对比度 -亮度对比度");
  img.RemoveListener(&log);
}

}  // namespace
