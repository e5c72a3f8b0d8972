#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "adjust/tone_table.h"

namespace adjust_ui {

// The five levels of one channel.
struct LevelValues {
  int32_t InputBlack = 0, InputGray = 127, InputWhite = 255, OutputBlack = 0, OutputWhite = 255;
  bool operator==(const LevelValues&) const = default;
};
// Composite (or grey), red, green, blue.
using LevelSet = std::array<LevelValues, 4>;

// Where the grey point lies between black and white.
double GrayRatioOf(const LevelValues& v);
// The grey point after black or white moved: at the kept ratio, off both ends.
int32_t FollowingGray(const LevelValues& v, double ratio);

// Input markers: 1 black, 2 grey, 3 white; output markers: 1 black, 2 white.
int32_t NearestInputMarker(const LevelValues& v, double x);
int32_t NearestOutputMarker(const LevelValues& v, double x);
// Sets a marker's value within its limits; black and white take the grey point along.
void SetInputLevel(LevelValues& v, double ratio, int32_t marker, int32_t value);
void SetOutputLevel(LevelValues& v, int32_t marker, int32_t value);

// The preset list's items ("" for a separator) and the index of "自定".
const std::vector<const char*>& LevelPresetNames();
constexpr int32_t kLevelCustomPreset = 12;
// A preset's values; nothing for separators and the custom item.
std::optional<LevelSet> LevelPreset(int32_t index);

// The red, green and blue tables of a set: each channel's levels table followed by the
// composite one.
std::array<ToneTable, 3> LevelTables(const LevelSet& set);

}  // namespace adjust_ui
