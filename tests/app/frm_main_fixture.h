/*
 * Builds a main window whose side panels, menu commands, music and quit action are replaced by
 * recorders, so tests can check which calls it made and in what order. Start hands the recorders
 * to the window, loads it and gives it a fixed size; the helpers then turn tabs and slots into
 * file names for comparison. The window and the tests share global state such as Shell and
 * AppSettings, so values a window should load with have to be set before Start. The recorders
 * belong to the fixture and must outlive the window.
 */
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/frm_main.h"
#include "app/shell_state.h"
#include "controls/cool_tabs.h"
#include "controls/tab_header.h"
#include "settings/app_settings.h"
#include "image/cimage.h"
#include "platform/settings_store.h"
#include "app_test_state.h"
#include "support/recording_message_box.h"
#include "support/test_environment.h"

namespace frm_main_test {

// Side-panel calls in the order they came.
struct RecordingPanels : MainWindowServices::SidePanels {
  std::vector<std::string> Calls;
  void AdjustNavigatorPosition() override { Calls.push_back("AdjustNavigatorPosition"); }
  void AdjustNavigatorEnabled() override { Calls.push_back("AdjustNavigatorEnabled"); }
  void UpdatePlacementAndBuffer(bool) override { Calls.push_back("UpdatePlacementAndBuffer"); }
  void UpdateBlendImage(bool refresh, bool calc) override {
    // Both flags become letters, refresh first: refresh false and calc true is recorded as
    // "UpdateBlendImageFT".
    Calls.push_back(std::string("UpdateBlendImage") + (refresh ? "T" : "F") + (calc ? "T" : "F"));
  }
  void UpdateStandardZoomControlState() override { Calls.push_back("UpdateStandardZoomControlState"); }
  void AdjustInfoPosition() override { Calls.push_back("AdjustInfoPosition"); }
  void AdjustHistGramPosition() override { Calls.push_back("AdjustHistGramPosition"); }
  void AdjustHistgramCtlEnabled() override { Calls.push_back("AdjustHistgramCtlEnabled"); }
  void UpdateHistGram(bool) override { Calls.push_back("UpdateHistGram"); }
  void TabPanOrInfoTabClick(int16_t i) override { Calls.push_back("TabPanOrInfoTabClick" + std::to_string(i)); }
  void LayoutSwatchGrid(bool) override { Calls.push_back("LayoutSwatchGrid"); }
  void ConfigureColorSliders() override { Calls.push_back("ConfigureColorSliders"); }
  void ColorSpaceClick(int32_t m) override { Calls.push_back("ColorSpaceClick" + std::to_string(m)); }
  // The tool box and colour calls, apart from the calls above.
  std::vector<std::string> ToolCalls;
  void DrawForeColor() override { ToolCalls.push_back("DrawForeColor"); }
  void DrawBackColor() override { ToolCalls.push_back("DrawBackColor"); }
  void ToolButtonClick(int16_t id) override { ToolCalls.push_back("ToolButtonClick" + std::to_string(id)); }
  void ZoomModeClick(int16_t mode) override { ToolCalls.push_back("ZoomModeClick" + std::to_string(mode)); }
  void DrawSwatchGrid() override { ToolCalls.push_back("DrawSwatchGrid"); }
  void RefreshColorPanel(bool) override { ToolCalls.push_back("RefreshColorPanel"); }
  void FillHistogramChannelList() override { ToolCalls.push_back("FillHistogramChannelList"); }
  // Left out of both lists, so tests that compare whole lists do not see label updates.
  void SetInfoLabel(int32_t, int32_t, const std::string&) override {}
};

// Saves by name only: records which document was asked to be saved and which one was
// active at that moment, and answers with SaveSucceeds.
struct RecordingCommands : MainWindowServices::MenuCommands {
  bool SaveSucceeds = true;
  std::vector<std::string> Saved;        // file names of the views handed in
  std::vector<std::string> ActiveAtSave;  // file name of the active document then
  // Not owned. Start sets it once the window is built, and SaveDocument uses it without a null
  // check, so no save may come earlier.
  FrmMain* Window = nullptr;
  bool OnMenuClick(const std::string&, int16_t) override { return false; }
  bool SaveDocument(DocumentView& view) override {
    Saved.push_back(view.Cimg()->FileName());
    // An active canvas without an image is recorded as an empty name, which keeps both lists the
    // same length.
    ActiveAtSave.push_back(Window->ActiveCanvas().Cimg() ? Window->ActiveCanvas().Cimg()->FileName() : "");
    // A successful save clears the changed flag; a failed one leaves it set, so the document still
    // counts as unsaved.
    if (SaveSucceeds) view.SetImageChanged(false);
    return SaveSucceeds;
  }
};

// Each entry holds more than the call: start and stop add the music state at that moment, and stop
// and close add "+settings" if the settings file exists by then. The order of unloading steps can
// be read from the list.
struct RecordingMusic : MainWindowServices::BackgroundMusic {
  std::vector<std::string> Calls;
  void Start() override { Calls.push_back("start" + std::to_string(Shell::MusicState.load())); }
  void Stop() override {
    Calls.push_back("stop" + std::to_string(Shell::MusicState.load()) +
                    (std::filesystem::exists(platform::SettingsStore::FilePath()) ? "+settings" : ""));
  }
  void CloseDevice() override {
    Calls.push_back(std::string("close") +
                    (std::filesystem::exists(platform::SettingsStore::FilePath()) ? "+settings" : ""));
  }
};

class FrmMainFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = app_test::FreshAppState("frm_main_");
  }

  void TearDown() override {
    // The window goes before its directory, so anything it still does while being destroyed finds
    // the files in place.
    window_.reset();
    std::error_code ec;
    // Gives the owner full rights again in case a test took them from the directory. The error
    // code versions keep a failed cleanup from throwing.
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(dir_, ec);
  }

  // sidePanels in place of the recording ones; beforeLoad runs once the window stands,
  // ahead of its load (where real panels attach).
  FrmMain& Start(std::vector<std::string> files = {}, MainWindowServices::SidePanels* sidePanels = nullptr,
                 const std::function<void(FrmMain&)>& beforeLoad = {}) {
    FrmMainServices s;
    s.Panels = sidePanels ? sidePanels : &panels;
    s.Commands = &commands;
    s.Music = &music;
    // Counting takes the place of ending the application, so the test goes on after an exit.
    s.Quit = [this] { ++quits; };
    window_ = std::make_unique<FrmMain>(std::move(files), s);
    // Set before Load, so that a save reached from there would already find the window.
    commands.Window = window_.get();
    if (beforeLoad) beforeLoad(*window_);
    window_->Load();
    // The offscreen screen is small; lay the window out at a known size.
    window_->showNormal();
    window_->resize(1280, 900);
    // Runs the pending resize and layout events, so that callers can read the final geometry at
    // once.
    QApplication::processEvents();
    return *window_;
  }

  // A copy of a small 24-bit picture under the given name.
  std::string Picture(const std::string& name) {
    // The name may contain a folder, as in "目录/b 2.bmp"; the missing parent is created before the
    // copy. Using the same name again replaces the file.
    const std::string path = dir_ + "/" + name;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::filesystem::copy_file(std::string(TL_FIXTURES_DIR) + "/formats/bmp/rgb24.bmp", path,
                               std::filesystem::copy_options::overwrite_existing);
    return path;
  }

  // The file of each tab, in tab order.
  std::vector<std::string> TabFiles() const {
    std::vector<std::string> files;
    for (int16_t i = 0; i < window_->TabDocument()->PanelCount(); ++i) {
      DocumentView* view = window_->Canvas(Shell::TabCanvasMap[size_t(i)]);
      // A tab without a view or an image gives "?" rather than being skipped, so the positions
      // still match the tabs.
      files.push_back(view && view->Cimg() ? view->Cimg()->FileName() : "?");
    }
    return files;
  }

  std::vector<int32_t> TabSlots() const {
    // Only the first PanelCount entries of the map belong to open tabs, so the rest are cut off.
    return {Shell::TabCanvasMap.begin(), Shell::TabCanvasMap.begin() + window_->TabDocument()->PanelCount()};
  }

  std::vector<std::string> Prompts() const { return app_test::ShownPrompts(); }

  FrmMain& W() { return *window_; }

  std::string dir_;
  RecordingPanels panels;
  RecordingCommands commands;
  RecordingMusic music;
  int quits = 0;
  // Declared last and therefore destroyed first, while the recorders it points to still exist.
  std::unique_ptr<FrmMain> window_;
};

}  // namespace frm_main_test
