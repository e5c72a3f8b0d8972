#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/simd.h"
#include "image/cimage.h"
#include "image/modes/every_colour_table.h"
#include "image/modes/mode_gray_luminance.h"
#include "mode_test_helpers.h"

using namespace modetest;

namespace {

struct Space { double r, g, b, gamma; };
const Space kSpaces[5] = {{0.2126, 0.7152, 0.0722, 2.2}, {0.2973, 0.6274, 0.0753, 2.2},
                          {0.2446, 0.672, 0.0833, 1.8}, {0.275, 0.6581, 0.067, 1.8},
                          {0.2229, 0.7175, 0.0595, 2.2}};

double RefSum(const Space& s, int r, int g, int b) {
  return std::pow(double(g), s.gamma) * s.g + std::pow(double(b), s.gamma) * s.b +
         std::pow(double(r), s.gamma) * s.r + 0.000001;
}

// Converts the 24-bit pixels (r, g, b) of a row and returns the grey bytes.
std::vector<uint8_t> GreyOf24(const std::vector<std::array<int, 3>>& rgb, int32_t space) {
  CImagePtr img = Make(int32_t(rgb.size()), 1, 24);
  for (size_t i = 0; i < rgb.size(); ++i) SetBgr(*img, int32_t(i), 0, rgb[i][2], rgb[i][1], rgb[i][0]);
  img->ChangeToGrayMode(space);
  EXPECT_EQ(img->PixelFormat(), PixelFormat8bppGray);
  return std::vector<uint8_t>(img->Pointer(), img->Pointer() + rgb.size());
}

TEST(GreyMode, PrimariesInEveryWorkingSpace) {
  struct Case { int32_t space; uint8_t red, green, blue; };
  const Case cases[] = {{0, 126, 219, 77}, {1, 147, 206, 79}, {2, 117, 204, 64},
                        {3, 124, 202, 57}, {4, 129, 219, 71}, {7, 126, 219, 77}};
  for (const Case& c : cases) {
    const std::vector<uint8_t> grey =
        GreyOf24({{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}, {0, 0, 0}}, c.space);
    EXPECT_EQ(grey, (std::vector<uint8_t>{c.red, c.green, c.blue, 255, 0})) << "space " << c.space;
  }
}

TEST(GreyMode, ChangesInPlaceAsOneModeStep) {
  CImagePtr img = Make(3, 2, 24);
  GiveFileProperties(*img);
  Events ev;
  img->AddListener(&ev);
  img->ChangeToGrayMode(0);
  ExpectOneModeStep(ev, "灰度模式");
  ExpectFileProperties(*img);
  EXPECT_EQ(img->PixelFormat(), PixelFormat8bppGray);
  EXPECT_EQ(img->Stride(), 4);
  EXPECT_EQ(img->Palette().Count, 256u);
  EXPECT_EQ(img->Palette().Flags, 2u);
  EXPECT_EQ(img->Palette().Entries[77], 0xFF4D4D4Du);

  ev.entries.clear();
  img->Pointer()[0] = 9;
  img->ChangeToGrayMode(0);
  EXPECT_TRUE(ev.entries.empty()) << "already grey: nothing happens";
  EXPECT_EQ(img->Pointer()[0], 9);
  img->RemoveListener(&ev);
}

TEST(GreyMode, ThirtyTwoBitCompositesOverWhiteByDivisionBy256) {
  CImagePtr img = Make(5, 1, 32);
  SetBgra(*img, 0, 0, 255, 255, 255, 255);  // opaque white
  SetBgra(*img, 1, 0, 10, 200, 30, 0);      // transparent
  SetBgra(*img, 2, 0, 0, 0, 0, 255);        // opaque black
  SetBgra(*img, 3, 0, 0, 0, 255, 128);      // red, half transparent
  SetBgra(*img, 4, 0, 0, 0, 0, 1);
  img->ChangeToGrayMode(0);
  // red: Y 126.3..., 126.3 x 128 = 16172 -> 63 + 127.
  EXPECT_EQ(std::vector<uint8_t>(img->Pointer(), img->Pointer() + 5),
            (std::vector<uint8_t>{254, 255, 0, 190, 254}));
}

// The rounded power a reference takes: plain double precision, and extended precision
// only where the double result lies within a hair of a half.
int RefRound(double yd, double sum, double gamma, int alpha) {
  const double y = yd * alpha;
  if (std::fabs(y - std::floor(y) - 0.5) > 1e-6) return int(std::nearbyint(y));
  return int(nearbyintl(expl(logl((long double)sum) * (long double)(1.0 / gamma)) * alpha));
}

// A reference without a power per colour: Y^(1/gamma) x alpha rounds to k exactly
// when the sum lies between the gamma powers of the half-way values, so the expected
// level is the number of those powers at or below the sum. Sums within a hair of such
// a power are left to the formula itself.
struct LevelBounds {
  std::vector<double> bounds;  // ascending
  double gamma;
  int alpha, divisor;
  LevelBounds(double g, int a, int div) : gamma(g), alpha(a), divisor(div) {
    // Result k >= 1 needs round(Y x alpha) >= k x divisor, i.e. Y >= (k x divisor - 0.5) / alpha.
    for (int k = 1; k * divisor - 0.5 <= 255.0 * alpha; ++k)
      bounds.push_back(std::pow((k * divisor - 0.5) / alpha, gamma));
  }
  int Expected(double sum) const {
    const auto it = std::upper_bound(bounds.begin(), bounds.end(), sum);
    const bool nearAbove = it != bounds.end() && *it - sum <= 1e-12 * sum;
    const bool nearBelow = it != bounds.begin() && sum - *(it - 1) <= 1e-12 * sum;
    if (nearAbove || nearBelow) return RefRound(std::pow(sum, 1 / gamma), sum, gamma, alpha) / divisor;
    return int(it - bounds.begin());
  }
};

// Every colour of every working space against the formula written out.
TEST(GreyMode, EveryColourMatchesTheFormula) {
  for (int32_t space : {0, 1, 2, 3, 4}) {
    const Space& s = kSpaces[space];
    double powR[256], powG[256], powB[256];
    for (int c = 0; c < 256; ++c) {
      powR[c] = std::pow(double(c), s.gamma) * s.r;
      powG[c] = std::pow(double(c), s.gamma) * s.g;
      powB[c] = std::pow(double(c), s.gamma) * s.b;
    }
    const LevelBounds grey(s.gamma, 1, 1), overWhite(s.gamma, 255, 256);
    CImagePtr img = Make(256, 256 * 256, 24);
    CImagePtr img32 = Make(256, 256 * 256, 32);
    for (int r = 0; r < 256; ++r)
      for (int g = 0; g < 256; ++g)
        for (int b = 0; b < 256; ++b) {
          SetBgr(*img, b, r * 256 + g, b, g, r);
          SetBgra(*img32, b, r * 256 + g, b, g, r, 255);
        }
    img->ChangeToGrayMode(space);
    img32->ChangeToGrayMode(space);
    for (int r = 0; r < 256; ++r)
      for (int g = 0; g < 256; ++g) {
        const uint8_t* row = img->Pointer() + int64_t(r * 256 + g) * img->Stride();
        const uint8_t* row32 = img32->Pointer() + int64_t(r * 256 + g) * img32->Stride();
        for (int b = 0; b < 256; ++b) {
          const double sum = powG[g] + powB[b] + powR[r] + 0.000001;
          ASSERT_EQ(row[b], grey.Expected(sum)) << space << ": " << r << "," << g << "," << b;
          ASSERT_EQ(row32[b], overWhite.Expected(sum)) << space << ": " << r << "," << g << "," << b;
        }
      }
  }
}

// The tables of every colour, which large smooth pictures read, against the per-pixel
// sums that the rest take.
TEST(GreyMode, TablesOfEveryColourMatchThePerPixelSums) {
  for (int32_t space = 0; space < 5; ++space) {
    const ModeGray::LuminanceMap& map = ModeGray::LuminanceMap::ForPixels(space);
    const uint8_t* grey = map.GreyOfEveryColour();
    const uint8_t* overWhite = map.OpaqueOverWhiteOfEveryColour();
    ASSERT_TRUE(grey && overWhite);
    for (uint32_t c = 0; c < ModeGray::kEveryColour; ++c) {
      const int r = int(c >> 16), g = int(c >> 8) & 255, b = int(c & 255);
      const uint32_t slot = ModeGray::ColourSlot(c);
      ASSERT_EQ(grey[slot], map.Grey(r, g, b)) << space << ": " << r << "," << g << "," << b;
      ASSERT_EQ(overWhite[slot], map.GreyOverWhite(r, g, b, 255)) << space << ": " << r << "," << g << "," << b;
    }
  }
}

// Two colours sharing a slot would leave one of them answered by the other's byte.
TEST(GreyMode, EveryColourHasASlotOfItsOwn) {
  std::vector<bool> taken(ModeGray::kEveryColour);
  for (uint32_t c = 0; c < ModeGray::kEveryColour; ++c) {
    const uint32_t slot = ModeGray::ColourSlot(c);
    ASSERT_LT(slot, ModeGray::kEveryColour) << c;
    ASSERT_FALSE(taken[slot]) << c;
    taken[slot] = true;
  }
  // A pixel's fourth byte (the next pixel's, or alpha) plays no part.
  EXPECT_EQ(ModeGray::ColourSlot(0xFF123456u), ModeGray::ColourSlot(0x123456u));
}

// A large smooth picture of odd width (the last pixel of a 24-bit row ends its block) and
// partly transparent pixels among the opaque ones (which alone the table may answer),
// through the 512-bit lanes and through the table with the wide and the plain row loops.
TEST(GreyMode, LargeSmoothPicturesThroughTheTable) {
  constexpr int32_t w = 2049, h = 2048;
  const ModeGray::LuminanceMap& map = ModeGray::LuminanceMap::ForPixels(1);
  const auto colour = [](int32_t x, int32_t y) {
    return std::array<int, 4>{(x / 8) & 255, (y / 8) & 255, (x + y) / 16 & 255, (x + y) % 7 == 0 ? x & 255 : 255};
  };
  CImagePtr img = Make(w, h, 24), img32 = Make(w, h, 32);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const auto [b, g, r, a] = colour(x, y);
      SetBgr(*img, x, y, b, g, r);
      SetBgra(*img32, x, y, b, g, r, a);
    }
  ASSERT_TRUE(ModeGray::EveryColourTablePays(img->Pointer(), w, h, img->Stride(), 3));
  ASSERT_TRUE(ModeGray::EveryColourTablePays(img32->Pointer(), w, h, img32->Stride(), 4));
  ASSERT_TRUE(map.GreyOfEveryColour() && map.OpaqueOverWhiteOfEveryColour());
  // The tables serve a large picture from the second conversion on, where the 512-bit
  // lanes do not take it first.
  {
    const Simd::ScopedCap narrower(Simd::kAvx2);
    img->CloneImage()->ChangeToGrayMode(1);
    img32->CloneImage()->ChangeToGrayMode(1);
  }
  // The 512-bit lanes (which need no table), the table through the 256-bit lanes, and the
  // table through the plain loop.
  for (int lanes : {2, 1, 0}) {
    const Simd::ScopedCap cap(lanes == 2 ? Simd::kAvx512Vbmi : lanes == 1 ? Simd::kAvx2 : Simd::kPlain);
    CImagePtr grey = img->CloneImage(), grey32 = img32->CloneImage();
    grey->ChangeToGrayMode(1);
    grey32->ChangeToGrayMode(1);
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        const auto [b, g, r, a] = colour(x, y);
        ASSERT_EQ(grey->Pointer()[int64_t(y) * grey->Stride() + x], map.Grey(r, g, b))
            << lanes << ": " << x << "," << y;
        ASSERT_EQ(grey32->Pointer()[int64_t(y) * grey32->Stride() + x], map.GreyOverWhite(r, g, b, a))
            << lanes << ": " << x << "," << y;
      }
  }
}

// The grey memory is not cleared before the pixels are written; the row padding still
// ends up zero even in a block that held other bytes before (large blocks are reused).
TEST(GreyMode, RowPaddingStaysClear) {
  constexpr int32_t w = 1001, h = 1100;
  for (int bits : {24, 32}) {
    {
      CImagePtr dirty = Make(w, h, 8);
      std::memset(dirty->Pointer(), 0xAB, size_t(dirty->Stride()) * h);
    }
    CImagePtr img = Make(w, h, bits);
    img->ChangeToGrayMode(0);
    ASSERT_EQ(img->Stride(), 1004);
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = w; x < img->Stride(); ++x)
        ASSERT_EQ(img->Pointer()[int64_t(y) * img->Stride() + x], 0) << bits << ": " << x << "," << y;
  }
}

TEST(GreyMode, PartialAlphaMatchesTheFormula) {
  const ModeGray::LuminanceMap map(1);
  for (int a = 0; a < 256; a += 3)
    for (int v = 0; v < 256; v += 5) {
      const double sum = RefSum(kSpaces[1], v, 255 - v, v / 2);
      ASSERT_EQ(map.GreyOverWhite(v, 255 - v, v / 2, a), RefRound(std::pow(sum, 1 / 2.2), sum, 2.2, a) / 256 + 255 - a);
    }
}

TEST(GreyMode, IndexedPaletteAndItsTransparentEntry) {
  CImagePtr img = Make(4, 1, 8);
  std::vector<uint32_t> entries(40, 0xFF808080u);
  entries[5] = 0x000A141Eu;   // (10, 20, 30), transparent
  entries[7] = 0xFFFF0000u;   // red
  img->SetPalette(PaletteOf(entries));
  img->SetPixelFormat(PixelFormat8bppIndexed);
  const uint8_t idx[4] = {5, 7, 0, 200};  // 200 lies beyond Count: entry 0 of the record (black)
  std::memcpy(img->Pointer(), idx, 4);
  img->ChangeToGrayMode(0);

  const uint8_t dark = GreyOf24({{10, 20, 30}}, 0)[0];
  EXPECT_EQ(std::vector<uint8_t>(img->Pointer(), img->Pointer() + 4),
            (std::vector<uint8_t>{dark, 126, GreyOf24({{128, 128, 128}}, 0)[0], 0}));
  for (int i = 0; i < 256; ++i)
    EXPECT_EQ(img->Palette().Entries[i] >> 24, i == dark ? 0u : 255u) << i;
  EXPECT_EQ(img->Image()->Palette().Entries[dark] >> 24, 255u) << "the drawing stays opaque";
}

TEST(GreyMode, LastTransparentEntryWins) {
  CImagePtr img = Make(2, 1, 8);
  img->SetPalette(PaletteOf({0x00FFFFFFu, 0xFF000000u, 0x00000000u}));
  img->SetPixelFormat(PixelFormat8bppIndexed);
  img->ChangeToGrayMode(0);
  EXPECT_EQ(img->Palette().Entries[0] >> 24, 0u);
  EXPECT_EQ(img->Palette().Entries[255] >> 24, 255u);
}

TEST(GreyMode, FourBitOddWidthAndOneBitThroughThePalette) {
  CImagePtr four = Make(3, 2, 4);
  four->SetPalette(PaletteOf({0xFF000000u, 0xFFFFFFFFu, 0xFF0000FFu}));
  for (int y = 0; y < 2; ++y) {
    four->Pointer()[y * four->Stride()] = 0x12;      // pixels 1, 2
    four->Pointer()[y * four->Stride() + 1] = 0x2F;  // pixel 2 in the high nibble; low nibble unused
  }
  four->ChangeToGrayMode(0);
  for (int y = 0; y < 2; ++y)
    EXPECT_EQ(std::vector<uint8_t>(four->Pointer() + y * four->Stride(), four->Pointer() + y * four->Stride() + 3),
              (std::vector<uint8_t>{255, 77, 77}));

  CImagePtr mono = Make(9, 1, 1);
  mono->SetPalette(PaletteOf({0xFFFFFFFFu, 0xFF000000u}));
  mono->Pointer()[0] = 0xA0;  // pixels 0 and 2 are index 1 (black)
  mono->Pointer()[1] = 0x00;
  mono->ChangeToGrayMode(0);
  EXPECT_EQ(std::vector<uint8_t>(mono->Pointer(), mono->Pointer() + 9),
            (std::vector<uint8_t>{0, 255, 0, 255, 255, 255, 255, 255, 255}));
}

}  // namespace
