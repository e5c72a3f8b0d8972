#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "platform/settings_store.h"
#include "settings/app_settings.h"
#include "support/recording_message_box.h"
#include "support/test_environment.h"

namespace app_test {

// No stored settings, the defaults in the variables, no boxes recorded, and a fresh
// folder of the test run for the test's files (returned).
inline std::string FreshAppState(const std::string& prefix) {
  std::error_code ec;
  std::filesystem::remove(platform::SettingsStore::FilePath(), ec);
  platform::SettingsStore::Reload();
  AppSettings::ResetToDefaults();
  test::MessageBoxes().Clear();
  static int run = 0;
  const std::string dir = test::TempDir() + "/" + prefix + std::to_string(++run);
  std::filesystem::create_directories(dir);
  return dir;
}

// The texts of the boxes recorded so far.
inline std::vector<std::string> ShownPrompts() {
  std::vector<std::string> p;
  for (const auto& r : test::MessageBoxes().Shown) p.push_back(r.Prompt);
  return p;
}

}  // namespace app_test
