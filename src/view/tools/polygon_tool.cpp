// The polygon lasso: a vertex per click behind a rubber band that follows the pointer,
// closed by a double click or Enter, shortened by Backspace, discarded by Esc.
#include "settings/app_settings.h"
#include "view/canvas.h"
#include "view/tools/path_input.h"
#include "view/tools/tool_set.h"
#include "view/tools/tool_support.h"

namespace view::tools {
namespace {

class PolygonTool : public PointerTool {
 public:
  void Press(Canvas& c, GestureState& g, int32_t x, int32_t y) override { BeginPolygonInput(c, g, x, y); }

  // Every move while the polygon is open, with or without the button.
  void Track(Canvas& c, GestureState& g, int32_t x, int32_t y) override {
    if (g.PolygonPointCount <= 0) return;
    AutoScrollToPointer(c, x, y);
    // After a scroll (or a zoom) since the first vertex the whole path is redrawn.
    if (ScrolledSinceBand(c, g) || c.ZoomFactor() != g.PolygonZoom) {
      if (g.BackspaceDown && g.PolygonPointCount > 1) --g.PolygonPointCount;
      c.UpdateBufferImage();
      g.BandEnd = {x, y};
      DrawPath(c, g);
    } else {
      const int32_t n = g.PolygonPointCount;
      const platform::Point last = VertexOnView(c, g.PolygonPoints[size_t(n - 1)]);
      InvertSegment(c, last, g.BandEnd);
      if (g.BackspaceDown && n > 1) {
        const platform::Point before = VertexOnView(c, g.PolygonPoints[size_t(n - 2)]);
        InvertSegment(c, before, last);
        --g.PolygonPointCount;
      }
      g.BandEnd = {x, y};
      InvertSegment(c, VertexOnView(c, g.PolygonPoints[size_t(g.PolygonPointCount - 1)]), g.BandEnd);
    }
    c.UpdateGraphics();
  }

  void KeyDown(Canvas& c, GestureState& g, int32_t key, int32_t) override {
    if (g.PolygonPointCount <= 0) return;
    if (key == kKeyBackspace) {
      g.BackspaceDown = true;
      Track(c, g, g.PointerX, g.PointerY);
    } else if (key == kKeyEnter && g.PolygonPointCount > 2) {
      BeginPolygonInput(c, g, g.PointerX, g.PointerY);
      Close(c, g);
    }
  }

  void KeyUp(Canvas& c, GestureState& g, int32_t key, int32_t) override {
    if (key == kKeyEsc && !g.PolygonPoints.empty()) DiscardPath(c, g);
    else if (key != kKeyEsc) g.BackspaceDown = false;
  }

  void Cancel(Canvas& c, GestureState& g) override {
    if (!g.PolygonPoints.empty()) DiscardPath(c, g);
  }

  // The double click: the polygon of the vertices clicked so far.
  static void Close(Canvas& c, GestureState& g) {
    const std::vector<platform::Point> pts = PathInImagePixels(g);
    FreePath(g);
    if (CSelection* sel = c.Selection.get()) {
      sel->SetSelectionMode(AppSettings::PolyCombineMode);
      sel->SetFeatherRadius(AppSettings::PolyFeatherRadius);
      sel->SetAntiAlias(AppSettings::PolyAntiAlias);
      sel->AddPolygon(pts.data(), int32_t(pts.size()), AppSettings::PolyFillMode);
    }
    SettleAfterPath(c);
  }

 private:
  static void DrawPath(Canvas& c, const GestureState& g) {
    platform::Point prev = VertexOnView(c, g.PolygonPoints[0]);
    for (int32_t i = 1; i < g.PolygonPointCount; ++i) {
      const platform::Point p = VertexOnView(c, g.PolygonPoints[size_t(i)]);
      InvertSegment(c, prev, p);
      prev = p;
    }
    InvertSegment(c, prev, g.BandEnd);
  }
};

}  // namespace

std::unique_ptr<PointerTool> MakePolygonTool() { return std::make_unique<PolygonTool>(); }

void ClosePolygon(Canvas& c, GestureState& g) { PolygonTool::Close(c, g); }

}  // namespace view::tools
