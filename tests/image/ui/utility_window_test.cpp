/*
 * Drives the switch of a window into and out of full screen, the arithmetic that turns a stored
 * outer rectangle into an inner one, and the hover and leave reports. ToggleFullScreen with false
 * stores the outer rectangle in the FormPos settings, and the call with true reads it back, so the
 * order of the two calls matters. Those settings outlive a test, which is why the test without a
 * stored position clears them first. The tracking tests count reports in a small widget while Wait
 * keeps the event loop running.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMargins>
#include <QScreen>
#include <QWidget>

#include "image/ui/utility_window.h"
#include "platform/settings_store.h"
#include "platform/ui/mouse_tracking.h"

namespace {

// Text that does not start with a number makes std::stoi throw, so a damaged entry ends the test
// instead of passing as a position.
int Stored(const char* key) { return std::stoi(platform::SettingsStore::GetSetting("FormPos", key, "-1")); }

TEST(UtilityWindow, FullScreenAndBack) {
  QWidget window;
  window.setGeometry(40, 50, 300, 200);
  window.show();
  // Taken before the switch, because entering full screen removes the frame and moves the window.
  // The stored values and the final position are both compared with this outer rectangle.
  const QRect before = window.frameGeometry();
  const QSize screen = window.screen()->geometry().size();

  Utility::ToggleFullScreen(&window, false);
  EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.geometry(), QRect(QPoint(0, 0), screen));
  EXPECT_EQ(Stored("Left"), before.left());
  EXPECT_EQ(Stored("Top"), before.top());
  EXPECT_EQ(Stored("Width"), before.width());
  EXPECT_EQ(Stored("Height"), before.height());

  Utility::ToggleFullScreen(&window, true);
  EXPECT_FALSE(window.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.frameGeometry(), before);
}

TEST(UtilityWindow, RestoreWithoutStoredPositionCoversTheScreen) {
  // Without this the window would go back to the rectangle an earlier test has stored, and the
  // result would depend on the order of the tests.
  platform::SettingsStore::DeleteSection("FormPos");
  QWidget window;
  window.setGeometry(10, 10, 100, 80);
  Utility::ToggleFullScreen(&window, true);
  EXPECT_EQ(window.frameGeometry(), QRect(QPoint(0, 0), window.screen()->geometry().size()));
}

TEST(UtilityWindow, LeavingFullScreenKeepsTheWindowOnTheScreenAndMaximisedAsItWas) {
  const QRect area = QApplication::primaryScreen()->availableGeometry();
  {
    // A window as wide and high as the screen, one pixel right and 20 down: it is
    // moved back onto the screen, not left with its lower and right edges outside.
    QWidget window;
    window.setGeometry(area.left() + 1, area.top() + 20, area.width(), area.height());
    window.show();
    Utility::ToggleFullScreen(&window, false);
    Utility::ToggleFullScreen(&window, true);
    EXPECT_TRUE(area.contains(window.frameGeometry())) << window.frameGeometry().x() << "," << window.frameGeometry().y();
    // Lying inside the area and being as large as the area leave one possible place, so these two
    // checks together fix the position exactly.
    EXPECT_EQ(window.frameGeometry().size(), area.size());
  }
  {
    QWidget window;
    window.showMaximized();
    // A window system may report the new state through events, so the loop runs before the state
    // is read.
    QApplication::processEvents();
    ASSERT_TRUE(window.isMaximized());
    Utility::ToggleFullScreen(&window, false);
    // The state has to be gone here; otherwise the last check could pass because it was never
    // cleared rather than because it was restored.
    EXPECT_FALSE(window.isMaximized());
    Utility::ToggleFullScreen(&window, true);
    QApplication::processEvents();
    EXPECT_TRUE(window.isMaximized());
    EXPECT_FALSE(window.windowFlags() & Qt::FramelessWindowHint);
  }
}

TEST(UtilityWindow, TheStoredOutsideLessTheFrameIsWhereTheInsideGoes) {
  // A title bar of 19 pixels and a frame of 1; a 1920 x 1080 screen.
  const QMargins frame(1, 19, 1, 1);
  const QRect screen(0, 0, 1920, 1080);
  // The inside is the stored rectangle, limited to the screen, less the margins. In the second
  // case 100 + 1 = 101, 80 + 19 = 99, 895 - 2 = 893 and 630 - 20 = 610. In the third the top first
  // moves up to 1080 - 600 = 480, and 19 more give 499.
  struct Case { QRect stored, inside; } cases[] = {
      {{0, 0, 1920, 1080}, {1, 19, 1918, 1060}},       // the whole screen: the status strip stays on it
      {{100, 80, 895, 630}, {101, 99, 893, 610}},
      {{-50, 900, 800, 600}, {1, 499, 798, 580}},      // moved back onto the screen
      {{10, 10, 2500, 1300}, {1, 19, 1918, 1060}},     // no larger than the screen
  };
  for (const Case& c : cases)
    EXPECT_EQ(Utility::InsideOfStoredRectangle(c.stored, frame, screen), c.inside) << c.stored.x();
}

TEST(UtilityWindow, AWindowCoveringTheFreeAreaComesBackMaximisedThoughItsStateWasLost) {
  // The window system told the window it was maximised and then, re-making it, lost it.
  const QRect area = QApplication::primaryScreen()->availableGeometry();
  QWidget window;
  window.show();
  QApplication::processEvents();
  const QRect outer = window.frameGeometry(), inner = window.geometry();
  // setGeometry places the inside of a window, so the measured frame is taken off each edge to
  // make the outside cover the free area exactly.
  window.setGeometry(area.marginsRemoved(QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                                                  outer.right() - inner.right(), outer.bottom() - inner.bottom())));
  QApplication::processEvents();
  // Both asserts are preconditions: the window covers the free area, yet Qt does not call it
  // maximised.
  ASSERT_EQ(window.frameGeometry(), area);
  ASSERT_FALSE(window.isMaximized());
  Utility::ToggleFullScreen(&window, false);
  Utility::ToggleFullScreen(&window, true);
  QApplication::processEvents();
  EXPECT_TRUE(window.isMaximized());
}

// Counts the tracking reports a widget receives.
class ReportingWidget : public QWidget {
 public:
  int hovers = 0, leaves = 0;
  QPoint hoverAt;

 protected:
  // The type is compared before the cast, since the cast itself checks nothing. Events of other
  // types must go on to QWidget, or the widget would lose its normal handling.
  bool event(QEvent* e) override {
    if (e->type() == platform::MouseHoverEventType()) {
      ++hovers;
      hoverAt = static_cast<platform::MouseHoverEvent*>(e)->Position();
      return true;
    }
    if (e->type() == platform::MouseLeaveEventType()) {
      ++leaves;
      return true;
    }
    return QWidget::event(e);
  }
};

// Runs the event loop rather than sleeping, because timers and posted events arrive only while
// events are processed. The limit of 10 ms a pass lets the elapsed time be checked often.
void Wait(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST(UtilityWindow, HoverAndLeaveAreReportedOnce) {
  ReportingWidget widget;
  widget.resize(100, 100);
  widget.setAttribute(Qt::WA_UnderMouse, true);  // as if the pointer were over it
  Utility::TrackMouseLeave(&widget);
  EXPECT_TRUE(widget.hasMouseTracking());
  Wait(100);
  EXPECT_EQ(widget.hovers, 0);  // not yet 400 ms at rest
  Wait(500);
  EXPECT_EQ(widget.hovers, 1);
  // After this about 1100 ms have passed, so a timer repeating every 400 ms would have reported
  // again at 800.
  Wait(500);
  EXPECT_EQ(widget.hovers, 1);  // one report per request

  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&widget, &leave);
  QApplication::sendEvent(&widget, &leave);
  // Lets a report that was posted rather than sent arrive before the count is read.
  QApplication::processEvents();
  EXPECT_EQ(widget.leaves, 1);
}

TEST(UtilityWindow, LeavingEndsHoverTrackingAndAskingOutsideAnswersAtOnce) {
  ReportingWidget widget;
  widget.setAttribute(Qt::WA_UnderMouse, true);
  Utility::TrackMouseLeave(&widget);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&widget, &leave);
  // Longer than the 400 ms of rest, so a hover timer still running after the leave would show up
  // in the count.
  Wait(600);
  EXPECT_EQ(widget.leaves, 1);
  EXPECT_EQ(widget.hovers, 0);

  // With the pointer outside, the request itself brings the leave report; no Leave event is sent
  // this time, and the count goes from 1 to 2.
  widget.setAttribute(Qt::WA_UnderMouse, false);
  Utility::TrackMouseLeave(&widget);
  QApplication::processEvents();
  EXPECT_EQ(widget.leaves, 2);
}

}  // namespace
