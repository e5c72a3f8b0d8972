// The view's window hooks: pointer tracking, leave and the wheel on the drawing
// surface and on both scroll bars.
#include <algorithm>

#include <QScrollBar>

#include "controls/messages/message_layer.h"
#include "settings/app_settings.h"
#include "view/canvas.h"
#include "view/surface_widget.h"

void Canvas::Before(bool&, platform::LRESULT&, platform::HWND&, uint32_t&, platform::WPARAM&, platform::LPARAM&) {}

void Canvas::After(platform::LRESULT&, platform::HWND hWnd, uint32_t uMsg, platform::WPARAM wParam,
                   platform::LPARAM lParam) {
  if (hWnd == canvasHook_.hWnd()) {
    switch (uMsg) {
      case platform::WM_MOUSEMOVE:
        if (!mouseInside_) {
          mouseInside_ = true;
          platform::TrackMouseEvent(hWnd, platform::TME_LEAVE);
        }
        // The read-outs follow the pointer through the tools' move handling.
        break;
      case platform::WM_MOUSEWHEEL:
        // The wheel scrolls (never zooms): the vertical bar when it can, else the
        // horizontal one.
        if (vertScroll_->isEnabled()) {
          platform::SendMessage(vertHook_.hWnd(), platform::WM_MOUSEWHEEL, wParam, lParam);
        } else if (horiScroll_->isEnabled()) {
          platform::SendMessage(horiHook_.hWnd(), platform::WM_MOUSEWHEEL, wParam, lParam);
        }
        break;
      case platform::WM_MOUSELEAVE:
        mouseInside_ = false;
        EraseRulerPointerMarks();
        if (host_ && host_->LowerPanelPage() == ICanvasHost::kInfoPage) ResetPixelReadOuts();
        break;
      default:
        break;
    }
    return;
  }
  if (uMsg != platform::WM_MOUSEWHEEL) return;
  if (hWnd == horiHook_.hWnd()) ScrollBarWheel(horiScroll_, wParam, false);
  else if (hWnd == vertHook_.hWnd()) ScrollBarWheel(vertScroll_, wParam, true);
}

void Canvas::ScrollBarWheel(QScrollBar* bar, platform::WPARAM wParam, bool downWhenNegative) {
  if (!bar->isEnabled()) return;
  const bool negative = int32_t(wParam) < 0;
  // One notch is one page: towards the user scrolls down the vertical bar; away from
  // the user scrolls right along the horizontal one.
  const bool forward = downWhenNegative ? negative : int32_t(wParam) > 0;
  const int value = forward ? std::min(bar->value() + bar->pageStep(), bar->maximum())
                            : std::max(bar->value() - bar->pageStep(), 0);
  bar->setValue(value);
}
