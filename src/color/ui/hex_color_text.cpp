/*
 * Converts between hexadecimal text and a number; ReadHex stops at the first character that is no
 * hex digit.
 */
#include "color/ui/hex_color_text.h"

namespace ColorPickerHex {

int64_t ReadHex(const std::string& text) {
  constexpr int64_t kPastLimit = int64_t(0x7FFFFFFF) + 1;
  int64_t value = 0;
  for (const char c : text) {
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else break;
    value = value * 16 + digit;
    // Clamping after each digit keeps the next value * 16 + digit far inside 64 bits.
    if (value >= kPastLimit) value = kPastLimit;
  }
  return value;
}

std::string HexText(int64_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  // The loop would leave zero as an empty text.
  if (value <= 0) return "0";
  std::string text;
  for (; value > 0; value /= 16) text.insert(text.begin(), kDigits[value % 16]);
  return text;
}

}  // namespace ColorPickerHex
