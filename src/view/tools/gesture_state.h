#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/geometry.h"

namespace view::tools {

// A polygon or lasso vertex in image pixels, so a zoom change while the path is open
// keeps the shape that was clicked.
struct ImagePoint {
  double X = 0, Y = 0;
};

// The drag state of one view, shared by its pointer tools (view, content and image
// coordinates as the fields say).
struct GestureState {
  int32_t PressImageX = 0, PressImageY = 0;  // image pixel of the press (or of the last outline move)
  int32_t AnchorX = 0, AnchorY = 0;          // the press point: content, or view for the hand
  double LastScrollX = 0, LastScrollY = 0;   // scroll offsets when the band was last drawn
  int32_t OutlineLeft = 0, OutlineTop = 0, OutlineRight = 0, OutlineBottom = 0;
  int32_t ShiftState = 0;                    // 1 Shift, 2 Ctrl, 4 Alt of the last key event
  int32_t SavedWorkingMode = 0;
  int32_t PressWorkingMode = 0;              // the mode the last press prepared
  int32_t OutlineMovedX = 0, OutlineMovedY = 0;  // total move of an outline drag

  // Polygon and lasso: vertices 0..PolygonPointCount-1; the array follows the growth
  // rule of the path (1001 elements at first, then 2 x count + 1) and is empty while no
  // path is open.
  std::vector<ImagePoint> PolygonPoints;
  int32_t PolygonPointCount = 0;
  double PolygonZoom = 0;                    // zoom when the first vertex was put down
  platform::Point BandEnd;                   // end of the rubber band, view coordinates
  bool BackspaceDown = false;

  bool AltToggled = false;
  std::string CurrentCursorName;
  // Where the pointer was last seen over the surface (the keys act there).
  int32_t PointerX = 0, PointerY = 0;
  // The back buffer's clip while a zoom gesture draws (view coordinates).
  std::optional<platform::Rect> BufferClip;

  // The waits between frames and moves; tests put a recorder here.
  std::function<void(int32_t ms)> Sleep;
};

}  // namespace view::tools
