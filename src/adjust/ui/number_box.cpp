/*
 * Converts between number box text and integers, and decides what a wheel notch or leaving a box
 * does to the value. An empty optional from WheelStep or CheckOnLeaving means there is nothing to
 * change.
 */
#include "adjust/ui/number_box.h"

#include <charconv>
#include <limits>

#include "image/utility_text.h"

namespace adjust_ui {

std::string SignedText(int32_t value) {
  std::string text = std::to_string(value);
  if (value > 0) text.insert(text.begin(), '+');
  return text;
}

// A value outside min .. max is not stepped in either direction: with 0 .. 100, a value of 150
// gives nothing.
std::optional<int32_t> WheelStep(int32_t value, uint32_t wParam, int32_t min, int32_t max) {
  if (int32_t(wParam) <= 0) {
    if (min < value && value <= max) return value - 1;
  } else if (min <= value && value < max) {
    return value + 1;
  }
  return std::nullopt;
}

std::optional<int32_t> BoxInteger(const std::string& text) {
  if (!Utility::IsIntegerText(text)) return std::nullopt;
  const char* first = text.data();
  const char* last = first + text.size();
  // from_chars accepts no leading plus and stops at a percent sign, which would fail the end check
  // below, so both are cut off first.
  if (first != last && *first == '+') ++first;
  if (last != first && last[-1] == '%') --last;
  int32_t value = 0;
  const auto [end, ec] = std::from_chars(first, last, value);
  // A number too long for 32 bits is beyond either end of any box's range.
  if (ec == std::errc::result_out_of_range)
    return text[0] == '-' ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
  if (ec != std::errc() || end != last) return std::nullopt;
  return value;
}

std::optional<LeaveCorrection> CheckOnLeaving(const std::string& text, const std::string& lastValid,
                                              int32_t min, int32_t max) {
  const std::string bounds = std::to_string(min) + "和" + std::to_string(max);
  const std::optional<int32_t> value = BoxInteger(text);
  if (!value) {
    // An empty box, or one left with a bare sign: the last valid value comes back.
    return LeaveCorrection{lastValid, "无效数字项，要求" + bounds + "之间的整数。已插入前一个值。"};
  }
  if (*value >= min && *value <= max) return std::nullopt;
  // In 0 .. 255, 300 becomes "255" and -5 becomes "0"; overlong numbers arrive as a 32-bit limit
  // and take the same path.
  return LeaveCorrection{std::to_string(*value < min ? min : max),
                         "要求" + bounds + "之间的整数。已插入最接近的数值。"};
}

}  // namespace adjust_ui
