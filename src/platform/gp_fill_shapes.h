#pragma once
#include <cstdint>

#include "platform/geometry.h"
#include "platform/gp_bitmap.h"

namespace platform {

// Polygon fill rules of the imaging library.
namespace FillMode {
constexpr int32_t Alternate = 0;  // even-odd
constexpr int32_t Winding = 1;    // non-zero
}  // namespace FillMode

// Solid fills through a graphics object onto its device context's bitmap (8-bit
// sections as grey, 16, 24 and 32-bit). The graphics' smoothing mode decides whether
// edges are anti-aliased: a pixel's new value is colour x coverage + old x (1 -
// coverage). With pixel offset Half, pixel (i, j) is the square i..i+1 x j..j+1, so a
// rectangle at whole coordinates covers whole pixels; with the default offset pixel
// centres lie on whole coordinates. Geometry far outside the bitmap is clipped, never
// wrapped. Each returns false when nothing could be drawn (no bitmap, a format the
// fills cannot paint, fewer than three polygon points).
bool FillRectangle(GpGraphics& graphics, uint32_t argb, double x, double y, double width, double height);
// The ellipse inscribed in the rectangle.
bool FillEllipse(GpGraphics& graphics, uint32_t argb, double x, double y, double width, double height);
bool FillPolygon(GpGraphics& graphics, uint32_t argb, const Point* points, int32_t count, int32_t fillMode);

}  // namespace platform
