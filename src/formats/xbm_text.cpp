#include "formats/xbm_text.h"

#include <cstring>
#include <string_view>

namespace XbmText {

namespace {

// Sides beyond this are refused long before the pixel-memory cap matters.
constexpr int64_t kLargestNumber = int64_t(1) << 40;

bool IsBlank(uint8_t c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(uint8_t(s.front()))) s.remove_prefix(1);
  while (!s.empty() && IsBlank(uint8_t(s.back()))) s.remove_suffix(1);
  return s;
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// A decimal number with blanks around it; stops at the first character that does not
// belong to it. Negative values count as 0 (no side), huge ones saturate.
int64_t ReadNumber(std::string_view s) {
  s = Trim(s);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  int64_t value = 0;
  for (char c : s) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
    if (value > kLargestNumber) value = kLargestNumber;
  }
  return negative ? 0 : value;
}

// The number after `name` and one separating character.
int64_t NumberAfter(std::string_view field, size_t nameAt, size_t nameLength) {
  const size_t from = nameAt + nameLength + 1;
  return from >= field.size() ? 0 : ReadNumber(field.substr(from));
}

int HexDigit(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The "0" of a lower-case "0x" prefix is no digit.
int DigitAt(const uint8_t* text, size_t size, size_t at) {
  if (text[at] == '0' && at + 1 < size && text[at + 1] == 'x') return -1;
  return HexDigit(text[at]);
}

std::array<uint8_t, 256> MakeFlipTable() {
  std::array<uint8_t, 256> t{};
  for (int v = 0; v < 256; ++v) {
    int reversed = 0;
    for (int b = 0; b < 8; ++b)
      if (v & (1 << b)) reversed |= 0x80 >> b;
    t[size_t(v)] = uint8_t(255 - reversed);
  }
  return t;
}

}  // namespace

bool ReadHeader(const uint8_t* text, size_t size, bool complete, Header& h) {
  h = Header{};
  const std::string_view all(reinterpret_cast<const char*>(text), size);
  size_t at = 0, lastUseful = 0;
  while (at < size) {
    size_t end = at;
    while (end < size && text[end] != ',' && text[end] != '\r' && text[end] != '\n') {
      if (end - lastUseful > kMostBytesWithoutDefine) return false;
      ++end;
    }
    if (end == size && !complete) return false;  // the field may go on past what was read
    const std::string_view field = Trim(all.substr(at, end - at));
    const size_t fieldStart = at;
    at = end + ((end + 1 < size && text[end] == '\r' && text[end + 1] == '\n') ? 2 : 1);
    // Blank lines between the header lines are common in files edited by hand.
    if (field.empty()) continue;
    if (StartsWith(field, "#define")) {
      size_t p;
      if ((p = field.find("width")) != std::string_view::npos)
        h.Width = NumberAfter(field, p, 5);
      else if ((p = field.find("height")) != std::string_view::npos)
        h.Height = NumberAfter(field, p, 6);
      // Hot-spot and other definitions say nothing about the pixels.
      lastUseful = end;
      continue;
    }
    if (StartsWith(field, "/*")) continue;
    if (field.find("static") == std::string_view::npos) return false;
    h.HasDeclaration = true;
    h.DeclarationStart = fieldStart;
    h.ShortItems = field.find("char") == std::string_view::npos && field.find("short") != std::string_view::npos;
    break;
  }
  if (!h.HasDeclaration && !complete) return false;
  return h.Width > 0 && h.Height > 0 && h.Width <= INT32_MAX && h.Height <= INT32_MAX;
}

bool NextItem(const uint8_t* text, size_t size, size_t& at, uint32_t& value) {
  while (at < size && DigitAt(text, size, at) < 0) ++at;
  if (at >= size) return false;
  value = 0;
  for (int d; at < size && (d = DigitAt(text, size, at)) >= 0; ++at) value = value * 16 + uint32_t(d);
  return true;
}

std::vector<uint32_t> ReadItems(const uint8_t* text, size_t size, size_t at, size_t count) {
  std::vector<uint32_t> items;
  items.reserve(count);
  uint32_t value = 0;
  while (items.size() < count && NextItem(text, size, at, value)) items.push_back(value);
  return items;
}

const std::array<uint8_t, 256>& FlipTable() {
  static const std::array<uint8_t, 256> table = MakeFlipTable();
  return table;
}

}  // namespace XbmText
