/*
 * Turns a widget's Qt events into messages for its hooks and decides whether Qt still handles
 * them. RouteEvent is the way in: LayerFilter calls it without a delivery, other callers may pass
 * one. A message that carries an event goes through Dispatch with a DispatchFrame, and Finish
 * reads from that frame whether the chain let the event through. Leave and hover notices are
 * one-shot requests kept in the window's entry: TrackMouseEvent arms them, and each is disarmed
 * before its message goes out. Hooks run inside these calls, so entries are looked up by handle
 * again in deferred code.
 */
#include <algorithm>
#include <cstdlib>

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>

#include "controls/messages/message_layer.h"
#include "controls/messages/window_entry.h"

// Qt events become the numbered messages that hooks listen to: pointer moves, the
// requested leave and hover notices, wheel notches, the mouse-activation question of a
// button press and the size-limits query of a window being shown.
namespace platform {

using detail::DispatchFrame;
using detail::WindowEntry;

namespace {

constexpr int kWheelNotch = 120;
constexpr int kHoverSlop = 2;  // half of the hover rectangle

WPARAM MouseKeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  WPARAM flags = 0;
  if (buttons & Qt::LeftButton) flags |= MK_LBUTTON;
  if (buttons & Qt::RightButton) flags |= MK_RBUTTON;
  if (buttons & Qt::MiddleButton) flags |= MK_MBUTTON;
  if (modifiers & Qt::ShiftModifier) flags |= MK_SHIFT;
  if (modifiers & Qt::ControlModifier) flags |= MK_CONTROL;
  return flags;
}

// The answer for the widget's event(): Qt's own when the event got through the chain,
// else the event counts as consumed by a hook.
bool Finish(const DispatchFrame& frame, QEvent* event, const EventDelivery* delivery, bool& result) {
  if (frame.Reached) {
    if (!delivery) return false;  // the event filter lets Qt deliver it now
    result = frame.QtResult;
    return true;
  }
  event->accept();
  result = true;
  return true;
}

bool RunEventMessage(HWND hWnd, uint32_t uMsg, WPARAM wParam, LPARAM lParam, QEvent* event,
                     const EventDelivery* delivery, bool& result) {
  DispatchFrame frame;
  frame.Event = event;
  frame.Delivery = delivery;
  detail::Dispatch(hWnd, uMsg, wParam, lParam, &frame);
  return Finish(frame, event, delivery, result);
}

bool RouteWheel(WindowEntry& e, QWheelEvent* we, const EventDelivery* delivery, bool& result) {
  // Zero-delta and phase-only events carry no turn; touchpads that report pixels only
  // have no notches either.
  const int dy = we->angleDelta().y();
  if (dy == 0) return false;
  // A turn the other way drops the saved part. With 40 left over, a delta of -120 then gives one
  // notch at once; without the reset the sum would be -80 and give none.
  if ((e.WheelRemainder > 0 && dy < 0) || (e.WheelRemainder < 0 && dy > 0)) e.WheelRemainder = 0;
  e.WheelRemainder += dy;
  // Fine-grained wheels add up here: 80 and then 80 make 160, which is one notch with 40 kept.
  // Until a notch is full, the event goes on to Qt without a message.
  const int notches = e.WheelRemainder / kWheelNotch;
  e.WheelRemainder -= notches * kWheelNotch;
  if (notches == 0) return false;

  // Everything the loop needs is copied first, so the entry is not touched once hooks start to
  // run.
  const HWND hWnd = e.Handle;
  const QPoint g = we->globalPosition().toPoint();
  const WPARAM keys = MouseKeyFlags(we->buttons(), we->modifiers());
  const int32_t delta = notches > 0 ? kWheelNotch : -kWheelNotch;
  DispatchFrame frame;
  frame.Event = we;
  frame.Delivery = delivery;
  for (int i = std::abs(notches); i > 0; --i) {
    // Each notch is a message of its own: a sum of 240 sends two with 120 each. The position is in
    // screen coordinates, unlike that of WM_MOUSEMOVE, which is relative to the widget.
    detail::Dispatch(hWnd, WM_MOUSEWHEEL, MakeWParam(int32_t(keys), delta), MakeLong(g.x(), g.y()), &frame);
  }
  return Finish(frame, we, delivery, result);
}

uint32_t ButtonDownMessage(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton: return WM_LBUTTONDOWN;
    case Qt::RightButton: return WM_RBUTTONDOWN;
    case Qt::MiddleButton: return WM_MBUTTONDOWN;
    default: return 0;
  }
}

// The timer object stays in the entry, so a later StartHover can reuse it.
void StopHover(WindowEntry& e) {
  e.TrackHover = false;
  if (e.HoverTimer) e.HoverTimer->stop();
}

void OnHoverTimeout(HWND hWnd) {
  WindowEntry* e = detail::FindEntry(hWnd);
  if (!e || !e->TrackHover || !e->Widget || e->Dying) return;
  // Cleared before sending, so that a hook can ask for the next hover from within its handler.
  e->TrackHover = false;
  const QPoint p = e->Widget->mapFromGlobal(QCursor::pos());
  SendMessage(hWnd, WM_MOUSEHOVER, MouseKeyFlags(QGuiApplication::mouseButtons(), QGuiApplication::keyboardModifiers()),
              MakeLong(p.x(), p.y()));
}

// Also restarts a running wait: the origin moves to the new position and the full time counts
// again.
void StartHover(WindowEntry& e, const QPoint& origin) {
  e.TrackHover = true;
  e.HoverOrigin = origin;
  if (!e.HoverTimer) {
    e.HoverTimer = new QTimer(detail::LayerObject());
    e.HoverTimer->setSingleShot(true);
    // The timer outlives this call, so it captures the handle and not the entry; OnHoverTimeout
    // then copes with a window that has gone.
    const HWND hWnd = e.Handle;
    QObject::connect(e.HoverTimer, &QTimer::timeout, detail::LayerObject(), [hWnd] { OnHoverTimeout(hWnd); });
  }
  e.HoverTimer->start(kHoverTimeMs);
}

bool IsRoutedType(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseMove:
    case QEvent::Leave:
    case QEvent::Wheel:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Show:
      return true;
    default:
      return false;
  }
}

// Event filter of the windows that do not route their events themselves.
class LayerFilter final : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!IsRoutedType(event->type())) return false;
    const WindowEntry* e = detail::FindEntry(watched);
    if (!e || e->RoutesItself) return false;
    bool result = false;
    // Without a delivery, true means that a hook consumed the event, and Qt then does not pass it
    // to the widget.
    return RouteEvent(e->Handle, event, nullptr, result) && result;
  }
};

}  // namespace

namespace detail {

// One object, created at first use and never deleted here, serves as event filter, as parent of
// the hover timers and as context of the deferred calls.
QObject* LayerObject() {
  static LayerFilter* filter = new LayerFilter;
  return filter;
}

void ResetTracking(WindowEntry& e) {
  e.TrackLeave = false;
  StopHover(e);
}

void CheckHoverMove(WindowEntry& e, const QPoint& position) {
  // The origin stays put during small moves, so slow drift adds up: from x = 10, a move to 12
  // keeps the timer running and 13 restarts it.
  if (std::abs(position.x() - e.HoverOrigin.x()) > kHoverSlop || std::abs(position.y() - e.HoverOrigin.y()) > kHoverSlop) {
    StartHover(e, position);
  }
}

void QueryMinMaxInfo(HWND hWnd) {
  QWidget* w = WidgetOf(hWnd);
  if (!w) return;
  constexpr int kLimit = 32767;
  MINMAXINFO info;
  const QSize screen = w->screen() ? w->screen()->availableGeometry().size() : QSize(kLimit, kLimit);
  info.ptMaxSize = {screen.width(), screen.height()};
  info.ptMinTrackSize = {w->minimumWidth(), w->minimumHeight()};
  info.ptMaxTrackSize = {std::min(w->maximumWidth(), kLimit), std::min(w->maximumHeight(), kLimit)};
  const MINMAXINFO asked = info;
  SendMessage(hWnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  // A hook may have destroyed the window while it answered, so the widget is looked up again.
  w = WidgetOf(hWnd);
  if (!w) return;
  // Only limits that a hook changed are written back. Otherwise the cap of 32767 would replace
  // Qt's larger default maximum on windows that no hook restricts.
  if (!(info.ptMinTrackSize == asked.ptMinTrackSize)) {
    w->setMinimumSize(std::max(0, info.ptMinTrackSize.X), std::max(0, info.ptMinTrackSize.Y));
  }
  if (!(info.ptMaxTrackSize == asked.ptMaxTrackSize)) {
    w->setMaximumSize(std::max(0, info.ptMaxTrackSize.X), std::max(0, info.ptMaxTrackSize.Y));
  }
}

}  // namespace detail

bool IsRoutedEventType(QEvent::Type type) { return IsRoutedType(type); }

// True means the event is settled and result is what the widget's event() should return. False
// leaves the event to Qt and result untouched.
bool RouteEvent(HWND hWnd, QEvent* event, const EventDelivery* delivery, bool& result) {
  if (!detail::OnUiThread()) return false;
  WindowEntry* e = detail::FindEntry(hWnd);
  if (!e || e->Dying || e->Ending || !e->Widget) return false;
  switch (event->type()) {
    case QEvent::MouseMove: {
      if (!detail::IsHooked(*e)) return false;
      auto* me = static_cast<QMouseEvent*>(event);
      const QPoint p = me->position().toPoint();
      // Done before the message goes out, while the entry is known to be valid.
      if (e->TrackHover) detail::CheckHoverMove(*e, p);
      return RunEventMessage(hWnd, WM_MOUSEMOVE, MouseKeyFlags(me->buttons(), me->modifiers()), MakeLong(p.x(), p.y()),
                             event, delivery, result);
    }
    case QEvent::Leave: {
      // The platform reports leaving only to a window that asked for it, once.
      if (!e->TrackLeave) return false;
      // Both requests end before the hooks run; a hook that asks for tracking again while handling
      // the message keeps its new request.
      detail::ResetTracking(*e);
      return RunEventMessage(hWnd, WM_MOUSELEAVE, 0, 0, event, delivery, result);
    }
    case QEvent::Wheel:
      if (!detail::IsHooked(*e)) return false;
      return RouteWheel(*e, static_cast<QWheelEvent*>(event), delivery, result);
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      auto* me = static_cast<QMouseEvent*>(event);
      const uint32_t down = ButtonDownMessage(me->button());
      if (down == 0) return false;
      const WPARAM topLevel = FindHandle(e->Widget->window());
      // Sent without a frame, because the question does not carry the event. Only the two "eat"
      // answers consume the press; after any other, Qt handles it as usual.
      const LRESULT answer = SendMessage(hWnd, WM_MOUSEACTIVATE, topLevel, MakeLong(HTCLIENT, int32_t(down)));
      if (answer == MA_ACTIVATEANDEAT || answer == MA_NOACTIVATEANDEAT) {
        event->accept();
        result = true;
        return true;
      }
      return false;
    }
    case QEvent::Show:
      if (detail::IsHooked(*e)) detail::QueryMinMaxInfo(hWnd);
      return false;
    default:
      return false;
  }
}

bool TrackMouseEvent(HWND hWnd, uint32_t flags) {
  if (!detail::OnUiThread()) return false;
  WindowEntry* e = detail::FindEntry(hWnd);
  if (!e || e->Dying || !e->Widget) return false;
  // Withdraws only the requests whose flags accompany TME_CANCEL.
  if (flags & TME_CANCEL) {
    if (flags & TME_LEAVE) e->TrackLeave = false;
    if (flags & TME_HOVER) StopHover(*e);
    return true;
  }
  const QPoint local = e->Widget->mapFromGlobal(QCursor::pos());
  const bool inside = e->Widget->isVisible() && e->Widget->rect().contains(local);
  if (flags & TME_LEAVE) {
    e->TrackLeave = true;
    if (!inside) {
      // With the pointer already outside, no leave event would come from Qt, so the notice is sent
      // from the event loop after the caller has returned. The flag is checked again because the
      // request may have been cancelled or answered by then.
      QTimer::singleShot(0, detail::LayerObject(), [hWnd] {
        WindowEntry* entry = detail::FindEntry(hWnd);
        if (!entry || !entry->TrackLeave) return;
        detail::ResetTracking(*entry);
        SendMessage(hWnd, WM_MOUSELEAVE, 0, 0);
      });
    }
  }
  if (flags & TME_HOVER) StartHover(*e, local);
  return true;
}

}  // namespace platform
