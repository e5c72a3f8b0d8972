/*
 * Tests the swatch page in three layers: the grid arithmetic, the text file format, and the panel
 * itself driven through its menu, picks and scroll bar. The current swatch list lives in the
 * global AppSettings, which the panel tests reset before each run. Message box replies are queued
 * before the click that asks for them, and the boxes shown are counted afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <QScrollBar>

#include "color/colour_sets.h"
#include "image/utility_swatches.h"
#include "panels/swatches/swatch_file.h"
#include "panels/swatches/swatch_layout.h"
#include "support/recording_message_box.h"
#include "support/test_environment.h"
#include "tool_box_test_host.h"

namespace {

namespace L = panels::SwatchLayout;
namespace S = AppSettings;

TEST(SwatchLayout, RowsRangesAndHits) {
  struct Case {
    int32_t View, Count, Selected;
    bool Keep;
    int32_t Rows, PerRow;
    bool Enabled;
    int32_t Max, Value;
  };
  // ScrollMax is the rows needed minus the rows shown, plus one: view 1 needs 14 rows for 122
  // swatches at 9 a row and shows 7, which gives 8. With Keep set, the scroll value follows the
  // selected swatch; without it the value returns to 0.
  const Case cases[] = {
      {0, 122, -1, true, 11, 16, false, 0, 0},  // 8 rows fit
      {1, 122, -1, true, 7, 9, true, 8, 0},
      {3, 122, -1, true, 4, 1, true, 119, 0},
      {2, 122, 100, true, 7, 1, true, 116, 100},
      {2, 122, 120, true, 7, 1, true, 116, 116},  // the selection clamps to the range
      {2, 122, 100, false, 7, 1, true, 116, 0},
      {0, 0, -1, true, 11, 16, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.View * 1000 + c.Selected);
    // At a width of 193, cells of 12 pixels give 16 columns that end at 192.
    const L::Grid g = L::Layout(c.View, L::CellSizeOf(c.View), 193, c.Count, c.Selected, c.Keep);
    EXPECT_EQ(g.Rows, c.Rows);
    EXPECT_EQ(g.PerRow, c.PerRow);
    EXPECT_EQ(g.ScrollEnabled, c.Enabled);
    EXPECT_EQ(g.ScrollMax, c.Max);
    EXPECT_EQ(g.ScrollValue, c.Value);
  }
  const L::Grid small = L::Layout(0, 12, 193, 122, -1, false);
  EXPECT_EQ(L::HitTest(small, 0, 12, 122, 192, 5), -1);  // right of the last column
  EXPECT_EQ(L::HitTest(small, 0, 12, 122, 191, 5), 15);
  // Row 7, column 0 is swatch 7 * 16 = 112; column 10 of that row would be 122, one past the last
  // index.
  EXPECT_EQ(L::HitTest(small, 0, 12, 122, 5, 12 * 7 + 1), 112);
  EXPECT_EQ(L::HitTest(small, 0, 12, 122, 12 * 10, 12 * 7 + 1), -1);  // past the last swatch
}

TEST(SwatchFile, RoundTripWithChineseNamesAndQuotes) {
  panels::SwatchFile::List list{{0x0000FF, 0x123456, 0}, {"纯红", "说 \"蓝\"", ""}};
  const std::string path = test::TempDir() + "/swatches.txt";
  ASSERT_TRUE(panels::SwatchFile::Save(path, list));
  std::ifstream in(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(text.substr(0, 3), "3\r\n");
  // A round trip alone would not show which encoding is on disk, so the bytes of the first name
  // are checked directly.
  EXPECT_NE(text.find("\"\xB4\xBF\xBA\xEC\"\r\n"), std::string::npos);  // GBK
  panels::SwatchFile::List back;
  ASSERT_TRUE(panels::SwatchFile::Load(path, back));
  EXPECT_EQ(back.Colors, list.Colors);
  EXPECT_EQ(back.Names, list.Names);
}

TEST(SwatchFile, DamagedFilesAreRefusedWhole) {
  // The layout is the count, then that many quoted names, then as many decimal colours, each on
  // its own CRLF line.
  const std::string good = "2\r\n\"a\"\r\n\"b\"\r\n255\r\n0\r\n";
  // Each text breaks one part of the format, such as the count, the number of lines, the quotes or
  // the colour range; 16777216 is one above 0xFFFFFF.
  const char* const damaged[] = {
      "",
      "x\r\n",
      "-1\r\n",
      "70000\r\n",
      "999999999999\r\n\"a\"\r\n1\r\n",
      "2\r\n\"a\"\r\n255\r\n0\r\n",             // a name short
      "2\r\n\"a\"\r\n\"b\"\r\n255\r\n",         // a colour short
      "2\r\n\"a\"\r\n\"b\"\r\n255\r\n0\r\n7\r\n",  // one too many
      "2\r\na\r\n\"b\"\r\n255\r\n0\r\n",         // unquoted
      "2\r\n\"a\"\r\n\"b\"\r\nred\r\n0\r\n",
      "2\r\n\"a\"\r\n\"b\"\r\n16777216\r\n0\r\n",
  };
  // The same list goes through every refused parse, so a parser that fills its output before it
  // has checked the whole text fails here.
  panels::SwatchFile::List kept{{7}, {"kept"}};
  for (const char* text : damaged) {
    EXPECT_FALSE(panels::SwatchFile::Parse(text, kept)) << text;
    EXPECT_EQ(kept.Names, std::vector<std::string>{"kept"});
  }
  EXPECT_TRUE(panels::SwatchFile::Parse(good, kept));
  EXPECT_EQ(kept.Colors, (std::vector<COLORREF>{255, 0}));
  // A count of zero is a valid file and empties the list, unlike an empty text, which is refused.
  EXPECT_TRUE(panels::SwatchFile::Parse("0\r\n", kept));
  EXPECT_TRUE(kept.Colors.empty());
}

// Starts each panel test with the 122 default swatches in view 0. The settings are written before
// the rig is built, and the message record is cleared last, so a test counts only its own boxes.
class SwatchPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::EnsureColourSets();
    Utility::SetColorPatch(ColorTables::DefaultSwatchColors, ColorTables::DefaultSwatchNames, true);
    S::SwatchViewStyle = 0;
    rig = std::make_unique<test::UpperPanelsRig>();
    test::MessageBoxes().Clear();
  }
  panels::SwatchPanel& P() { return rig->swatches; }
  std::unique_ptr<test::UpperPanelsRig> rig;
};

TEST_F(SwatchPanelTest, PickSetsOnlyTheForegroundAndClearsOnMiss) {
  S::SystemBackColor = 0xABCDEF;
  P().LayoutSwatchGrid(false);
  // With 12-pixel cells x = 13 falls in column 1, while x = 195 further down lies right of the
  // last column and clears the selection.
  P().Pick(13, 1);
  EXPECT_EQ(P().Selected(), 1);
  EXPECT_EQ(S::SystemForeColor, S::SwatchColors[1]);
  EXPECT_EQ(S::SystemBackColor, 0xABCDEF);
  EXPECT_EQ(P().TipAt(13, 1).toStdString(), S::SwatchNames[1]);
  P().Pick(195, 1);
  EXPECT_EQ(P().Selected(), -1);
  EXPECT_TRUE(P().TipAt(195, 1).isEmpty());
}

TEST_F(SwatchPanelTest, ViewsAndKeepingTheSelection) {
  P().MenuClick(3);
  EXPECT_EQ(P().ScrollBar()->maximum(), 119);
  P().ScrollBar()->setValue(100);
  // View 3 has one swatch per row, so at scroll value 100 the top row is swatch 100. View 2 also
  // has one per row and scrolls to 116, so it can keep that position.
  P().Pick(5, 1);
  EXPECT_EQ(P().Selected(), 100);
  P().MenuClick(2);
  EXPECT_EQ(P().ScrollBar()->value(), 100);
  EXPECT_EQ(S::SwatchViewStyle, 2);
  EXPECT_EQ(P().CellSize(), 20);
}

TEST_F(SwatchPanelTest, ReplaceAppendAndNo) {
  using MessageBox::Reply;
  // The three replies mean: Yes replaces the list, No leaves it alone, and Cancel appends to it.
  test::MessageBoxes().QueuedReplies = {Reply{MessageBox::IdCancel}};
  P().MenuClick(17);  // append the photo-filter colours
  // The 20 new colours follow the 122 defaults, so the first of them sits at index 122.
  EXPECT_EQ(S::SwatchCount, 142);
  EXPECT_EQ(S::SwatchNames[122], ColorTables::PhotoFilterColorNames[0]);
  ASSERT_EQ(test::MessageBoxes().Shown.size(), 1u);
  EXPECT_EQ(test::MessageBoxes().Shown[0].Prompt, "是否用照片滤镜颜色中的色板替换当前的色板？");

  test::MessageBoxes().QueuedReplies = {Reply{MessageBox::IdNo}};
  P().MenuClick(5);
  EXPECT_EQ(S::SwatchCount, 142);

  P().LayoutSwatchGrid(false);
  // Row 8, column 8 is swatch 8 * 16 + 8 = 136, which exists in the list of 142 but not in the 20
  // that replace it.
  P().Pick(12 * 8 + 1, 12 * 8 + 1);
  EXPECT_EQ(P().Selected(), 136);
  test::MessageBoxes().QueuedReplies = {Reply{MessageBox::IdYes}};
  P().MenuClick(17);
  EXPECT_EQ(S::SwatchCount, 20);
  EXPECT_EQ(P().Selected(), -1);  // the old selection lay past the new list

  test::MessageBoxes().QueuedReplies = {Reply{MessageBox::IdCancel}};
  P().MenuClick(5);
  EXPECT_EQ(S::SwatchCount, 142);
}

TEST_F(SwatchPanelTest, LoadingADamagedFileKeepsTheList) {
  const std::string path = test::TempDir() + "/damaged_swatches.txt";
  // The count promises five swatches, but only one name and one colour follow.
  std::ofstream(path, std::ios::binary) << "5\r\n\"a\"\r\n1\r\n";
  EXPECT_FALSE(P().LoadSwatchFile(path));
  EXPECT_EQ(S::SwatchCount, 122);
  EXPECT_EQ(S::SwatchColors.size(), 122u);
  ASSERT_TRUE(P().SaveSwatchFile(path));
  // Shrinks the list to one swatch, so the defaults can only come back from the saved file.
  Utility::SetColorPatch({1}, {"x"}, true);
  ASSERT_TRUE(P().LoadSwatchFile(path));
  EXPECT_EQ(S::SwatchCount, 122);
  EXPECT_EQ(S::SwatchNames, ColorTables::DefaultSwatchNames);
}

// The menu's file items go through the window's dialogs; a file that cannot be written
// is reported, and a cancelled dialog does nothing.
TEST_F(SwatchPanelTest, TheFileItemsReportAWriteThatFails) {
  // The folder does not exist, so the write fails; the message then names the file without its
  // path.
  rig->host.saveAnswer = test::TempDir() + "/no such folder/x.Swa";
  P().MenuClick(7);
  ASSERT_EQ(test::MessageBoxes().Shown.size(), 1u);
  EXPECT_EQ(test::MessageBoxes().Shown[0].Prompt, "不能存储色板,无法写入文件:x.Swa");
  rig->host.openAnswer.clear();
  P().MenuClick(6);
  P().MenuClick(8);
  // Still one box, the earlier write failure: the cancelled dialogs added none.
  EXPECT_EQ(test::MessageBoxes().Shown.size(), 1u);
  EXPECT_EQ(S::SwatchCount, 122);
}

}  // namespace
