/*
 * Works out the swatch grid without touching a widget: Layout makes a Grid, and HitTest reads it
 * back with the view and cell size it was made for.
 */
#include "panels/swatches/swatch_layout.h"

#include <algorithm>
#include <cmath>

#include "base/pixel_math.h"

namespace panels::SwatchLayout {

namespace {
constexpr int32_t kAreaHeight = 127;

int32_t FloorDiv(int32_t a, int32_t b) { return int32_t(std::floor(double(a) / b)); }
}  // namespace

int32_t CellSizeOf(int32_t view) {
  switch (view) {
    case 1:
    case 2: return 20;
    case 3: return 34;
    default: return 12;
  }
}

Grid Layout(int32_t view, int32_t c, int32_t areaWidth, int32_t count, int32_t selected, bool keepSelection) {
  Grid g;
  c = std::max(c, 1);
  // Adding a half before rounding counts the cut-off row too: 127 / 12 + 0.5 = 11.08 gives 11
  // rows, ten of them whole.
  g.Rows = RoundHalfEven(double(kAreaHeight) / c + 0.5);
  if (IsListView(view)) {
    g.PerRow = 1;
    g.ScrollEnabled = count > g.Rows - 1;
    if (g.ScrollEnabled) g.ScrollMax = count - g.Rows + 1;
  } else {
    g.PerRow = std::max(FloorDiv(areaWidth, c), 1);
    const double rowsNeeded = double(count) / g.PerRow;
    g.ScrollEnabled = g.Rows - 1 < rowsNeeded;
    // The last stop shows the last row whole: 200 swatches at 15 a row need 13.33 rows, and with
    // 11 visible the maximum is 14 + 1 - 11 = 4.
    if (g.ScrollEnabled) g.ScrollMax = RoundHalfEven(rowsNeeded + 0.5) + 1 - g.Rows;
  }
  g.ScrollMax = std::max(g.ScrollMax, 0);
  if (g.ScrollEnabled && keepSelection && selected >= 0)
    g.ScrollValue = std::min(FloorDiv(selected, g.PerRow), g.ScrollMax);
  return g;
}

int32_t HitTest(const Grid& g, int32_t view, int32_t c, int32_t count, int32_t x, int32_t y) {
  c = std::max(c, 1);
  int32_t index = -1;
  if (IsListView(view)) {
    index = FloorDiv(y, c) + g.ScrollValue;
  } else {
    // Without this test a point right of the last column would land on a swatch of the next row.
    if (x < 0 || x >= c * g.PerRow) return -1;
    index = FloorDiv(x, c) + (FloorDiv(y, c) + g.ScrollValue) * g.PerRow;
  }
  return index >= 0 && index < count ? index : -1;
}

}  // namespace panels::SwatchLayout
