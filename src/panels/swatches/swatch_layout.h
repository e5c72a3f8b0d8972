#pragma once
#include <cstdint>

// The swatch grid's arithmetic: cell size by view, visible rows, swatches per row, the
// scroll range and the swatch under a point.
namespace panels::SwatchLayout {

// Views: 0 small thumbnails, 1 large thumbnails, 2 small list, 3 large list.
int32_t CellSizeOf(int32_t view);
inline bool IsListView(int32_t view) { return view == 2 || view == 3; }

struct Grid {
  int32_t Rows = 0;       // visible rows, the last one may be cut off
  int32_t PerRow = 1;     // swatches per row (1 in the lists)
  bool ScrollEnabled = false;
  int32_t ScrollMax = 0;  // the range is 0..ScrollMax
  int32_t ScrollValue = 0;
};

// areaWidth: the drawing area's width (the side panel's width less 17).
Grid Layout(int32_t view, int32_t cellSize, int32_t areaWidth, int32_t count, int32_t selected, bool keepSelection);

// The swatch at a point of the drawing area, or -1 (past the last swatch, or right of the
// last thumbnail column).
int32_t HitTest(const Grid& grid, int32_t view, int32_t cellSize, int32_t count, int32_t x, int32_t y);

}  // namespace panels::SwatchLayout
