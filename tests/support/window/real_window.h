#pragma once
// The editor's real main window for tests: started as the program starts it (settings,
// tables, menus, side panels, keys), with helpers that open documents and send keys,
// pointer events and menu triggers through Qt's event system to the real widgets.
//
//   test::RealWindow w;                       // no settings stored, nothing open
//   ::Canvas& view = w.Open(w.Copy("formats/bmp/rgb24.bmp"));
//   w.Key(Qt::Key_V);                         // press and release at the focus widget
//   w.Drag({10, 10}, {40, 30});               // left button on the active view's surface
//   w.Trigger("Selection", 0);                // as a click on the menu item
//
// Message boxes are recorded (test::MessageBoxes()), never shown; a modal dialog is
// driven with test::WhenShown. One RealWindow at a time.
#include <string>
#include <vector>

#include <QPoint>
#include <Qt>

#include "app/editor.h"

class QAction;
class QWidget;
class Canvas;

namespace test {

class RealWindow {
 public:
  // files: the command line. The window is laid out at 1280 x 900, shown and active.
  explicit RealWindow(std::vector<std::string> files = {});
  ~RealWindow();
  RealWindow(const RealWindow&) = delete;
  RealWindow& operator=(const RealWindow&) = delete;

  Editor& Parts() { return *editor_; }
  FrmMain& Window() const { return editor_->Window(); }
  // Times the window asked the program to end.
  int Quits() const { return quits_; }

  // ---- documents ----
  // A copy of a fixture (path under tests/fixtures) in this window's own folder.
  std::string Copy(const std::string& fixture, const std::string& name = "");
  // Opens the file as the open command would and returns its view; fails the test
  // (and returns the active view) when it did not open.
  ::Canvas& Open(const std::string& path);
  // The active document's view (slot 0's empty one without documents).
  ::Canvas& View() const;
  // A folder of this window, removed with it.
  const std::string& Dir() const { return dir_; }

  // ---- keys: to the focus widget (or the window), press then release ----
  void Key(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  void KeyDown(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier, QWidget* to = nullptr);
  void KeyUp(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier, QWidget* to = nullptr);
  // As a keyboard sends them: through the window system to the window, so the shortcut
  // override, the application's filters (the menu bar's Alt) and the focus widget all
  // see the key, in that order.
  void TypeKeyDown(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  void TypeKeyUp(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  // Gives the keyboard focus to the active view's drawing surface.
  void FocusView();

  // ---- pointer on the active view's drawing surface, in its own coordinates ----
  void MouseDown(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  void MouseMove(QPoint at, Qt::MouseButtons held = Qt::LeftButton);
  void MouseUp(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  void Click(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  void DoubleClick(QPoint at);
  // Press, moves through every point, release at the last.
  void Drag(const std::vector<QPoint>& points);
  // A left click on any widget, at its middle when no point is given.
  static void ClickWidget(QWidget* widget, QPoint at = QPoint(-1, -1));
  // The first widget under root (root included) whose label, button or window text is
  // text (access-key marks "&" count as written), or null. Tab captions are labels.
  static QWidget* WidgetWithText(QWidget* root, const QString& text);
  // Clicks the label or button with that text under root; false when there is none.
  static bool ClickText(QWidget* root, const QString& text);

  // ---- menus ----
  // The menu item by array and index (-1 for an item of its own name), or null.
  QAction* Item(const std::string& array, int16_t index = -1) const;
  // Opens the item's menus as a user would (their refresh runs); true when the item and
  // every menu it lies in are enabled, so that a user can click it.
  bool Reachable(const std::string& array, int16_t index = -1);
  // Reachable, then the item is triggered; false (and nothing runs) when it is not.
  bool Trigger(const std::string& array, int16_t index = -1);

  // Runs the pending events (layout, timers due, queued calls).
  static void Settle();

 private:
  std::string dir_;
  int quits_ = 0;
  std::unique_ptr<Editor> editor_;
};

}  // namespace test
