#pragma once
#include <memory>

#include <QPoint>
#include <QPointer>
#include <QWidget>

#include "controls/messages/message_layer.h"

class QTimer;

// The layer's record of one registered window; shared by the chain and the event
// routing, private to the message layer.
namespace platform::detail {

struct WindowEntry {
  HWND Handle = 0;
  QPointer<QWidget> Widget;
  const QObject* Key = nullptr;  // the widget's address, for the reverse lookup
  bool RoutesItself = false;     // Hooked<>: event() runs the chain, no event filter
  bool Dying = false;            // destroyed from QObject's destructor: the widget is half gone
  bool Ending = false;           // its WM_NCDESTROY is on its way
  QMetaObject::Connection DestroyedConnection;

  WindowProcPtr Top;  // the current procedure
  std::shared_ptr<DefaultHandler> Default;

  bool TrackLeave = false;
  bool TrackHover = false;
  QPoint HoverOrigin;
  QTimer* HoverTimer = nullptr;  // owned by the layer's filter object
  int WheelRemainder = 0;        // angle units short of a whole notch
};

// The entry of a live handle, or null.
WindowEntry* FindEntry(HWND hWnd);
WindowEntry* FindEntry(const QObject* widget);
// True when a hook sits above the window's own procedure.
bool IsHooked(const WindowEntry& entry);
bool OnUiThread();

// The Qt event (if any) behind the message now running; the window's own procedure
// hands it to Qt's handling once.
struct DispatchFrame {
  HWND Handle = 0;
  uint32_t Message = 0;
  QEvent* Event = nullptr;
  const EventDelivery* Delivery = nullptr;  // null: the event filter lets Qt deliver it
  bool Reached = false;                     // the window's own procedure saw the event
  bool QtResult = false;
};
// Runs one message through the chain with frame as its dispatch record.
LRESULT Dispatch(HWND hWnd, uint32_t uMsg, WPARAM wParam, LPARAM lParam, DispatchFrame* frame);

// The layer's own QObject: event filter of the windows it registers, context of its timers.
QObject* LayerObject();

// Event routing (window_event_routing.cpp).
void ResetTracking(WindowEntry& entry);
void CheckHoverMove(WindowEntry& entry, const QPoint& position);
// Sends WM_GETMINMAXINFO and applies the limits the chain answered.
void QueryMinMaxInfo(HWND hWnd);

}  // namespace platform::detail
