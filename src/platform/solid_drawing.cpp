/*
 * Turns lines, boxes and circle outlines into FillRect calls on a Dc: lines and circles go through
 * Plot one pixel at a time, boxes are handed over as whole rectangles.
 */
#include "platform/solid_drawing.h"

#include <algorithm>

#include "platform/line_walk.h"

namespace platform {

namespace {

// The range test runs on the 64-bit values, before the casts, since narrowing first could wrap a
// far-off point back onto the section.
void Plot(Dc& dc, COLORREF color, int64_t x, int64_t y) {
  const DibSection* s = dc.Section();
  if (!s || x < 0 || y < 0 || x >= s->Width() || y >= s->Height()) return;
  dc.FillRect({int32_t(x), int32_t(y), int32_t(x) + 1, int32_t(y) + 1}, color);
}

}  // namespace

void SolidLine(Dc& dc, COLORREF color, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  WalkLine(x0, y0, x1, y1, [&](int64_t x, int64_t y) { Plot(dc, color, x, y); });
}

void SolidBox(Dc& dc, COLORREF color, int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool filled) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  if (filled) {
    dc.FillRect({x1, y1, x2 + 1, y2 + 1}, color);
    return;
  }
  dc.FillRect({x1, y1, x2 + 1, y1 + 1}, color);
  dc.FillRect({x1, y2, x2 + 1, y2 + 1}, color);
  dc.FillRect({x1, y1, x1 + 1, y2 + 1}, color);
  dc.FillRect({x2, y1, x2 + 1, y2 + 1}, color);
}

void SolidCircle(Dc& dc, COLORREF color, int32_t cx, int32_t cy, int32_t r) {
  if (r <= 0) {
    Plot(dc, color, cx, cy);
    return;
  }
  // The midpoint circle, one octant mirrored eight ways.
  int64_t x = 0, y = r, d = 1 - int64_t(r);
  while (x <= y) {
    for (const auto& [px, py] : {std::pair{x, y}, {y, x}, {-x, y}, {-y, x}, {x, -y}, {y, -x}, {-x, -y}, {-y, -x}})
      Plot(dc, color, cx + px, cy + py);
    ++x;
    // The sign of d tells whether the next point keeps its row or moves one inward. Radius 3 gives
    // (0, 3), (1, 3), (2, 2).
    if (d < 0) {
      d += 2 * x + 1;
    } else {
      --y;
      d += 2 * (x - y) + 1;
    }
  }
}

}  // namespace platform
