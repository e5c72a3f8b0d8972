/*
 * Converts between channel values and positions on the picker's field and bar. RingPosition and
 * MarkerRow turn values into pixel positions, and SetChannelFromBar turns a bar position back into
 * a value. Their formulas must follow the axes painted by ColorPickerFills, or the marks would
 * point at other colours.
 */
#include "color/ui/color_picker_marks.h"

#include "base/pixel_math.h"

namespace ColorPickerMarks {

RingPoint RingPosition(int32_t channel, const ColorPickerValues& v) {
  using namespace ColorPickerChannel;
  // The ring spreads hue over 360 degrees where the fills use 359, so at hue 359 it sits
  // one column left of the column showing that hue; kept so marks and values agree.
  switch (channel) {
    case Hue:
      // Saturation 40 and brightness 80 give column 102, row 51.
      return {RoundHalfEven(v.Saturation * 255 / 100.0), RoundHalfEven((100 - v.Brightness) * 255 / 100.0)};
    case Saturation:
      return {RoundHalfEven(v.Hue / 360.0 * 255), RoundHalfEven((100 - v.Brightness) / 100.0 * 255)};
    case Brightness:
      return {RoundHalfEven(v.Hue / 360.0 * 255), RoundHalfEven((100 - v.Saturation) / 100.0 * 255)};
    case Red: return {v.Blue, 255 - v.Green};
    case Green: return {v.Blue, 255 - v.Red};
    case Blue: return {v.Red, 255 - v.Green};
    case L: return {v.A + 128, 127 - v.B};
    case A: return {v.B + 128, RoundHalfEven((100 - v.L) / 100.0 * 255)};
    case B: return {v.A + 128, RoundHalfEven((100 - v.L) / 100.0 * 255)};
    default: return {};
  }
}

int32_t MarkerRow(int32_t channel, const ColorPickerValues& v) {
  using namespace ColorPickerChannel;
  switch (channel) {
    // Divides by 359 to match the hue bar: hue 359 is row 0.
    case Hue: return 255 - RoundHalfEven(v.Hue / 359.0 * 255);
    case Saturation: return 255 - RoundHalfEven(v.Saturation / 100.0 * 255);
    case Brightness: return 255 - RoundHalfEven(v.Brightness / 100.0 * 255);
    case Red: return 255 - v.Red;
    case Green: return 255 - v.Green;
    case Blue: return 255 - v.Blue;
    case L: return 255 - RoundHalfEven(v.L / 100.0 * 255);
    case A: return 127 - v.A;
    case B: return 127 - v.B;
    default: return 0;
  }
}

double ClampToBar(double c) {
  if (!(c >= kBarTop)) return kBarTop;  // also not a number
  return c > kBarBottom ? kBarBottom : c;
}

// Does no range check, so c must already lie within the bar, as ClampToBar leaves it. Just the
// chosen field is written; values of the other colour models in v are not recalculated here.
void SetChannelFromBar(int32_t channel, double c, ColorPickerValues& v) {
  using namespace ColorPickerChannel;
  const double fromBottom = kBarBottom - c;
  switch (channel) {
    case Hue: v.Hue = RoundHalfEven(fromBottom / 255 * 359); break;
    case Saturation: v.Saturation = RoundHalfEven(fromBottom / 255 * 100); break;
    case Brightness: v.Brightness = RoundHalfEven(fromBottom / 255 * 100); break;
    case Red: v.Red = RoundHalfEven(fromBottom); break;
    case Green: v.Green = RoundHalfEven(fromBottom); break;
    case Blue: v.Blue = RoundHalfEven(fromBottom); break;
    case L: v.L = RoundHalfEven(fromBottom / 255 * 100); break;
    // Inverse of MarkerRow's 127 - v.A with row 0 at c = 5: c = 5 gives 127, c = 260 gives -128.
    case A: v.A = RoundHalfEven(132 - c); break;
    case B: v.B = RoundHalfEven(132 - c); break;
    default: break;
  }
}

}  // namespace ColorPickerMarks
