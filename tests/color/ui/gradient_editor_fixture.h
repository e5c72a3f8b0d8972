/*
 * Shared ground for the gradient editor tests: a fixture that resets settings, installs fake
 * services and drives a real FrmGradientEditor through synthetic Qt events. SetUp does not create
 * the window; a test first writes the settings it needs and then calls Open, which builds and
 * shows the editor. After that the helpers find child widgets by object name and send them mouse
 * and key events, and the fakes record what the editor asked of them.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include "color/ui/color_picker_surfaces.h"
#include "controls/text_box.h"
#include "color/ui/frm_gradient_editor.h"
#include "color/ui/gradient_editor_services.h"
#include "settings/app_settings.h"
#include "platform/settings_store.h"
#include "support/recording_message_box.h"

namespace gradient_editor_test {

namespace SS = platform::SettingsStore;
using gradient_editor::FrmGradientEditor;

// Keeps the refresh flag of each call in order, so a test can check both how often a preview was
// drawn and with which flag.
struct RecordingMainWindow : GradientEditorServices::MainWindow {
  std::vector<bool> Previews;
  void DrawGradientPreview(bool refresh) override { Previews.push_back(refresh); }
};

// Answers without showing a dialog. With Answer false, picked is left untouched, as for a
// cancelled choice, while the starting colour and caption are still recorded.
struct FakeColorPicker : GradientEditorServices::ColorPicker {
  bool Answer = true;
  COLORREF Result = 0;
  std::vector<COLORREF> Starts;
  std::vector<QString> Captions;
  bool PickColor(QWidget*, COLORREF color, const QString& caption, COLORREF& picked) override {
    Starts.push_back(color);
    Captions.push_back(caption);
    if (Answer) picked = Result;
    return Answer;
  }
};

// Takes the position first and then alpha, red, green, blue, which is not the order of a bare
// colour.
inline GradientStop Stop(int32_t x, int32_t a, int32_t r, int32_t g, int32_t b) {
  GradientStop s;
  s.Alpha = a, s.Red = r, s.Green = g, s.Blue = b, s.X = x;
  return s;
}

inline std::vector<int32_t> Xs(const std::vector<GradientStop>& stops) {
  std::vector<int32_t> xs;
  for (const GradientStop& s : stops) xs.push_back(s.X);
  return xs;
}

class GradientEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SS::DeleteSection("GradientEditor");
    // As 32-bit ARGB, -16777216 is 0xFF000000, opaque black, and -1 is 0xFFFFFFFF, opaque white.
    AppSettings::GradientColors = {-16777216, -1};
    AppSettings::GradientPositions = {0.0f, 1.0f};
    AppSettings::SystemForeColor = 0x000000;
    AppSettings::SystemBackColor = 0xFFFFFF;
    test::MessageBoxes().Clear();
    // The services receive pointers to fixture members, so TearDown has to withdraw them before
    // the fixture dies.
    GradientEditorServices::SetMainWindow(&main);
    GradientEditorServices::SetColorPicker(&picker);
  }

  void TearDown() override {
    // The editor goes first, while the fakes are still registered and before the section is
    // deleted, so anything it stores on closing is removed too. The reset must be explicit: editor
    // is declared before main, picker and now, so it would otherwise be destroyed after them.
    editor.reset();
    GradientEditorServices::SetMainWindow(nullptr);
    GradientEditorServices::SetColorPicker(nullptr);
    SS::DeleteSection("GradientEditor");
    test::MessageBoxes().Clear();
  }

  // Loads a fresh window and shows it without a modal loop, active, so that focus moves.
  void Open() {
    editor = std::make_unique<FrmGradientEditor>();
    // The editor's clock reads now by reference through the fixture, so time stands still until a
    // test changes it.
    editor->SetTickSource([this] { return now; });
    editor->show();
    editor->activateWindow();
    QApplication::setActiveWindow(editor.get());
    // Delivers the pending show and activation events before the test sends its own.
    QApplication::processEvents();
  }

  template <class W>
  W* Child(const char* name) const {
    W* w = editor->findChild<W*>(QString::fromUtf8(name));
    // EXPECT is used because ASSERT needs a function returning void; a wrong name is reported
    // here, with the name.
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  QWidget* Mark() const { return Child<QWidget>("PicMark"); }
  QWidget* Bar() const { return Child<QWidget>("PicGradient"); }
  controls::TextBox* Name() const { return Child<controls::TextBox>("TxtName"); }
  controls::TextBox* Position() const { return Child<controls::TextBox>("TxtPosition"); }
  QLineEdit* Opacity() const { return Child<QLineEdit>("TxtOpacity"); }
  QPushButton* Button(const char* name) const { return Child<QPushButton>(name); }

  static void Mouse(QWidget* target, QEvent::Type type, double x, double y, Qt::MouseButton button = Qt::LeftButton) {
    // Follows Qt's convention: a press lists its own button as held, a release lists none, and a
    // move names no button of its own but reports the left one held, which makes it a drag.
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(type == QEvent::MouseMove ? Qt::LeftButton : button);
    QMouseEvent e(type, QPointF(x, y), target->mapToGlobal(QPointF(x, y)), type == QEvent::MouseMove ? Qt::NoButton : button,
                  held, Qt::NoModifier);
    QApplication::sendEvent(target, &e);
  }
  static void Press(QWidget* w, double x, double y, Qt::MouseButton b = Qt::LeftButton) {
    Mouse(w, QEvent::MouseButtonPress, x, y, b);
  }
  static void Drag(QWidget* w, double x, double y) { Mouse(w, QEvent::MouseMove, x, y); }
  static void Release(QWidget* w, double x, double y, Qt::MouseButton b = Qt::LeftButton) {
    Mouse(w, QEvent::MouseButtonRelease, x, y, b);
  }
  // Differs from Drag in that no button is held.
  static void Hover(QWidget* target, double x, double y) {
    QMouseEvent e(QEvent::MouseMove, QPointF(x, y), target->mapToGlobal(QPointF(x, y)), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(target, &e);
  }
  // Both events are delivered synchronously, so the widget has handled the key when this returns.
  static void Key(QWidget* target, int key, const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(target, &release);
  }

  // Moves the focus away from a box the way the user does, and lets its message come.
  void Leave(QWidget* to = nullptr) {
    (to ? to : static_cast<QWidget*>(Button("CmdDelete")->isEnabled() ? Button("CmdDelete") : Button("CmdNew")))
        ->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
  }

  // Adds a stop by a click on the stop bar.
  void ClickMark(double x, double y = 10) {
    Press(Mark(), x, y);
    Release(Mark(), x, y);
  }

  std::unique_ptr<FrmGradientEditor> editor;
  RecordingMainWindow main;
  FakeColorPicker picker;
  uint32_t now = 1000;
};

}  // namespace gradient_editor_test
