#pragma once
#include <cstdint>
#include <vector>

#include "platform/geometry.h"
#include "platform/gp_ellipse_coverage.h"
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

// A large ellipse split for a caller that paints the pixels it covers wholly itself:
// Inside holds, per bitmap row, the run [first, end) of pixels that FillEllipse covers
// wholly (first >= end where there are none); every pixel it covers in part lies in one
// of the Edge rectangles (right and bottom exclusive, in rows top to bottom); pixels
// in neither it leaves alone. The runs keep a margin from the outline wider than the
// painter's curve approximation ever strays. False where the split does not pay or
// does not apply (no 8-bit bitmap, a small or far-out ellipse); the caller then fills
// the whole ellipse.
// Paint holds the Edge rectangles gathered into blocks a few rows high, in y-x bands as
// a clip takes them: besides the edge they hold only pixels that FillEllipse covers
// wholly or not at all, so that painting the ellipse within them changes the pixels of
// the edge alone, for the painter clips blocks much faster than single rows.
struct EllipseRows {
  using Run = RowRun;
  std::vector<Run> Inside;
  std::vector<Rect> Edge;
  std::vector<Rect> Paint;
};
bool SplitEllipse(const GpGraphics& graphics, double x, double y, double width, double height, EllipseRows& rows);
// The outline by which FillEllipse works out an anti-aliased ellipse on a grey bitmap in
// an opaque grey brush without the painter (gp_ellipse_coverage.h), so that a caller
// can blend it row by row on its own threads; false where FillEllipse paints it.
bool GreyEllipseOutline(const GpGraphics& graphics, uint32_t argb, double x, double y, double width, double height,
                        EllipseOutline& outline);
// FillEllipse changing only the pixels inside `clip`, each to the value FillEllipse
// gives it.
bool FillEllipseWithin(GpGraphics& graphics, uint32_t argb, double x, double y, double width, double height,
                       const std::vector<Rect>& clip);

}  // namespace platform
