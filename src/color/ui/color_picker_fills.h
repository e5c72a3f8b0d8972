#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "color/ui/color_picker_values.h"

// The pictures behind the colour picker's field and bar: 24-bit top-down pixels in
// blue, green, red order, rows without padding. Field: the two other channels of the
// chosen channel's model at its current value. Bar: the chosen channel from its maximum
// (top row) to its minimum, at the current values of the other two.
namespace ColorPickerFills {

constexpr int32_t kFieldSize = 256;
constexpr int32_t kFieldStride = kFieldSize * 3;
constexpr int32_t kBarWidth = 20;
constexpr int32_t kBarHeight = 256;
constexpr int32_t kBarStride = kBarWidth * 3;

// Snaps a channel to the nearest of the six web-safe levels 0, 51, ... 255.
constexpr std::array<uint8_t, 256> MakeWebColorTable() {
  std::array<uint8_t, 256> t{};
  for (int i = 0; i < 256; ++i) t[std::size_t(i)] = uint8_t((i + 25) / 51 * 51);
  return t;
}
inline constexpr std::array<uint8_t, 256> WebColorTable = MakeWebColorTable();

// bits: kFieldSize rows of kFieldStride bytes.
void FillField(int32_t channel, const ColorPickerValues& values, bool webColors, uint8_t* bits);
// bits: kBarHeight rows of kBarStride bytes.
void FillBar(int32_t channel, const ColorPickerValues& values, bool webColors, uint8_t* bits);

}  // namespace ColorPickerFills
