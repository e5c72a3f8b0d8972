#pragma once
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/document_view.h"
#include "app/file_menu.h"
#include "app/frm_main.h"
#include "app/main_menu.h"
#include "app/shell_state.h"
#include "controls/tab_header.h"
#include "dialogs/common_dialog.h"
#include "dialogs/frm_preview.h"
#include "settings/app_settings.h"
#include "image/cimage.h"
#include "platform/settings_store.h"
#include "app_test_state.h"
#include "support/recording_message_box.h"
#include "support/test_environment.h"

namespace file_menu_test {

using Bytes = std::vector<uint8_t>;

// Answers the file dialog from a queue and records how it was asked.
struct CannedFileDialog : CommonDialog::FileDialogProvider {
  struct Call {
    std::string FileName, InitialDir, Filter;
    int32_t FilterIndex;
    std::string Title;
    bool IsOpen;
    FrmPreview* Preview;
  };
  struct Answer {
    std::string Result;  // "" cancels
    int32_t FilterIndex = 0;  // 0 keeps the index the caller passed
  };
  std::vector<Call> Calls;
  std::vector<Answer> Answers;

  std::string ShowFileDialog(QWidget*, const std::string& fileName, const std::string& initialDir, std::string& filter,
                             int32_t& filterIndex, const std::string& title, bool isOpen,
                             FrmPreview* previewForm) override {
    // Recorded before the answer is applied, so Call::FilterIndex is the entry the caller opened
    // on, not the one chosen.
    Calls.push_back({fileName, initialDir, filter, filterIndex, title, isOpen, previewForm});
    // An empty queue acts as a cancel, so an unplanned dialog ends at once instead of waiting for
    // input.
    if (Answers.empty()) return "";
    const Answer a = Answers.front();
    Answers.erase(Answers.begin());
    // filterIndex carries the choice back: a caller that passed 3 and gets the answer {target, 4}
    // reads 4 afterwards.
    if (a.FilterIndex != 0) filterIndex = a.FilterIndex;
    return a.Result;
  }
};

struct RecordingMenus : MainWindowServices::MenuState {
  int FileMenuUpdates = 0;
  void UpdateFileMenu(DocumentView&) override { ++FileMenuUpdates; }
  void UpdateMenuState(DocumentView&) override {}
  void UpdateEditMenu(DocumentView&) override {}
};

// Cancels when told to; otherwise writes as the menu's own default does.
struct CannedSaveOptions : FileMenu::SaveOptionsDialog {
  bool Cancel = false;
  std::vector<int32_t> Codes;
  FileMenu::SaveOutcome Run(QWidget* owner, CImage& img, int32_t code, const std::string& fileName) override {
    // Noted even when the run is then cancelled, so Codes shows that the options were reached.
    Codes.push_back(code);
    if (Cancel) return FileMenu::SaveOutcome::Cancelled;
    return SaveOptionsDialog::Run(owner, img, code, fileName);
  }
};

// Hands its values over through the FileMenu::NewImage globals, since Show returns nothing. A
// cancel leaves them as they were.
struct CannedNewImage : FileMenu::NewImageDialog {
  int Shown = 0;
  int32_t Width = 64, Height = 48, Resolution = 300, ColorBit = 24;
  COLORREF Back = 0x00FF00;
  std::string Name = "未标题-1";
  bool Cancel = false;
  void Show(QWidget*) override {
    ++Shown;
    if (Cancel) return;
    FileMenu::NewImageWidth = Width;
    FileMenu::NewImageHeight = Height;
    FileMenu::NewImageResolution = Resolution;
    FileMenu::NewImageBackColor = Back;
    FileMenu::NewImageColorBit = ColorBit;
    FileMenu::NewImageName = Name;
  }
};

struct CannedPrint : FileMenu::PrintDialog {
  int Shown = 0;
  void Show(QWidget*) override { ++Shown; }
};

struct CannedAcquisition : FileMenu::ImageAcquisition {
  Bytes Dib;  // empty: the source was closed without a picture
  std::unique_ptr<platform::GlobalMemory> AcquireFromTwain(QWidget*) override {
    if (Dib.empty()) return nullptr;
    return std::make_unique<platform::GlobalMemory>(Dib);
  }
};

// A file that cannot be opened gives an empty vector, not an error.
inline Bytes ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

inline std::string Fixture(const std::string& relative) { return std::string(TL_FIXTURES_DIR) + "/formats/" + relative; }

// A thumbnail database: the compound-file signature, a sector, then one JPEG stream
// behind its length.
inline std::string ThumbnailDatabase(const std::string& path) {
  Bytes db = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  // Zeros fill the rest of the 512-byte sector, so the stream's length field starts at offset 512.
  db.resize(512, 0);
  const Bytes jpeg = ReadBytes(Fixture("thumbs/thumb96.jpg"));
  // The length is stored low byte first: 0x1234 becomes 34 12 00 00.
  for (int i = 0; i < 4; ++i) db.push_back(uint8_t(jpeg.size() >> (8 * i)));
  db.insert(db.end(), jpeg.begin(), jpeg.end());
  // Bytes after the picture mean that the length, not the end of the file, tells where the JPEG
  // stops.
  db.resize(db.size() + 100, 0);
  // The temporary stream closes at the end of this statement, so the file is complete when the
  // path is returned.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(db.data()), std::streamsize(db.size()));
  return path;
}

class FileMenuFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = app_test::FreshAppState("file_menu_");
    // These are process-wide values that would otherwise carry over from the previous test.
    FileMenu::NewImageColorBit = 0;
    OpenFrameIndex = 0;
    CommonDialog::SetFileDialogProvider(&dialog);
  }

  void TearDown() override {
    CommonDialog::SetFileDialogProvider(nullptr);
    // The window goes first because it was given a raw pointer to the commands.
    window_.reset();
    commands_.reset();
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of TearDown.
    std::filesystem::remove_all(dir_, ec);
  }

  // The File menu's dialogs are the canned ones unless `dialogs` names others.
  FrmMain& Start(std::vector<std::string> files = {}, const FileMenu::Services* dialogs = nullptr) {
    FileMenu::Services fs;
    fs.NewImage = &newImage;
    fs.SaveOptions = &saveOptions;
    fs.Print = &print;
    fs.Acquisition = &acquisition;
    if (dialogs) fs = *dialogs;
    // A test that calls Start in a loop resets window_ first; otherwise this assignment would
    // destroy the commands while the old window still pointed at them.
    commands_ = std::make_unique<FileMenuCommands>(fs);
    FrmMainServices s;
    s.Commands = commands_.get();
    s.Menus = &menus;
    s.Quit = [this] { ++quits; };
    window_ = std::make_unique<FrmMain>(std::move(files), s);
    // Each side needs the other: the window takes the commands when constructed, so the commands
    // learn of the window only now.
    commands_->SetWindow(window_.get());
    window_->Load();
    window_->showNormal();
    window_->resize(1280, 900);
    QApplication::processEvents();
    // Messages shown while loading are dropped, so Prompts() holds only what the test itself
    // causes.
    test::MessageBoxes().Clear();
    return *window_;
  }

  // A fixture file copied into the test's folder under a name of its own.
  std::string Copy(const std::string& fixture, const std::string& name) {
    // A name with a folder in it, such as sub/a.png, needs that folder to exist already.
    const std::string path = dir_ + "/" + name;
    std::filesystem::copy_file(Fixture(fixture), path, std::filesystem::copy_options::overwrite_existing);
    return path;
  }

  // Clicks File item `index` as the menu does.
  void Click(int16_t index) {
    QAction* item = W().Menu().Item("File", index);
    // A failed ASSERT leaves only Click, not the calling test. Items used by the tests are 0 for
    // New, 5 for Save and 6 for Save As.
    ASSERT_NE(item, nullptr);
    item->trigger();
  }

  DocumentView& Active() { return W().ActiveCanvas(); }
  // Needs an open document, and follows the active tab: after New it is another image.
  CImage& Img() { return *W().ActiveCanvas().Cimg(); }

  std::vector<std::string> Prompts() const { return app_test::ShownPrompts(); }

  std::vector<std::string> TabFiles() const {
    std::vector<std::string> files;
    for (int16_t i = 0; i < window_->TabDocument()->PanelCount(); ++i) {
      // Tab positions are not canvas numbers, so the map translates; "?" keeps the list aligned
      // with the tabs when a view has no image.
      DocumentView* view = window_->Canvas(Shell::TabCanvasMap[size_t(i)]);
      files.push_back(view && view->Cimg() ? view->Cimg()->FileName() : "?");
    }
    return files;
  }

  FrmMain& W() { return *window_; }
  FileMenuCommands& Commands() { return *commands_; }

  std::string dir_;
  CannedFileDialog dialog;
  RecordingMenus menus;
  CannedSaveOptions saveOptions;
  CannedNewImage newImage;
  CannedPrint print;
  CannedAcquisition acquisition;
  int quits = 0;
  std::unique_ptr<FileMenuCommands> commands_;
  std::unique_ptr<FrmMain> window_;
};

}  // namespace file_menu_test
