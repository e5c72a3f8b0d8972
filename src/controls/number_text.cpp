#include "controls/number_text.h"

#include <charconv>
#include <cmath>

namespace controls {

std::string NumberText(double value) {
  if (value == 0) return "0";  // also for -0
  // to_chars ignores the C locale, which Qt sets from the environment.
  char buffer[40];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  return std::string(buffer, result.ptr);
}

std::optional<double> ParseNumberText(const std::string& text) {
  size_t start = 0;
  if (!text.empty() && text[0] == '+') start = 1;  // from_chars takes "-" but not "+"
  const char* first = text.data() + start;
  const char* last = text.data() + text.size();
  if (first == last || *first == '+') return std::nullopt;
  bool digit = false;
  for (const char* p = first; p != last; ++p) {
    const char c = *p;
    if (c >= '0' && c <= '9') digit = true;
    else if (c != '.' && !(c == '-' && p == first)) return std::nullopt;  // no exponents, no words
  }
  if (!digit) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(first, last, value, std::chars_format::fixed);
  if (error != std::errc() || end != last || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace controls
