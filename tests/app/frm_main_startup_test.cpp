/*
 * Starts the main window in different ways and checks the state it comes up in: pages, swatch
 * cells, menu captions, icons and the set-up calls it makes. Most tests use the fixture's Start,
 * whose panel recorder keeps the calls in order. The last two build the window by hand, to pass in
 * their own services, and must call Load themselves. The last of them supplies only Quit and walks
 * through opening, closing, a failed save and exit.
 */
#include <QAction>
#include <QMouseEvent>
#include <algorithm>

#include "app/canvas_document_view.h"
#include "app/main_menu.h"
#include "app/menu_icons.h"
#include "controls/menus/hook_menu.h"
#include "frm_main_fixture.h"
#include "platform/message_box.h"

namespace frm_main_test {
namespace {

using StartUpWindow = FrmMainFixture;

TEST_F(StartUpWindow, FrmMainFreshStartShowsTheDefaultPages) {
  Start();
  EXPECT_TRUE(W().isVisible());
  EXPECT_EQ(Shell::FrmMainInstance, &W());
  EXPECT_EQ(W().TabColorAndPalette()->ActiveTab(), 0);
  EXPECT_EQ(W().TabPanOrInfo()->ActiveTab(), 0);
  EXPECT_TRUE(W().ShowStatistics);
  EXPECT_FALSE(W().UseOriginalColor);
  EXPECT_EQ(W().SwatchCellSize, 12);
  EXPECT_EQ(W().SelectedSwatchIndex, -1);
  EXPECT_EQ(W().ActiveReadout, 1);
  // Eight slots, each at -1 while no document is open.
  EXPECT_EQ(W().SlotTable(), std::vector<int32_t>(8, -1));
  const std::vector<std::string> expected = {"TabPanOrInfoTabClick0", "ColorSpaceClick1", "ColorSpaceClick4",
                                             "ConfigureColorSliders"};
  std::vector<std::string> setUp;
  // Grid layouts are left out because resizes add to their number; the remaining calls must match
  // in content and order.
  for (const std::string& call : panels.Calls)
    if (call != "LayoutSwatchGrid") setUp.push_back(call);
  EXPECT_EQ(setUp, expected);
  for (const char* name : {"PanZoomOutDisabled", "PanZoomInDisabled", "BlankHistGramSmall", "BlankHistGramBig",
                           "CacheLevelMouseInPicture"})
    EXPECT_FALSE(W().Picture(name).isNull()) << name;
}

TEST_F(StartUpWindow, FrmMainStoredPagesAndSwatchStyle) {
  struct Case {
    int16_t colorTab, panTab;
    int32_t viewStyle, cell;
  };
  // View style 3 gives cells of 34, while styles 1 and 2 both give 20; the fresh start above
  // expects 12.
  for (const Case& c : {Case{1, 2, 3, 34}, Case{0, 1, 1, 20}, Case{1, 0, 2, 20}}) {
    AppSettings::ColorActiveTab = c.colorTab;
    AppSettings::PanAndInfoActiveTab = c.panTab;
    AppSettings::SwatchViewStyle = c.viewStyle;
    // The recorder is emptied before each start, since the check on the first call must see this
    // start's and not the previous pass's.
    panels.Calls.clear();
    Start();
    EXPECT_EQ(W().SwatchCellSize, c.cell);
    EXPECT_EQ(W().TabColorAndPalette()->ActiveTab(), c.colorTab);
    EXPECT_EQ(W().TabPanOrInfo()->ActiveTab(), c.panTab);
    EXPECT_EQ(panels.Calls.front(), "TabPanOrInfoTabClick" + std::to_string(c.panTab));
    // Page 1 of the colour tab is the swatches. A start lays out the grid for that page or
    // configures the sliders for another, not both.
    const bool swatches = c.colorTab == 1;
    // The load lays the grid out, and so does every resize of the panel while the swatches show.
    const auto layouts = std::count(panels.Calls.begin(), panels.Calls.end(), "LayoutSwatchGrid");
    EXPECT_EQ(layouts > 0, swatches);
    EXPECT_EQ(std::count(panels.Calls.begin(), panels.Calls.end(), "ConfigureColorSliders"), swatches ? 0 : 1);
    window_.reset();
  }
}

TEST_F(StartUpWindow, FrmMainMenusCarryShortcutTextsAndIconsByCaption) {
  Start();
  MainMenu& menu = W().Menu();
  EXPECT_EQ(menu.Item("Adjust", 0)->text(), QStringLiteral("自动色阶(&N)\tShift+Ctrl+L"));
  EXPECT_EQ(menu.Item("Adjust", 1)->text(), QStringLiteral("自动对比度(&U)\tALT+Shift+Ctrl+L"));
  EXPECT_EQ(menu.Item("Liquefaction")->text(), QStringLiteral("液化...\tShift+Ctrl+X"));
  EXPECT_EQ(menu.Item("File", 1)->text(), QStringLiteral("打开(&O)...\tCtrl+O"));

  size_t withIcon = 0;
  for (const MenuIcons::IconEntry& e : MenuIcons::Icons()) {
    QAction* item = menu.Item(e.Array, e.Index);
    ASSERT_NE(item, nullptr) << e.Array << " " << e.Index;
    if (!item->icon().isNull()) ++withIcon;
  }
  // The table's size, the items that really carry an icon and the skin's count must agree, so a
  // new icon entry means raising all three numbers.
  EXPECT_EQ(MenuIcons::Icons().size(), 102u);
  EXPECT_EQ(withIcon, 102u);
  EXPECT_EQ(W().MenuSkin()->MenuIconCount(), 102) << "the skin draws them";
  EXPECT_TRUE(menu.Item("Adjust", 2)->icon().isNull());

  // An item keeps the icon of its caption: equalize shows it only under the caption it
  // was filed under.
  QAction* equalize = menu.Item("Adjust", 21);
  // The two captions differ only in the closing dots, so the icon lookup depends on the whole
  // text.
  menu.SetCaption(equalize, QStringLiteral("色调均化(&Q)"));
  EXPECT_TRUE(equalize->icon().isNull());
  menu.SetCaption(equalize, QStringLiteral("色调均化(&Q)..."));
  EXPECT_FALSE(equalize->icon().isNull());
}

TEST_F(StartUpWindow, FrmMainDoubleClickOnTheEmptyAreaAsksForOpen) {
  struct Commands : RecordingCommands {
    std::vector<std::pair<std::string, int16_t>> Clicks;
    bool OnMenuClick(const std::string& array, int16_t index) override {
      Clicks.emplace_back(array, index);
      return true;
    }
  } recorder;
  FrmMainServices s;
  s.Commands = &recorder;
  s.Quit = [] {};
  // Built by hand instead of through Start, so that the window's commands go to this recorder.
  window_ = std::make_unique<FrmMain>(std::vector<std::string>{}, s);
  window_->Load();
  QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(400, 300), QPointF(400, 300), Qt::LeftButton, Qt::LeftButton,
                  Qt::NoModifier);
  QApplication::sendEvent(W().ClientArea(), &dbl);
  // File item 1 is the one captioned 打开, as the menu test above shows.
  EXPECT_EQ(recorder.Clicks, (std::vector<std::pair<std::string, int16_t>>{{"File", 1}}));
}

// A window given none of the editor's parts still runs its own steps: it starts, opens
// and shows documents, takes clicks and keys, and closes through its File fallback; a
// save it cannot hand on writes nothing, so the prompt's Yes keeps the document.
TEST_F(StartUpWindow, FrmMainWithoutTheEditorsPartsRunsItsOwnSteps) {
  const std::vector<std::string> files = {Picture("a.bmp"), Picture("b.bmp")};
  FrmMainServices s;
  s.Quit = [this] { ++quits; };
  window_ = std::make_unique<FrmMain>(files, s);
  window_->Load();
  ASSERT_EQ(TabFiles(), files);
  ASSERT_NE(dynamic_cast<CanvasDocumentView*>(&W().ActiveCanvas()), nullptr) << "the editor's own views";
  for (int16_t page : {2, 1, 0}) {
    // The page is set and its click signal is emitted by hand, so that the window's handler runs
    // for every page with no panels to call.
    W().TabPanOrInfo()->SetActiveTab(page);
    emit W().TabPanOrInfo()->TabClick(page);
  }
  W().Form_KeyUp('B', 0);
  W().OnAcceleratorCommand(1004);  // Ctrl+W: the items are left as they were, so Close is enabled
  // The second file was the active one, so closing it leaves the first.
  EXPECT_EQ(TabFiles(), std::vector<std::string>{files[0]});

  // Marked as changed so that exit has to ask. The reply must be queued before the trigger,
  // because the box is answered while the trigger runs. Yes leads to a save nobody can do, so the
  // document stays and quits remains 0; the No further down drops it and quits becomes 1.
  W().Canvas(Shell::TabCanvasMap[0])->SetImageChanged(true);
  test::MessageBoxes().Clear();
  test::MessageBoxes().QueuedReplies.push_back({MessageBox::IdYes, false});
  W().Menu().Item("File", 14)->trigger();
  EXPECT_EQ(TabFiles(), std::vector<std::string>{files[0]}) << "nothing could save it";
  EXPECT_EQ(quits, 0);

  test::MessageBoxes().QueuedReplies.push_back({MessageBox::IdNo, false});
  W().Menu().Item("File", 14)->trigger();
  EXPECT_TRUE(TabFiles().empty());
  EXPECT_EQ(quits, 1);
  // One prompt for each of the two exits, and none for the failed save.
  EXPECT_EQ(test::MessageBoxes().Shown.size(), 2u);
}

}  // namespace
}  // namespace frm_main_test
