/*
 * Runs the main window through a close and a fresh start to check what is written to the settings
 * store and what is read back. Each test shapes the AppSettings globals and the window's own
 * fields, closes the window, then reloads the store and asks it for single keys. The order matters
 * throughout: the store is written during close, so nothing may be queried before it. The last
 * test turns this round and makes the write fail.
 */
#include "frm_main_fixture.h"

#include <cstdlib>
#include <fstream>

namespace frm_main_test {
namespace {

using Settings = FrmMainFixture;
namespace SS = platform::SettingsStore;

TEST_F(Settings, FrmMainWritesEverythingAtExitAndTheNextStartReadsItBack) {
  const std::string a = Picture("a.bmp"), b = Picture("b.bmp");
  AppSettings::FixedEllipseHeight = 77;
  AppSettings::PaintBucketOpacity = 42;
  AppSettings::CheckBoardSize = 16;
  AppSettings::MagicWandTolerance = 99;
  AppSettings::MagicSampleFromAllLayer = true;
  AppSettings::PaintBucketFillContent = 1;
  AppSettings::CheckBoardSecondColor = 0xC0C0C0;
  Start({a, b});
  W().TabColorAndPalette()->SetActiveTab(1);
  W().TabPanOrInfo()->SetActiveTab(2);
  W().ShowStatistics = false;
  W().UseOriginalColor = true;
  // Closes b before a, yet b is still expected first below, so the recent list follows the order
  // of opening and not of closing.
  W().CloseDocument(1);
  W().CloseDocument(0);
  ASSERT_TRUE(W().close());
  window_.reset();

  SS::Reload();
  struct Row {
    const char *section, *key, *value;
  };
  const Row rows[] = {
      {"ToolbarSetting", "FixedEllicptHeight", "77"},
      {"ToolbarSetting", "PaintBuckerOpacity", "42"},
      {"SystemSetting", "CheckBoradSize", "16"},
      {"ToolbarSetting", "MagicWandTorlance", "99"},
      {"ToolbarSetting", "MagicSampleFormAllLayer", "True"},
      {"ToolbarSetting", "EllicptAntiAlias", "True"},
      {"ToolbarSetting", "GradientInvert", "False"},
      {"PaintBucketFillContent", "PaintBucketFillContent", "1"},
      {"SystemSetting", "CheckBoardSecondColor", "12632256"},
      {"Color", "ActiveTab", "1"},
      {"PanAndInfo", "ActiveTab", "2"},
      {"HistGram", "ShowStatistics", "False"},
      {"HistGram", "UseOriginalColor", "True"},
      {"HistoryDocument", "FileCount", "2"},
  };
  for (const Row& r : rows) EXPECT_EQ(SS::GetSetting(r.section, r.key, "<none>"), r.value) << r.key;
  // The fill content lives in a section of its own, so the toolbar section must not hold it too.
  EXPECT_EQ(SS::GetSetting("ToolbarSetting", "PaintBucketFillContent", "<none>"), "<none>");
  EXPECT_EQ(SS::GetSetting("HistoryDocument", "FileName1"), b) << "the most recent first";
  EXPECT_EQ(SS::GetSetting("HistoryDocument", "FileName2"), a);

  // With the defaults put back first, the 77 checked below can only have come from the store.
  AppSettings::ResetToDefaults();
  AppSettings::LoadSettings();
  Start();
  EXPECT_EQ(AppSettings::FixedEllipseHeight, 77);
  EXPECT_EQ(W().TabColorAndPalette()->ActiveTab(), 1);
  EXPECT_EQ(W().TabPanOrInfo()->ActiveTab(), 2);
  EXPECT_FALSE(W().ShowStatistics);
  EXPECT_TRUE(W().UseOriginalColor);
  EXPECT_EQ(W().RecentFiles().Names(), (std::vector<std::string>{b, a}));
}

TEST_F(Settings, FrmMainEmptyListsWriteZeroCounts) {
  Start();
  AppSettings::SwatchColors.clear();
  AppSettings::SwatchNames.clear();
  AppSettings::SwatchCount = 0;
  ASSERT_TRUE(W().close());
  SS::Reload();
  EXPECT_EQ(SS::GetSetting("ColorPatch", "ColorCount"), "0");
  EXPECT_EQ(SS::GetSetting("HistoryDocument", "FileCount"), "0");
  EXPECT_EQ(SS::GetAllSettings("HistoryDocument").size(), 2u) << "the count and the list limit only";
  EXPECT_EQ(SS::GetSetting("ColorPatch", "ColorList0", "<none>"), "<none>");
}

// Settings that cannot be written (their folder's place is taken by a file) are lost at
// exit: the window says so once, naming the file, and closes all the same.
TEST_F(Settings, FrmMainSaysOnceAtExitThatTheSettingsCouldNotBeWritten) {
  const std::string xdg = std::getenv("XDG_CONFIG_HOME");
  const std::string blocked = xdg + "/blocked";
  std::filesystem::create_directories(blocked);
  std::ofstream(blocked + "/DravnTessaLine") << "not a folder";
  setenv("XDG_CONFIG_HOME", blocked.c_str(), 1);
  SS::Reload();
  Start();
  AppSettings::FixedEllipseHeight = 55;
  test::MessageBoxes().Clear();
  // The results are kept in locals and the environment is restored before the checks, because a
  // failing ASSERT leaves the test at once.
  const bool closed = W().close();
  const std::vector<MessageBox::Request> shown = test::MessageBoxes().Shown;
  setenv("XDG_CONFIG_HOME", xdg.c_str(), 1);
  std::filesystem::remove_all(blocked);
  SS::Reload();
  EXPECT_TRUE(closed);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].Prompt.find("设置无法写入“" + blocked + "/DravnTessaLine/settings.ini”"), std::string::npos)
      << shown[0].Prompt;
}

}  // namespace
}  // namespace frm_main_test
