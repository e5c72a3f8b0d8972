#pragma once
#include <cstdint>

#include "platform/colors.h"
#include "platform/dc.h"

namespace platform {

// Drawing with a solid one-pixel pen in the copy mode, as the picture boxes of the
// dialogs draw: pixels off the section are skipped.

// A line that leaves out its end point, so connected segments touch each joint once.
void SolidLine(Dc& dc, COLORREF color, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// The box with the corners (x1, y1) and (x2, y2), both included: its border, or all of it.
void SolidBox(Dc& dc, COLORREF color, int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool filled);
// The outline of a circle of radius r around (cx, cy).
void SolidCircle(Dc& dc, COLORREF color, int32_t cx, int32_t cy, int32_t r);

}  // namespace platform
