// Save writes a document's file back in that file's own format, whatever happened to the
// document in between: mode changes undone, copies saved in other formats.
#include <fstream>
#include <iterator>

#include "app/file_menu.h"
#include "formats/image_format.h"
#include "menu_fixture.h"
#include "file_menu_fixture.h"

namespace menu_test {
namespace {

class SaveKeepsFormat : public MenuFixture {
 protected:
  void TearDown() override {
    CommonDialog::SetFileDialogProvider(nullptr);
    MenuFixture::TearDown();
    files.reset();
  }

  // The main window with the real File menu at the head of the chain and the keys on.
  void StartWithFileMenu() {
    CommonDialog::SetFileDialogProvider(&fileDialog);
    commands = std::make_unique<EditorMenuCommands>(&dialogs);
    filterMenu = std::make_unique<FilterMenuCommands>(commands->Context());
    commands->SetNext(filterMenu.get());
    FileMenu::Services fs;
    fs.SaveOptions = &saveOptions;
    files = std::make_unique<FileMenuCommands>(fs, commands.get());
    FrmMainServices s;
    s.Commands = files.get();
    s.Menus = &state;
    s.Keys = &keys;
    s.Quit = [] {};
    window_ = std::make_unique<FrmMain>(std::vector<std::string>{}, s);
    files->SetWindow(window_.get());
    AttachMenus(*window_, clipboard, state, *commands, keys, *files, {[](int16_t) {}, [] { return int16_t(0); }, [] {}, [] {}});
    window_->Load();
    window_->showNormal();
    window_->resize(1280, 900);
    QApplication::processEvents();
    InstallAccelerators();
    test::MessageBoxes().Clear();
  }

  static std::vector<uint8_t> Head(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> b(std::istreambuf_iterator<char>(in), {});
    b.resize(std::min<size_t>(b.size(), 4));
    return b;
  }
  static bool IsJpeg(const std::string& path) {
    const std::vector<uint8_t> h = Head(path);
    return h.size() >= 3 && h[0] == 0xFF && h[1] == 0xD8 && h[2] == 0xFF;
  }
  static bool IsBmp(const std::string& path) {
    const std::vector<uint8_t> h = Head(path);
    return h.size() >= 2 && h[0] == 'B' && h[1] == 'M';
  }

  void CtrlS() { KeyClick(&W(), Qt::Key_S, Qt::ControlModifier); }
  void CtrlZ() { KeyClick(&W(), Qt::Key_Z, Qt::ControlModifier); }

  file_menu_test::CannedFileDialog fileDialog;
  file_menu_test::CannedSaveOptions saveOptions;
  std::unique_ptr<FileMenuCommands> files;
};

constexpr int32_t kBmpEntry = 1;  // "Bmp (*.bmp;*.rle;*.dib)", first in every list

// Grey, then Bitmap, both undone: the document is the RGB JPEG it was, so Save writes it
// back as a JPEG; a copy saved as a bitmap in between changes nothing about that.
TEST_F(SaveKeepsFormat, JpegStaysJpegAfterModeChangesUndoneAndABitmapCopy) {
  StartWithFileMenu();
  const std::string jpg = Fixture("jpg/rgb.jpg", "photo.jpg");
  ASSERT_EQ(W().OpenDocument(jpg), FrmMain::OpenResult::Opened);
  AppSettings::ShowPromptChangeToGrayMode = false;
  Click("ImageMode", 1);
  ASSERT_EQ(View().Cimg->PixelFormat(), PixelFormat8bppGray);
  View().Cimg->ChangeToBitmapMode(0, 128);
  ASSERT_EQ(View().Cimg->PixelFormat(), PixelFormat1bppIndexed);
  CtrlZ();
  CtrlZ();
  ASSERT_EQ(View().Cimg->PixelFormat(), PixelFormat24bppRGB);
  EXPECT_EQ(View().Cimg->RawImageFormat(), ImageFormatJpg) << "undo brings the pixels back, not another file";
  EXPECT_EQ(View().Cimg->FileName(), jpg);

  // Save writes the JPEG in place; Save As then writes a bitmap copy elsewhere.
  CtrlS();
  EXPECT_TRUE(fileDialog.Calls.empty()) << "the document still is its JPEG file";
  EXPECT_TRUE(IsJpeg(jpg));
  const std::string copy = dir_ + "/copy.bmp";
  fileDialog.Answers.push_back({copy, kBmpEntry});
  Click("File", 6);
  ASSERT_TRUE(IsBmp(copy));
  EXPECT_EQ(View().Cimg->FileName(), jpg) << "a copy in another format leaves the document where it is";
  View().Cimg->Invert();
  CtrlS();
  EXPECT_TRUE(IsJpeg(jpg));
  EXPECT_TRUE(IsBmp(copy));
}

// Whatever format a writer records on the document, Save writes the file the document
// names only in the format that file was read or written in: without a record of its
// own, the document goes to Save As and the JPEG stays a JPEG.
TEST_F(SaveKeepsFormat, SaveNeverWritesAFormatOtherThanTheFilesOwn) {
  StartWithFileMenu();
  const std::string jpg = Fixture("jpg/rgb.jpg", "photo.jpg");
  ASSERT_EQ(W().OpenDocument(jpg), FrmMain::OpenResult::Opened);
  const std::vector<uint8_t> before = file_menu_test::ReadBytes(jpg);
  View().Cimg->Invert();
  View().Cimg->SetRawImageFormat(ImageFormatUnknown);  // a record lost on the way
  const std::string copy = dir_ + "/copy.bmp";
  fileDialog.Answers.push_back({copy, kBmpEntry});
  CtrlS();
  ASSERT_EQ(fileDialog.Calls.size(), 1u) << "no format of its own: Save As";
  EXPECT_EQ(fileDialog.Calls[0].FilterIndex, kBmpEntry);
  ASSERT_TRUE(IsBmp(copy));
  EXPECT_EQ(View().Cimg->RawImageFormat(), ImageFormatBmp) << "the writer records its code on the document";
  EXPECT_EQ(View().Cimg->FileName(), jpg);

  View().Cimg->Invert();
  CtrlS();
  EXPECT_EQ(fileDialog.Calls.size(), 2u) << "a bitmap record is no reason to write over the JPEG";
  EXPECT_EQ(file_menu_test::ReadBytes(jpg), before);
}

}  // namespace
}  // namespace menu_test
