#pragma once
#include <cstdint>

// The geometry of the gradient library's view: 280 x 110 pixels for the entries, a
// scroll bar that moves by one row, and five kinds of view.
namespace GradientLibraryView {

constexpr int32_t kEntryWidth = 280;
constexpr int32_t kAreaHeight = 110;

// Kinds: 0 names, 1 small thumbnails, 2 large thumbnails, 3 small list, 4 large list.
constexpr int32_t kKindCount = 5;
int32_t CellSize(int32_t kind);
bool IsGrid(int32_t kind);

struct Layout {
  int32_t Kind = 1;
  int32_t CellSize = 32;
  int32_t Rows = 4;     // visible rows, the last one possibly cut off
  int32_t Columns = 8;  // 1 for the row kinds
  bool ScrollEnabled = false;
  int32_t ScrollMax = 0;
  int32_t ScrollValue = 0;
};

// The layout of `count` entries; with the scroll bar enabled the marked entry's row
// (marked >= 0) comes first, as far as the bar reaches.
Layout LayoutFor(int32_t kind, int32_t count, int32_t marked);

// The entries drawn: first..last inclusive (last < first when none).
struct Range {
  int32_t First = 0;
  int32_t Last = -1;
};
Range VisibleRange(const Layout& layout, int32_t count);

// The entry under a point of the area, or -1.
int32_t EntryAt(const Layout& layout, int32_t count, double x, double y);

}  // namespace GradientLibraryView
