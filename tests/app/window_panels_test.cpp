// The side panel and the preferences as the real main window runs them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>

#include "controls/cool_tabs.h"
#include "controls/slider.h"
#include "controls/text_box.h"
#include "controls/xp_combox.h"
#include "dialogs/preferences_dialog.h"
#include "panels/navigator/navigator_panel.h"
#include "panels/side_panel/lower_panels.h"
#include "panels/swatches/swatch_panel.h"
#include "panels/tool_box/picture_box.h"
#include "settings/app_settings.h"
#include "support/when_shown.h"
#include "support/window/real_window.h"
#include "view/canvas.h"
#include "view/zoom_box.h"

namespace {

TEST(WindowPanels, AZoomTypedIntoTheViewsBoxMovesTheNavigatorsBoxAndSlider) {
  test::RealWindow w;
  ::Canvas& view = w.Open(w.Copy("app/photo24.bmp"));
  panels::NavigatorPanel& nav = w.Parts().Lower().Pages()->Navigator();
  // The slider stands at 50 for 100 %, the zoom the picture opens at. With 200 % at 55, a zoom of
  // 150 % falls on 52.5, which the last check expects rounded to the even 52.
  ASSERT_EQ(nav.ZoomSlider()->Value(), 50);
  view.TxtZoomFactor()->setFocus(Qt::MouseFocusReason);
  // With the old text selected, the first digit typed replaces it; without this the digits would
  // be added to what the box already shows.
  view.TxtZoomFactor()->selectAll();
  for (int key : {Qt::Key_1, Qt::Key_5, Qt::Key_0, Qt::Key_Return}) {
    w.TypeKeyDown(key);
    w.TypeKeyUp(key);
  }
  EXPECT_DOUBLE_EQ(view.ZoomFactor(), 1.5);
  EXPECT_EQ(nav.TxtZoom()->Text(), "150%");
  EXPECT_EQ(nav.ZoomSlider()->Value(), 52) << "halfway between 100 % and 200 %, 52.5 to even";
}

TEST(WindowPanels, TheSwatchGridFollowsTheSidePanelsWidth) {
  test::RealWindow w;
  w.Open(w.Copy("formats/bmp/rgb24.bmp"));
  ASSERT_TRUE(test::RealWindow::ClickText(w.Window().TabColorAndPalette(), QStringLiteral("色板")));
  panels::SwatchPanel& swatches = *w.Parts().Upper().Swatches();
  // The widths below rest on cells of 12: 258 / 12 is 21.5, so 21 whole cells fit, and 193 / 12 is
  // just over 16.
  ASSERT_EQ(swatches.CellSize(), 12);
  QWidget* page = w.Window().PicColorPatch();
  // 210 wide: the grid is 210 - 15 - 2 = 193 wide, 16 cells of 12 a row, the bar beside it.
  struct Width { int panel, grid, perRow; } widths[] = {{275, 258, 21}, {210, 193, 16}};
  // The histogram's extended view widens the panel to 275; the info page narrows it again.
  AppSettings::HistViewMode = 1;
  // The wide panel comes first, so the second pass checks that the grid, its row length and the
  // bar shrink again with the panel.
  for (const Width& k : widths) {
    ASSERT_TRUE(test::RealWindow::ClickText(w.Window().TabPanOrInfo(),
                                            k.panel == 275 ? QStringLiteral("直方图") : QStringLiteral("信息 ")));
    ASSERT_EQ(w.Window().PanelWidth(), k.panel);
    EXPECT_EQ(swatches.Palette()->width(), k.grid) << k.panel;
    EXPECT_EQ(swatches.Grid().PerRow, k.perRow) << k.panel;
    EXPECT_EQ(swatches.ScrollBar()->x(), k.grid) << k.panel;
    // QRect::right() is x + width - 1, the last column inside the bar, so the page's limit is its
    // width less one too.
    EXPECT_LE(swatches.ScrollBar()->geometry().right(), page->width() - 1) << "the bar stays in reach";
    EXPECT_EQ(swatches.ScrollBar()->maximum(), swatches.Grid().ScrollMax) << k.panel;
  }
}

TEST(WindowPanels, PreferencesClosedByEscOrTheCloseBoxKeepTheLiveGridChanges) {
  test::RealWindow w;
  for (bool esc : {true, false}) {
    // Each pass picks another size, so the second cannot succeed on what the first left behind:
    // index 3 gives 16, index 1 gives 4.
    const int32_t size = esc ? 3 : 1;
    // The callback has to be in place before Trigger opens the dialog; it changes both boxes and
    // then closes the dialog without confirming it.
    test::WhenShown<FrmSetting>([&](FrmSetting& d) {
      d.CmbGridSize()->SetListIndex(size);
      d.CmbGridType()->SetListIndex(8);
      if (esc) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&d, &key);
      } else {
        d.close();
      }
    });
    ASSERT_TRUE(w.Trigger("Setting", 1));
    EXPECT_EQ(AppSettings::CheckBoardGridSize, size) << esc;
    EXPECT_EQ(AppSettings::CheckBoardSize, esc ? 16 : 4) << esc;
    EXPECT_EQ(AppSettings::CheckBoardGridType, 8) << esc;
  }
}

}  // namespace
