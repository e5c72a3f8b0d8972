#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/colors.h"

namespace adjust_ui {

// One command of the multi-mode adjustment dialog: its key (also its settings section),
// caption, outer window size in twips, the panel it shows and where, the left edge of
// the OK/Cancel column and whether the opening shows one run at once.
struct AdjustMode {
  const char* Key;
  const char* Caption;
  int32_t WidthTwips, HeightTwips;
  int32_t Panel;  // -1: the colour table's own layout
  int32_t PanelX, PanelY;
  int32_t ColumnX;
  bool RunsAtOpening;
};

// The ten modes in menu order; nothing for an unknown key.
const std::vector<AdjustMode>& AdjustModes();
const AdjustMode* FindAdjustMode(const std::string& key);

// The client size of a window whose outer size is given in twips: 15 twips a pixel, less
// a frame of 3 px each side and a caption of 20 px.
int32_t ClientWidthOfTwips(int32_t twips);
int32_t ClientHeightOfTwips(int32_t twips);

// The shadows/highlights rows: group, label, slider range and opening value.
struct HighLowRow {
  const char* Group;
  const char* Label;
  int32_t Min, Max;  // the slider's range
  int32_t BoxMax;    // the number box goes from Min to here
  int32_t Opening;
};
const std::array<HighLowRow, 8>& HighLowRows();

// The hue of a hue/saturation slider at thumb offset o (-100 .. 100 from the centre),
// and the thumb's left edge for a typed hue.
int32_t HueOfOffset(int32_t offset);
int32_t HueThumbPos(int32_t hue);

// ---- the colour table ----

// The entries a table may hold for an image of that pixel format: 16 for 4-bit indexed.
uint32_t TableCapacity(int32_t pixelFormat);
// The cell under a point of the table picture; nothing outside the 16 x 16 grid.
std::optional<int32_t> CellAt(double x, double y);
// The top-left corner of a cell in the table picture.
int32_t CellLeft(int32_t cell);
int32_t CellTop(int32_t cell);

// The built-in table at a list position of the table list (2 default swatches, 3 Mac OS,
// 4 Windows, 5 web-safe, 6 grey), cut to `capacity`; other positions keep `table`.
ColorPalette BuiltInTable(int32_t listPosition, const ColorPalette& table, uint32_t capacity);
// A press on cell i while the transparency button is down: at most one entry
// transparent, the table grown with opaque black up to i when i lies beyond it.
void MakeTransparent(ColorPalette& table, int32_t cell);
// A confirmed pick for cell i: the table grown with opaque black up to i, entry i the
// colour, opaque.
void SetPickedEntry(ColorPalette& table, int32_t cell, COLORREF color);
// Entry i as a COLORREF, or black beyond the table.
COLORREF EntryColor(const ColorPalette& table, int32_t cell);

}  // namespace adjust_ui
