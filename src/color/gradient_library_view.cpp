/*
 * Works out the geometry of the preset list: a layout from view kind and entry count, then from
 * that layout the entries to draw and the entry under a point. Drawing and hit testing must use
 * the same layout, or clicks land on other entries.
 */
#include "color/gradient_library_view.h"

#include <algorithm>
#include <cmath>

#include "base/pixel_math.h"

namespace GradientLibraryView {

int32_t CellSize(int32_t kind) {
  static constexpr int32_t kSizes[kKindCount] = {20, 32, 64, 20, 34};
  return kind >= 0 && kind < kKindCount ? kSizes[kind] : 32;
}

bool IsGrid(int32_t kind) { return kind == 1 || kind == 2; }

Layout LayoutFor(int32_t kind, int32_t count, int32_t marked) {
  Layout l;
  l.Kind = kind >= 0 && kind < kKindCount ? kind : 1;
  l.CellSize = CellSize(l.Kind);
  const double h = l.CellSize;
  // Counts a partly visible row: 5.2 rows give 6. A whole number goes to the even neighbour, so 5
  // and 6 both give 6.
  l.Rows = RoundHalfEven(kAreaHeight / h + 0.5);
  if (IsGrid(l.Kind)) {
    l.Columns = int32_t(std::floor(kEntryWidth / h));
    const double fullRows = double(count) / l.Columns;
    l.ScrollEnabled = !(l.Rows - 1 >= fullRows);
    if (l.ScrollEnabled) l.ScrollMax = RoundHalfEven(fullRows + 0.5) + 1 - l.Rows;
  } else {
    l.Columns = 1;
    l.ScrollEnabled = !(l.Rows - 1 >= count);
    // With 14 entries and 6 rows the maximum is 9, which shows entries 9 to 13 in the 5 full rows.
    if (l.ScrollEnabled) l.ScrollMax = count - l.Rows + 1;
  }
  if (l.ScrollEnabled && marked >= 0) l.ScrollValue = std::min(marked / l.Columns, l.ScrollMax);
  return l;
}

// With no entries Last is -1, below First, so the range is empty.
Range VisibleRange(const Layout& l, int32_t count) {
  Range r;
  r.First = l.ScrollValue * l.Columns;
  // One entry beyond the visible rows is included; it lies wholly below the area.
  r.Last = std::min(r.First + l.Rows * l.Columns, count - 1);
  return r;
}

int32_t EntryAt(const Layout& l, int32_t count, double x, double y) {
  if (x < 0 || y < 0) return -1;
  const int32_t h = l.CellSize;
  const int64_t row = int64_t(std::floor(y / h)) + l.ScrollValue;
  int64_t index;
  if (IsGrid(l.Kind)) {
    // A point right of the last column names no entry (not one of the next row).
    if (x >= double(h) * l.Columns) return -1;
    index = int64_t(std::floor(x / h)) + row * l.Columns;
  } else {
    index = row;
  }
  return index < count ? int32_t(index) : -1;
}

}  // namespace GradientLibraryView
