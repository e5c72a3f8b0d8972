/*
 * Converts a gradient between its two texts, the editor's stop list and the arrays the fills take.
 * Both directions of the editor's path go through whole pixel columns, so positions there are
 * multiples of 1/380. SwatchBlend leaves the columns out and keeps the positions as written. Both
 * text readers rest on ReadPairs, which decides where a damaged list ends, and no state is kept
 * between calls.
 */
#include "color/gradient_stops.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <utility>

#include "base/pixel_math.h"
#include "image/utility_pixel.h"

namespace GradientStops {

namespace {

constexpr double kMostColumn = 1e9;

std::string_view Trimmed(std::string_view item) {
  while (!item.empty() && (item.front() == ' ' || item.front() == '\t')) item.remove_prefix(1);
  while (!item.empty() && (item.back() == ' ' || item.back() == '\t')) item.remove_suffix(1);
  // from_chars accepts no plus sign, so one is dropped here; a second one makes the callers refuse
  // the item.
  if (!item.empty() && item.front() == '+') item.remove_prefix(1);
  return item;
}

// The items of a list text, split at every ",".
std::vector<std::string_view> Items(const std::string& text) {
  // The views point into the text, which must outlive them. An empty text gives one empty item,
  // which the item readers refuse.
  std::vector<std::string_view> items;
  const std::string_view all(text);
  size_t start = 0;
  for (;;) {
    const size_t comma = all.find(',', start);
    items.push_back(all.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return items;
}

std::optional<int32_t> ColorItem(std::string_view item) {
  item = Trimmed(item);
  if (item.empty() || item.front() == '+') return std::nullopt;
  // Read as 64 bits so that a colour outside the signed range, such as 4294967295, is refused by
  // the check below instead of wrapping to -1.
  int64_t v = 0;
  const auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), v);
  if (ec != std::errc() || end != item.data() + item.size() || v < INT32_MIN || v > INT32_MAX) return std::nullopt;
  return int32_t(v);
}

std::optional<double> PositionItem(std::string_view item) {
  item = Trimmed(item);
  if (item.empty() || item.front() == '+') return std::nullopt;
  double v = 0;
  // from_chars ignores the C locale, which Qt sets from the environment.
  const auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), v, std::chars_format::general);
  // The end check refuses trailing characters, as in "0.5x"; isfinite refuses "inf" and "nan",
  // which from_chars reads as numbers.
  if (ec != std::errc() || end != item.data() + item.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// The readable leading items of both lists, pairwise.
std::vector<std::pair<int32_t, double>> ReadPairs(const std::string& colorText, const std::string& positionText) {
  const std::vector<std::string_view> colors = Items(colorText);
  const std::vector<std::string_view> positions = Items(positionText);
  std::vector<std::pair<int32_t, double>> pairs;
  for (size_t i = 0; i < colors.size() && i < positions.size(); ++i) {
    const std::optional<int32_t> c = ColorItem(colors[i]);
    const std::optional<double> p = PositionItem(positions[i]);
    // Stopping, not skipping, keeps every colour paired with the position of the same index.
    if (!c || !p) break;
    pairs.emplace_back(*c, *p);
  }
  return pairs;
}

int32_t PackedColor(const GradientStop& s) {
  return int32_t(Utility::PackColor(uint8_t(s.Alpha), uint8_t(s.Red), uint8_t(s.Green), uint8_t(s.Blue)));
}

// Selection sort by column: the first of the smallest columns comes first.
void SortByColumn(std::vector<GradientStop>& stops) {
  for (size_t i = 0; i + 1 < stops.size(); ++i) {
    size_t least = i;
    for (size_t j = i + 1; j < stops.size(); ++j)
      if (stops[j].X < stops[least].X) least = j;
    // The swap can reorder stops of equal columns: 7a, 7b, 5 becomes 5, 7b, 7a. A stable sort
    // would give a different result.
    if (least != i) std::swap(stops[i], stops[least]);
  }
}

}  // namespace

double PositionOfColumn(int32_t x) { return (double(x) - kBarLeft) / kBarWidth; }

int32_t ColumnOfPosition(double position) {
  const double x = double(kBarWidth) * position + kBarLeft;
  // The clamp comes first because a huge position would not fit the 32-bit column. Position 0.5
  // gives 380 x 0.5 + 5 = 195.
  return RoundHalfEven(Clamp(x, -kMostColumn, kMostColumn));
}

std::vector<GradientStop> ParseGradientStops(const std::string& colorText, const std::string& positionText) {
  std::vector<GradientStop> stops;
  for (const auto& [color, position] : ReadPairs(colorText, positionText)) {
    GradientStop s;
    Utility::UnpackColor(uint32_t(color), s.Alpha, s.Red, s.Green, s.Blue);
    s.X = ColumnOfPosition(position);
    stops.push_back(s);
  }
  return stops;
}

std::string PositionText(double position) {
  if (position == 0) return "0";  // also for -0
  char buffer[40];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, position, std::chars_format::general, 15);
  // to_chars writes no terminating zero, so the length comes from result.ptr.
  return std::string(buffer, result.ptr);
}

StopTexts WriteStopTexts(const std::vector<GradientStop>& stops) {
  StopTexts texts;
  for (size_t i = 0; i < stops.size(); ++i) {
    if (i > 0) {
      texts.Colors += ',';
      texts.Positions += ',';
    }
    texts.Colors += std::to_string(PackedColor(stops[i]));
    // Columns 5, 195 and 385 are written as "0", "0.5" and "1". Fifteen digits are far finer than
    // half a column, so parsing the text gives the same bar column back.
    texts.Positions += PositionText(PositionOfColumn(stops[i].X));
  }
  return texts;
}

void BuildGradientArrays(const std::vector<GradientStop>& stops, std::vector<int32_t>& colors,
                         std::vector<float>& positions) {
  std::vector<GradientStop> copy = stops;
  // Equal columns would make a hard step the brush cannot place; a run of them becomes
  // consecutive columns, each compared with its already nudged neighbour.
  for (size_t i = 0; i + 1 < copy.size(); ++i)
    if (copy[i + 1].X == copy[i].X) copy[i + 1].X = copy[i].X + 1;
  // Sorting comes after the nudging, which therefore compares neighbours in list order: columns 5,
  // 5, 5 have become 5, 6, 7 by now.
  SortByColumn(copy);
  colors.clear();
  positions.clear();
  if (copy.empty()) return;
  colors.reserve(copy.size() + 2);
  positions.reserve(copy.size() + 2);
  // A first stop at column 100 lies at 95 / 380 = 0.25; the extra entry at 0 holds its colour flat
  // up to there.
  if (copy.front().X != kBarLeft) {
    colors.push_back(PackedColor(copy.front()));
    positions.push_back(0.0f);
  }
  for (const GradientStop& s : copy) {
    colors.push_back(PackedColor(s));
    positions.push_back(float(PositionOfColumn(s.X)));
  }
  if (copy.back().X != kBarRight) {
    colors.push_back(PackedColor(copy.back()));
    positions.push_back(1.0f);
  }
}

bool ArraysFromTexts(const std::string& colorText, const std::string& positionText, std::vector<int32_t>& colors,
                     std::vector<float>& positions) {
  const std::vector<GradientStop> stops = ParseGradientStops(colorText, positionText);
  // Returning before BuildGradientArrays, which clears both arrays, is what leaves the caller's
  // arrays untouched.
  if (stops.empty()) return false;
  // Positions come back rounded to columns: 0.333 lands on column 132 and returns as 127 / 380,
  // about 0.3342.
  BuildGradientArrays(stops, colors, positions);
  return true;
}

void SwatchBlend(const std::string& colorText, const std::string& positionText, std::vector<uint32_t>& colors,
                 std::vector<float>& positions) {
  colors.clear();
  positions.clear();
  const std::vector<std::pair<int32_t, double>> pairs = ReadPairs(colorText, positionText);
  if (pairs.empty()) return;
  // The right end takes the colour list's last colour, even past the last position.
  int32_t last = pairs.back().first;
  const std::vector<std::string_view> items = Items(colorText);
  // Starts at the first colour without a readable pair: colours "1,2,3" with positions "0,0.5"
  // give two pairs, and 3 becomes the end colour.
  for (size_t i = pairs.size(); i < items.size(); ++i) {
    const std::optional<int32_t> c = ColorItem(items[i]);
    if (!c) break;
    last = *c;
  }
  // The end entries are added even when a stop already sits at 0 or 1, so two stops at 0 and 1
  // give positions 0, 0, 1, 1.
  colors.push_back(uint32_t(pairs.front().first));
  positions.push_back(0.0f);
  for (const auto& [color, position] : pairs) {
    colors.push_back(uint32_t(color));
    positions.push_back(float(position));
  }
  colors.push_back(uint32_t(last));
  positions.push_back(1.0f);
}

}  // namespace GradientStops
