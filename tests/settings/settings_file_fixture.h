#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "color/start_up_tables.h"
#include "platform/settings_store.h"
#include "settings/app_settings.h"

// A settings file written and read whole, and the record put back to its defaults
// after every test.
class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartUp::InitSwatches();
    WriteFile("");
  }
  void TearDown() override {
    WriteFile("");
    AppSettings::ResetToDefaults();
  }
  static void WriteFile(const std::string& text) {
    namespace SS = platform::SettingsStore;
    const std::filesystem::path p(SS::FilePath());
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
    SS::Reload();
  }
  static std::string ReadFile() {
    std::ifstream in(platform::SettingsStore::FilePath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};
