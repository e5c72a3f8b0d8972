#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "image/cimage.h"
#include "image/cpalette.h"
#include "image/modes/mode_codes.h"
#include "mode_test_helpers.h"

using namespace modetest;

namespace {

const uint32_t kBlack = 0xFF000000u, kWhite = 0xFFFFFFFFu;

// A 24-bit image of one row of grey or colour pixels given as (r, g, b).
CImagePtr Row24(const std::vector<std::array<int, 3>>& rgb, int32_t height = 1) {
  CImagePtr img = Make(int32_t(rgb.size()), height, 24);
  for (int32_t y = 0; y < height; ++y)
    for (size_t i = 0; i < rgb.size(); ++i) SetBgr(*img, int32_t(i), y, rgb[i][2], rgb[i][1], rgb[i][0]);
  return img;
}

std::vector<uint8_t> Indices(const CImage& img, int32_t y = 0) {
  return std::vector<uint8_t>(At(img, 0, y, 1), At(img, 0, y, 1) + img.Width());
}

TEST(IndexMode, NearestLevelColour) {
  CImagePtr img = Row24({{120, 120, 120}, {136, 136, 136}, {0, 0, 0}, {255, 255, 255}});
  CImagePtr out = img->GetIndexedImage({kBlack, kWhite}, IndexDitherMethod::None, false, false, 32);
  ASSERT_TRUE(out);
  EXPECT_EQ(Indices(*out), (std::vector<uint8_t>{0, 1, 0, 1}));
  // Equal entries: the lower index wins.
  CImagePtr dup = img->GetIndexedImage({0xFF7F7F7Fu, 0xFF7F7F7Fu, kWhite}, 0, false, false, 32);
  EXPECT_EQ(Indices(*dup), (std::vector<uint8_t>{0, 0, 0, 2}));
}

TEST(IndexMode, ResultLabelAndPaletteRecord) {
  CImagePtr img = Row24({{200, 50, 30}, {0, 0, 255}}, 3);
  const std::vector<uint32_t> four = {kBlack, kWhite, 0xFFFF0000u, 0x800000FFu};
  CImagePtr out = img->GetIndexedImage(four, 0, false, false, 32);
  // Four entries fit 4 bits, but the pixels are bytes: the label must say so, or a
  // clone would copy a quarter-width row.
  EXPECT_EQ(out->PixelFormat(), PixelFormat8bppIndexed);
  EXPECT_EQ(out->Palette().Flags, 1u);
  EXPECT_EQ(out->Palette().Count, 4u);
  EXPECT_EQ(out->Palette().Entries[3], 0x800000FFu);
  EXPECT_EQ(out->Section()->ColorTable()[2].Red, 255);
  CImagePtr clone = out->CloneImage();
  for (int32_t y = 0; y < 3; ++y) EXPECT_EQ(Indices(*clone, y), (std::vector<uint8_t>{2, 3}));

  std::vector<uint32_t> ramp(256);
  for (uint32_t i = 0; i < 256; ++i) ramp[i] = 0xFF000000u | (i << 16) | (i << 8) | i;
  EXPECT_EQ(img->GetIndexedImage(ramp, 0, false, false, 32)->PixelFormat(), PixelFormat8bppGray);
  EXPECT_EQ(img->GetIndexedImage({kBlack, kWhite}, 0, false, false, 32)->PixelFormat(), PixelFormat8bppIndexed);
}

TEST(IndexMode, PatternMakesACheckerboardOfMidGrey) {
  CImagePtr img = Make(8, 8, 24);
  img->FillSolidColor(128);
  CImagePtr out = img->GetIndexedImage({kBlack, kWhite}, IndexDitherMethod::Pattern, false, false, 32);
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 8; ++x) EXPECT_EQ(At(*out, x, y, 1)[0], (x + y) % 2 == 0 ? 1 : 0) << x << "," << y;
  // A colour the palette holds exactly is kept instead of patterned.
  CImagePtr kept = img->GetIndexedImage({kBlack, kWhite, 0xFF808080u}, IndexDitherMethod::Pattern, true, false, 32);
  for (int32_t y = 0; y < 8; ++y) EXPECT_EQ(Indices(*kept, y), std::vector<uint8_t>(8, 2));
}

// Diffusion worked by hand: shares 32 % right, 34 % below and below right, each
// truncated toward zero.
TEST(IndexMode, DiffusionByHandTwoColours) {
  // (0,0) 100 -> black, error 100: right 132, below 134, below right 134.
  // (1,0) 132 -> white, error -123: below right of nothing; below 134 - 41 = 93.
  // (0,1) 134 -> white, error -121: right 93 - 38 = 55. (1,1) 55 -> black.
  CImagePtr img = Row24({{100, 100, 100}, {100, 100, 100}}, 2);
  CImagePtr out = img->GetIndexedImage({kBlack, kWhite}, IndexDitherMethod::Diffusion, false, false, 32);
  EXPECT_EQ(Indices(*out, 0), (std::vector<uint8_t>{0, 1}));
  EXPECT_EQ(Indices(*out, 1), (std::vector<uint8_t>{1, 0}));
}

TEST(IndexMode, DiffusionByHandFourColours) {
  // (200, 50, 30) has the level colour (204, 51, 34), nearest red; 32 % of its error
  // (-55, 50, 30) moves (140, 0, 0) to (123, 16, 9), level colour (119, 17, 17),
  // nearest black. Without diffusion (140, 0, 0) is red.
  const std::vector<uint32_t> four = {kBlack, kWhite, 0xFFFF0000u, 0xFF0000FFu};
  CImagePtr img = Row24({{200, 50, 30}, {140, 0, 0}});
  EXPECT_EQ(Indices(*img->GetIndexedImage(four, IndexDitherMethod::Diffusion, false, false, 32)),
            (std::vector<uint8_t>{2, 0}));
  EXPECT_EQ(Indices(*img->GetIndexedImage(four, IndexDitherMethod::None, false, false, 32)),
            (std::vector<uint8_t>{2, 2}));
}

TEST(IndexMode, SmallErrorsAreNotSpread) {
  // The palette holds black and (17, 0, 0). An error of 3 stays; one of 4 gives the
  // next pixel (8, 0, 0) half of it, enough to reach level 1.
  const std::vector<uint32_t> pal = {kBlack, 0xFF110000u};
  EXPECT_EQ(Indices(*Row24({{3, 0, 0}, {8, 0, 0}})->GetIndexedImage(pal, 2, false, false, 50)),
            (std::vector<uint8_t>{0, 0}));
  EXPECT_EQ(Indices(*Row24({{4, 0, 0}, {8, 0, 0}})->GetIndexedImage(pal, 2, false, false, 50)),
            (std::vector<uint8_t>{0, 1}));
}

TEST(IndexMode, ExactColoursDropTheirGatheredError) {
  // 140 -> grey 100 with error 40, half of it to the right. The exact 100 keeps its
  // index and drops the 20, so 42 stays black; without keeping, 100 + 20 spreads 10
  // and 52 is nearer the grey.
  const std::vector<uint32_t> pal = {kBlack, kWhite, 0xFF646464u};
  CImagePtr img = Row24({{140, 140, 140}, {100, 100, 100}, {42, 42, 42}});
  EXPECT_EQ(Indices(*img->GetIndexedImage(pal, 2, true, false, 50)), (std::vector<uint8_t>{2, 2, 0}));
  EXPECT_EQ(Indices(*img->GetIndexedImage(pal, 2, false, false, 50)), (std::vector<uint8_t>{2, 2, 2}));
}

TEST(IndexMode, AlphaUnderEveryDither) {
  CImagePtr img = Make(4, 1, 32);
  SetBgra(*img, 0, 0, 0, 0, 0, 126);
  SetBgra(*img, 1, 0, 0, 0, 0, 127);
  SetBgra(*img, 2, 0, 0, 0, 0, 0);
  SetBgra(*img, 3, 0, 0, 0, 255, 255);  // the transparent entry's own colour
  const std::vector<uint32_t> pal = {kBlack, kWhite, 0x00FF0000u};
  for (int32_t dither : {0, 2, 3}) {
    EXPECT_EQ(Indices(*img->GetIndexedImage(pal, dither, false, true, 32))[0], 2) << dither;
    EXPECT_EQ(Indices(*img->GetIndexedImage(pal, dither, false, true, 32))[2], 2) << dither;
    EXPECT_NE(Indices(*img->GetIndexedImage(pal, dither, false, true, 32))[1], 2) << dither;
    EXPECT_NE(Indices(*img->GetIndexedImage(pal, dither, false, true, 32))[3], 2) << dither;
    // Without opacity, a transparent pixel is white.
    EXPECT_EQ(Indices(*img->GetIndexedImage({kBlack, kWhite}, dither, false, false, 32))[2], 1) << dither;
  }
}

TEST(IndexMode, PackedSourcesMapTheirPaletteColours) {
  CImagePtr four = Make(3, 1, 4);
  four->SetPalette(PaletteOf({kBlack, kWhite, 0xFFFF0000u, 0x00000000u}));
  four->Pointer()[0] = 0x21;
  four->Pointer()[1] = 0x30;
  const std::vector<uint32_t> pal = {0xFFFF0000u, kWhite, kBlack, 0x00000000u};
  EXPECT_EQ(Indices(*four->GetIndexedImage(pal, 0, false, true, 32)), (std::vector<uint8_t>{0, 1, 3}));
  EXPECT_EQ(Indices(*four->GetIndexedImage(pal, 0, false, false, 32)), (std::vector<uint8_t>{0, 1, 1}));
}

TEST(IndexMode, ChangeInPlace) {
  CImagePtr img = Row24({{120, 120, 120}, {136, 136, 136}}, 2);
  GiveFileProperties(*img);
  Events ev;
  img->AddListener(&ev);
  EXPECT_TRUE(img->ChangeToIndexMode({kBlack, kWhite}, 0, false, false, 32));
  ExpectOneModeStep(ev, "Index模式");
  ExpectFileProperties(*img);
  EXPECT_EQ(img->PixelFormat(), PixelFormat8bppIndexed);
  EXPECT_EQ(img->Palette().Count, 2u);
  EXPECT_EQ(img->Section()->ColorTable()[1].Blue, 255);
  EXPECT_EQ(img->Image()->Palette().Count, 2u);
  EXPECT_EQ(Indices(*img, 1), (std::vector<uint8_t>{0, 1}));

  ev.entries.clear();
  EXPECT_TRUE(img->ChangeToIndexMode({kWhite}, 0, false, false, 32));
  EXPECT_TRUE(ev.entries.empty()) << "already indexed: nothing happens";
  EXPECT_EQ(img->Palette().Count, 2u);
  EXPECT_FALSE(img->GetIndexedImage({kWhite}, 0, false, false, 32));
  img->RemoveListener(&ev);
}

TEST(IndexMode, GreyIsOnlyRelabelled) {
  CImagePtr img = Make(3, 1, 8);
  img->Pointer()[0] = 7;
  ColorPalette p = img->Palette();
  p.Entries[7] &= 0x00FFFFFFu;
  img->SetPalette(p);
  Events ev;
  img->AddListener(&ev);
  EXPECT_TRUE(img->ChangeToIndexMode({}, IndexDitherMethod::Diffusion, false, false, 32));
  ExpectOneModeStep(ev, "Index模式");
  EXPECT_EQ(img->PixelFormat(), PixelFormat8bppIndexed);
  EXPECT_EQ(img->Pointer()[0], 7);
  EXPECT_EQ(img->Palette().Count, 256u);
  EXPECT_EQ(img->Palette().Entries[7], 0x00070707u);
  img->RemoveListener(&ev);

  CImagePtr grey = Make(2, 1, 8);
  grey->Pointer()[1] = 99;
  CImagePtr copy = grey->GetIndexedImage({}, 0, false, false, 32);
  EXPECT_EQ(copy->PixelFormat(), PixelFormat8bppIndexed);
  EXPECT_EQ(copy->Pointer()[1], 99);
  EXPECT_EQ(grey->PixelFormat(), PixelFormat8bppGray);
}

TEST(IndexMode, PalettesThatCannotServeAreRefused) {
  struct Case { size_t entries; bool useOpacity; };
  const Case refused[] = {{257, false}, {300, true}, {0, false}, {0, true}, {1, true}};
  for (const Case& c : refused) {
    CImagePtr img = Row24({{10, 20, 30}});
    Events ev;
    img->AddListener(&ev);
    const std::vector<uint32_t> pal(c.entries, kWhite);
    EXPECT_FALSE(img->GetIndexedImage(pal, 0, false, c.useOpacity, 32)) << c.entries;
    EXPECT_FALSE(img->ChangeToIndexMode(pal, 0, false, c.useOpacity, 32)) << c.entries;
    EXPECT_TRUE(ev.entries.empty());
    EXPECT_EQ(img->PixelFormat(), PixelFormat24bppRGB);
    EXPECT_EQ(At(*img, 0, 0, 3)[0], 30);
    img->RemoveListener(&ev);
  }
  // 256 entries, and one entry without the transparent one, are fine.
  CImagePtr img = Row24({{10, 20, 30}});
  EXPECT_TRUE(img->GetIndexedImage(std::vector<uint32_t>(256, kWhite), 2, false, true, 32));
  EXPECT_TRUE(img->GetIndexedImage({kWhite}, 2, false, false, 32));
}

}  // namespace

// A colour the palette holds keeps its entry: the levels alone would give 128 the entry
// nearest to its level colour 136.
TEST(IndexMode, ColoursThePaletteHoldsKeepTheirEntry) {
  const std::vector<uint32_t> pal = {0xFF808080u, 0xFF888888u, 0xFF808080u};
  CImagePtr img = Row24({{128, 128, 128}, {136, 136, 136}, {130, 130, 130}});
  EXPECT_EQ(Indices(*img->GetIndexedImage(pal, IndexDitherMethod::None, false, false, 32)),
            (std::vector<uint8_t>{0, 1, 1}));
  CImagePtr img32 = Make(3, 1, 32);
  for (int32_t x = 0; x < 3; ++x) SetBgra(*img32, x, 0, 128 + 4 * x, 128 + 4 * x, 128 + 4 * x, 255);
  EXPECT_EQ(Indices(*img32->GetIndexedImage(pal, IndexDitherMethod::None, false, false, 32)),
            (std::vector<uint8_t>{0, 1, 1})) << "132 is no entry: its level colour's nearest";
}

// The exact palette of a 512 x 512 picture of all 256 greys, applied as the exact row of
// the dialog applies it (no dither), gives every pixel its own grey.
TEST(IndexMode, ExactPaletteOfAllGreysIsLossless) {
  for (int32_t bits : {24, 32}) {
    CImagePtr img = Make(512, 512, bits);
    for (int32_t y = 0; y < 512; ++y)
      for (int32_t x = 0; x < 512; ++x) {
        const int32_t v = (x * 7 + y * 13) & 255;
        if (bits == 24) SetBgr(*img, x, y, v, v, v);
        else SetBgra(*img, x, y, v, v, v, 255);
      }
    int32_t count = 0;
    std::vector<uint32_t> pal;
    ASSERT_TRUE(CPalette::GetExactPalette(*img, count, pal));
    ASSERT_EQ(count, 256);
    ASSERT_TRUE(img->ChangeToIndexMode(pal, IndexDitherMethod::None, false, false, 32));
    int faults = 0;
    std::array<bool, 256> seen{};
    for (int32_t y = 0; y < 512; ++y)
      for (int32_t x = 0; x < 512; ++x) {
        const uint32_t c = img->Palette().Entries[At(*img, x, y, 1)[0]];
        const uint32_t want = uint32_t((x * 7 + y * 13) & 255);
        seen[c & 255] = true;
        if ((c & 0xFFFFFFu) != (want << 16 | want << 8 | want) && ++faults < 4)
          ADD_FAILURE() << bits << "-bit at " << x << "," << y << ": " << std::hex << c;
      }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 256);
  }
}
