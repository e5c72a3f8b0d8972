// The hand: the image follows the pointer; the rulers catch up at the release.
#include "view/canvas.h"
#include "view/tools/tool_set.h"
#include "view/tools/tool_support.h"

namespace view::tools {
namespace {

// Panning goes by small steps: a move scrolls by the distance from the anchor, then the anchor
// jumps to the pointer, so the next move adds just its own distance.
class HandTool : public PointerTool {
 public:
  void Press(Canvas&, GestureState& g, int32_t x, int32_t y) override {
    g.AnchorX = x;
    g.AnchorY = y;
  }

  void Track(Canvas& c, GestureState& g, int32_t x, int32_t y) override {
    CanvasGeometry& geo = c.EditGeometry();
    // The scroll runs against the pointer: with the anchor at 100 and the pointer at 90, ScrollX
    // grows by 10.
    geo.ScrollX += g.AnchorX - x;
    geo.ScrollY += g.AnchorY - y;
    g.AnchorX = x;
    g.AnchorY = y;
    // The sums above have no limits of their own, so the clamp has to come before the redraw.
    c.ClampScrollPosition();
    Redraw(c);
  }

  void Release(Canvas& c, GestureState&, int32_t, int32_t) override {
    RedrawRulers(c);
    if (ICanvasHost* host = c.Host(); host && host->LowerPanelPage() == ICanvasHost::kNavigatorPage)
      host->UpdateBlendImage(false, true);
  }

  std::string CursorName(const Canvas&, const GestureState&, int32_t, int32_t) const override {
    return "MoveImage";
  }
};

}  // namespace

std::unique_ptr<PointerTool> MakeHandTool() { return std::make_unique<HandTool>(); }

}  // namespace view::tools
