#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "image/cimage.h"
#include "support/golden_table.h"

namespace {

using namespace golden;

// The fixtures and selections themselves are pinned: every golden table rests on them.
TEST(GoldenFixtures, FixturesAreStable) {
  const std::vector<Operation> ops = {{"Fixture", kAllFormats, kWholeOnly, [](CImagePtr&, const Params&) {}},
                                      {"Selection", kAllFormats, kAllSelections, [](CImagePtr& img, const Params&) {
                                         img = img->GetSelectionImage();
                                       }}};
  RunTable(ops, {
    {"Fixture", "", Mono1, Whole, 0x14D9DF27u},  // unchanged
    {"Fixture", "", Pal4, Whole, 0x91E13756u},  // unchanged
    {"Fixture", "", Pal8, Whole, 0xBF010940u},  // unchanged
    {"Fixture", "", Grey8, Whole, 0x28A27B50u},  // unchanged
    {"Fixture", "", Rgb555, Whole, 0xF3C6B3CBu},  // unchanged
    {"Fixture", "", Rgb24, Whole, 0x48EA11B4u},  // unchanged
    {"Fixture", "", Argb32, Whole, 0x4A4514E4u},  // unchanged
    {"Selection", "", Mono1, Whole, 0x14D9DF27u},  // unchanged
    {"Selection", "", Mono1, Box, 0x0D4DE4F5u},
    {"Selection", "", Mono1, SoftEllipse, 0x3EBF102Eu},
    {"Selection", "", Mono1, Empty, 0x00000000u},  // no image
    {"Selection", "", Pal4, Whole, 0x91E13756u},  // unchanged
    {"Selection", "", Pal4, Box, 0x4276CCC7u},
    {"Selection", "", Pal4, SoftEllipse, 0x45278DC5u},
    {"Selection", "", Pal4, Empty, 0x00000000u},  // no image
    // The copy of an 8-bit indexed selection comes out labelled grey (its palette kept).
    {"Selection", "", Pal8, Whole, 0x60A89035u},
    {"Selection", "", Pal8, Box, 0x6FC61B30u},
    {"Selection", "", Pal8, SoftEllipse, 0x94BF3640u},
    {"Selection", "", Pal8, Empty, 0x00000000u},  // no image
    {"Selection", "", Grey8, Whole, 0xF84E3AD7u},
    {"Selection", "", Grey8, Box, 0x50CA8C91u},
    {"Selection", "", Grey8, SoftEllipse, 0xDBC9BD73u},
    {"Selection", "", Grey8, Empty, 0x00000000u},  // no image
    // A 16-bit selection copies to a blank 32-bit picture: only grey, 24 and 32 bits are copied.
    {"Selection", "", Rgb555, Whole, 0x3ECCDE2Du},
    {"Selection", "", Rgb555, Box, 0x2019C22Bu},
    {"Selection", "", Rgb555, SoftEllipse, 0x671E95C5u},
    {"Selection", "", Rgb555, Empty, 0x00000000u},  // no image
    {"Selection", "", Rgb24, Whole, 0xF49B4FE1u},
    {"Selection", "", Rgb24, Box, 0x69C67F68u},
    {"Selection", "", Rgb24, SoftEllipse, 0x87A97556u},
    {"Selection", "", Rgb24, Empty, 0x00000000u},  // no image
    {"Selection", "", Argb32, Whole, 0x4A4514E4u},  // unchanged
    {"Selection", "", Argb32, Box, 0x2818B4AEu},
    {"Selection", "", Argb32, SoftEllipse, 0x36E04614u},
    {"Selection", "", Argb32, Empty, 0x00000000u},  // no image
  });
}

TEST(GoldenFixtures, EveryFormatWithDistinctPixels) {
  std::set<uint32_t> sums;
  for (int32_t f = 0; f < kFormatCount; ++f) {
    CImagePtr img = Fixture(Fmt(f));
    ASSERT_TRUE(img);
    EXPECT_EQ(img->PixelFormat(), PixelFormatOf(Fmt(f)));
    EXPECT_EQ(img->Width(), kFixtureWidth);
    EXPECT_TRUE(sums.insert(Checksum(img)).second) << NameOf(Fmt(f));
  }
}

TEST(GoldenFixtures, ChecksumSeesPixelsAndPaletteButNotPadding) {
  CImagePtr img = Fixture(Pal4);
  const uint32_t sum = Checksum(img);
  // The low nibble of the last byte of a row of 13 four-bit pixels, and the padding after it.
  img->Pointer()[6] |= 0x0F;
  img->Pointer()[7] = 0xAB;
  EXPECT_EQ(Checksum(img), sum);
  img->Pointer()[6] ^= 0x10;
  EXPECT_NE(Checksum(img), sum);
  CImagePtr other = Fixture(Pal4);
  ColorPalette p = other->Palette();
  p.Entries[15] ^= 1;
  other->SetPalette(p);
  EXPECT_NE(Checksum(other), sum);
  EXPECT_EQ(Checksum(CImagePtr()), 0u);
}

TEST(GoldenFixtures, ParamsReadEveryKindAndReportTheUnread) {
  const Params p("a=-3 b=0x10 list=1,0xFF000000 f=0.5,1 spare=1");
  EXPECT_EQ(p.Error(), "");
  EXPECT_EQ(p.Int("a"), -3);
  EXPECT_TRUE(p.Bool("b"));
  EXPECT_EQ(p.Colours("list"), (std::vector<uint32_t>{1, 0xFF000000u}));
  EXPECT_EQ(p.Ints("list"), (std::vector<int32_t>{1, int32_t(0xFF000000u)}));
  EXPECT_EQ(p.Floats("f"), (std::vector<float>{0.5f, 1.0f}));
  EXPECT_EQ(p.Unread(), (std::vector<std::string>{"spare"}));
  EXPECT_NE(Params("a=1 a=2").Error(), "");
  EXPECT_NE(Params("oops").Error(), "");
}

}  // namespace
