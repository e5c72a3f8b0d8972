// Dragging the selection outline to a new place (working mode 4): the mask stays, its
// offset moves; one selection step when the drag moved it.
#include <QTimer>

#include "image/cimage.h"
#include "view/canvas.h"
#include "view/tools/tool_set.h"

namespace view::tools {
namespace {

class OutlineDragTool : public PointerTool {
 public:
  void Press(Canvas& c, GestureState& g, int32_t, int32_t) override {
    g.SavedWorkingMode = c.WorkingMode();
    g.OutlineMovedX = g.OutlineMovedY = 0;
    c.SetWorkingMode(4);
    c.UpdateToolCursor(g.PointerX, g.PointerY);
    c.TimAnt()->stop();
  }

  void Track(Canvas& c, GestureState& g, int32_t x, int32_t y) override {
    if (!c.Selection) return;
    const int32_t ix = c.ScreenToImageX(x, true), iy = c.ScreenToImageY(y, true);
    const int32_t dx = ix - g.PressImageX, dy = iy - g.PressImageY;
    if (c.MarchingAnt) c.MarchingAnt->Offset(dx, dy);
    c.Selection->SetLeft(c.Selection->Left() + dx);
    c.Selection->SetTop(c.Selection->Top() + dy);
    g.OutlineMovedX += dx;
    g.OutlineMovedY += dy;
    g.PressImageX = ix;
    g.PressImageY = iy;
    c.UpdateBufferImage();
    c.UpdateGraphics();
  }

  void Release(Canvas& c, GestureState& g, int32_t, int32_t) override {
    c.SetWorkingMode(g.SavedWorkingMode);
    c.TimAnt()->start();
    // A drag that went nowhere leaves no step behind, or Undo would seem to do nothing.
    if (g.OutlineMovedX != 0 || g.OutlineMovedY != 0) {
      c.DiscardRedoSteps();
      if (c.Cimg) c.Cimg->UpdateSelectionDealRect();
      c.RotateHistoryData();
      c.WriteSelectionHistory();
    }
    if (ICanvasHost* host = c.Host()) {
      host->UpdateMenuState(c);
      if (host->LowerPanelPage() == ICanvasHost::kHistogramPage) host->UpdateHistGram(false);
    }
  }
};

}  // namespace

std::unique_ptr<PointerTool> MakeOutlineDragTool() { return std::make_unique<OutlineDragTool>(); }

}  // namespace view::tools
