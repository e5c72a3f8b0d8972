// Hue, saturation and lightness in the integer model: the colours it gives, the
// untouched dialog, palettes and the formats it leaves alone.
#include <gtest/gtest.h>

#include "adjust/hls_model.h"
#include "colour_adjust_test_helpers.h"

namespace {

using namespace adjust_test;

// One pixel and one setting of the dialog, with the colour AdjustHLS must give back. Settings
// beyond the dialog's ranges are valid input here.
struct HlsCase {
  Colour In;
  int Hue, Sat, Light;
  bool Colorize;
  Colour Out;
};

TEST(AdjustHLS, ColoursOfTheIntegerModel) {
  // A hue shift adds to the pixel's own angle: (200, 100, 50) lies at 20 degrees, so +30 makes 50
  // degrees and green becomes 50 + 150 x 50 / 60 = 175. Light 50 goes halfway to white with the
  // fraction dropped: 200 + 55 / 2 = 227. With Colorize the source hue no longer counts: Hue 0
  // gives cyan and -180 gives red.
  const HlsCase cases[] = {
      {{255, 0, 0}, 180, 0, 0, false, {0, 255, 255}},
      {{255, 0, 0}, 60, 0, 0, false, {255, 255, 0}},
      {{255, 0, 0}, 0, -100, 0, false, {127, 127, 127}},
      {{200, 100, 50}, 30, 0, 0, false, {200, 175, 50}},
      {{200, 100, 50}, -90, 0, 0, false, {175, 50, 200}},
      {{200, 100, 50}, 0, 50, 0, false, {250, 83, 0}},
      {{200, 100, 50}, 0, 0, 50, false, {227, 177, 152}},
      {{200, 100, 50}, 0, 0, -50, false, {100, 50, 25}},
      {{200, 100, 50}, 0, 0, 0, true, {50, 200, 200}},
      {{200, 100, 50}, -180, 0, 0, true, {200, 50, 50}},
      {{128, 128, 128}, 0, 50, 0, true, {65, 191, 191}},
      {{200, 100, 50}, 0, 0, 100, false, {255, 255, 255}},
      {{200, 100, 50}, 0, 0, -100, false, {0, 0, 0}},
      // Beyond the dialog's ranges: hue wraps, saturation and lightness saturate.
      {{255, 0, 0}, 180 + 360 * 3, 0, 0, false, {0, 255, 255}},
      {{255, 0, 0}, -180 - 360 * 5, 0, 0, false, {0, 255, 255}},
      {{200, 100, 50}, 0, 400, 0, false, {250, 83, 0}},
      {{200, 100, 50}, 0, 0, 300, false, {255, 255, 255}},
  };
  for (const HlsCase& c : cases)
    EXPECT_EQ(MapOne(c.In, [&](CImage& i) { return i.AdjustHLS(c.Hue, c.Sat, c.Light, c.Colorize); }), c.Out)
        << c.In << " hue " << c.Hue << " sat " << c.Sat << " light " << c.Light << " colorize " << c.Colorize;
}

// A setting of all zeros must not send pixels through the model: the first two colours of the row
// are the ones that ToHls followed by FromHls shifts, so a round trip would show up here.
TEST(AdjustHLS, ModelRoundTripMovesSomeColoursButAnUntouchedDialogDoesNot) {
  // The model itself moves these by a level...
  int32_t r, g, b;
  HlsColour c = ToHls(68, 32, 130);
  FromHls(c.H, c.S, c.L2, r, g, b);
  EXPECT_EQ((Colour{r, g, b}), (Colour{67, 32, 130}));
  c = ToHls(241, 194, 107);
  FromHls(c.H, c.S, c.L2, r, g, b);
  EXPECT_EQ((Colour{r, g, b}), (Colour{240, 193, 108}));
  // ...but all parameters 0 leave every pixel as it was.
  const std::vector<Colour> row = {{68, 32, 130}, {241, 194, 107}, {200, 100, 50}, {10, 20, 30}};
  EXPECT_EQ(MapRow(row, [](CImage& i) { return i.AdjustHLS(0, 0, 0, false); }), row);
}

// The mask byte weighs the change: at 128 red becomes 255 - 255 x 128 / 255 = 127 and green 0 +
// 128 = 128, while at 0 the source stays.
TEST(AdjustHLS, FeatheredMaskAndAlpha) {
  const std::vector<Colour> row = {{255, 0, 0}, {255, 0, 0}, {255, 0, 0}};
  // (0, 255, 255) blended at 255, 128, 0.
  EXPECT_EQ(MapRow(row, [](CImage& i) { return i.AdjustHLS(180, 0, 0, false); }, PixelFormat32bppARGB, {255, 128, 0}),
            (std::vector<Colour>{{0, 255, 255}, {127, 128, 128}, {255, 0, 0}}));
}

TEST(AdjustHLS, PalettesChangeWhateverTheSelectionAndGreyStays) {
  for (int32_t format : {PixelFormat4bppIndexed, PixelFormat8bppIndexed}) {
    CImage img;
    ASSERT_TRUE(Make(img, format, 4, 2, [](int32_t x, int32_t, int32_t) { return uint8_t(x); }));
    ColorPalette p;
    p.Count = 2;
    p.Entries[0] = 0x80FF0000u;  // red, alpha 0x80
    p.Entries[1] = 0xFFC86432u;  // (200, 100, 50)
    p.Entries[2] = 0x12FF0000u;  // beyond Count
    img.SetPalette(p);
    Selected sel(img);
    // Only pixel 0 is selected, and weakly, yet the entries below change at full strength, because
    // a palette colour is shared by pixels in and out of the selection.
    sel.Select(img, 0, 0, 0, 0, 60);
    const Snapshot before = Take(img);
    ASSERT_TRUE(img.AdjustHLS(180, 0, 0, false));
    EXPECT_EQ(Take(img).Bytes, before.Bytes);
    EXPECT_EQ(img.Palette().Entries[0], 0x8000FFFFu);
    // Hue 20 turned by 180 is 200 degrees: blue takes the largest value 200, red the smallest 50,
    // and green 200 - 150 x 20 / 60 = 150 (0x96).
    EXPECT_EQ(img.Palette().Entries[1], 0xFF3296C8u);
    EXPECT_EQ(img.Palette().Entries[2], 0x12FF0000u);
    img.SetSelection(nullptr);
  }
  // These formats keep pixels and palette even with strong settings and Colorize, but the call
  // still succeeds and sends both events.
  for (int32_t format : {PixelFormat8bppGray, PixelFormat1bppIndexed}) {
    CImage img;
    ASSERT_TRUE(Make(img, format, 9, 3, [](int32_t x, int32_t y, int32_t) { return uint8_t(x * 20 + y); }));
    Selected sel(img);
    EventLog log;
    img.AddListener(&log);
    const Snapshot before = Take(img);
    EXPECT_TRUE(img.AdjustHLS(90, 50, 20, true));
    EXPECT_EQ(Take(img), before);
    EXPECT_EQ(log.Script(), "+色相/饱和度 -色相/饱和度");
    img.RemoveListener(&log);
  }
}

}  // namespace
