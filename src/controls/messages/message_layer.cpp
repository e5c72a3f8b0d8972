/*
 * Keeps one registry that maps handles to window entries and widgets to handles, and runs each
 * message through the procedure chain of its entry. A message enters at Dispatch, which publishes
 * its frame as the current one and calls the top procedure; a message that the hooks pass down
 * ends in OwnWindowProc, which hands the Qt event behind it to Qt, asks the default handler, or
 * falls back to the platform default. Procedures may destroy windows or change chains while they
 * run, so the code holds references across calls and looks entries up again afterwards.
 */
#include "controls/messages/message_layer.h"

#include <unordered_map>

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include "controls/messages/window_entry.h"

namespace platform {

using detail::DispatchFrame;
using detail::WindowEntry;

namespace {

// The innermost procedure of every window. One instance serves all windows: it finds
// its window by the handle it is called with.
class OwnProcedure final : public WindowProcedure {
 public:
  LRESULT Call(HWND hWnd, uint32_t uMsg, WPARAM wParam, LPARAM lParam) override;
};

// Entries and Handles are filled and erased together. Handles is keyed by address, so an entry
// left behind would give its old handle to a new widget allocated at the same place.
struct Registry {
  std::unordered_map<HWND, std::unique_ptr<WindowEntry>> Entries;
  std::unordered_map<const QObject*, HWND> Handles;
  HWND Next = 0x10000;
  WindowProcPtr Own = std::make_shared<OwnProcedure>();
  // The innermost message now running, or null when there is none.
  DispatchFrame* Current = nullptr;
};

// Never destroyed: widgets may outlive static destruction order at exit.
Registry& R() {
  static Registry* registry = new Registry;
  return *registry;
}

// A second registration returns the first handle and ignores routesItself, so HandleOf on a
// registered self-routing widget does not add an event filter to it.
HWND Register(QWidget* widget, bool routesItself) {
  if (!widget || !detail::OnUiThread()) return 0;
  Registry& r = R();
  if (auto it = r.Handles.find(widget); it != r.Handles.end()) return it->second;
  auto entry = std::make_unique<WindowEntry>();
  const HWND handle = r.Next++;
  entry->Handle = handle;
  entry->Widget = widget;
  entry->Key = widget;
  entry->RoutesItself = routesItself;
  entry->Top = r.Own;
  if (!routesItself) widget->installEventFilter(detail::LayerObject());
  // A widget deleted without DestroyWindow still ends its chain.
  entry->DestroyedConnection = QObject::connect(widget, &QObject::destroyed, detail::LayerObject(), [handle] {
    // Dying is set first, so that the teardown skips the descendants and the filter removal, and
    // WidgetOf answers null to the procedures.
    if (WindowEntry* e = detail::FindEntry(handle)) {
      e->Dying = true;
      DestroyWindow(handle);
    }
  });
  r.Handles.emplace(widget, handle);
  r.Entries.emplace(handle, std::move(entry));
  return handle;
}

// Sends WM_NCDESTROY and forgets the window.
void DestroyOne(HWND hWnd) {
  WindowEntry* e = detail::FindEntry(hWnd);
  if (!e || e->Ending) return;
  // Stops a procedure that calls DestroyWindow while handling WM_NCDESTROY from starting a second
  // round.
  e->Ending = true;
  SendMessage(hWnd, WM_NCDESTROY, 0, 0);
  e = detail::FindEntry(hWnd);
  if (!e) return;
  QObject::disconnect(e->DestroyedConnection);
  // Dying is read after the message because a procedure may have deleted the widget meanwhile.
  if (!e->Dying && e->Widget && !e->RoutesItself) e->Widget->removeEventFilter(detail::LayerObject());
  delete e->HoverTimer;
  Registry& r = R();
  // Erased by Key, as the Widget pointer is already null when the widget itself is being deleted.
  r.Handles.erase(e->Key);
  // Dropping the entry drops the chain; a procedure still running keeps itself alive.
  r.Entries.erase(hWnd);
}

// Goes depth first and passes through unregistered widgets to reach registered ones below them.
// The QPointer notices a child that was deleted while its own descendants ended.
void DestroyDescendants(QWidget* widget) {
  const QObjectList children = widget->children();
  for (QObject* child : children) {
    if (!child->isWidgetType()) continue;
    QPointer<QWidget> w = static_cast<QWidget*>(child);
    DestroyDescendants(w);
    if (!w) continue;
    if (const HWND h = FindHandle(w)) DestroyOne(h);
  }
}

// The nearest registered window above widget, within its top-level window.
HWND ParentHandle(QWidget* widget) {
  // The test comes before the step up: a top-level widget has no parent here, while a child's
  // search includes its top-level window and ends there.
  for (QWidget* p = widget; !p->isWindow() && (p = p->parentWidget());) {
    if (const HWND h = FindHandle(p)) return h;
  }
  return 0;
}

// What a window does with a message nobody above it consumed.
LRESULT OwnWindowProc(HWND hWnd, uint32_t uMsg, WPARAM wParam, LPARAM lParam) {
  // The frame must match in handle and message: a nested SendMessage has a frame of its own
  // without an event, and a message that a hook renumbered does not deliver the event. Once
  // Reached is set, a repeat of the same message goes on to the defaults below.
  DispatchFrame* f = R().Current;
  if (f && f->Event && !f->Reached && f->Handle == hWnd && f->Message == uMsg) {
    // The event behind this message reaches Qt's own handling exactly once.
    f->Reached = true;
    if (f->Delivery) f->QtResult = f->Delivery->Deliver(f->Delivery->Object, f->Event);
    return 0;
  }
  WindowEntry* e = detail::FindEntry(hWnd);
  if (!e || e->Dying || !e->Widget) return 0;
  if (e->Default) {
    // The copy keeps the handler alive if it replaces itself through SetDefaultHandler while
    // running. It may also destroy the window, hence the second lookup.
    const std::shared_ptr<DefaultHandler> handler = e->Default;
    LRESULT result = 0;
    if ((*handler)(uMsg, wParam, lParam, result)) return result;
    e = detail::FindEntry(hWnd);
    if (!e || e->Dying || !e->Widget) return 0;
  }
  if (uMsg == WM_MOUSEACTIVATE) {
    // A child asks its parent first; a non-zero answer there decides.
    if (const HWND parent = ParentHandle(e->Widget)) {
      // The parent's own procedure asks its parent in turn, so the question climbs through the
      // registered ancestors.
      if (const LRESULT r = SendMessage(parent, uMsg, wParam, lParam)) return r;
    }
    return MA_ACTIVATE;
  }
  return 0;
}

LRESULT OwnProcedure::Call(HWND hWnd, uint32_t uMsg, WPARAM wParam, LPARAM lParam) {
  return OwnWindowProc(hWnd, uMsg, wParam, lParam);
}

}  // namespace

namespace detail {

// Before the application object exists, any thread passes.
bool OnUiThread() {
  const QCoreApplication* app = QCoreApplication::instance();
  return !app || QThread::currentThread() == app->thread();
}

WindowEntry* FindEntry(HWND hWnd) {
  Registry& r = R();
  const auto it = r.Entries.find(hWnd);
  return it == r.Entries.end() ? nullptr : it->second.get();
}

WindowEntry* FindEntry(const QObject* widget) {
  Registry& r = R();
  const auto it = r.Handles.find(widget);
  return it == r.Handles.end() ? nullptr : FindEntry(it->second);
}

// Own is the bottom of every chain, so a different Top means at least one hook.
bool IsHooked(const WindowEntry& entry) { return entry.Top != R().Own; }

// Without a frame from the caller a local one with no event is used, so a message sent from inside
// another cannot consume the outer Qt event. The entry is not touched after the call, since the
// message may have ended the window.
LRESULT Dispatch(HWND hWnd, uint32_t uMsg, WPARAM wParam, LPARAM lParam, DispatchFrame* frame) {
  WindowEntry* e = FindEntry(hWnd);
  if (!e) return 0;
  const WindowProcPtr top = e->Top;  // keeps the chain alive while the message runs
  DispatchFrame local;
  DispatchFrame* f = frame ? frame : &local;
  f->Handle = hWnd;
  f->Message = uMsg;
  Registry& r = R();
  DispatchFrame* const outer = r.Current;
  r.Current = f;
  const LRESULT result = top->Call(hWnd, uMsg, wParam, lParam);
  r.Current = outer;
  return result;
}

}  // namespace detail

HWND HandleOf(QWidget* widget) { return Register(widget, false); }

HWND RegisterSelfRoutingWindow(QWidget* widget) { return Register(widget, true); }

HWND FindHandle(const QWidget* widget) {
  if (!widget) return 0;
  Registry& r = R();
  const auto it = r.Handles.find(widget);
  return it == r.Handles.end() ? 0 : it->second;
}

// Only Dying hides the widget: during an explicit DestroyWindow, procedures handling WM_NCDESTROY
// still get it.
QWidget* WidgetOf(HWND hWnd) {
  const WindowEntry* e = detail::FindEntry(hWnd);
  return e && !e->Dying ? e->Widget.data() : nullptr;
}

bool IsWindow(HWND hWnd) { return WidgetOf(hWnd) != nullptr; }

// Registers the widget it finds if it has no handle yet.
HWND WindowFromPoint(Point screen) {
  return HandleOf(QApplication::widgetAt(screen.X, screen.Y));
}

Point GetCursorPos() {
  const QPoint p = QCursor::pos();
  return {p.x(), p.y()};
}

WindowProcPtr GetWindowProc(HWND hWnd) {
  const WindowEntry* e = detail::FindEntry(hWnd);
  return e ? e->Top : nullptr;
}

// Overwrites Previous, so a procedure object can stand in one chain only. Hooking A and then B
// gives B, A, own procedure, in calling order.
WindowProcPtr SetWindowProc(HWND hWnd, WindowProcPtr procedure) {
  if (!procedure || !detail::OnUiThread()) return nullptr;
  WindowEntry* e = detail::FindEntry(hWnd);
  if (!e || e->Dying) return nullptr;
  WindowProcPtr old = e->Top;
  procedure->Previous = old;
  e->Top = std::move(procedure);
  if (QWidget* w = e->Widget) {
    // Hooks expect moves with no button down, as the platform reports them.
    w->setMouseTracking(true);
    // A window that is already up learns its new limits, once the hook has its lists.
    if (w->isVisible()) {
      QTimer::singleShot(0, detail::LayerObject(), [hWnd] { detail::QueryMinMaxInfo(hWnd); });
    }
  }
  return old;
}

bool RemoveWindowProc(HWND hWnd, const WindowProcedure* procedure) {
  WindowEntry* e = detail::FindEntry(hWnd);
  if (!e || !procedure || procedure == R().Own.get()) return false;
  if (e->Top.get() == procedure) {
    e->Top = procedure->Previous;
    return true;
  }
  // In a chain C, B, A, removing B points C at A. B keeps its own Previous, so a message running
  // in it can still go down to A.
  for (WindowProcedure* p = e->Top.get(); p; p = p->Previous.get()) {
    if (p->Previous.get() == procedure) {
      p->Previous = procedure->Previous;
      return true;
    }
  }
  return false;
}

// Pushes no frame, so a hook that calls the replaced procedure with the same window and message
// still brings the Qt event to Qt.
LRESULT CallWindowProc(const WindowProcPtr& procedure, HWND hWnd, uint32_t uMsg, WPARAM wParam, LPARAM lParam) {
  if (!procedure || !detail::OnUiThread()) return 0;
  // The argument may refer to a Previous link that is changed during the call.
  const WindowProcPtr keep = procedure;
  return keep->Call(hWnd, uMsg, wParam, lParam);
}

LRESULT SendMessage(HWND hWnd, uint32_t uMsg, WPARAM wParam, LPARAM lParam) {
  if (!detail::OnUiThread()) return 0;
  return detail::Dispatch(hWnd, uMsg, wParam, lParam, nullptr);
}

void SetDefaultHandler(HWND hWnd, DefaultHandler handler) {
  if (WindowEntry* e = detail::FindEntry(hWnd)) {
    e->Default = handler ? std::make_shared<DefaultHandler>(std::move(handler)) : nullptr;
  }
}

void DestroyWindow(HWND hWnd) {
  if (!detail::OnUiThread()) return;
  WindowEntry* e = detail::FindEntry(hWnd);
  if (!e || e->Ending) return;
  // The descendants' procedures may end this window too, so DestroyOne gets the handle and looks
  // the entry up afresh.
  if (!e->Dying && e->Widget) DestroyDescendants(e->Widget);
  DestroyOne(hWnd);
}

}  // namespace platform
