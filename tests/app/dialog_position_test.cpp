// Dialogs that keep their place: through the real main window, a dialog moved and
// confirmed opens where it was left, every time and on every path that stores it;
// a place off the screen comes back onto it. Under a window manager (TL_TEST_QPA=xcb)
// this also holds a window framed only once it shows.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QThread>
#include <QGuiApplication>
#include <QScreen>

#include "filterui/filter_state.h"
#include "platform/settings_store.h"
#include "support/when_shown.h"
#include "support/window/real_window.h"
#include "view/canvas.h"

// Readable places in the failure messages.
inline void PrintTo(const QPoint& p, std::ostream* os) { *os << "(" << p.x() << ", " << p.y() << ")"; }

namespace {

struct Opened {
  QPoint At;  // the outer corner, as the dialog reports it
  QRect Frame;
};

// A window manager frames and moves a window a moment after it is asked to, and only
// then does the window know its outer place; the offscreen platform does it at once.
void LetTheWindowManagerAct() {
  if (QGuiApplication::platformName() == QLatin1String("offscreen")) return;
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < 300) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(5);
  }
}

// Opens the menu item's dialog; `step` runs on it before it is confirmed with its OK
// button (captioned `ok`).
Opened OpenAndConfirm(test::RealWindow& w, const char* array, int16_t index,
                      const std::function<void(QDialog&)>& step = {}, const char* ok = "确认") {
  Opened seen;
  test::WhenShown<QDialog>([&](QDialog& dlg) {
    LetTheWindowManagerAct();
    seen = {dlg.pos(), dlg.frameGeometry()};
    if (step) step(dlg);
    if (!test::RealWindow::ClickText(&dlg, QString::fromUtf8(ok))) {
      ADD_FAILURE() << "no button " << ok;
      dlg.reject();
    }
  });
  EXPECT_TRUE(w.Trigger(array, index));
  test::RealWindow::Settle();
  return seen;
}

TEST(DialogPosition, AMovedDialogOpensWhereItWasLeftEachTime) {
  test::RealWindow w;
  w.Open(w.Copy("formats/bmp/rgb24.bmp")).SelectAll();
  struct Path {
    const char* Array;
    int16_t Index;
    const char* Ok;
  };
  // Filter dialogs with and without preview, an adjustment, a selection and an image
  // command dialog.
  const Path paths[] = {{"Blur", 3, "确认"}, {"Distort", 6, "确认"}, {"Adjust", 8, "确认"},
                        {"Selection", 10, "确认"}, {"ImageS", 2, "确定"}};
  for (const Path& p : paths) {
    SCOPED_TRACE(std::string(p.Array) + " " + std::to_string(p.Index));
    const QPoint moved(137, 91);
    OpenAndConfirm(w, p.Array, p.Index, [&](QDialog& dlg) {
      dlg.move(moved);
      LetTheWindowManagerAct();
    }, p.Ok);
    for (int round = 0; round < 3; ++round) {
      const Opened o = OpenAndConfirm(w, p.Array, p.Index, {}, p.Ok);
      EXPECT_EQ(o.At, moved) << "round " << round;
      EXPECT_EQ(o.Frame.topLeft(), moved) << "round " << round;
    }
  }
}

TEST(DialogPosition, APlaceOffTheScreenComesBackOntoIt) {
  test::RealWindow w;
  w.Open(w.Copy("formats/bmp/rgb24.bmp"));
  OpenAndConfirm(w, "Blur", 3);
  const std::string key = FilterState::CurrentFilterKey;
  ASSERT_FALSE(key.empty());
  platform::SettingsStore::SaveSetting(key, "FormLeft", "-450000");
  platform::SettingsStore::SaveSetting(key, "FormTop", "990000");
  const Opened o = OpenAndConfirm(w, "Blur", 3);
  const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_TRUE(room.contains(o.Frame.topLeft())) << o.Frame.x() << "," << o.Frame.y();
}

}  // namespace
