// The real main window's document area when the window changes size after its
// documents came, as a window manager's late maximise does: during a file's reading and
// after it, for the shown view and the hidden ones.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>

#include "app/document_view.h"
#include "app/frm_main.h"
#include "app/shell_state.h"
#include "controls/tab_header.h"
#include "controls/xp_combox.h"
#include "image/cimage.h"
#include "settings/app_settings.h"
#include "support/window/real_window.h"
#include "view/canvas.h"
#include "view/canvas_geometry.h"
#include "view/surface_widget.h"

namespace {

// The document area of the window's client area, with every region shown.
QRect DocumentArea(const FrmMain& m) {
  const QSize client = m.ClientArea()->size();
  return QRect(38, 31 + 21, client.width() - 38 - 210, client.height() - 31 - 21);
}

// The view lies on the document area, its drawing surface fills it less the rulers and
// bars, and its own picture of its size is the surface's.
void ExpectFills(const FrmMain& m, const ::Canvas& view, const char* what) {
  const QRect area = DocumentArea(m);
  EXPECT_EQ(view.geometry(), area) << what;
  EXPECT_EQ(view.PicCanvas()->size(), area.size() - QSize(34, 34)) << what;
  EXPECT_EQ(view.Geometry().ViewWidth, area.width() - 34) << what;
  EXPECT_EQ(view.Geometry().ViewHeight, area.height() - 34) << what;
  EXPECT_EQ(view.HoriScroll()->width(), area.width() - 256) << what;
}

TEST(WindowLayout, ViewsFollowAWindowThatGrowsWhileAFileIsReadAndAfter) {
  test::RealWindow w;
  FrmMain& m = w.Window();
  m.resize(900, 640);
  test::RealWindow::Settle();
  const std::string first = w.Copy("app/photo24.bmp", "first.bmp");

  // The window manager's maximise arrives while the file is read: the view has no tab yet.
  ASSERT_EQ(m.NewDocument([&](DocumentView& v) {
    m.resize(1400, 950);
    test::RealWindow::Settle();
    return v.LoadPictureFromFile(first, 0);
  }),
            FrmMain::OpenResult::Opened);
  test::RealWindow::Settle();
  ::Canvas& a = w.View();
  ExpectFills(m, a, "grown while read");
  // An image that fits lies in the middle of the surface.
  EXPECT_EQ(a.Geometry().PlacementX, (a.Geometry().ViewWidth - a.Cimg->Width()) / 2);

  ::Canvas& b = w.Open(w.Copy("app/photo24.bmp", "second.bmp"));
  ASSERT_NE(&a, &b);
  ASSERT_FALSE(a.isVisible());
  // Grown again once both are open; the hidden view follows as well as the shown one.
  m.resize(1600, 1000);
  test::RealWindow::Settle();
  ExpectFills(m, b, "shown view");
  ExpectFills(m, a, "hidden view");
  EXPECT_EQ(b.Geometry().PlacementY, (b.Geometry().ViewHeight - b.Cimg->Height()) / 2);
  m.TabDocument()->SetCurrentPanel(0);
  test::RealWindow::Settle();
  ASSERT_EQ(&w.View(), &a);
  EXPECT_EQ(a.Geometry().PlacementX, (a.Geometry().ViewWidth - a.Cimg->Width()) / 2)
      << "placed for the size it now has";
}

TEST(WindowLayout, ClosingATabLeavesTheKeysWithTheViewAndNotTheOptionsBar) {
  test::RealWindow w;
  FrmMain& m = w.Window();
  w.Open(w.Copy("app/photo24.bmp", "first.bmp"));
  w.Open(w.Copy("app/photo24.bmp", "second.bmp"));
  const int32_t style = AppSettings::RectStyle;
  for (int left : {1, 0}) {
    w.FocusView();
    ASSERT_TRUE(w.Trigger("File", 12)) << "close";
    ASSERT_EQ(m.TabDocument()->PanelCount(), left);
    QWidget* focus = QApplication::focusWidget();
    if (left) {
      EXPECT_EQ(focus, w.View().PicCanvas()) << "the document left takes the keys";
    }
    EXPECT_FALSE(focus && m.PicToolBar()->isAncestorOf(focus)) << focus->metaObject()->className();
    // The arrows change no option of the tools.
    for (int key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Right}) {
      w.TypeKeyDown(key);
      w.TypeKeyUp(key);
    }
    EXPECT_EQ(AppSettings::RectStyle, style) << left;
    EXPECT_EQ(m.OptionList(0)->ListIndex(), 0) << left;
  }
}

}  // namespace
