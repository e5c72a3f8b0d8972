// Channel mixer: weighted sums of the old channels plus a constant.
#include <gtest/gtest.h>

#include "colour_adjust_test_helpers.h"

namespace {

using namespace adjust_test;

TEST(ChannelMixer, RowsOfTheMix) {
  // The twelve values are three rows of four, for new red, green and blue: the weights of old red,
  // green and blue in percent, then the constant.
  const auto mix = [](Colour c, std::array<int, 12> v) {
    return MapOne(c, [&](CImage& i) {
      return i.ChannelMixer(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11]);
    });
  };
  const std::array<int, 12> identity = {100, 0, 0, 0, 0, 100, 0, 0, 0, 0, 100, 0};
  EXPECT_EQ(mix({200, 100, 50}, identity), (Colour{200, 100, 50}));
  EXPECT_EQ(mix({200, 100, 50}, {50, 50, 0, 0, 0, 100, 0, 0, 0, 0, 100, 0}), (Colour{150, 100, 50}));
  // The constant is a percentage of the full range: -50 takes about 127.5 from red, 200 to 72, and
  // 10 adds about 25.5 to green, 100 to 125.
  EXPECT_EQ(mix({200, 100, 50}, {100, 0, 0, -50, 0, 100, 0, 10, 0, 0, 100, 0}), (Colour{72, 125, 50}));
  // Weights are rounded to 1/128 steps first: 33 becomes 42, and 255 * 126 / 128 = 251. An exact
  // 99 percent would give 252.
  EXPECT_EQ(mix({255, 255, 255}, {33, 33, 33, 0, 33, 33, 33, 0, 33, 33, 33, 0}), (Colour{251, 251, 251}));
  // All outputs from the old values: swapping red and blue.
  EXPECT_EQ(mix({200, 100, 50}, {0, 0, 100, 0, 0, 100, 0, 0, 100, 0, 0, 0}), (Colour{50, 100, 200}));
  // The dialog's extremes and far beyond them are limited to bytes.
  EXPECT_EQ(mix({200, 100, 50}, {200, 200, 200, 200, -200, -200, -200, -200, 0, 0, 0, 200}), (Colour{255, 0, 255}));
  // Scaling 2000000000 by 1.28 leaves the 32-bit range. An intermediate that wrapped could change
  // sign and turn a 255 into 0.
  EXPECT_EQ(mix({1, 1, 1}, {2000000000, 0, 0, 0, -2000000000, 0, 0, 0, 0, 0, 0, 2000000000}), (Colour{255, 0, 255}));
}

TEST(ChannelMixer, OtherFormatsAndAlpha) {
  // The list {255, 0} holds mask bytes, not alpha: the first pixel swaps red and blue, the second
  // is unselected and keeps its colour.
  EXPECT_EQ(MapRow({{10, 20, 30}, {10, 20, 30}},
                   [](CImage& i) { return i.ChannelMixer(0, 0, 100, 0, 0, 100, 0, 0, 100, 0, 0, 0); },
                   PixelFormat32bppARGB, {255, 0}),
            (std::vector<Colour>{{30, 20, 10}, {10, 20, 30}}));
  // Grey and indexed pictures report success, yet both pixel bytes and palette must stay as they
  // were.
  for (int32_t format : {PixelFormat8bppGray, PixelFormat8bppIndexed, PixelFormat4bppIndexed}) {
    CImage img;
    ASSERT_TRUE(Make(img, format, 6, 2, [](int32_t x, int32_t, int32_t) { return uint8_t(x * 33); }));
    img.SetPalette(TestPalette(16));
    Selected sel(img);
    const Snapshot before = Take(img);
    EXPECT_TRUE(img.ChannelMixer(0, 0, 100, 0, 0, 100, 0, 0, 100, 0, 0, 0));
    EXPECT_TRUE(img.BlackAndWhite(40, 60, 40, 60, 20, 80, true, 30, 50));
    EXPECT_EQ(Take(img), before);
    img.SetSelection(nullptr);
  }
}

}  // namespace
