#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "platform/colors.h"

// One stored parameter: where it lives in the settings store, what it holds and the
// values it may take. The settings record, the tool options and the filter dialogs
// describe their values with these rows, so that each default is written once, in
// its row, and every value read back from the store passes the same checks.
enum class ParamType : uint8_t {
  Integer,  // a whole number from Minimum to Maximum
  Choice,   // a whole number that is one of Allowed
  Real,     // a finite number from Minimum to Maximum
  Boolean,  // stored as the word True or False
  Text,     // any text
};

struct ParamRow {
  std::string_view Section;
  std::string_view Key;
  ParamType Type = ParamType::Integer;
  // Numbers and truth values (0 or 1). Whole-number rows stay within 32 bits, which a
  // double holds exactly.
  double Default = 0;
  double Minimum = 0;
  double Maximum = 0;
  std::span<const int32_t> Allowed = {};
  std::string_view Caption = {};
  std::string_view DefaultText = {};  // Text rows

  constexpr int32_t IntDefault() const { return int32_t(Default); }
  constexpr bool BoolDefault() const { return Default != 0; }
};

// A value of a row: int32_t for Integer and Choice, double for Real, bool for Boolean,
// std::string for Text.
using ParamValue = std::variant<int32_t, double, bool, std::string>;

namespace Params {

constexpr ParamRow Integer(std::string_view section, std::string_view key, int32_t value, int32_t minimum,
                            int32_t maximum, std::string_view caption = {}) {
  return {section, key, ParamType::Integer, double(value), double(minimum), double(maximum), {}, caption};
}
constexpr ParamRow Choice(std::string_view section, std::string_view key, int32_t value,
                           std::span<const int32_t> allowed, std::string_view caption = {}) {
  return {section, key, ParamType::Choice, double(value), 0, 0, allowed, caption};
}
constexpr ParamRow Real(std::string_view section, std::string_view key, double value, double minimum,
                         double maximum, std::string_view caption = {}) {
  return {section, key, ParamType::Real, value, minimum, maximum, {}, caption};
}
constexpr ParamRow Boolean(std::string_view section, std::string_view key, bool value,
                            std::string_view caption = {}) {
  return {section, key, ParamType::Boolean, value ? 1.0 : 0.0, 0, 1, {}, caption};
}
constexpr ParamRow Text(std::string_view section, std::string_view key, std::string_view value,
                         std::string_view caption = {}) {
  return {section, key, ParamType::Text, 0, 0, 0, {}, caption, value};
}
// A COLORREF as stored: 0x00BBGGRR, no system colours.
constexpr ParamRow Color(std::string_view section, std::string_view key, COLORREF value,
                          std::string_view caption = {}) {
  return Integer(section, key, value, 0, 0xFFFFFF, caption);
}
// Any 32-bit value.
constexpr ParamRow AnyLong(std::string_view section, std::string_view key, int32_t value,
                            std::string_view caption = {}) {
  return Integer(section, key, value, INT32_MIN, INT32_MAX, caption);
}

ParamValue DefaultValue(const ParamRow& row);
// True when the value has the row's type and lies within what the row allows.
bool Fits(const ParamRow& row, const ParamValue& value);

// The value of a stored text, or nothing when the text is unreadable or out of the
// row's range. Blanks around a number and a leading "+" are accepted; a truth value
// is True or False in any case, or a whole number (non-zero is True).
std::optional<ParamValue> ParseParam(const ParamRow& row, std::string_view text);
// The stored form: decimal text, True or False, the shortest text that reads back
// to the same double, or the text itself.
std::string ParamText(const ParamValue& value);

// The number readers behind ParseParam, for lists of numbers in one text.
std::optional<int64_t> ReadWholeNumber(std::string_view text);
std::optional<double> ReadRealNumber(std::string_view text);
std::optional<float> ReadSingleNumber(std::string_view text);

}  // namespace Params
