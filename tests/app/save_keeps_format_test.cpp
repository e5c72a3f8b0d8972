// Save writes a document's file back in that file's own format, whatever happened to the
// document in between: mode changes undone, copies saved in other formats. Driven
// through the program's own main window, its menus, keys and dialogs.
#include <gtest/gtest.h>

#include <QPushButton>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dialogs/common_dialog.h"
#include "dialogs/frm_save.h"
#include "dialogs/multi_use/frm_multi_use.h"
#include "file_menu_fixture.h"
#include "formats/image_format.h"
#include "image/cimage.h"
#include "settings/app_settings.h"
#include "support/when_shown.h"
#include "support/window/real_window.h"
#include "view/canvas.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Head(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  Bytes b(std::istreambuf_iterator<char>(in), {});
  b.resize(std::min<size_t>(b.size(), 3));
  return b;
}
bool IsJpeg(const std::string& path) { return Head(path) == Bytes{0xFF, 0xD8, 0xFF}; }
bool IsBmp(const std::string& path) {
  const Bytes h = Head(path);
  return h.size() >= 2 && h[0] == 'B' && h[1] == 'M';
}

constexpr int32_t kBmpEntry = 1;  // "Bmp (*.bmp;*.rle;*.dib)", first in every list

class SaveKeepsFormat : public ::testing::Test {
 protected:
  void SetUp() override { CommonDialog::SetFileDialogProvider(&fileDialog); }
  void TearDown() override { CommonDialog::SetFileDialogProvider(nullptr); }

  // Save As answered with `path` in the bitmap entry, its options page confirmed.
  void SaveBitmapCopy(test::RealWindow& w, const std::string& path, bool byCtrlS) {
    fileDialog.Answers.push_back({path, kBmpEntry});
    test::WhenShown<FrmSave>([](FrmSave& d) { d.CmdOk()->click(); });
    if (byCtrlS) Ctrl(w, Qt::Key_S);
    else ASSERT_TRUE(w.Trigger("File", 6));
  }
  static void Ctrl(test::RealWindow& w, int key) {
    w.FocusView();
    w.Key(key, Qt::ControlModifier);
  }

  file_menu_test::CannedFileDialog fileDialog;
};

// Grey, then Bitmap, both undone: the document is the RGB JPEG it was, so Ctrl+S writes
// it back as a JPEG, and a bitmap copy saved in between changes nothing about that.
TEST_F(SaveKeepsFormat, JpegStaysJpegAfterModeChangesUndoneAndABitmapCopy) {
  test::RealWindow w;
  const std::string jpg = w.Copy("formats/jpg/rgb.jpg", "photo.jpg");
  ::Canvas& view = w.Open(jpg);
  AppSettings::ShowPromptChangeToGrayMode = false;
  ASSERT_TRUE(w.Trigger("ImageMode", 1));
  ASSERT_EQ(w.View().Cimg->PixelFormat(), PixelFormat8bppGray);
  test::WhenShown<FrmMultiUse>([](FrmMultiUse& d) { d.Ui().CmdOk->click(); });
  ASSERT_TRUE(w.Trigger("ImageMode", 0));
  ASSERT_EQ(w.View().Cimg->PixelFormat(), PixelFormat1bppIndexed);
  Ctrl(w, Qt::Key_Z);
  Ctrl(w, Qt::Key_Z);
  ASSERT_EQ(w.View().Cimg->PixelFormat(), PixelFormat24bppRGB);
  EXPECT_EQ(w.View().Cimg->RawImageFormat(), ImageFormatJpg) << "undo brings the pixels back, not another file";
  EXPECT_EQ(w.View().Cimg->FileName(), jpg);

  Ctrl(w, Qt::Key_S);
  EXPECT_TRUE(fileDialog.Calls.empty()) << "the document still is its JPEG file";
  EXPECT_TRUE(IsJpeg(jpg));
  const std::string copy = w.Dir() + "/copy.bmp";
  SaveBitmapCopy(w, copy, false);
  ASSERT_TRUE(IsBmp(copy));
  EXPECT_EQ(w.View().Cimg->FileName(), jpg) << "a copy in another format leaves the document where it is";
  Ctrl(w, Qt::Key_I);  // invert: changed again
  ASSERT_TRUE(view.ImageChanged());
  Ctrl(w, Qt::Key_S);
  EXPECT_TRUE(IsJpeg(jpg));
  EXPECT_TRUE(IsBmp(copy));
}

// Whatever format a writer records on the document, Save writes the file the document
// names only in the format that file was read or written in: without a record of its
// own, the document goes to Save As, and the JPEG stays as it was.
TEST_F(SaveKeepsFormat, SaveNeverWritesAFormatOtherThanTheFilesOwn) {
  test::RealWindow w;
  const std::string jpg = w.Copy("formats/jpg/rgb.jpg", "photo.jpg");
  w.Open(jpg);
  const Bytes before = file_menu_test::ReadBytes(jpg);
  Ctrl(w, Qt::Key_I);
  w.View().Cimg->SetRawImageFormat(ImageFormatUnknown);  // a record lost on the way
  const std::string copy = w.Dir() + "/copy.bmp";
  SaveBitmapCopy(w, copy, true);
  ASSERT_EQ(fileDialog.Calls.size(), 1u) << "no format of its own: Save As";
  EXPECT_EQ(fileDialog.Calls[0].FilterIndex, kBmpEntry);
  ASSERT_TRUE(IsBmp(copy));
  EXPECT_EQ(w.View().Cimg->RawImageFormat(), ImageFormatBmp) << "the writer records its code on the document";
  EXPECT_EQ(w.View().Cimg->FileName(), jpg);

  Ctrl(w, Qt::Key_I);
  Ctrl(w, Qt::Key_S);  // the canned dialog has no answer left: Save As is cancelled
  EXPECT_EQ(fileDialog.Calls.size(), 2u) << "a bitmap record is no reason to write over the JPEG";
  EXPECT_EQ(file_menu_test::ReadBytes(jpg), before);
}

}  // namespace
