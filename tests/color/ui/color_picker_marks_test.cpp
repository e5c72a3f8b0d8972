/*
 * Checks the arithmetic between channel values and pixel positions in both directions.
 * RingPosition and MarkerRow turn values into a point in the field and a row on the bar, while
 * SetChannelFromBar turns a bar position back into a value. The expected numbers are literals,
 * many of them at or near a half, so a change of rounding shows up here.
 */
#include "color/ui/color_picker_marks.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace ColorPickerMarks;
namespace Ch = ColorPickerChannel;

ColorPickerValues Values() {
  ColorPickerValues v;
  v.Red = 10, v.Green = 20, v.Blue = 30;
  v.Hue = 180, v.Saturation = 30, v.Brightness = 70;
  v.L = 33, v.A = -5, v.B = 0;
  return v;
}

TEST(ColorPickerMarks, RingPositionPerChannel) {
  struct Case {
    int32_t Channel, X, Y;
  };
  // Hue 180 on 360 gives 127.5, which rounds to the even 128.
  const Case cases[] = {
      {Ch::Hue, 76, 76},          // 30 * 2.55 = 76.5 -> 76
      {Ch::Saturation, 128, 76},  // (100 - 70) / 100 * 255
      {Ch::Brightness, 128, 178},  // 178.5 -> 178
      {Ch::Red, 30, 235},
      {Ch::Green, 30, 245},
      {Ch::Blue, 10, 235},
      {Ch::L, 123, 127},
      {Ch::A, 128, 171},  // 0.67 * 255 = 170.85
      {Ch::B, 123, 171},
  };
  for (const Case& c : cases) {
    const RingPoint p = RingPosition(c.Channel, Values());
    EXPECT_EQ(p.X, c.X) << "channel " << c.Channel;
    EXPECT_EQ(p.Y, c.Y) << "channel " << c.Channel;
  }
  ColorPickerValues v = Values();
  v.Hue = 359;
  // 359 / 360 * 255 = 254.29, so the highest hue stops one column short of the edge.
  EXPECT_EQ(RingPosition(Ch::Saturation, v).X, 254);
}

TEST(ColorPickerMarks, MarkerRowPerChannel) {
  ColorPickerValues v = Values();
  v.Hue = 300;
  // Rows count down from the top: red 10 gives 255 - 10 = 245, L 33 gives 0.67 * 255 = 170.85, so
  // 171, and a* -5 gives 127 + 5 = 132.
  const std::pair<int32_t, int32_t> cases[] = {
      {Ch::Hue, 42},  {Ch::Saturation, 179}, {Ch::Brightness, 77}, {Ch::Red, 245}, {Ch::Green, 235},
      {Ch::Blue, 225}, {Ch::L, 171},         {Ch::A, 132},         {Ch::B, 127},
  };
  for (auto [channel, row] : cases) EXPECT_EQ(MarkerRow(channel, v), row) << "channel " << channel;
  v.A = -128;
  EXPECT_EQ(MarkerRow(Ch::A, v), 255);
  v.A = 127;
  EXPECT_EQ(MarkerRow(Ch::A, v), 0);
}

TEST(ColorPickerMarks, RingPenTurnsBlackAbove381) {
  ColorPickerValues v;
  // The sum decides: 3 * 127 = 381 is still white, and one more step in blue makes 382 and black.
  v.Red = 127, v.Green = 127, v.Blue = 127;
  EXPECT_TRUE(RingPenIsWhite(v));
  v.Blue = 128;
  EXPECT_FALSE(RingPenIsWhite(v));
}

TEST(ColorPickerMarks, BarPositionsGiveTheChannelRangeAndClamp) {
  EXPECT_EQ(ClampToBar(-40), 5);
  EXPECT_EQ(ClampToBar(400), 260);
  // NaN compares false with every number, so the clamp has to send it to an end of the bar
  // explicitly or by the way its comparisons are arranged.
  EXPECT_EQ(ClampToBar(std::nan("")), 5);
  struct Case {
    int32_t Channel;
    // The member pointer lets one loop read back whichever value the channel is meant to change.
    int32_t ColorPickerValues::*Field;
    int32_t Top, Bottom;
  };
  const Case cases[] = {
      {Ch::Hue, &ColorPickerValues::Hue, 359, 0},      {Ch::Saturation, &ColorPickerValues::Saturation, 100, 0},
      {Ch::Brightness, &ColorPickerValues::Brightness, 100, 0}, {Ch::Red, &ColorPickerValues::Red, 255, 0},
      {Ch::Green, &ColorPickerValues::Green, 255, 0},  {Ch::Blue, &ColorPickerValues::Blue, 255, 0},
      {Ch::L, &ColorPickerValues::L, 100, 0},          {Ch::A, &ColorPickerValues::A, 127, -128},
      {Ch::B, &ColorPickerValues::B, 127, -128},
  };
  for (const Case& c : cases) {
    ColorPickerValues v;
    SetChannelFromBar(c.Channel, kBarTop, v);
    EXPECT_EQ(v.*c.Field, c.Top) << "channel " << c.Channel;
    SetChannelFromBar(c.Channel, kBarBottom, v);
    EXPECT_EQ(v.*c.Field, c.Bottom) << "channel " << c.Channel;
  }
  ColorPickerValues v;
  // The bar starts at 5, so this is row 42, the same row MarkerRow gives for hue 300: the two
  // directions agree.
  SetChannelFromBar(Ch::Hue, 5 + 42, v);  // (260 - 47) / 255 * 359 = 299.87
  EXPECT_EQ(v.Hue, 300);
}

}  // namespace
