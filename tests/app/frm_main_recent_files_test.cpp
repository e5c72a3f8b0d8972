/*
 * Checks the list of recent files on its own, as loaded from the settings, and as shown in the
 * menu. The stored count and the stored names are separate keys that can disagree, so the tests
 * write them independently. Menu rows, the list in memory and the enabled state of the menu
 * entries have to agree after each load and after clearing.
 */
#include <QAction>

#include "app/main_menu.h"
#include "app/recent_file_list.h"
#include "frm_main_fixture.h"

namespace frm_main_test {
namespace {

using Recent = FrmMainFixture;
namespace SS = platform::SettingsStore;

// Writes a count and a number of names that need not match; the keys are numbered from 1.
void StoreList(int count, int keys) {
  SS::Batch batch;
  SS::SaveSetting("HistoryDocument", "FileCount", std::to_string(count));
  for (int i = 1; i <= keys; ++i) SS::SaveSetting("HistoryDocument", "FileName" + std::to_string(i), "/p/" + std::to_string(i));
}

std::vector<QString> ShownRows(const FrmMain& w) {
  std::vector<QString> rows;
  // Looks one row past the sixteen the list can hold, so a surplus row would show up in the
  // result.
  for (int16_t i = 0; i < 17; ++i)
    if (QAction* row = w.Menu().Item("HistoryFileList", i); row && row->isVisible()) rows.push_back(row->text());
  return rows;
}

TEST(FrmMainRecentList, KeepsSixteenNewestFirstAndMovesARepeatUp) {
  RecentFileList list;
  // Twenty names go in and sixteen stay: 19 down to 4, with 0 to 3 dropped as the oldest.
  for (int i = 0; i < 20; ++i) list.Add("/f/" + std::to_string(i));
  ASSERT_EQ(list.Count(), 16);
  EXPECT_EQ(list.Names().front(), "/f/19");
  EXPECT_EQ(list.Names().back(), "/f/4");
  list.Add("/f/10");
  EXPECT_EQ(list.Count(), 16);
  EXPECT_EQ(list.Names()[0], "/f/10");
  EXPECT_EQ(list.Names()[1], "/f/19");
  list.Add("/F/10");
  EXPECT_EQ(list.Names()[0], "/F/10") << "another letter case is another file";
  EXPECT_EQ(list.Names()[1], "/f/10");
}

TEST_F(Recent, FrmMainStoredCountIsHeldToTheMenuLimit) {
  struct Case {
    int storedCount, keys, maxHistory;
    size_t expected;
  };
  // The smallest of stored count, names present, menu limit and sixteen wins, and a negative count
  // gives zero. For example, count 5 with two names gives 2, and count 100 with limit 100 gives
  // 16.
  const Case cases[] = {{12, 12, 8, 8}, {3, 3, 8, 3}, {0, 5, 8, 0}, {-4, 5, 8, 0}, {100, 100, 100, 16}, {5, 2, 8, 2}};
  for (const Case& c : cases) {
    std::error_code ec;
    // Without removing the store, names from a longer earlier case would remain and hide the
    // effect of missing keys.
    std::filesystem::remove(SS::FilePath(), ec);
    SS::Reload();
    StoreList(c.storedCount, c.keys);
    AppSettings::MaxHistoryListCount = c.maxHistory;
    Start();
    EXPECT_EQ(size_t(W().RecentFiles().Count()), c.expected) << c.storedCount;
    EXPECT_EQ(ShownRows(W()).size(), c.expected) << c.storedCount;
    EXPECT_EQ(W().Menu().Item("File", 3)->isEnabled(), c.expected > 0);
    window_.reset();
  }
}

TEST_F(Recent, FrmMainMenuShowsFullPathsAndAMissingFileStaysListed) {
  const std::string a = Picture("R&D.bmp"), b = Picture("b.bmp");
  AppSettings::MaxHistoryListCount = 4;
  Start({a, b});
  // The newest file comes first. The ampersand is doubled because Qt reads a single one in a menu
  // text as the mark of a shortcut letter.
  EXPECT_EQ(ShownRows(W()), (std::vector<QString>{QString::fromStdString(b),
                                                   QString::fromStdString(dir_ + "/R&&D.bmp")}));
  W().CloseDocument(1);
  std::filesystem::remove(b);
  emit W().Menu().Item("HistoryFileList", 0)->triggered();
  EXPECT_EQ(Prompts(), (std::vector<std::string>{"无法打开所选的项目，因为找不到该文件."}));
  // The failed choice neither removes b nor changes the order.
  EXPECT_EQ(W().RecentFiles().Names(), (std::vector<std::string>{b, a}));
  test::MessageBoxes().Clear();
  emit W().Menu().Item("HistoryFileList", 1)->triggered();
  EXPECT_TRUE(Prompts().empty());
  EXPECT_EQ(W().TabDocument()->CurrentPanel(), 0) << "the open file comes to the front";
  EXPECT_EQ(W().RecentFiles().Names(), (std::vector<std::string>{a, b}));
}

TEST_F(Recent, FrmMainClearingDeletesTheNamesButNotTheCount) {
  StoreList(3, 3);
  Start();
  emit W().Menu().Item("ClearHistory")->triggered();
  // Reading the store again makes the checks below look at what was saved; "gone" is the default
  // returned when a key is missing.
  SS::Reload();
  EXPECT_EQ(SS::GetSetting("HistoryDocument", "FileName1", "gone"), "gone");
  EXPECT_EQ(SS::GetSetting("HistoryDocument", "FileName3", "gone"), "gone");
  // The count stays at 3 without any names, a state the loading must cope with, as the case of
  // count 5 with two names shows above.
  EXPECT_EQ(SS::GetSetting("HistoryDocument", "FileCount"), "3");
  EXPECT_EQ(W().RecentFiles().Count(), 0);
  EXPECT_TRUE(ShownRows(W()).empty());
  EXPECT_FALSE(W().Menu().Item("File", 3)->isEnabled());
  EXPECT_FALSE(W().Menu().Item("ClearHistory")->isEnabled());
}

}  // namespace
}  // namespace frm_main_test
