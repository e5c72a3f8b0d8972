/*
 * Checks that trouble with the settings file reaches the user as one message box, and that a sound
 * file gives none. Each test damages the place where the file lives, runs the load or save, calls
 * the matching report and then reads the recorded boxes. The boxes are shared state, so they are
 * cleared before each scenario, and the damage is undone before the fixture writes its file again.
 */
#include "settings/settings_warnings.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

#include "settings/settings_file_fixture.h"
#include "support/recording_message_box.h"

namespace {

namespace SS = platform::SettingsStore;
namespace fs = std::filesystem;
using SettingsWarningsTest = SettingsFileTest;

// A settings.ini that is a folder: the start goes on with the defaults and one box names
// the file and where it went; a sound file gives no box.
TEST_F(SettingsWarningsTest, AnUnreadableFileIsNamedOnceAtStart) {
  const std::string path = SS::FilePath();
  // A folder left at the second path by an earlier run could get in the way of the one set aside
  // here.
  fs::remove_all(path + ".unreadable");
  fs::remove_all(path);
  fs::create_directories(path);
  SS::Reload();
  test::MessageBoxes().Clear();
  AppSettings::MaxHistoryStep = 3;
  AppSettings::LoadSettings();
  SettingsWarnings::ReportUnreadableFile();
  // The repeated call must add nothing: the count below is still one.
  SettingsWarnings::ReportUnreadableFile();
  EXPECT_EQ(AppSettings::MaxHistoryStep, AppSettings::Rows::MaxHistoryStep.IntDefault());
  ASSERT_EQ(test::MessageBoxes().Shown.size(), 1u);
  const std::string& prompt = test::MessageBoxes().Shown[0].Prompt;
  EXPECT_NE(prompt.find(path + "”无法读取"), std::string::npos) << prompt;
  EXPECT_NE(prompt.find(path + ".unreadable"), std::string::npos) << prompt;
  EXPECT_NE(prompt.find("默认设置"), std::string::npos) << prompt;
  fs::remove_all(path + ".unreadable");

  WriteFile("[SystemSetting]\nMaxHistoryStep=7\n");
  test::MessageBoxes().Clear();
  AppSettings::LoadSettings();
  SettingsWarnings::ReportUnreadableFile();
  EXPECT_EQ(AppSettings::MaxHistoryStep, 7);
  EXPECT_TRUE(test::MessageBoxes().Shown.empty());
}

// Settings that cannot be written at exit are reported; written ones are not.
TEST_F(SettingsWarningsTest, UnwrittenChangesAreReportedAtExit) {
  test::MessageBoxes().Clear();
  AppSettings::SaveSettings();
  SettingsWarnings::ReportUnwrittenChanges();
  EXPECT_TRUE(test::MessageBoxes().Shown.empty());

  // XDG_CONFIG_HOME must be set when the test starts, since a string cannot be built from null.
  // The copy keeps the old value for the end of the test, after setenv has replaced it.
  const std::string xdg = std::getenv("XDG_CONFIG_HOME");
  const std::string blocked = xdg + "/blocked";
  fs::create_directories(blocked);
  // A plain file takes the folder's name, so the folder cannot be created there, whatever rights
  // the test runs with.
  std::ofstream(blocked + "/DravnTessaLine") << "not a folder";
  setenv("XDG_CONFIG_HOME", blocked.c_str(), 1);
  SS::Reload();
  AppSettings::MaxHistoryStep = 9;
  AppSettings::SaveSettings();
  SettingsWarnings::ReportUnwrittenChanges();
  ASSERT_EQ(test::MessageBoxes().Shown.size(), 1u);
  const std::string& prompt = test::MessageBoxes().Shown[0].Prompt;
  EXPECT_NE(prompt.find("设置无法写入“" + SS::FilePath() + "”"), std::string::npos) << prompt;
  // The path goes back first, so that TearDown writes its empty file in the usual place and not
  // below the blocked one.
  setenv("XDG_CONFIG_HOME", xdg.c_str(), 1);
  fs::remove_all(blocked);
  SS::Reload();
}

}  // namespace
