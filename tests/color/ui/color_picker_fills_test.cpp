/*
 * Recomputes each pixel of the picker's field and bar from per-channel formulas and compares it
 * with the bytes FillField and FillBar write, with and without web snapping. FieldColour and
 * BarColour supply the expected colour, Snap passes it through WebColorTable, and PixelAt decodes
 * the filled buffer. Since the expected side itself leans on WebColorTable and the Utility
 * conversions, the shorter tests after the sweep pin table entries, edge rows and corners with
 * literal numbers.
 */
#include "color/ui/color_picker_fills.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

#include "image/utility_color.h"

namespace {

using namespace ColorPickerFills;
namespace Ch = ColorPickerChannel;

struct Rgb {
  int32_t R = 0, G = 0, B = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

Rgb Hsb(double h, double s, double b) {
  Rgb c;
  Utility::HsbToRgb(h, s, b, c.R, c.G, c.B);
  return c;
}
Rgb Lab(double l, double a, double b) {
  Rgb c;
  Utility::LabToRgb(l, a, b, c.R, c.G, c.B);
  return c;
}

// The field colour of each channel at (x, y), transcribed from the field table.
Rgb FieldColour(int32_t ch, const ColorPickerValues& v, int x, int y) {
  // Row 0 is the top and carries the full 100, row 255 carries 0; row 51 gives 100 * 204 / 255 =
  // 80.
  const double down = 100.0 * (255 - y) / 255;
  switch (ch) {
    case Ch::Hue: return Hsb(v.Hue, 100.0 * x / 255, down);
    // Hue is spread over 359, not 360, so the left and right edges do not both show hue 0.
    case Ch::Saturation: return Hsb(359.0 * x / 255, v.Saturation, down);
    case Ch::Brightness: return Hsb(359.0 * x / 255, down, v.Brightness);
    case Ch::Red: return {v.Red, 255 - y, x};
    case Ch::Green: return {255 - y, v.Green, x};
    case Ch::Blue: return {x, 255 - y, v.Blue};
    // Both axes cover -128 to 127: a* counts up with x, b* counts down with y, so row 255 is b*
    // -128.
    case Ch::L: return Lab(v.L, x - 128, 127 - y);
    case Ch::A: return Lab(down, v.A, x - 128);
    default: return Lab(down, x - 128, v.B);
  }
}

// Sweeps one channel down the bar, highest value at row 0, with the other two components from v.
// Hue is the exception: it runs at full saturation and brightness, so v plays no part.
Rgb BarColour(int32_t ch, const ColorPickerValues& v, int i) {
  const double down = 100.0 * (255 - i) / 255;
  switch (ch) {
    case Ch::Hue: return Hsb(359.0 * (255 - i) / 255, 100, 100);
    case Ch::Saturation: return Hsb(v.Hue, down, v.Brightness);
    case Ch::Brightness: return Hsb(v.Hue, v.Saturation, down);
    case Ch::Red: return {255 - i, v.Green, v.Blue};
    case Ch::Green: return {v.Red, 255 - i, v.Blue};
    case Ch::Blue: return {v.Red, v.Green, 255 - i};
    case Ch::L: return Lab(down, v.A, v.B);
    case Ch::A: return Lab(v.L, 127 - i, v.B);
    default: return Lab(v.L, v.A, 127 - i);
  }
}

Rgb Snap(Rgb c) { return {WebColorTable[size_t(c.R)], WebColorTable[size_t(c.G)], WebColorTable[size_t(c.B)]}; }

// Rows are found by stride, not by width * 3, because a row may end in padding. The bytes lie
// blue, green, red, hence the reversed indices.
Rgb PixelAt(const std::vector<uint8_t>& bits, int32_t stride, int x, int y) {
  const uint8_t* p = bits.data() + size_t(y) * size_t(stride) + size_t(x) * 3;
  return {p[2], p[1], p[0]};
}

// The 0xCD prefill makes a pixel that was not written read as 205,205,205 instead of a plausible
// black.
std::vector<uint8_t> Field(int32_t ch, const ColorPickerValues& v, bool web) {
  std::vector<uint8_t> bits(size_t(kFieldSize) * kFieldStride, 0xCD);
  FillField(ch, v, web, bits.data());
  return bits;
}

std::vector<uint8_t> Bar(int32_t ch, const ColorPickerValues& v, bool web) {
  std::vector<uint8_t> bits(size_t(kBarHeight) * kBarStride, 0xCD);
  FillBar(ch, v, web, bits.data());
  return bits;
}

// The three groups deliberately disagree: RGB 200,30,90 has a hue near 339, not 200. A fill that
// read the wrong group would therefore miss its expected colour.
ColorPickerValues SampleValues() {
  ColorPickerValues v;
  v.Red = 200, v.Green = 30, v.Blue = 90;
  v.Hue = 200, v.Saturation = 60, v.Brightness = 70;
  v.L = 50, v.A = -40, v.B = 25;
  return v;
}

TEST(ColorPickerFills, EveryPixelOfEveryChannelFollowsItsFormula) {
  const ColorPickerValues v = SampleValues();
  for (bool web : {false, true}) {
    for (int32_t ch = 0; ch < 9; ++ch) {
      SCOPED_TRACE(testing::Message() << "channel " << ch << (web ? " web" : ""));
      const std::vector<uint8_t> field = Field(ch, v, web);
      int wrong = 0;
      for (int y = 0; y < kFieldSize; ++y) {
        for (int x = 0; x < kFieldSize; ++x) {
          Rgb want = FieldColour(ch, v, x, y);
          if (web) want = Snap(want);
          // The mismatch is tested first, so wrong counts bad pixels only. The first three are
          // named and the total is reported after the loops, which keeps a broken channel from
          // printing 65536 lines.
          if (!(PixelAt(field, kFieldStride, x, y) == want) && ++wrong < 4) ADD_FAILURE() << "field " << x << "," << y;
        }
      }
      EXPECT_EQ(wrong, 0);
      const std::vector<uint8_t> bar = Bar(ch, v, web);
      for (int i = 0; i < kBarHeight; ++i) {
        Rgb want = BarColour(ch, v, i);
        if (web) want = Snap(want);
        for (int x = 0; x < kBarWidth; ++x) ASSERT_EQ(PixelAt(bar, kBarStride, x, i), want) << "bar " << x << "," << i;
      }
    }
  }
}

TEST(ColorPickerFills, WebTableSnapsToTheSixLevels) {
  // The pairs straddle the midpoints between multiples of 51: 127 / 51 = 2.49 goes down to 102,
  // 128 / 51 = 2.51 goes up to 153.
  const std::pair<int, int> cases[] = {{0, 0},     {25, 0},    {26, 51},   {76, 51},   {77, 102}, {100, 102},
                                       {127, 102}, {128, 153}, {178, 153}, {179, 204}, {229, 204}, {230, 255},
                                       {255, 255}};
  for (auto [in, out] : cases) EXPECT_EQ(WebColorTable[size_t(in)], out) << in;
}

TEST(ColorPickerFills, HueBarRunsFrom359DownTo0WhateverTheColour) {
  ColorPickerValues other = SampleValues();
  other.Saturation = 0, other.Brightness = 10, other.Hue = 17;
  const std::vector<uint8_t> bar = Bar(Ch::Hue, SampleValues(), false);
  // Hue 359 is one degree short of red, which leaves blue at 255 / 60 = 4.25, stored as 4.
  EXPECT_EQ(PixelAt(bar, kBarStride, 0, 0), (Rgb{255, 0, 4}));
  EXPECT_EQ(PixelAt(bar, kBarStride, 19, 255), (Rgb{255, 0, 0}));
  EXPECT_EQ(bar, Bar(Ch::Hue, other, false));
}

TEST(ColorPickerFills, RedFieldShowsBlueAcrossAndGreenDown) {
  ColorPickerValues v;
  v.Red = 200;
  const std::vector<uint8_t> field = Field(Ch::Red, v, false);
  EXPECT_EQ(PixelAt(field, kFieldStride, 0, 0), (Rgb{200, 255, 0}));
  EXPECT_EQ(PixelAt(field, kFieldStride, 255, 0), (Rgb{200, 255, 255}));
  EXPECT_EQ(PixelAt(field, kFieldStride, 100, 255), (Rgb{200, 0, 100}));
}

TEST(ColorPickerFills, LabFieldCornersAreClampedNotWrapped) {
  ColorPickerValues v;
  v.L = 50;
  const std::vector<uint8_t> field = Field(Ch::L, v, false);
  // a* -128, b* 127 lies far outside sRGB: the blue channel sits at 0, red and green in range.
  EXPECT_EQ(PixelAt(field, kFieldStride, 0, 0), Lab(50, -128, 127));
  // A negative component stored in a byte without clamping would wrap to a large value, so an
  // exact 0 tells the two apart.
  EXPECT_EQ(PixelAt(field, kFieldStride, 0, 0).B, 0);
  EXPECT_EQ(PixelAt(field, kFieldStride, 255, 255), Lab(50, 127, -128));
  EXPECT_EQ(PixelAt(field, kFieldStride, 255, 255).G, 0);
}

TEST(ColorPickerFills, HueOf360FillsAsHue0) {
  ColorPickerValues full = SampleValues(), zero = SampleValues();
  full.Hue = 360;
  zero.Hue = 0;
  // These three fills are the ones whose formulas read v.Hue. Whole buffers are compared; both
  // start from the same prefill, so row padding cannot cause a difference.
  EXPECT_EQ(Field(Ch::Hue, full, false), Field(Ch::Hue, zero, false));
  EXPECT_EQ(Bar(Ch::Saturation, full, false), Bar(Ch::Saturation, zero, false));
  EXPECT_EQ(Bar(Ch::Brightness, full, false), Bar(Ch::Brightness, zero, false));
}

}  // namespace
