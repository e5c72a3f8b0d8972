#pragma once
#include <cstdint>

#include "color/ui/color_picker_values.h"

// Where the colour picker marks its current colour: the ring in the field, the arrow
// markers beside the bar, and the channel value a bar position stands for.
namespace ColorPickerMarks {

struct RingPoint {
  int32_t X = 0;
  int32_t Y = 0;
};

// The field pixel of the current values for the chosen channel.
RingPoint RingPosition(int32_t channel, const ColorPickerValues& values);

// The ring is drawn white on dark colours and black on light ones.
constexpr bool RingPenIsWhite(const ColorPickerValues& v) { return v.Red + v.Green + v.Blue <= 381; }

// The bar row (0 at the top, 255 at the bottom) of the chosen channel's current value.
int32_t MarkerRow(int32_t channel, const ColorPickerValues& values);

// Bar positions in the coordinates of the marker strips, which begin above the bar:
// the bar's row 0 is strip coordinate 5, its row 255 coordinate 260.
constexpr double kBarTop = 5, kBarBottom = 260;

// Clamps a strip coordinate to the bar (not a number counts as the top).
double ClampToBar(double c);

// Sets the chosen channel of values from a strip coordinate already clamped to the bar.
void SetChannelFromBar(int32_t channel, double c, ColorPickerValues& values);

}  // namespace ColorPickerMarks
