/*
 * Runs New and Save As against the application's own option windows, while file names still come
 * from the fixture's queue of canned answers. Those windows are modal, so a test registers a
 * script with dialog_test::OnModal before the command that opens one, and the script has to close
 * the window for the command to return. The outcome is then read from the FileMenu::NewImage
 * values, the open document and the disk. The last test opens no window and asks StoredSaveOptions
 * directly.
 */
#include <QPushButton>

#include "app/file_menu_dialogs.h"
#include "app/file_menu_save_options.h"
#include "controls/text_box.h"
#include "controls/xp_combox.h"
#include "dialogs/dialog_test_support.h"
#include "dialogs/frm_new_image.h"
#include "dialogs/frm_save.h"
#include "file_menu_fixture.h"
#include "formats/image_format.h"
#include "image/pixel_format.h"

namespace file_menu_test {
namespace {

// The File menu with the real new-image and save-options dialogs.
class RealFileDialogs : public FileMenuFixture {
 protected:
  // Passing a Services struct replaces the fixture's canned set as a whole, so Print and
  // Acquisition stay at the Services defaults here.
  FrmMain& StartWithDialogs(std::vector<std::string> files = {}) {
    FileMenu::Services fs;
    fs.NewImage = &newImageWindow;
    fs.SaveOptions = &saveOptionsWindow;
    // Start copies fs before it returns, so a local is enough. The two windows it points to are
    // members and outlive commands_, which TearDown destroys.
    return Start(std::move(files), &fs);
  }

  FileMenu::NewImageWindow newImageWindow;
  FileMenu::SaveOptionsWindow saveOptionsWindow;
};

TEST_F(RealFileDialogs, NewMakesWhatTheDialogShows) {
  StartWithDialogs();
  // Seeded so that the check after Cancel can tell a kept name from one that was never set.
  FileMenu::NewImageName = "kept";
  // Cancel and Esc make nothing; Cancel zeroes the numbers but keeps the name.
  dialog_test::OnModal([](QWidget* w) { static_cast<FrmNewImage*>(w)->CmdCancel()->click(); });
  Click(0);
  EXPECT_EQ(W().TabDocument()->PanelCount(), 0);
  EXPECT_EQ(FileMenu::NewImageWidth, 0);
  EXPECT_EQ(FileMenu::NewImageName, "kept");

  std::vector<std::string> offered;
  dialog_test::OnModal([&offered](QWidget* w) {
    auto* d = static_cast<FrmNewImage*>(w);
    for (int32_t i = 0; i < d->CmbPreSet()->ListCount(); ++i) offered.push_back(d->CmbPreSet()->GetText(i).toStdString());
    d->TxtName()->SetText("画");
    d->TxtWidth()->SetText("5");
    d->TxtHeight()->SetText("4");
    d->CmbContent()->SetListIndex(2);
    d->CmdOk()->click();
  });
  Click(0);
  ASSERT_EQ(W().TabDocument()->PanelCount(), 1);
  EXPECT_EQ(offered.size(), 12u) << "no documents open yet";
  EXPECT_EQ(Img().Width(), 5);
  EXPECT_EQ(Img().Height(), 4);
  EXPECT_EQ(Img().PixelFormat(), PixelFormat32bppARGB);
  const uint8_t* p = Img().Pointer();
  // A 32-bit ARGB pixel lies in memory as B, G, R, A, so content entry 2 fills with white at alpha
  // 0: transparent, yet with full colour channels.
  EXPECT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}), (std::vector<int>{255, 255, 255, 0}));
  EXPECT_EQ(FileMenu::NewImageColorBit, 0) << "New clears it after use";

  // The open document is offered as a preset, with its size.
  std::string width;
  dialog_test::OnModal([&width](QWidget* w) {
    auto* d = static_cast<FrmNewImage*>(w);
    d->CmbPreSet()->SetListIndex(NewImage::kFirstDocument);
    width = d->TxtWidth()->Text();
    d->reject();
  });
  Click(0);
  EXPECT_EQ(width, "5");
  EXPECT_EQ(W().TabDocument()->PanelCount(), 1);
}

// Save As to a format with a page goes through the page; the caller keeps the rename,
// the dirty flag and the failure message.
TEST_F(RealFileDialogs, SaveAsGoesThroughThePage) {
  StartWithDialogs({Copy("png/rgb24.png", "a.png")});
  const std::string source = Img().FileName();
  std::string caption;
  const auto pressOk = [&caption](QWidget* w) {
    caption = w->windowTitle().toStdString();
    static_cast<FrmSave*>(w)->CmdOk()->click();
  };
  Active().SetImageChanged(true);
  // The folder missing/ is never created, so the write fails after the page was confirmed with OK.
  dialog.Answers = {{dir_ + "/missing/b.tiff", 4}};
  dialog_test::OnModal(pressOk);
  EXPECT_FALSE(Commands().SaveAs(Active()));
  EXPECT_EQ(caption, "Tiff选项");
  EXPECT_TRUE(Active().ImageChanged()) << "a failed write keeps the changes marked";
  EXPECT_EQ(Img().FileName(), source);
  ASSERT_EQ(Prompts().size(), 1u);

  // The document is still marked changed from the failed attempt, so the cleared flag below is the
  // work of this successful write.
  dialog.Answers = {{dir_ + "/b.tiff", 4}};
  dialog_test::OnModal(pressOk);
  EXPECT_TRUE(Commands().SaveAs(Active()));
  EXPECT_TRUE(std::filesystem::exists(dir_ + "/b.tiff"));
  EXPECT_FALSE(Active().ImageChanged());
  EXPECT_EQ(Img().FileName(), source) << "a copy in another format";
  EXPECT_EQ(Img().RawImageFormat(), ImageFormatPng);

  dialog.Answers = {{dir_ + "/c.jpg", 2}};
  Active().SetImageChanged(true);
  dialog_test::OnModal([&caption](QWidget* w) {
    caption = w->windowTitle().toStdString();
    static_cast<FrmSave*>(w)->reject();
  });
  // Dismissing the page also returns false, but here the file was never started.
  EXPECT_FALSE(Commands().SaveAs(Active()));
  EXPECT_EQ(caption, "JPEG选项");
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/c.jpg"));
  EXPECT_TRUE(Active().ImageChanged());
}

// Without a dialog, a DDS of a document from elsewhere keeps its alpha.
TEST(StoredSaveOptions, DdsOfOtherDocumentsIsA8R8G8B8) {
  CImage img;
  ASSERT_TRUE(img.CreateNewImage(2, 2, 32, 0));
  EXPECT_EQ(FileMenu::StoredSaveOptions(img, ImageFormatDds).Integer(0), 7);
  img.SetRawImageFormat(ImageFormatPng);
  EXPECT_EQ(FileMenu::StoredSaveOptions(img, ImageFormatDds).Integer(0), 7);
  img.SetRawImageFormat(ImageFormatDds);
  // The recorded code counts only once the document itself came from a DDS: then DXT5 comes back
  // unchanged, where an unset or PNG origin gave 7.
  img.SetRawDdsFileFormat(SaveOptions::FourCC('D', 'X', 'T', '5'));
  EXPECT_EQ(FileMenu::StoredSaveOptions(img, ImageFormatDds).Integer(0), SaveOptions::FourCC('D', 'X', 'T', '5'));
}

}  // namespace
}  // namespace file_menu_test
