#include "settings/param_row.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Params {

namespace {

// Blanks around a number and one leading "+" are passed over, as hand-edited files
// hold them.
std::string_view NumberPart(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  return text;
}

std::optional<bool> ReadTruth(std::string_view text) {
  std::string word;
  for (char c : text)
    if (c != ' ') word += char(std::tolower(static_cast<unsigned char>(c)));
  if (word == "true") return true;
  if (word == "false") return false;
  if (const std::optional<int64_t> n = ReadWholeNumber(text)) return *n != 0;
  return std::nullopt;
}

template <typename Real>
std::optional<Real> ReadReal(std::string_view text) {
  text = NumberPart(text);
  Real v = 0;
  // from_chars reads "." whatever the C locale is; Qt sets that from the environment.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v))
    return std::nullopt;
  return v;
}

bool InRange(const ParamRow& row, double v) { return v >= row.Minimum && v <= row.Maximum; }

bool IsAllowed(const ParamRow& row, int64_t v) {
  return std::find(row.Allowed.begin(), row.Allowed.end(), v) != row.Allowed.end();
}

bool WholeFits(const ParamRow& row, int64_t v) {
  if (v < INT32_MIN || v > INT32_MAX) return false;
  return row.Type == ParamType::Choice ? IsAllowed(row, v) : InRange(row, double(v));
}

}  // namespace

std::optional<int64_t> ReadWholeNumber(std::string_view text) {
  text = NumberPart(text);
  int64_t v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

std::optional<double> ReadRealNumber(std::string_view text) { return ReadReal<double>(text); }
std::optional<float> ReadSingleNumber(std::string_view text) { return ReadReal<float>(text); }

ParamValue DefaultValue(const ParamRow& row) {
  switch (row.Type) {
    case ParamType::Integer:
    case ParamType::Choice: return row.IntDefault();
    case ParamType::Real: return row.Default;
    case ParamType::Boolean: return row.BoolDefault();
    case ParamType::Text: return std::string(row.DefaultText);
  }
  return row.IntDefault();
}

bool Fits(const ParamRow& row, const ParamValue& value) {
  switch (row.Type) {
    case ParamType::Integer:
    case ParamType::Choice: return std::holds_alternative<int32_t>(value) && WholeFits(row, std::get<int32_t>(value));
    case ParamType::Real:
      return std::holds_alternative<double>(value) && std::isfinite(std::get<double>(value)) &&
             InRange(row, std::get<double>(value));
    case ParamType::Boolean: return std::holds_alternative<bool>(value);
    case ParamType::Text: return std::holds_alternative<std::string>(value);
  }
  return false;
}

std::optional<ParamValue> ParseParam(const ParamRow& row, std::string_view text) {
  switch (row.Type) {
    case ParamType::Integer:
    case ParamType::Choice: {
      const std::optional<int64_t> v = ReadWholeNumber(text);
      if (!v || !WholeFits(row, *v)) return std::nullopt;
      return int32_t(*v);
    }
    case ParamType::Real: {
      const std::optional<double> v = ReadRealNumber(text);
      if (!v || !InRange(row, *v)) return std::nullopt;
      return *v;
    }
    case ParamType::Boolean: {
      const std::optional<bool> v = ReadTruth(text);
      if (!v) return std::nullopt;
      return *v;
    }
    case ParamType::Text: return std::string(text);
  }
  return std::nullopt;
}

std::string ParamText(const ParamValue& value) {
  if (const int32_t* v = std::get_if<int32_t>(&value)) return std::to_string(*v);
  if (const bool* v = std::get_if<bool>(&value)) return *v ? "True" : "False";
  if (const double* v = std::get_if<double>(&value)) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, *v);
    return std::string(buffer, result.ptr);
  }
  return std::get<std::string>(value);
}

}  // namespace Params
