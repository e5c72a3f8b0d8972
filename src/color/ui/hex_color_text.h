#pragma once
#include <cstdint>
#include <string>

// The colour picker's hexadecimal box holds the colour as a web colour number,
// 0xRRGGBB, in upper case without leading zeros: red is "FF0000", blue "FF".
namespace ColorPickerHex {

// The number the box shows for a colour, and the channels a number stands for.
inline int64_t RgbNumber(int32_t red, int32_t green, int32_t blue) {
  return (int64_t(red & 0xFF) << 16) | (int64_t(green & 0xFF) << 8) | int64_t(blue & 0xFF);
}
inline int32_t RedOf(int64_t n) { return int32_t((n >> 16) & 0xFF); }
inline int32_t GreenOf(int64_t n) { return int32_t((n >> 8) & 0xFF); }
inline int32_t BlueOf(int64_t n) { return int32_t(n & 0xFF); }

// Reads the leading hexadecimal digits of a text (an empty text reads as 0). The value
// saturates just past 0x7FFFFFFF, so a long pasted text never wraps into a colour.
int64_t ReadHex(const std::string& text);

std::string HexText(int64_t value);

}  // namespace ColorPickerHex
