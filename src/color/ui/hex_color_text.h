#pragma once
#include <cstdint>
#include <string>

// The colour picker's hexadecimal box holds the COLORREF number (0x00BBGGRR) in upper
// case without leading zeros: red is "FF", blue "FF0000".
namespace ColorPickerHex {

// Reads the leading hexadecimal digits of a text (an empty text reads as 0). The value
// saturates just past 0x7FFFFFFF, so a long pasted text never wraps into a colour.
int64_t ReadHex(const std::string& text);

std::string HexText(int64_t value);

}  // namespace ColorPickerHex
