// Dialogs that keep their place: through the real main window, a dialog moved and
// confirmed opens where it was left, every time and on every path that stores it;
// a place off the screen comes back onto it. Under a window manager (TL_TEST_QPA=xcb)
// this also holds a window framed only once it shows.
#include <gtest/gtest.h>

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>

#include "filterui/filter_state.h"
#include "platform/settings_store.h"
#include "support/when_shown.h"
#include "support/window/real_window.h"

// Readable places in the failure messages.
inline void PrintTo(const QPoint& p, std::ostream* os) { *os << "(" << p.x() << ", " << p.y() << ")"; }

namespace {

struct Opened {
  QPoint At;  // the outer corner, as the dialog reports it
  QRect Frame;
};

// Opens the menu item's dialog; `step` runs on it before it is confirmed with "确认".
Opened OpenAndConfirm(test::RealWindow& w, const char* array, int16_t index,
                      const std::function<void(QDialog&)>& step = {}) {
  Opened seen;
  test::WhenShown<QDialog>([&](QDialog& dlg) {
    seen = {dlg.pos(), dlg.frameGeometry()};
    if (step) step(dlg);
    EXPECT_TRUE(test::RealWindow::ClickText(&dlg, QStringLiteral("确认")));
  });
  EXPECT_TRUE(w.Trigger(array, index));
  test::RealWindow::Settle();
  return seen;
}

TEST(DialogPosition, AMovedDialogOpensWhereItWasLeftEachTime) {
  test::RealWindow w;
  w.Open(w.Copy("formats/bmp/rgb24.bmp"));
  struct Path {
    const char* Array;
    int16_t Index;
  };
  // A filter dialog with preview, and an adjustment dialog.
  for (const Path& p : {Path{"Blur", 3}, Path{"Adjust", 8}}) {
    SCOPED_TRACE(p.Array);
    const QPoint moved(137, 91);
    OpenAndConfirm(w, p.Array, p.Index, [&](QDialog& dlg) { dlg.move(moved); });
    for (int round = 0; round < 3; ++round) {
      const Opened o = OpenAndConfirm(w, p.Array, p.Index);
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
