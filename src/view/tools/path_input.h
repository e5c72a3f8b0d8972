#pragma once
#include <cstdint>
#include <vector>

#include "platform/geometry.h"
#include "view/tools/gesture_state.h"

class Canvas;

// The vertex path the polygon and the lasso collect: stored in image pixels, drawn
// inverted in view coordinates with the solid pen.
namespace view::tools {

// Starts the path (first vertex) or adds a vertex at view (x, y).
void BeginPolygonInput(Canvas& c, GestureState& g, int32_t x, int32_t y);
// A vertex in view coordinates at the current zoom and scroll.
platform::Point VertexOnView(const Canvas& c, const ImagePoint& p);
// The vertex under view (x, y).
ImagePoint VertexAt(const Canvas& c, int32_t x, int32_t y);
// Inverts the segment between two view points (end excluded).
void InvertSegment(Canvas& c, platform::Point a, platform::Point b);
// Grows the array, keeping its contents, so the next vertex and the band end fit.
void GrowPath(GestureState& g);
// The vertices as whole image pixels, as the selection takes them.
std::vector<platform::Point> PathInImagePixels(const GestureState& g);
// Frees the path.
void FreePath(GestureState& g);
// Discards an open path: the buffer rebuilt and the outline back as it was.
void DiscardPath(Canvas& c, GestureState& g);
// After a committed path: the buffer rebuilt, and the outline runs when a selection exists.
void SettleAfterPath(Canvas& c);

}  // namespace view::tools

namespace view::tools {
// Closes the open polygon into the selection (the double click).
void ClosePolygon(Canvas& c, GestureState& g);
}  // namespace view::tools
