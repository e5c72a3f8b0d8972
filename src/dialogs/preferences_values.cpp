/*
 * Holds the fixed tables and number parsing behind the settings controls, and copies a group of
 * AppSettings values out and back. Take and Restore are a pair: a Snapshot taken before editing
 * brings those values back. The lookups and the two text functions keep no state and answer
 * unusable input with a null, a clamp, a fallback or an empty optional.
 */
#include "dialogs/preferences_values.h"

#include <algorithm>
#include <cstdlib>

#include "image/utility_text.h"
#include "settings/app_settings.h"

namespace Preferences {

namespace {

using platform::Rgb;
const GridPreset kPresets[] = {
    {2, Rgb(255, 255, 255), Rgb(204, 204, 204)}, {3, Rgb(153, 153, 153), Rgb(102, 102, 102)},
    {4, Rgb(102, 102, 102), Rgb(51, 51, 51)},    {6, Rgb(255, 255, 255), Rgb(255, 204, 204)},
    {7, Rgb(255, 255, 255), Rgb(255, 216, 189)}, {8, Rgb(255, 255, 255), Rgb(204, 228, 204)},
    {9, Rgb(255, 255, 255), Rgb(204, 224, 248)}, {10, Rgb(255, 255, 255), Rgb(220, 204, 248)},
};

}  // namespace

// A search rather than direct indexing, because the indices have a gap: index 6 is the fourth
// entry.
const GridPreset* GridPresetAt(int32_t index) {
  for (const GridPreset& p : kPresets)
    if (p.Index == index) return &p;
  return nullptr;
}

int32_t CellSizeOf(int32_t gridSizeIndex) {
  static const int32_t sizes[4] = {0, 4, 8, 16};
  // The clamp keeps the lookup inside the table: -1 gives 0 and 7 gives 16.
  return sizes[std::clamp(gridSizeIndex, 0, 3)];
}

Snapshot Take() {
  using namespace AppSettings;
  // Filled by position, so the order must match the fields of Snapshot; two swapped neighbours of
  // one type would still compile.
  return {MaxHistoryStep,           MaxOpenFileCount,  MaxHistoryListCount,        CheckBoardFirstColor,
          CheckBoardSecondColor,    CheckBoardGridType, CheckBoardGridSize,        CheckBoardSize,
          MarchingAntStartPos,      MarchingAntColorOne, MarchingAntColorTwo,      RGBWorkingSpace,
          CheckBmp32or16Alpha,      IgnoreExif,        UseUpperCase,               ShowPromptSaveNotSupported,
          ShowPromptChangeToGrayMode, Ignore24Alpha};
}

void Restore(const Snapshot& s) {
  using namespace AppSettings;
  MaxHistoryStep = s.MaxHistoryStep;
  MaxOpenFileCount = s.MaxOpenFileCount;
  MaxHistoryListCount = s.MaxHistoryListCount;
  CheckBoardFirstColor = s.CheckBoardFirstColor;
  CheckBoardSecondColor = s.CheckBoardSecondColor;
  CheckBoardGridType = s.CheckBoardGridType;
  CheckBoardGridSize = s.CheckBoardGridSize;
  CheckBoardSize = s.CheckBoardSize;
  MarchingAntStartPos = s.MarchingAntStartPos;
  MarchingAntColorOne = s.MarchingAntColorOne;
  MarchingAntColorTwo = s.MarchingAntColorTwo;
  RGBWorkingSpace = s.RGBWorkingSpace;
  CheckBmp32or16Alpha = s.CheckBmp32or16Alpha;
  IgnoreExif = s.IgnoreExif;
  UseUpperCase = s.UseUpperCase;
  ShowPromptSaveNotSupported = s.ShowPromptSaveNotSupported;
  ShowPromptChangeToGrayMode = s.ShowPromptChangeToGrayMode;
  Ignore24Alpha = s.Ignore24Alpha;
}

int32_t CheckedNumber(const std::string& text, int32_t min, int32_t max, int32_t fallback) {
  if (!Utility::IsIntegerText(text) || text.find('%') != std::string::npos) return fallback;
  const long long v = std::strtoll(text.c_str(), nullptr, 10);
  // Clamped while still 64 bits wide, so 5000000000 with a max of 100 gives 100 instead of a
  // wrapped number.
  return int32_t(std::clamp<long long>(v, min, max));
}

std::optional<int32_t> WheelStep(const std::string& text, int32_t min, int32_t max, bool forward) {
  if (!Utility::IsIntegerText(text)) return std::nullopt;
  const long long v = std::strtoll(text.c_str(), nullptr, 10);
  // With 0 to 10, "10" has no step forward and "15" has none in either direction; the text is not
  // pulled into range.
  if (forward && min <= v && v < max) return int32_t(v + 1);
  if (!forward && min < v && v <= max) return int32_t(v - 1);
  return std::nullopt;
}

}  // namespace Preferences
