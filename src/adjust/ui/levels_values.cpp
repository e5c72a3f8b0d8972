/*
 * Does the arithmetic of levels editing: it finds the marker nearest a position, moves it within
 * its limits, supplies preset sets and turns a set into lookup tables. The grey ratio is not kept
 * here. A caller takes it from GrayRatioOf and hands it to SetInputLevel, where a move of black or
 * white places grey through FollowingGray.
 */
#include "adjust/ui/levels_values.h"

#include <algorithm>
#include <cmath>

#include "adjust/ui/curves_levels_frame.h"
#include "base/pixel_math.h"

namespace adjust_ui {

double GrayRatioOf(const LevelValues& v) {
  // The defaults give 127 / 255, about 0.498; a zero span gives the middle instead of dividing by
  // zero.
  const int32_t span = v.InputWhite - v.InputBlack;
  return span == 0 ? 0.5 : double(v.InputGray - v.InputBlack) / span;
}

int32_t FollowingGray(const LevelValues& v, double ratio) {
  int32_t g = RoundHalfEven((v.InputWhite - v.InputBlack) * ratio + v.InputBlack);
  // Rounding can land grey on an end: black 10, white 12 and ratio 0.1 give 10, moved to 11. White
  // must be at least black + 2, or no value lies between them.
  if (g == v.InputBlack) g = v.InputBlack + 1;
  if (g == v.InputWhite) g = v.InputWhite - 1;
  return g;
}

int32_t NearestInputMarker(const LevelValues& v, double x) {
  x = std::clamp(x, 4.0, 260.0);
  const int32_t db = RoundHalfEven(std::abs(x - v.InputBlack));
  const int32_t dg = RoundHalfEven(std::abs(x - v.InputGray));
  const int32_t dw = RoundHalfEven(std::abs(x - v.InputWhite));
  // Both comparisons are strict, so grey wins a tie with either neighbour: grey 127 and white 129
  // at x 128 pick grey.
  int32_t marker = db < dg ? 1 : 2;
  const int32_t chosen = marker == 1 ? db : dg;
  if (dw < chosen) marker = 3;
  return marker;
}

int32_t NearestOutputMarker(const LevelValues& v, double x) {
  return std::abs(x - v.OutputWhite) > std::abs(x - v.OutputBlack) ? 1 : 2;
}

void SetInputLevel(LevelValues& v, double ratio, int32_t marker, int32_t value) {
  switch (marker) {
    case 1:
      // The gap of 2 leaves room for grey: with white 100, a value of 120 becomes 98 and grey goes
      // to 99.
      v.InputBlack = std::max(std::min(value, v.InputWhite - 2), 0);
      v.InputGray = FollowingGray(v, ratio);
      break;
    case 2: v.InputGray = std::clamp(value, v.InputBlack + 1, v.InputWhite - 1); break;
    case 3:
      v.InputWhite = std::min(std::max(value, v.InputBlack + 2), 255);
      v.InputGray = FollowingGray(v, ratio);
      break;
    default: break;
  }
}

void SetOutputLevel(LevelValues& v, int32_t marker, int32_t value) {
  (marker == 1 ? v.OutputBlack : v.OutputWhite) = std::clamp(value, 0, 255);
}

const std::vector<const char*>& LevelPresetNames() {
  static const std::vector<const char*> names = {
      "默认值",      "",         "较暗", "增加对比度1", "增加对比度2", "增加对比度3", "加亮阴影",
      "较亮",        "中间调较亮", "中间调较暗", "怀旧风采", "",  "自定"};
  return names;
}

std::optional<LevelSet> LevelPreset(int32_t index) {
  auto composite = [](int32_t b, int32_t g, int32_t w) {
    LevelSet s{};
    s[0] = {b, g, w, 0, 255};
    return s;
  };
  // The case numbers are positions in LevelPresetNames, so both lists and kLevelCustomPreset must
  // change together.
  switch (index) {
    case 0: return LevelSet{};
    case 2: return composite(15, 135, 255);
    case 3: return composite(10, 127, 245);
    case 4: return composite(20, 127, 235);
    case 5: return composite(30, 127, 225);
    case 6: return composite(0, 85, 225);
    case 7: return composite(0, 115, 230);
    case 8: return composite(0, 108, 255);
    case 9: return composite(0, 152, 255);
    // This preset leaves the composite at its defaults and shifts only the red and blue grey
    // points.
    case 10: {
      LevelSet s{};
      s[1].InputGray = 111;
      s[3].InputGray = 146;
      return s;
    }
    default: return std::nullopt;
  }
}

std::array<ToneTable, 3> LevelTables(const LevelSet& set) {
  std::array<ToneTable, 4> t;
  for (size_t c = 0; c < 4; ++c) {
    const LevelValues& v = set[c];
    t[c] = CImage::GetAdjustLevelArray(v.InputBlack, v.InputGray, v.InputWhite, v.OutputBlack, v.OutputWhite, 0, 255);
  }
  return ComposedTables(t[0], t[1], t[2], t[3]);
}

}  // namespace adjust_ui
