/*
 * Checks where the strip, the views, the side panel and the tool box are placed, first on the pure
 * calculation and then in a live window. The calculation is tested with plain numbers and needs no
 * window. The window tests then hide regions, change the panel width and resize, and compare the
 * real widgets with the same arithmetic.
 */
#include "app/frm_main_layout.h"
#include "frm_main_fixture.h"

namespace frm_main_test {
namespace {

using MainWindowLayout::Compute;
using MainWindowLayout::Regions;

TEST(FrmMainLayout, RegionsAndDocumentArea) {
  struct Case {
    const char* name;
    // In order: options bar shown, tool box shown, side panel shown, and the panel width.
    Regions regions;
    QRect tabStrip, views, panel, toolBox;
  };
  const int W = 1000, H = 700;
  // With all shown the strip is 1000 - 38 - 210 = 752 wide. The views start at 31 + 21 = 52 and
  // are 700 - 52 = 648 high.
  const Case cases[] = {
      {"all shown", {true, true, true, 210}, {38, 31, 752, 21}, {38, 52, 752, 648}, {790, 31, 210, 669}, {0, 31, 38, 669}},
      {"no tool box: 38 wider at x 0", {true, false, true, 210}, {0, 31, 790, 21}, {0, 52, 790, 648}, {790, 31, 210, 669}, {0, 31, 38, 669}},
      {"no options bar: strip at y 0, views 31 taller", {false, true, true, 210}, {38, 0, 752, 21}, {38, 21, 752, 679}, {790, 0, 210, 700}, {0, 0, 38, 700}},
      {"no side panel", {true, true, false, 210}, {38, 31, 962, 21}, {38, 52, 962, 648}, {790, 31, 210, 669}, {0, 31, 38, 669}},
      {"extended histogram: 65 narrower", {true, true, true, 275}, {38, 31, 687, 21}, {38, 52, 687, 648}, {725, 31, 275, 669}, {0, 31, 38, 669}},
  };
  for (const Case& c : cases) {
    const auto p = Compute(W, H, c.regions);
    EXPECT_EQ(p.TabStrip, c.tabStrip) << c.name;
    EXPECT_EQ(p.Views, c.views) << c.name;
    // A hidden panel or tool box still gets its usual rectangle; hiding only gives its width to
    // the strip and the views.
    EXPECT_EQ(p.Panel, c.panel) << c.name;
    EXPECT_EQ(p.ToolBox, c.toolBox) << c.name;
    EXPECT_EQ(p.ToolBar, QRect(0, 0, W, 31)) << c.name;
  }
}

using Window = FrmMainFixture;

TEST_F(Window, FrmMainPlacesEveryViewAndFollowsTheRegions) {
  Start({Picture("a.bmp"), Picture("b.bmp"), Picture("c.bmp")});
  W().TabDocument()->SetCurrentPanel(1);
  const QSize client = W().ClientArea()->size();
  // Worked out from the real client area, since its size need not equal that of the whole window.
  const QRect views(38, 52, client.width() - 38 - 210, client.height() - 52);
  // Views behind the current tab are placed too, not just the visible one.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(W().Canvas(Shell::TabCanvasMap[size_t(i)])->Widget()->geometry(), views) << i;
  EXPECT_EQ(W().TabDocument()->geometry(), QRect(38, 31, views.width(), 21));

  W().PicToolBox()->hide();
  // After the tool box is hidden the layout is asked for explicitly; SetPanelWidth below moves the
  // views without such a call.
  W().LayoutDocumentArea();
  EXPECT_EQ(W().Canvas(Shell::TabCanvasMap[0])->Widget()->geometry(), views.adjusted(-38, 0, 0, 0));
  W().PicToolBox()->show();
  W().SetPanelWidth(275);
  EXPECT_EQ(W().Canvas(Shell::TabCanvasMap[2])->Widget()->geometry(), views.adjusted(0, 0, -65, 0));
  EXPECT_EQ(W().PicPanel()->width(), 275);
  panels.Calls.clear();
  W().SetPanelWidth(210);
  EXPECT_EQ(panels.Calls, (std::vector<std::string>{"UpdateBlendImageFT"})) << "the navigator follows the active view";

  // Shrinking below the smallest size is refused.
  W().resize(300, 200);
  // Qt holds a resize to the minimum size, so the request for 300 by 200 ends at the minimum width
  // or above.
  EXPECT_GE(W().width(), W().minimumWidth());
  EXPECT_LE(W().minimumWidth(), 800);
  EXPECT_GE(W().minimumWidth(), 700);
}

TEST_F(Window, FrmMainWithoutDocumentsOnlyTheHiddenStripIsPlaced) {
  Start();
  panels.Calls.clear();
  W().resize(1100, 800);
  QApplication::processEvents();
  EXPECT_FALSE(W().TabDocument()->isVisible());
  EXPECT_EQ(W().TabDocument()->geometry().topLeft(), QPoint(38, 31));
  // With no document open, a resize has nothing to show in the navigator and must not call the
  // panels.
  EXPECT_TRUE(panels.Calls.empty());
  EXPECT_EQ(W().windowTitle(), QStringLiteral("Dravn TessaLine 2.3"));
  EXPECT_FALSE(W().windowIcon().isNull());
}

}  // namespace
}  // namespace frm_main_test
