/*
 * Holds the fixed data of the adjustment dialogs and the arithmetic around it: the mode and
 * slider-row lists, twips turned into pixels, hues into thumb positions, and the edits of a 16 x
 * 16 colour table. CellAt turns a point into the cell number that MakeTransparent, SetPickedEntry
 * and EntryColor take. The table itself belongs to the caller, and its Count says how many entries
 * are valid, so an edit beyond the end has to fill the gap and raise Count.
 */
#include "adjust/ui/adjust_modes.h"

#include <algorithm>
#include <cmath>

#include "base/pixel_math.h"
#include "color/colour_sets.h"
#include "image/pixel_format.h"

namespace adjust_ui {

namespace {

constexpr uint32_t kOpaque = 0xFF000000u;

// A COLORREF (red in the low byte) as a palette entry (blue in the low byte), opaque.
uint32_t EntryOf(COLORREF c) {
  // Red and blue change places: pure red, 0x0000FF as a COLORREF, becomes the entry 0xFFFF0000.
  return kOpaque | uint32_t(platform::RedOf(c)) << 16 | uint32_t(platform::GreenOf(c)) << 8 | platform::BlueOf(c);
}

// Entries from..to-1 opaque black, so that the table reaches `to`.
void GrowTo(ColorPalette& table, int32_t to) {
  // Starts at Count, so entries in use stay as they are; with `to` at or below Count nothing
  // changes.
  for (int32_t i = int32_t(table.Count); i < to; ++i) table.Entries[i] = kOpaque;
  if (to > int32_t(table.Count)) table.Count = uint32_t(to);
}

}  // namespace

const std::vector<AdjustMode>& AdjustModes() {
  // Built at the first call and kept to the end of the program, so the pointers FindAdjustMode
  // hands out stay valid.
  static const std::vector<AdjustMode> modes = {
      {"BrightAndContrast", "亮度对比度", 5000, 2100, 0, 0, 0, 225, false},
      {"Exposure", "曝光度", 5000, 2100, 7, 0, 0, 225, false},
      {"Posterize", "色调分离", 5900, 2100, 1, 0, 0, 288, true},
      {"Threshold", "阈值", 5700, 2900, 2, 0, 0, 280, true},
      {"Equalize", "色调均化", 5600, 2250, 3, 0, 0, 270, true},
      {"ColorBalance", "色彩平衡", 6400, 3800, 4, 0, 0, 320, false},
      {"GradientMap", "渐变隐射", 6300, 3300, 5, 0, 0, 310, true},
      {"AdjustHSB", "色相/饱和度", 5300, 3350, 6, 0, 0, 248, false},
      {"HighLow", "阴影/高光", 5600, 7600, 8, 6, 5, 273, true},
      {"ColorTable", "颜色表", 5600, 5000, -1, 0, 0, 273, false},
  };
  return modes;
}

const AdjustMode* FindAdjustMode(const std::string& key) {
  for (const AdjustMode& m : AdjustModes())
    if (key == m.Key) return &m;
  return nullptr;
}

// The division drops the remainder: 5000 twips are 333 px outside and 327 inside.
int32_t ClientWidthOfTwips(int32_t twips) { return twips / 15 - 6; }
int32_t ClientHeightOfTwips(int32_t twips) { return twips / 15 - 26; }

const std::array<HighLowRow, 8>& HighLowRows() {
  static const std::array<HighLowRow, 8> rows = {{
      {"阴影 ", "数量(&A):", 0, 200, 200, 35},
      {"阴影 ", "色调宽度(&T):", 0, 100, 100, 50},
      {"阴影 ", "饱和度(&S):", 0, 200, 200, 90},
      {"高光", "数量(&U):", 0, 200, 200, 0},
      {"高光", "色调宽度(&N):", 0, 100, 100, 50},
      {"高光", "饱和度(&D):", 0, 100, 200, 0},
      {"调整", "半径(&R):", 0, 100, 100, 30},
      {"调整", "颜色校正(&C):", 0, 200, 200, 100},
  }};
  return rows;
}

// Offset 50 gives hue 90; HueThumbPos turns 90 into 150, since its positions count from the left
// end with the centre at 100.
int32_t HueOfOffset(int32_t offset) { return RoundHalfEven(offset / 100.0 * 180); }
int32_t HueThumbPos(int32_t hue) { return RoundHalfEven(hue / 180.0 * 100 + 100); }

uint32_t TableCapacity(int32_t pixelFormat) { return pixelFormat == PixelFormat4bppIndexed ? 16u : 256u; }

std::optional<int32_t> CellAt(double x, double y) {
  const int32_t rx = RoundHalfEven(x), ry = RoundHalfEven(y);
  // The picture keeps the pointer while the button is held: a release may lie anywhere.
  if (rx < 0 || ry < 0 || rx >= 256 || ry >= 256) return std::nullopt;
  // The row's first cell plus the column: the point (20, 35) gives 32 + 1 = 33, for which CellLeft
  // returns 16 and CellTop 32.
  return ry / 16 * 16 + rx / 16;
}

int32_t CellLeft(int32_t cell) { return cell % 16 * 16; }
int32_t CellTop(int32_t cell) { return cell / 16 * 16; }

ColorPalette BuiltInTable(int32_t listPosition, const ColorPalette& table, uint32_t capacity) {
  const std::vector<COLORREF>* colours = nullptr;
  switch (listPosition) {
    case 2: colours = &ColorTables::DefaultSwatchColors; break;
    case 3: colours = &ColorTables::MacSystemPaletteData; break;
    case 4: colours = &ColorTables::WindowsSystemPaletteData; break;
    case 5: colours = &ColorTables::WebSafePaletteData; break;
    case 6: break;
    // Such a table comes back whole, without the cut to `capacity`.
    default: return table;
  }
  ColorPalette out = table;
  // Grey has no colour list and counts as 256 entries; at capacity 16 it is therefore the darkest
  // part of the ramp, levels 0 to 15.
  const uint32_t n = std::min<uint32_t>(colours ? uint32_t(colours->size()) : 256u, std::min(capacity, 256u));
  for (uint32_t i = 0; i < n; ++i)
    out.Entries[i] = colours ? EntryOf((*colours)[i]) : kOpaque | i << 16 | i << 8 | i;
  out.Count = n;
  return out;
}

void MakeTransparent(ColorPalette& table, int32_t cell) {
  // Making everything opaque first is what keeps a second transparent entry from arising.
  for (uint32_t i = 0; i < table.Count; ++i) table.Entries[i] |= kOpaque;
  if (cell < int32_t(table.Count)) {
    // Only the alpha goes; the colour stays in the entry and shows again once another cell is made
    // transparent.
    table.Entries[cell] &= 0x00FFFFFFu;
    return;
  }
  // With Count 10 and cell 12, entries 10 and 11 become black, entry 12 transparent and Count 13.
  GrowTo(table, cell);
  table.Entries[cell] = 0;
  table.Count = uint32_t(cell + 1);
}

void SetPickedEntry(ColorPalette& table, int32_t cell, COLORREF color) {
  GrowTo(table, cell);
  table.Entries[cell] = EntryOf(color);
  table.Count = std::max(table.Count, uint32_t(cell + 1));
}

COLORREF EntryColor(const ColorPalette& table, int32_t cell) {
  if (cell < 0 || cell >= int32_t(std::min(table.Count, 256u))) return 0;
  const uint32_t e = table.Entries[cell];
  // The alpha is dropped, so a transparent entry still yields its stored colour.
  return platform::Rgb(int(e >> 16 & 0xFF), int(e >> 8 & 0xFF), int(e & 0xFF));
}

}  // namespace adjust_ui
