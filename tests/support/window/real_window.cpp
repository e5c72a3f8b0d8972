/*
 * Runs the editor's real main window inside a test and feeds it input through Qt's event system.
 * The constructor removes stored settings, prepares the tables, then builds, loads and lays out
 * the editor; the destructor clears the documents' changed marks before tearing it down. Key and
 * pointer helpers build an event, hand it to one widget synchronously and mostly finish with
 * Settle, so that queued work has run before the test looks. Menu commands go from Item through
 * Reachable to Trigger, which refreshes the enclosing menus before their state is believed.
 */
#include "support/window/real_window.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QWindow>
#include <filesystem>

#include "app/canvas_document_view.h"
#include "app/main_menu.h"
#include "app/startup.h"
#include "platform/settings_store.h"
#include "settings/app_settings.h"
#include "support/recording_message_box.h"
#include "support/test_environment.h"
#include "view/canvas.h"
#include "view/surface_widget.h"

namespace test {
namespace {

// The music's thread is the program's; a test window plays nothing.
struct SilentMusic : MainWindowServices::BackgroundMusic {
  void Start() override {}
  void Stop() override {}
  void CloseDevice() override {}
};
// Handed to the editor by address, so it has static storage and outlives every window a test
// creates.
SilentMusic silentMusic;

// An explicit widget wins, then the focus widget; the window itself is the fallback while nothing
// has the focus.
QWidget* KeyTarget(QWidget* to, FrmMain& window) {
  if (to) return to;
  QWidget* focus = QApplication::focusWidget();
  return focus ? focus : &window;
}

void SendKey(QEvent::Type type, int qtKey, Qt::KeyboardModifiers modifiers, QWidget* to) {
  // Only printable ASCII carries text, and always in lower case: Key_V gives "v" even with Shift
  // held. With Control the text stays empty.
  const QString text = qtKey >= Qt::Key_Space && qtKey <= Qt::Key_AsciiTilde && !(modifiers & Qt::ControlModifier)
                           ? QString(QChar(qtKey)).toLower()
                           : QString();
  QKeyEvent event(type, qtKey, modifiers, text);
  QApplication::sendEvent(to, &event);
}

// button is the one that changed, held the ones down after the event: a left press passes Left and
// Left, its release Left and none, a move none and whatever is held.
void SendMouse(QWidget* to, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers modifiers) {
  const QPointF local(at);
  QMouseEvent event(type, local, to->mapToGlobal(local), button, held, modifiers);
  QApplication::sendEvent(to, &event);
}

// The menus an item lies in, outermost first.
std::vector<QMenu*> MenusOf(const QAction* item) {
  std::vector<QMenu*> chain;
  const QAction* a = item;
  while (a) {
    QMenu* owner = nullptr;
    // An action can also sit in a tool bar or menu bar; the cast keeps only menus, and of several
    // the last one wins.
    for (QObject* o : a->associatedObjects())
      if (auto* m = qobject_cast<QMenu*>(o)) owner = m;
    if (!owner) break;
    // Walks from the item outwards, so each menu goes in front. For an item in submenu S of menu M
    // the chain grows from S to M, S, and ends there because M's own action lies in no further
    // menu.
    chain.insert(chain.begin(), owner);
    a = owner->menuAction();
  }
  return chain;
}

}  // namespace

RealWindow::RealWindow(std::vector<std::string> files) {
  // Counts windows in this process, so that successive ones get window_1, window_2 and do not
  // share files.
  static int run = 0;
  dir_ = TempDir() + "/window_" + std::to_string(++run);
  std::filesystem::create_directories(dir_);
  // No settings stored: the program starts from its defaults.
  std::error_code ec;
  // The stored file must be gone before the store reloads. With an error code, a failed removal
  // does not throw.
  std::filesystem::remove(platform::SettingsStore::FilePath(), ec);
  platform::SettingsStore::Reload();
  AppSettings::ResetToDefaults();
  MessageBoxes().Clear();
  StartUp::PrepareTablesAndSettings();

  Editor::Options options;
  // Quitting is only counted, so the test keeps running. The captured this stays valid because a
  // RealWindow can be neither copied nor moved.
  options.Quit = [this] { ++quits_; };
  options.Music = &silentMusic;
  editor_ = std::make_unique<Editor>(std::move(files), std::move(options));
  editor_->Load();
  // The offscreen screen is small; lay the window out at a known size.
  FrmMain& w = Window();
  w.showNormal();
  w.resize(1280, 900);
  w.activateWindow();
  // Keyboard focus belongs to the active window, and KeyTarget depends on it.
  QApplication::setActiveWindow(&w);
  Settle();
  // Drops what start-up recorded, so a test sees only the boxes its own steps raise.
  MessageBoxes().Clear();
}

RealWindow::~RealWindow() {
  // Documents go unsaved; the settings the window writes stay in the run's folder.
  for (size_t slot = 0; slot < Window().SlotTable().size(); ++slot)
    if (DocumentView* v = Window().Canvas(int32_t(slot)); v && v->Cimg()) v->SetImageChanged(false);
  // The editor goes, and the events it leaves behind run, while the folder still exists.
  editor_.reset();
  Settle();
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

// Without a name the fixture's own file name is used: "formats/bmp/rgb24.bmp" lands as rgb24.bmp.
// A second copy of the same name replaces the first, and a missing fixture throws.
std::string RealWindow::Copy(const std::string& fixture, const std::string& name) {
  const std::filesystem::path from = std::filesystem::path(TL_FIXTURES_DIR) / fixture;
  const std::string to = dir_ + "/" + (name.empty() ? from.filename().string() : name);
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
  return to;
}

::Canvas& RealWindow::Open(const std::string& path) {
  const FrmMain::OpenResult r = Window().OpenDocument(path);
  // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
  EXPECT_EQ(r, FrmMain::OpenResult::Opened) << path;
  Settle();
  return View();
}

::Canvas& RealWindow::View() const { return *Window().ActiveCanvas().CanvasView(); }

// Pending events run between the two halves, and the release looks up its target anew: if the
// press moves the focus, the release goes to the new widget.
void RealWindow::Key(int qtKey, Qt::KeyboardModifiers modifiers) {
  KeyDown(qtKey, modifiers);
  KeyUp(qtKey, modifiers);
}

void RealWindow::KeyDown(int qtKey, Qt::KeyboardModifiers modifiers, QWidget* to) {
  SendKey(QEvent::KeyPress, qtKey, modifiers, KeyTarget(to, Window()));
  Settle();
}

void RealWindow::KeyUp(int qtKey, Qt::KeyboardModifiers modifiers, QWidget* to) {
  SendKey(QEvent::KeyRelease, qtKey, modifiers, KeyTarget(to, Window()));
  Settle();
}

void RealWindow::TypeKeyDown(int qtKey, Qt::KeyboardModifiers modifiers) {
  // windowHandle() is null until the native window exists; the constructor has already shown it.
  QTest::keyPress(Window().windowHandle(), Qt::Key(qtKey), modifiers);
  Settle();
}

void RealWindow::TypeKeyUp(int qtKey, Qt::KeyboardModifiers modifiers) {
  QTest::keyRelease(Window().windowHandle(), Qt::Key(qtKey), modifiers);
  Settle();
}

void RealWindow::FocusView() {
  View().PicCanvas()->setFocus(Qt::OtherFocusReason);
  Settle();
}

// Does not settle, nor does MouseMove; queued work waits for MouseUp.
void RealWindow::MouseDown(QPoint at, Qt::KeyboardModifiers modifiers) {
  SendMouse(View().PicCanvas(), QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, modifiers);
}

void RealWindow::MouseMove(QPoint at, Qt::MouseButtons held) {
  SendMouse(View().PicCanvas(), QEvent::MouseMove, at, Qt::NoButton, held, QApplication::keyboardModifiers());
}

void RealWindow::MouseUp(QPoint at, Qt::KeyboardModifiers modifiers) {
  SendMouse(View().PicCanvas(), QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, modifiers);
  Settle();
}

void RealWindow::Click(QPoint at, Qt::KeyboardModifiers modifiers) {
  MouseDown(at, modifiers);
  MouseUp(at, modifiers);
}

// Qt reports the second press as a double-click event instead of a press, hence this order.
void RealWindow::DoubleClick(QPoint at) {
  QWidget* surface = View().PicCanvas();
  SendMouse(surface, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  SendMouse(surface, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  SendMouse(surface, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  SendMouse(surface, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  Settle();
}

void RealWindow::Drag(const std::vector<QPoint>& points) {
  // front() and back() need at least one point. A single point gives a press and release in place.
  if (points.empty()) return;
  MouseDown(points.front());
  for (size_t i = 1; i < points.size(); ++i) MouseMove(points[i]);
  MouseUp(points.back());
}

void RealWindow::ClickWidget(QWidget* widget, QPoint at) {
  // (-1, -1) stands for "no point given"; a 101 x 21 widget is then clicked at (50, 10).
  if (at == QPoint(-1, -1)) at = widget->rect().center();
  SendMouse(widget, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  SendMouse(widget, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  Settle();
}

QWidget* RealWindow::WidgetWithText(QWidget* root, const QString& text) {
  auto matches = [&text](QWidget* w) {
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text() == text;
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text() == text;
    return false;
  };
  if (!root) return nullptr;
  if (matches(root)) return root;
  for (QWidget* w : root->findChildren<QWidget*>())
    if (matches(w)) return w;
  return nullptr;
}

bool RealWindow::ClickText(QWidget* root, const QString& text) {
  QWidget* w = WidgetWithText(root, text);
  if (!w) return false;
  if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    // click() does nothing on a disabled button, so a true result means the text was found, not
    // that a command ran.
    b->click();
    Settle();
  } else {
    ClickWidget(w);
  }
  return true;
}

QAction* RealWindow::Item(const std::string& array, int16_t index) const {
  return Window().Menu().Item(array, index);
}

// Goes from the outermost menu inwards, since refreshing one menu may change the state of those
// inside it. A disabled menu ends the walk, leaving the inner ones unrefreshed.
bool RealWindow::Reachable(const std::string& array, int16_t index) {
  QAction* item = Item(array, index);
  if (!item) return false;
  const std::vector<QMenu*> menus = MenusOf(item);
  for (QMenu* menu : menus) {
    if (!menu->menuAction()->isEnabled()) return false;
    // Only the signal is sent; no menu pops up.
    emit menu->aboutToShow();
  }
  return item->isEnabled();
}

bool RealWindow::Trigger(const std::string& array, int16_t index) {
  if (!Reachable(array, index)) return false;
  // A command that runs a modal dialog holds this call until the dialog closes.
  Item(array, index)->trigger();
  Settle();
  return true;
}

void RealWindow::Settle() {
  // Handling one event can queue another, hence several rounds. Nothing waits here: a timer not
  // yet due stays pending.
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

}  // namespace test
