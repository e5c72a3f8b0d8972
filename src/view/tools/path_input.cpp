/*
 * Collects the vertices of a freehand or polygon path and turns them into the points a selection
 * takes. Vertices are kept as fractional image positions, so they survive scrolling and zooming,
 * and are converted to view points just for drawing. Segments are inverted into the back buffer,
 * so a second drawing removes them. An empty vertex array means that no path is open; starting,
 * freeing and discarding a path all keep to that.
 */
#include "view/tools/path_input.h"

#include <cmath>

#include <QTimer>

#include "base/pixel_math.h"
#include "platform/not_mode_drawing.h"
#include "view/canvas.h"
#include "view/tools/selection_modes.h"
#include "view/tools/tool_choice.h"
#include "view/tools/tool_support.h"

namespace view::tools {

namespace {
// Room for 1000 vertices before GrowPath first has to enlarge the array.
constexpr size_t kFirstPathSize = 1001;
}

platform::Point VertexOnView(const Canvas& c, const ImagePoint& p) {
  const CanvasGeometry& g = c.Geometry();
  // The scroll is floored here and in VertexAt alike, so the two undo each other up to rounding.
  // At zoom 2, scroll 10 and placement 5, view 25 is stored as 15 and drawn at 30 - 10 + 5 = 25.
  return {RoundHalfEven(p.X * g.ZoomFactor) - int32_t(std::floor(g.ScrollX)) + g.PlacementX,
          RoundHalfEven(p.Y * g.ZoomFactor) - int32_t(std::floor(g.ScrollY)) + g.PlacementY};
}

ImagePoint VertexAt(const Canvas& c, int32_t x, int32_t y) {
  const CanvasGeometry& g = c.Geometry();
  // A zoom of zero or less counts as 1, which avoids a division by zero.
  const double z = g.ZoomFactor > 0 ? g.ZoomFactor : 1;
  return {(x + std::floor(g.ScrollX) - g.PlacementX) / z, (y + std::floor(g.ScrollY) - g.PlacementY) / z};
}

void InvertSegment(Canvas& c, platform::Point a, platform::Point b) {
  platform::InvertLine(c.BackBufferDC(), c.SolidPen(), a.X, a.Y, b.X, b.Y);
}

void GrowPath(GestureState& g) {
  const size_t count = size_t(g.PolygonPointCount);
  // Two free places are kept after the last vertex. At 1000 vertices the first 1001 places fall
  // short of 1002, and the array grows to 2001.
  if (g.PolygonPoints.size() < count + 2) g.PolygonPoints.resize(2 * count + 1);
}

void BeginPolygonInput(Canvas& c, GestureState& g, int32_t x, int32_t y) {
  const int32_t sub = CurrentSelectionTool;
  // Any other selection tool leaves the path and the ants untouched.
  if (sub != 11 && sub != 12) return;
  if (g.PolygonPoints.empty()) {
    g.PolygonPointCount = 0;
    g.PolygonPoints.resize(kFirstPathSize);
    if (c.MarchingAnt && c.MarchingAnt->Visible() && SelectionCombineMode(sub) == 0) {
      c.MarchingAnt->SetVisible(false);
      Redraw(c);
    }
    PauseAnts(c);
  } else {
    GrowPath(g);
  }
  if (g.PolygonPointCount == 0) {
    // The scroll and zoom of the first vertex are the reference by which the polygon tool decides
    // whether its drawn path still fits the view.
    NoteScroll(c, g);
    g.PolygonZoom = c.ZoomFactor();
  }
  const ImagePoint v = VertexAt(c, x, y);
  const int32_t n = g.PolygonPointCount;
  g.PolygonPoints[size_t(n)] = v;
  const platform::Point onView = VertexOnView(c, v);
  if (n > 0) {
    // The band becomes the fixed segment to the new vertex (the two drawings cancel
    // where the band already ended there).
    const platform::Point prev = VertexOnView(c, g.PolygonPoints[size_t(n - 1)]);
    InvertSegment(c, prev, g.BandEnd);
    InvertSegment(c, prev, onView);
    c.UpdateGraphics();
  }
  // The band starts with no length at the new vertex, so the next move has nothing visible to
  // erase.
  g.BandEnd = onView;
  g.PolygonPointCount = n + 1;
}

std::vector<platform::Point> PathInImagePixels(const GestureState& g) {
  std::vector<platform::Point> pts;
  pts.reserve(size_t(g.PolygonPointCount));
  for (int32_t i = 0; i < g.PolygonPointCount; ++i) {
    const ImagePoint& p = g.PolygonPoints[size_t(i)];
    // Halves round upward on both sides of zero: 2.5 gives 3 and -2.5 gives -2.
    pts.push_back({int32_t(std::floor(p.X + 0.5)), int32_t(std::floor(p.Y + 0.5))});
  }
  return pts;
}

void FreePath(GestureState& g) {
  g.PolygonPoints.clear();
  // clear() alone keeps the capacity; this asks for the memory of a long path back.
  g.PolygonPoints.shrink_to_fit();
  g.PolygonPointCount = 0;
}

void DiscardPath(Canvas& c, GestureState& g) {
  FreePath(g);
  UnclipScreen(c);
  ResumeAnts(c);
  // The rebuild also wipes the inverted segments, so they need not be erased one by one.
  Redraw(c);
}

void SettleAfterPath(Canvas& c) {
  // Starts the ants again if they were paused for the path and the commit left a selection.
  // Without one they stay stopped, and the redraw below still clears the path.
  if (c.Selection && !c.Selection->UseDefaultSetting() && !c.TimAnt()->isActive()) {
    c.TimAnt()->start();
    if (c.MarchingAnt) c.MarchingAnt->SetVisible(true);
  }
  Redraw(c);
}

}  // namespace view::tools
