/*
 * Opens, activates, refuses and closes documents in a real main window, and checks that tabs,
 * slots, views and the recent list stay in step. A tab is a position in the strip and a slot is
 * the index of its canvas; Shell::TabCanvasMap leads from the first to the second, and the two
 * drift apart once a middle tab closes. Results are read through the fixture's helpers and from
 * the recorded prompts. A refused file has to leave all of this state as it was.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <QUrl>
#include <fstream>

#include "app/frm_main.h"
#include "frm_main_fixture.h"

namespace frm_main_test {
namespace {

using Docs = FrmMainFixture;
const std::string kNotADocument = "无法完成请求，因为他不是所指类型的文档.";
const std::string kNoFreeSlot = "无法同时打开更多的文档.";

TEST_F(Docs, FrmMainCommandLineOpensTabsInOrderAndAnOpenFileIsOnlyActivated) {
  const std::string a = Picture("带 空格 的图片.bmp");
  const std::string b = Picture("b.bmp");
  // The second name goes in as a file URL, while TabFiles is expected to give back the plain path,
  // so the window has to convert it.
  Start({a, QUrl::fromLocalFile(QString::fromStdString(b)).toString().toStdString()});

  EXPECT_EQ(TabFiles(), (std::vector<std::string>{a, b}));
  // Files open one after another and each comes to the front, which leaves the last one current.
  EXPECT_EQ(W().TabDocument()->CurrentPanel(), 1);
  EXPECT_EQ(Shell::ActiveCanvasIndex, Shell::TabCanvasMap[1]);
  EXPECT_TRUE(W().Canvas(Shell::TabCanvasMap[1])->Widget()->isVisible());
  EXPECT_FALSE(W().Canvas(Shell::TabCanvasMap[0])->Widget()->isVisible());
  EXPECT_TRUE(W().TabDocument()->isVisible());

  // The same file under another spelling comes to the front and opens nothing new.
  const std::string spelledOtherwise = dir_ + "/./" + "带 空格 的图片.bmp";
  // The added "/./" makes the string differ from the stored name, so a plain text comparison would
  // open the file a second time.
  EXPECT_EQ(W().OpenDocument(spelledOtherwise), FrmMain::OpenResult::Activated);
  EXPECT_EQ(W().TabDocument()->PanelCount(), 2);
  EXPECT_EQ(W().TabDocument()->CurrentPanel(), 0);
  EXPECT_EQ(Shell::ActiveCanvasIndex, Shell::TabCanvasMap[0]);
  EXPECT_TRUE(W().Canvas(Shell::TabCanvasMap[0])->Widget()->isVisible());
  // After the start the list was b, a with the newest first; activating a moved it back to the
  // top.
  EXPECT_EQ(W().RecentFiles().Names(), (std::vector<std::string>{a, b}));
  EXPECT_TRUE(test::MessageBoxes().Shown.empty());
}

TEST_F(Docs, FrmMainNamesDifferingInCaseAreTwoDocuments) {
  // This needs a file system that tells letter case apart, because Picture copies over an existing
  // file of the same name.
  const std::string lower = Picture("x.bmp"), upper = Picture("X.bmp");
  Start({lower, upper});
  EXPECT_EQ(TabFiles(), (std::vector<std::string>{lower, upper}));
  EXPECT_EQ(W().RecentFiles().Names(), (std::vector<std::string>{upper, lower}));
}

TEST_F(Docs, FrmMainClosingTheMiddleTabAndReusingItsSlot) {
  Start({Picture("0.bmp"), Picture("1.bmp"), Picture("2.bmp")});
  // Later checks name slots directly, so the test stops here unless tabs and slots start out
  // equal.
  ASSERT_EQ(TabSlots(), (std::vector<int32_t>{0, 1, 2}));
  W().TabDocument()->SetCurrentPanel(0);

  EXPECT_EQ(W().CloseDocument(1), 1) << "an unchanged file closes without a prompt";
  EXPECT_EQ(TabSlots(), (std::vector<int32_t>{0, 2}));
  // Tab 0 was current and was not the one closed, yet the selection moves to the last tab, now tab
  // 1 showing slot 2.
  EXPECT_EQ(W().TabDocument()->CurrentPanel(), 1) << "the last tab becomes current";
  EXPECT_EQ(Shell::ActiveCanvasIndex, 2);
  // A free slot holds -1. The slots after the closed one keep their numbers; only the tabs move
  // up.
  EXPECT_EQ(W().SlotTable(), (std::vector<int32_t>{0, -1, 2, -1, -1, -1, -1, -1}));
  EXPECT_EQ(W().Canvas(1), nullptr);

  const std::string next = Picture("3.bmp");
  EXPECT_EQ(W().OpenDocument(next), FrmMain::OpenResult::Opened);
  // The new document takes the lowest free slot, 1, but its tab is added at the end, giving slots
  // 0, 2, 1 in tab order.
  EXPECT_EQ(TabSlots(), (std::vector<int32_t>{0, 2, 1}));
  EXPECT_EQ(TabFiles()[2], next);

  // Down to none: slot 0's view stays, hidden and empty; the strip hides.
  while (W().TabDocument()->PanelCount() > 0) W().CloseDocument(0);
  EXPECT_FALSE(W().TabDocument()->isVisible());
  EXPECT_EQ(Shell::ActiveCanvasIndex, 0);
  ASSERT_NE(W().Canvas(0), nullptr);
  EXPECT_EQ(W().Canvas(0)->Cimg(), nullptr);
  EXPECT_FALSE(W().Canvas(0)->Widget()->isVisible());
  EXPECT_EQ(W().Canvas(0)->Widget()->geometry(), QRect(0, 0, 1000, 1000));
}

TEST_F(Docs, FrmMainMoreFilesThanSlotsAreRefusedWithOneMessage) {
  // The limit is set before Start so that it already holds when the window takes the seven files.
  // Files 0 to 3 fill slots 0 to 3, and the three left over share a single message.
  AppSettings::MaxOpenFileCount = 4;
  std::vector<std::string> files;
  for (int i = 0; i < 7; ++i) files.push_back(Picture(std::to_string(i) + ".bmp"));
  Start(files);
  EXPECT_EQ(W().TabDocument()->PanelCount(), 4);
  ASSERT_EQ(Prompts(), (std::vector<std::string>{kNoFreeSlot}));
  EXPECT_EQ(test::MessageBoxes().Shown[0].Title, "错误");
  EXPECT_EQ(Shell::ActiveCanvasIndex, 3);

  // One more by itself says so again and changes nothing.
  EXPECT_EQ(W().OpenDocument(files[6]), FrmMain::OpenResult::NoFreeSlot);
  EXPECT_EQ(Prompts().size(), 2u);
  EXPECT_EQ(Shell::ActiveCanvasIndex, 3);
  // Refused files do not enter the recent list, so it holds just the four that opened.
  EXPECT_EQ(W().RecentFiles().Count(), 4);
  // An open file is still brought to the front.
  EXPECT_EQ(W().OpenDocument(files[0]), FrmMain::OpenResult::Activated);
}

TEST_F(Docs, FrmMainSettingsBeyondTheTabMapAreHeldToIt) {
  AppSettings::MaxOpenFileCount = 40;  // as a hand-edited store could hold before clamping
  Start();
  EXPECT_EQ(W().SlotTable().size(), Shell::kMostTabs);
}

TEST_F(Docs, FrmMainFilesNoReaderTakesOpenNoTabAndNeverHang) {
  const std::string good = Picture("good.bmp");
  const std::string empty = dir_ + "/empty.bmp";
  std::ofstream(empty).close();
  const std::string garbage = dir_ + "/garbage.bmp";
  // The text begins with the letters of a bitmap signature, so a check of the first two bytes
  // alone would let it through.
  std::ofstream(garbage) << "BM this is not a picture at all";
  const std::string fifo = dir_ + "/pipe.bmp";
  // Opening a pipe for reading normally blocks until something writes to it, and nothing does
  // here, so the window must refuse it without waiting.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string folder = dir_ + "/folder.bmp";
  std::filesystem::create_directories(folder);
  std::vector<std::string> bad = {dir_ + "/missing.bmp", folder, fifo, empty, garbage, "http://example.invalid/a.bmp"};
  const std::string locked = Picture("locked.bmp");
  chmod(locked.c_str(), 0);
  if (geteuid() != 0) bad.push_back(locked);  // root reads it anyway

  Start({good});
  const int32_t active = Shell::ActiveCanvasIndex;
  for (const std::string& name : bad) {
    // Cleared in each round so that the check below counts only the message for this file.
    test::MessageBoxes().Clear();
    EXPECT_EQ(W().OpenDocument(name), FrmMain::OpenResult::NotADocument) << name;
    EXPECT_EQ(Prompts(), (std::vector<std::string>{kNotADocument})) << name;
    EXPECT_EQ(W().TabDocument()->PanelCount(), 1) << name;
    EXPECT_EQ(Shell::ActiveCanvasIndex, active) << name;
    // The good file holds slot 0, so slot 1 is the next one to be used; a refusal has to leave it
    // free and without a view.
    EXPECT_EQ(W().SlotTable()[1], -1) << name;
    EXPECT_EQ(W().Canvas(1), nullptr) << name;
  }
  EXPECT_EQ(W().RecentFiles().Names(), (std::vector<std::string>{good}));

  // With no document open, a refused file leaves slot 0 free.
  W().CloseDocument(0);
  test::MessageBoxes().Clear();
  EXPECT_EQ(W().OpenDocument(garbage), FrmMain::OpenResult::NotADocument);
  EXPECT_EQ(W().SlotTable()[0], -1);
  EXPECT_FALSE(W().TabDocument()->isVisible());
}

TEST_F(Docs, FrmMainSidePanelFollowsTheShownPage) {
  Start();
  struct Case {
    int16_t page;
    // Calls expected when the first document opens in an empty window, when the strip switches
    // back to that document, and when the last open document closes.
    std::vector<std::string> open, activate, closeLast;
  };
  // Placing a new document sets its zoom, which the navigator's zoom box follows on every page.
  const std::vector<Case> cases = {
      {0,
       {"UpdateStandardZoomControlState", "AdjustNavigatorPosition", "AdjustNavigatorEnabled",
        "UpdatePlacementAndBuffer", "UpdateBlendImageTT", "UpdateStandardZoomControlState"},
       {"UpdatePlacementAndBuffer", "UpdateBlendImageTT", "UpdateStandardZoomControlState"},
       {"AdjustNavigatorEnabled", "AdjustNavigatorPosition"}},
      {1, {"UpdateStandardZoomControlState"}, {"AdjustInfoPosition"}, {"AdjustInfoPosition"}},
      {2,
       {"UpdateStandardZoomControlState", "AdjustHistGramPosition", "AdjustHistgramCtlEnabled", "UpdateHistGram"},
       {"AdjustHistGramPosition", "AdjustHistgramCtlEnabled", "UpdateHistGram"},
       {"AdjustHistGramPosition", "AdjustHistgramCtlEnabled", "UpdateHistGram"}},
  };
  const std::string a = Picture("a.bmp"), b = Picture("b.bmp");
  for (const Case& c : cases) {
    // The page is chosen before the recorder is cleared, so calls caused by the page change do not
    // count.
    W().TabPanOrInfo()->SetActiveTab(c.page);
    panels.Calls.clear();
    W().OpenDocument(a);
    EXPECT_EQ(panels.Calls, c.open) << c.page;
    // Opening b puts it in front, which makes the switch to tab 0 below a real change of document.
    W().OpenDocument(b);
    panels.Calls.clear();
    W().TabDocument()->SetCurrentPanel(0);
    EXPECT_EQ(panels.Calls, c.activate) << c.page;
    W().CloseDocument(1);
    panels.Calls.clear();
    // Each round ends with no document open, so the next page starts from an empty window again.
    W().CloseDocument(0);
    EXPECT_EQ(panels.Calls, c.closeLast) << c.page;
  }
}

}  // namespace
}  // namespace frm_main_test
