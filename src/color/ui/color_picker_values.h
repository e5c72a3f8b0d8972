#pragma once
#include <cstdint>

// The channel shown in the colour picker's field and bar: the index of its channel
// option buttons and of the boxes 0 to 8.
namespace ColorPickerChannel {
constexpr int32_t Hue = 0, Saturation = 1, Brightness = 2;
constexpr int32_t Red = 3, Green = 4, Blue = 5;
constexpr int32_t L = 6, A = 7, B = 8;
}  // namespace ColorPickerChannel

// The picker's current colour in every model. It is not normalised: each model keeps
// what the user set and the others are derived from RGB, so a typed hue stays as typed.
struct ColorPickerValues {
  int32_t Red = 0, Green = 0, Blue = 0;
  int32_t Hue = 0, Saturation = 0, Brightness = 0;
  int32_t L = 0, A = 0, B = 0;
  int32_t Cyan = 0, Magenta = 0, Yellow = 0, Black = 0;
};

// The colour model of a box or channel index: 0 HSB, 1 RGB, 2 L*a*b*, 3 CMYK (boxes 9-12).
constexpr int32_t ColorPickerGroup(int32_t index) { return index >= 9 ? 3 : index / 3; }

// The hue box takes 360 (one full turn), which the HSB conversion has no colour for;
// it is the same direction as 0.
constexpr double ConvertibleHue(int32_t hue) { return hue >= 360 ? hue - 360 : hue; }
