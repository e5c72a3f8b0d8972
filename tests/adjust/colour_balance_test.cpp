// Colour balance: the channel tables of the three curves, whole colours with and
// without preserved luminosity, and the formats it handles.
#include <gtest/gtest.h>

#include <vector>

#include "adjust/colour_balance.h"
#include "colour_adjust_test_helpers.h"

namespace {

using namespace adjust_test;

// The three settings of one channel. At and Expected run in parallel: the table at At[k] must hold
// Expected[k], so both need the same length.
struct TableCase {
  int Shadow, Middle, Highlight;
  std::vector<int> At, Expected;
};

TEST(ColorBalance, TablesOfOneValue) {
  const std::vector<int> at = {0, 32, 64, 100, 128, 200, 255};
  // The three curves act quite differently on the same input: shadow 50 moves 0 only to 3 but 64
  // to 107, while highlight 50 lifts 0 to 50. A middle setting of 50 takes 128 to 161 and is the
  // one used on red in the tests below.
  const TableCase cases[] = {
      {0, 50, 0, at, {0, 46, 89, 131, 161, 222, 254}},
      {0, -50, 0, {0, 32, 64, 100, 127, 160, 200, 255}, {0, 17, 38, 68, 93, 128, 177, 255}},
      {50, 0, 0, at, {3, 69, 107, 146, 176, 250, 255}},
      {-50, 0, 0, at, {0, 0, 14, 50, 79, 157, 251}},
      {0, 0, 50, at, {50, 82, 113, 149, 176, 242, 255}},
      {0, 0, -50, at, {0, 0, 20, 53, 79, 149, 204}},
      // The single-precision curves decide these two entries.
      {-80, 0, 0, {111}, {32}},
      {0, 0, -80, {144}, {65}},
      // Far beyond the dialog's range: limited to 0..255 at every stage.
      {100000, 0, 0, {0, 255}, {255, 255}},
      {0, -100000, 0, {1, 128}, {0, 0}},
  };
  for (const TableCase& c : cases) {
    // Builds the table directly, without a picture, so a failure here points to the curves and not
    // to the walk or the blending.
    const ToneTable t = ColourBalanceTable(c.Shadow, c.Middle, c.Highlight);
    for (size_t k = 0; k < c.At.size(); ++k)
      EXPECT_EQ(t[size_t(c.At[k])], c.Expected[k]) << c.Shadow << "/" << c.Middle << "/" << c.Highlight << " at "
                                                    << c.At[k];
  }
}

TEST(ColorBalance, WholeColoursWithAndWithoutLuminosity) {
  const std::vector<Colour> row = {{100, 120, 140}, {200, 100, 50}, {128, 128, 128}};
  const auto run = [&](bool preLum) {
    return MapRow(row, [&](CImage& i) { return i.ColorBalance(0, 0, 0, 50, 0, 0, 0, 0, 0, preLum); });
  };
  // The fourth argument is the middle setting of red, so only red moves, by the table above: 100
  // to 131 and 128 to 161.
  EXPECT_EQ(run(false), (std::vector<Colour>{{131, 120, 140}, {222, 100, 50}, {161, 128, 128}}));
  // Preserved luminosity brings back the old mean of largest and smallest channel. (100, 120, 140)
  // has 120; the tables give (131, 120, 140) with 130; the result (121, 110, 130) is at 120 again.
  EXPECT_EQ(run(true), (std::vector<Colour>{{121, 110, 130}, {216, 86, 34}, {146, 110, 110}}));
}

TEST(ColorBalance, AllZeroLeavesEveryColourInBothModes) {
  // (68, 32, 130) is one the lightness model's round trip would move.
  const std::vector<Colour> row = {{68, 32, 130}, {241, 194, 107}, {1, 2, 3}, {255, 254, 0}};
  // The 32-bit format makes MapRow check as well that alpha stays untouched in both modes.
  for (bool preLum : {false, true})
    EXPECT_EQ(MapRow(row, [&](CImage& i) { return i.ColorBalance(0, 0, 0, 0, 0, 0, 0, 0, 0, preLum); },
                     PixelFormat32bppARGB),
              row);
}

TEST(ColorBalance, FeatheredMaskBlendsEachChannelWithItsOwnTable) {
  const std::vector<Colour> row = {{128, 128, 128}, {128, 128, 128}};
  // The mask blends the finished colour, after luminosity is restored. Full strength takes 128 to
  // (146, 110, 110); at mask 100 the step is 18 * 100 / 255 = 7, giving (135, 121, 121).
  EXPECT_EQ(MapRow(row, [](CImage& i) { return i.ColorBalance(0, 0, 0, 50, 0, 0, 0, 0, 0, true); },
                   PixelFormat24bppRGB, {255, 100}),
            (std::vector<Colour>{{146, 110, 110}, {128 + 18 * 100 / 255, 128 - 18 * 100 / 255, 128 - 18 * 100 / 255}}));
}

TEST(ColorBalance, EightBitPalettesOnlyAmongTheOtherFormats) {
  CImage indexed;
  ASSERT_TRUE(Make(indexed, PixelFormat8bppIndexed, 3, 1, [](int32_t x, int32_t, int32_t) { return uint8_t(x); }));
  ColorPalette p;
  // Two entries are filled but only one is counted, so the second shows whether the adjustment
  // stops at Count.
  p.Count = 1;
  p.Entries[0] = 0x40646E82u;  // (100, 110, 130)... red 100, green 110, blue 130
  p.Entries[1] = 0x40646E82u;
  indexed.SetPalette(p);
  Selected sel(indexed);
  // A weak mask on one pixel must not weaken the palette change: entry 0 is expected to take the
  // full table value.
  sel.Select(indexed, 2, 0, 2, 0, 10);
  ASSERT_TRUE(indexed.ColorBalance(0, 0, 0, 50, 0, 0, 0, 0, 0, false));
  const ToneTable red = ColourBalanceTable(0, 50, 0);
  // Only the red byte is replaced and the top byte 0x40 stays. Red 100 becomes 131, so the entry
  // turns into 0x40836E82.
  EXPECT_EQ(indexed.Palette().Entries[0], 0x40006E82u | uint32_t(red[100]) << 16);
  EXPECT_EQ(indexed.Palette().Entries[1], 0x40646E82u) << "beyond Count";
  indexed.SetSelection(nullptr);

  // These two formats accept the call and return true, but neither pixels nor palette may change,
  // even with all nine settings at 50.
  for (int32_t format : {PixelFormat4bppIndexed, PixelFormat8bppGray}) {
    CImage img;
    ASSERT_TRUE(Make(img, format, 5, 2, [](int32_t x, int32_t, int32_t) { return uint8_t(x * 40); }));
    img.SetPalette(TestPalette(16));
    Selected s(img);
    const Snapshot before = Take(img);
    EXPECT_TRUE(img.ColorBalance(50, 50, 50, 50, 50, 50, 50, 50, 50, true));
    EXPECT_EQ(Take(img), before);
    img.SetSelection(nullptr);
  }
}

}  // namespace
