#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/colors.h"

// The settings the preferences dialog edits, the grid presets and cell sizes.
namespace Preferences {

struct GridPreset {
  int32_t Index;
  COLORREF First, Second;
};
// The presets of the grid-colour list by list index (2 to 4, 6 to 10); null for
// "自定" and the separators.
const GridPreset* GridPresetAt(int32_t index);
// 0, 4, 8 or 16 by the grid-size list's index.
int32_t CellSizeOf(int32_t gridSizeIndex);

// A copy of every value the dialog can change, taken when it opens and put back when
// it is cancelled.
struct Snapshot {
  int32_t MaxHistoryStep, MaxOpenFileCount, MaxHistoryListCount;
  COLORREF CheckBoardFirstColor, CheckBoardSecondColor;
  int32_t CheckBoardGridType, CheckBoardGridSize, CheckBoardSize;
  int32_t MarchingAntStartPos;
  COLORREF MarchingAntColorOne, MarchingAntColorTwo;
  int32_t RGBWorkingSpace;
  bool CheckBmp32or16Alpha, IgnoreExif, UseUpperCase, ShowPromptSaveNotSupported, ShowPromptChangeToGrayMode,
      Ignore24Alpha;
};
Snapshot Take();
void Restore(const Snapshot& s);

// The number a box holds if it is an integer text within min .. max; else the nearer
// bound for a number outside, or fallback for no number at all.
int32_t CheckedNumber(const std::string& text, int32_t min, int32_t max, int32_t fallback);
// One wheel notch over a box's text, or nothing when the box stays as it is.
std::optional<int32_t> WheelStep(const std::string& text, int32_t min, int32_t max, bool forward);

}  // namespace Preferences
