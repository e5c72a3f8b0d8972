// The freehand lasso: a vertex on every move with the button held, committed at the
// release (or Enter), shortened by Backspace, discarded by Esc.
#include "settings/app_settings.h"
#include "view/canvas.h"
#include "view/tools/path_input.h"
#include "view/tools/tool_set.h"
#include "view/tools/tool_support.h"

namespace view::tools {
namespace {

// The path lives in GestureState as image pixels, while its segments are inverted straight into
// the back buffer. Drawing a segment a second time therefore erases it, which is how Backspace
// takes one back.
class LassoTool : public PointerTool {
 public:
  void Press(Canvas& c, GestureState& g, int32_t x, int32_t y) override { BeginPolygonInput(c, g, x, y); }

  void Track(Canvas& c, GestureState& g, int32_t x, int32_t y) override {
    // A count of zero means no path is open, for instance after Enter has committed it while the
    // button is still down.
    if (g.PolygonPointCount <= 0) return;
    int32_t n = g.PolygonPointCount;
    // Two vertices go because the pointer's position is appended again below: five become three,
    // then four, a net loss of one per call. With two or fewer, the held key removes nothing.
    if (g.BackspaceDown && n > 2) {
      const platform::Point a = VertexOnView(c, g.PolygonPoints[size_t(n - 3)]);
      const platform::Point b = VertexOnView(c, g.PolygonPoints[size_t(n - 2)]);
      const platform::Point d = VertexOnView(c, g.PolygonPoints[size_t(n - 1)]);
      InvertSegment(c, a, b);
      InvertSegment(c, b, d);
      n -= 2;
      g.PolygonPointCount = n;
    }
    // GrowPath sizes the array from PolygonPointCount, so the shortened count must already be
    // stored.
    GrowPath(g);
    InvertSegment(c, VertexOnView(c, g.PolygonPoints[size_t(n - 1)]), {x, y});
    g.PolygonPoints[size_t(n)] = VertexAt(c, x, y);
    g.PolygonPointCount = n + 1;
    c.UpdateGraphics();
  }

  // After Enter or Esc the array is empty and the count zero, so a release that still arrives
  // changes nothing.
  void Release(Canvas& c, GestureState& g, int32_t, int32_t) override { Commit(c, g); }

  void KeyDown(Canvas& c, GestureState& g, int32_t key, int32_t) override {
    if (!c.MouseIsDown || g.PolygonPointCount <= 0) return;
    if (key == kKeyBackspace) {
      g.BackspaceDown = true;
      // Runs a move at the last pointer position, so the path shortens at once, without waiting
      // for the mouse.
      Track(c, g, g.PointerX, g.PointerY);
    } else if (key == kKeyEnter && g.PolygonPointCount > 2) {
      Commit(c, g);
      c.MouseIsDown = false;
    }
  }

  void KeyUp(Canvas& c, GestureState& g, int32_t key, int32_t) override {
    // Esc acts when the key comes up; the release of any other key ends the Backspace state.
    if (key == kKeyEsc) {
      if (!g.PolygonPoints.empty()) DiscardPath(c, g);
      c.MouseIsDown = false;
    } else {
      g.BackspaceDown = false;
    }
  }

  void Cancel(Canvas& c, GestureState& g) override {
    if (!g.PolygonPoints.empty()) DiscardPath(c, g);
    c.MouseIsDown = false;
  }

 private:
  static void Commit(Canvas& c, GestureState& g) {
    if (g.PolygonPointCount <= 2) {
      // Too short to enclose anything: as if Esc had been pressed.
      if (!g.PolygonPoints.empty()) DiscardPath(c, g);
      return;
    }
    // The points are copied out first, because FreePath empties the array they come from.
    const std::vector<platform::Point> pts = PathInImagePixels(g);
    FreePath(g);
    if (CSelection* sel = c.Selection.get()) {
      sel->SetSelectionMode(AppSettings::LassoCombineMode);
      sel->SetFeatherRadius(AppSettings::LassoFeatherRadius);
      sel->SetAntiAlias(AppSettings::LassoAntiAlias);
      sel->AddPolygon(pts.data(), int32_t(pts.size()), AppSettings::LassoFillMode);
    }
    SettleAfterPath(c);
  }
};

}  // namespace

std::unique_ptr<PointerTool> MakeLassoTool() { return std::make_unique<LassoTool>(); }

}  // namespace view::tools
