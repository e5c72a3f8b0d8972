#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include <QEvent>

#include "controls/messages/window_messages.h"
#include "platform/geometry.h"

class QWidget;

// The message layer: every window of ours has a stable handle and a chain of window
// procedures. The innermost procedure is the widget's own Qt handling; hooks stack on
// top of it, each passing messages to the procedure that was current when it was
// installed. Qt events that hooks care about become numbered messages on their way to
// the widget. Everything here runs on the user-interface thread only; calls from any
// other thread do nothing.
namespace platform {

// One procedure of a window's chain.
class WindowProcedure {
 public:
  virtual ~WindowProcedure() = default;
  virtual LRESULT Call(HWND hWnd, uint32_t uMsg, WPARAM wParam, LPARAM lParam) = 0;

  // The procedure that was current when this one was installed (null for a window's
  // own). The layer relinks it when a procedure below leaves the chain.
  std::shared_ptr<WindowProcedure> Previous;
};
using WindowProcPtr = std::shared_ptr<WindowProcedure>;

// ---- handles ----

// The widget's handle, registering it on first use (0 for null). Ids are never reused.
HWND HandleOf(QWidget* widget);
// The handle of a registered widget, or 0.
HWND FindHandle(const QWidget* widget);
// The live widget of a handle, or null (also while its window is being destroyed).
QWidget* WidgetOf(HWND hWnd);
bool IsWindow(HWND hWnd);
// The deepest window at a point of the screen, or 0.
HWND WindowFromPoint(Point screen);
Point GetCursorPos();

// ---- the procedure chain ----

WindowProcPtr GetWindowProc(HWND hWnd);
// Makes procedure the window's current one and returns the one it replaced; null (and
// nothing changes) when hWnd is no window or procedure is null.
WindowProcPtr SetWindowProc(HWND hWnd, WindowProcPtr procedure);
// Takes a procedure out of the window's chain wherever it stands: on top the one below
// becomes current again, further down the procedure above it is relinked past it. A
// procedure running at the time finishes its message. False when it is not in the chain.
bool RemoveWindowProc(HWND hWnd, const WindowProcedure* procedure);
LRESULT CallWindowProc(const WindowProcPtr& procedure, HWND hWnd, uint32_t uMsg, WPARAM wParam, LPARAM lParam);
// Runs a message through the window's chain and returns the result (0 for no window).
LRESULT SendMessage(HWND hWnd, uint32_t uMsg, WPARAM wParam, LPARAM lParam);

// What a window's own procedure does with a message that carries no Qt event (a paste
// request, an owner-draw request...). Return true with result set when handled;
// otherwise the layer's platform default runs.
using DefaultHandler = std::function<bool(uint32_t uMsg, WPARAM wParam, LPARAM lParam, LRESULT& result)>;
void SetDefaultHandler(HWND hWnd, DefaultHandler handler);

// Sends WM_NCDESTROY to the window's registered descendants (children first) and then
// to the window, and frees their chains; the handles stop being windows. A widget
// deleted without this call gets the message from its QObject destruction, at which
// point WidgetOf already answers null.
void DestroyWindow(HWND hWnd);

// ---- mouse tracking ----

constexpr uint32_t TME_HOVER = 0x1, TME_LEAVE = 0x2, TME_CANCEL = 0x80000000u;
constexpr int kHoverTimeMs = 400;
// Asks for one WM_MOUSELEAVE when the pointer leaves the window (posted at once when it
// is outside already) and/or one WM_MOUSEHOVER when it rests on the window for the hover
// time. TME_CANCEL withdraws the given requests.
bool TrackMouseEvent(HWND hWnd, uint32_t flags);

// ---- routing of Qt events (used by Hooked<> and the layer's event filter) ----

// How a routed event reaches the widget's own Qt handling.
struct EventDelivery {
  void* Object = nullptr;
  bool (*Deliver)(void* object, QEvent* event) = nullptr;
};

// The Qt event types that may become messages.
bool IsRoutedEventType(QEvent::Type type);
// Registers a widget whose event() routes its events itself (Hooked<>).
HWND RegisterSelfRoutingWindow(QWidget* widget);
// Runs an event through the window's chain when it maps to messages. Returns true when
// it did, with result the answer for event(); false when the event goes on as usual.
bool RouteEvent(HWND hWnd, QEvent* event, const EventDelivery* delivery, bool& result);

}  // namespace platform
