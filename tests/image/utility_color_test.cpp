/*
 * Checks the conversions between RGB and HSB, CMY and Lab, and the splitting of a packed colour.
 * The functions return whole numbers through references and for some inputs write nothing, so
 * several tests preset the outputs and look at whether the presets survive. The sample colours
 * cover rounding, clamping, and the branches for dark and grey values.
 */
#include <gtest/gtest.h>

#include "image/utility_color.h"

namespace {

struct Rgb {
  int32_t r, g, b;
};

TEST(UtilityColor, RgbToHsb) {
  // For 128, 64, 32 the span is 96: hue 60 * (64 - 32) / 96 = 20, saturation 96 / 128 = 75 %,
  // brightness 128 / 255 = 50 %. A hue that rounds below 0 gets 360 added, so -1 becomes 359.
  const struct { Rgb in; int32_t h, s, b; } cases[] = {
      {{255, 0, 0}, 0, 100, 100},  {{0, 0, 255}, 240, 100, 100}, {{0, 255, 0}, 120, 100, 100},
      {{255, 0, 1}, 0, 100, 100},  // -0.24 rounds to 0
      {{255, 0, 3}, 359, 100, 100},  // -0.71 rounds to -1
      {{128, 64, 32}, 20, 75, 50}, {{1, 2, 3}, 210, 67, 1},
  };
  for (const auto& c : cases) {
    // No expected value is -1, so an output that was not written shows up as a failure.
    int32_t h = -1, s = -1, b = -1;
    Utility::RgbToHsb(c.in.r, c.in.g, c.in.b, h, s, b);
    EXPECT_EQ(h, c.h) << c.in.r << "," << c.in.g << "," << c.in.b;
    EXPECT_EQ(s, c.s) << c.in.r << "," << c.in.g << "," << c.in.b;
    EXPECT_EQ(b, c.b) << c.in.r << "," << c.in.g << "," << c.in.b;
  }
}

TEST(UtilityColor, RgbToHsbLeavesUndefinedOutputsAlone) {
  int32_t h = 77, s = 66, b = 55;
  Utility::RgbToHsb(0, 0, 0, h, s, b);
  EXPECT_EQ(h, 77);
  EXPECT_EQ(s, 66);
  EXPECT_EQ(b, 0);
  // The outputs carry over from the call for black, which set the brightness alone. A grey has a
  // saturation of 0 but still no hue, so h keeps its 77.
  Utility::RgbToHsb(128, 128, 128, h, s, b);
  EXPECT_EQ(h, 77);
  EXPECT_EQ(s, 0);
  EXPECT_EQ(b, 50);
}

TEST(UtilityColor, HsbToRgb) {
  // Half of 255 is 127.5. The row without saturation expects it cut to 127, while the coloured
  // rows expect 128, so the two paths must not be merged without care.
  const struct { double h, s, v; Rgb out; } cases[] = {
      {0, 0, 50, {127, 127, 127}},   {0, 100, 100, {255, 0, 0}},   {120, 100, 100, {0, 255, 0}},
      {240, 100, 100, {0, 0, 255}},  {20, 75, 50, {128, 64, 32}},  {300, 50, 100, {255, 128, 255}},
      {359.9, 100, 100, {255, 0, 0}},
  };
  for (const auto& c : cases) {
    int32_t r = -1, g = -1, b = -1;
    Utility::HsbToRgb(c.h, c.s, c.v, r, g, b);
    EXPECT_EQ(r, c.out.r) << c.h << "," << c.s << "," << c.v;
    EXPECT_EQ(g, c.out.g) << c.h << "," << c.s << "," << c.v;
    EXPECT_EQ(b, c.out.b) << c.h << "," << c.s << "," << c.v;
  }
}

TEST(UtilityColor, HsbToRgbOutsideTheCircleLeavesTheOutputs) {
  // The valid hues run from 0 up to but not including 360. Others are not wrapped: 725 does not
  // count as 5.
  for (const double hue : {360.0, 725.0, -1.0}) {
    int32_t r = 1, g = 2, b = 3;
    Utility::HsbToRgb(hue, 100, 100, r, g, b);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(g, 2);
    EXPECT_EQ(b, 3);
  }
}

TEST(UtilityColor, CmyBothWays) {
  int32_t c, m, y, k;
  Utility::RgbToCmy(255, 255, 0, c, m, y, k);
  EXPECT_EQ((std::array{c, m, y, k}), (std::array{0, 0, 100, 0}));
  Utility::RgbToCmy(0, 0, 0, c, m, y, k);
  EXPECT_EQ((std::array{c, m, y, k}), (std::array{100, 100, 100, 100}));
  Utility::RgbToCmy(128, 64, 200, c, m, y, k);  // 49.8, 74.9, 21.6
  // K is the smallest of the other three, here 22, and is not subtracted from them.
  EXPECT_EQ((std::array{c, m, y, k}), (std::array{50, 75, 22, 22}));

  int32_t r, g, b;
  Utility::CmyToRgb(50, 0, 100, 99, r, g, b);  // 127.5 rounds to even; K plays no part
  EXPECT_EQ((std::array{r, g, b}), (std::array{128, 255, 0}));
  Utility::CmyToRgb(1, 3, 99, 0, r, g, b);  // 252.45, 247.35, 2.55
  EXPECT_EQ((std::array{r, g, b}), (std::array{252, 247, 3}));
}

TEST(UtilityColor, SplitRgbSkipsSystemColours) {
  int32_t r = 9, g = 9, b = 9;
  Utility::SplitRgb(platform::Rgb(10, 20, 30), r, g, b);
  EXPECT_EQ((std::array{r, g, b}), (std::array{10, 20, 30}));
  // The set high bit makes the value negative, which marks a system colour. The outputs must still
  // hold 10, 20, 30 from the call before.
  Utility::SplitRgb(int32_t(0x80000005), r, g, b);
  EXPECT_EQ((std::array{r, g, b}), (std::array{10, 20, 30}));
}

TEST(UtilityColor, RgbToLabBothForms) {
  // Linearisation leaves 0 and full intensity where they are, so colours made of just these differ
  // by at most 2 between the forms. For 128, 64, 32 the lightness is 35 against 61.
  const struct { Rgb in; std::array<int32_t, 3> exact, fast; } cases[] = {
      {{255, 255, 255}, {100, 0, 0}, {100, 0, 0}},      {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
      {{255, 0, 0}, {53, 80, 67}, {53, 79, 69}},        {{0, 255, 0}, {88, -86, 83}, {87, -87, 84}},
      {{0, 0, 255}, {32, 79, -108}, {31, 79, -108}},
      // The fast form skips linearisation, so mid tones part ways.
      {{128, 64, 32}, {35, 25, 31}, {61, 14, 27}},
      // Dark colours take the linear segment of both forms.
      {{1, 2, 3}, {1, 0, 0}, {3, 0, -6}},
  };
  for (const auto& c : cases) {
    std::array<int32_t, 3> lab{};
    Utility::RgbToLab(uint8_t(c.in.r), uint8_t(c.in.g), uint8_t(c.in.b), lab[0], lab[1], lab[2]);
    EXPECT_EQ(lab, c.exact) << c.in.r << "," << c.in.g << "," << c.in.b;
    Utility::RgbToLabFast(uint8_t(c.in.r), uint8_t(c.in.g), uint8_t(c.in.b), lab[0], lab[1], lab[2]);
    EXPECT_EQ(lab, c.fast) << c.in.r << "," << c.in.g << "," << c.in.b;
  }
}

TEST(UtilityColor, LabToRgb) {
  // A lightness of 2 gives a luminance of 2 / 903.3 = 0.0022; times 12.92 and 255 that is 7.3,
  // hence 7. Results outside a byte are clamped, as in the last row, whose lightness of 150 is
  // beyond the usual 100.
  const struct { double l, a, b; std::array<int32_t, 3> out; } cases[] = {
      {100, 0, 0, {255, 255, 255}}, {50, 0, 0, {119, 119, 119}}, {0, 0, 0, {0, 0, 0}},
      // Below the cube threshold: the linear branch of the inverse.
      {2, 0, 0, {7, 7, 7}},
      {60, 40, -30, {189, 119, 198}}, {30, -20, 50, {59, 78, 0}},  // blue clamps at 0
      {150, 200, -200, {255, 186, 255}},
  };
  for (const auto& c : cases) {
    std::array<int32_t, 3> rgb{};
    Utility::LabToRgb(c.l, c.a, c.b, rgb[0], rgb[1], rgb[2]);
    EXPECT_EQ(rgb, c.out) << c.l << "," << c.a << "," << c.b;
  }
}

}  // namespace
