/*
 * Checks one window with two faces, image properties and system information, picked by a key
 * string. A test first puts a document on the canvas, by loading a file or creating an image, then
 * calls Open and reads the fields. The window collects its values while opening and does not read
 * them again when tabs change, so file mode, name, format and palette must be set before Open.
 * System information is built on a fake tree and fake calls owned by the fixture.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <filesystem>
#include <fstream>

#include "base/byte_size_text.h"
#include "controls/cool_tabs.h"
#include "dialogs/dialog_test_support.h"
#include "dialogs/frm_property_and_sys_info.h"
#include "dialogs/system_info_text.h"
#include "formats/image_format.h"
#include "image/cimage.h"
#include "platform/clipboard.h"
#include "platform/system_tree_fixture.h"
#include "view/canvas_fixture.h"

namespace {

class PropertyWindowTest : public test::CanvasTest {
 public:
  void TearDown() override {
    // The window refers to the canvas and has the test window as its Qt parent, so it goes first.
    // A parent deletes its children, and dlg would then delete the same object again.
    dlg.reset();
    test::CanvasTest::TearDown();
  }
  void Open(const std::string& key) {
    // The new window is built before the assignment destroys the previous one, so a test may call
    // this repeatedly and two windows exist for a moment.
    dlg = std::make_unique<FrmPropertyAndSysInfo>(*canvas, key, info, window.get());
    dlg->show();
  }
  // A copy of a fixture under the temporary folder, loaded as the document.
  std::string LoadCopy(const std::string& fixture, const std::string& name) {
    // The folder is named after the copy and the callers use different names, so deleting one copy
    // touches neither the fixture nor another test's file. copy_file throws if the target already
    // exists.
    const std::string dir = dialog_test::MakeDir("props_" + name);
    const std::string path = dir + "/" + name;
    std::filesystem::copy_file(std::string(TL_FIXTURES_DIR) + "/dialogs/exif/" + fixture, path);
    int32_t index = 0;
    // EXPECT rather than ASSERT, because a fatal assertion can be used only in a function that
    // returns void.
    EXPECT_TRUE(canvas->LoadPictureFromFile(path, index));
    return path;
  }
  std::string Normal(int i) const { return dlg->TxtNormal(i)->text().toStdString(); }
  std::string Spec(int i) const { return dlg->TxtSpec(i)->text().toStdString(); }

  // Members are built in the order of declaration, and info takes the root of tree and the address
  // of calls, so both must stay above it.
  test::SystemTree tree{"window"};
  test::FakeCalls calls;
  platform::SystemInfo info{tree.Root, &calls};
  std::unique_ptr<FrmPropertyAndSysInfo> dlg;
};

TEST_F(PropertyWindowTest, ImageFaceOfAJpegFile) {
  const std::string path = LoadCopy("camera.jpg", "camera.jpg");
  Open("ImageProperty");
  EXPECT_EQ(dlg->windowTitle(), QStringLiteral("图像属性"));
  EXPECT_EQ(dlg->size(), QSize(594, 223));
  EXPECT_TRUE(dlg->PicPanel(0)->isVisible());
  EXPECT_FALSE(dlg->PicPanel(1)->isVisible());

  EXPECT_EQ(Normal(0), "camera.jpg");
  // Drops the 10 characters of "camera.jpg", leaving the folder with its closing slash.
  EXPECT_EQ(Normal(1), path.substr(0, path.size() - 10));
  EXPECT_EQ(Normal(2), ByteSizeText(std::filesystem::file_size(path)));
  EXPECT_NE(Normal(4).find("日  "), std::string::npos);
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(dlg->ChkProperty(i)->isChecked()) << i;
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(dlg->ChkProperty(i)->isEnabled()) << i;

  const CImage& img = *canvas->Cimg;
  EXPECT_EQ(Spec(0), "40 像素");
  EXPECT_EQ(Spec(1), "30 像素");
  EXPECT_EQ(Spec(2), "RGB");
  EXPECT_EQ(Spec(3), "无");
  EXPECT_EQ(Spec(4), std::to_string(img.GetUsedColorAmount()) + "种颜色");
  EXPECT_EQ(Spec(5), "JPG");
  // This is the size of the pixels in memory, bytes per row times 30 rows, unlike the size on disk
  // in the general page's third field.
  EXPECT_EQ(Spec(6), std::to_string(int64_t(img.Stride()) * 30) + "字节");

  // Header and one row per item, each 18 pixels high.
  ASSERT_GT(img.PropertyCount(), 10);
  // The extra row is the header, so the first item sits in row 1.
  ASSERT_EQ(dlg->ExifView()->count(), img.PropertyCount() + 1);
  EXPECT_EQ(dlg->ExifView()->item(0)->text(), QStringLiteral("项目"));
  EXPECT_EQ(dlg->ExifView()->visualItemRect(dlg->ExifView()->item(3)).height(), 18);

  // The general page shows first.
  EXPECT_TRUE(dlg->PicNormal()->isVisible());
  EXPECT_FALSE(dlg->PicSpec()->isVisible());
  EXPECT_FALSE(dlg->ExifView()->isVisible());
  EXPECT_EQ(dlg->PicNormal()->pos(), QPoint(234, 22));
}

TEST_F(PropertyWindowTest, FileAttributes) {
  const std::string dir = dialog_test::MakeDir("props_attr");
  const struct {
    const char* Name;
    mode_t Mode;
    // ReadOnly is expected for 0444, which has no write bit, and Hidden for a name that starts
    // with a dot.
    bool ReadOnly, Hidden;
  } cases[] = {{"plain.jpg", 0644, false, false}, {"locked.jpg", 0444, true, false}, {".hidden.jpg", 0644, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string path = dir + "/" + c.Name;
    std::filesystem::copy_file(std::string(TL_FIXTURES_DIR) + "/dialogs/exif/phone.jpg", path);
    int32_t index = 0;
    ASSERT_TRUE(canvas->LoadPictureFromFile(path, index));
    ::chmod(path.c_str(), c.Mode);
    // The mode was changed after loading, so the boxes must reflect the file as it is when the
    // window opens.
    Open("ImageProperty");
    EXPECT_EQ(Normal(0), c.Name);
    EXPECT_EQ(dlg->ChkProperty(0)->isChecked(), c.ReadOnly);
    EXPECT_EQ(dlg->ChkProperty(1)->isChecked(), c.Hidden);
    EXPECT_FALSE(dlg->ChkProperty(2)->isChecked());
    EXPECT_FALSE(dlg->ChkProperty(3)->isChecked());
  }
}

TEST_F(PropertyWindowTest, FileSizesAndNamesOnDisk) {
  const std::string dir = dialog_test::MakeDir("props_sizes");
  // Sizes on both sides of each change of unit. 1048575 is one byte short of a megabyte, so it
  // stays in KB: divided by 1024 it is 1023.999, which rounds to 1024.00.
  const std::pair<uint64_t, const char*> sizes[] = {
      {1023, "1023字节"}, {1024, "1.00KB"}, {1048575, "1024.00KB"}, {1048576, "1.00MB"}};
  Load(8, 8, 24);
  for (const auto& [size, text] : sizes) {
    const std::string path = dir + "/f" + std::to_string(size) + ".bmp";
    std::ofstream(path).close();
    // Sets the length without writing data; the added bytes read as zeros.
    std::filesystem::resize_file(path, size);
    // Such a file could not be loaded as a picture, so the 8 × 8 document is just given its name
    // and format by hand.
    canvas->Cimg->SetFileName(path);
    canvas->Cimg->SetRawImageFormat(ImageFormat::ImageFormatBmp);
    Open("ImageProperty");
    EXPECT_EQ(Normal(2), text);
    EXPECT_EQ(Spec(5), "BMP");
  }
  // A name that is no UTF-8 still shows; a path with "\" splits there too.
  const std::string odd = dir + "/\xff\xfe.bmp";
  std::ofstream(odd) << "x";
  canvas->Cimg->SetFileName(odd);
  Open("ImageProperty");
  // The bytes FF and FE never occur in UTF-8, so the test asks for some text and not for an exact
  // spelling.
  EXPECT_FALSE(dlg->TxtNormal(0)->text().isEmpty());
  EXPECT_EQ(Normal(1), dir + "/");
  EXPECT_EQ(Normal(2), "1字节");
}

TEST_F(PropertyWindowTest, NewImageAndFilesThatAreGone) {
  Load(100, 50, 24);
  Open("ImageProperty");
  // A new image has no file behind it, so the general page has nothing to show.
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(dlg->TxtNormal(i)->text().isEmpty()) << i;
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(dlg->ChkProperty(i)->isChecked()) << i;
  EXPECT_EQ(Spec(5), "UNKNOWN");
  EXPECT_EQ(dlg->ExifView()->count(), 0);
  EXPECT_TRUE(dlg->ExifLists().PropertyName.empty());

  // Deleted or unreadable before the window opens: the general page stays empty.
  const std::string path = LoadCopy("phone.jpg", "gone.jpg");
  std::filesystem::remove(path);
  Open("ImageProperty");
  EXPECT_TRUE(dlg->TxtNormal(0)->text().isEmpty());
  // Format and EXIF items come from the loaded image, so they survive the loss of the file.
  EXPECT_EQ(Spec(5), "JPG");
  EXPECT_GT(dlg->ExifView()->count(), 1);
  const std::string folder = dialog_test::MakeDir("props_folder");
  // A folder exists but is no regular file, and it is treated like a missing one.
  canvas->Cimg->SetFileName(folder);
  Open("ImageProperty");
  EXPECT_TRUE(dlg->TxtNormal(2)->text().isEmpty());
}

TEST_F(PropertyWindowTest, PreviewFitsAndCentres) {
  // The boxes share a centre near (120, 90): 70 + 100 / 2 = 120 and 65 + 50 / 2 = 90. 440 × 330 is
  // halved to 220 × 165, while smaller pictures are not enlarged.
  const struct {
    int32_t W, H;
    QRect Box;
  } cases[] = {{100, 50, {70, 65, 100, 50}}, {440, 330, {10, 8, 220, 165}}, {1, 1, {120, 90, 1, 1}}};
  for (const auto& c : cases) {
    Load(c.W, c.H, 24);
    Open("ImageProperty");
    EXPECT_EQ(dlg->PicPreview()->geometry(), c.Box) << c.W;
    const QImage shown = dlg->PicPreview()->pixmap().toImage();
    ASSERT_EQ(shown.size(), c.Box.size());
    // Not scaled down, the picture is the image itself.
    if (c.W == 100) {
      // QImage::pixel carries alpha in its top byte; the mask leaves the colour alone.
      EXPECT_EQ(shown.pixel(7, 3) & 0xFFFFFF, test::CanvasTest::PatternPixel(7, 3));
    }
  }
}

TEST_F(PropertyWindowTest, ModeAndPaletteByPixelFormat) {
  const struct {
    int32_t Bits;
    bool Indexed;
    const char *Mode, *Palette;
  } cases[] = {{24, false, "RGB", "无"},   {32, false, "RGBA", "无"}, {8, false, "灰度", "256"},
               {8, true, "索引", "16"},    {1, false, "位图", "2"},   {4, false, "", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.Bits) + (c.Indexed ? " indexed" : ""));
    ASSERT_TRUE(canvas->CreateNewImage(16, 16, c.Bits, 0, 72, "doc"));
    if (c.Indexed) {
      ColorPalette pal = canvas->Cimg->Palette();
      // With 16 entries at 8 bits a pixel, the label shows whether it reports the palette's own
      // count or the 256 that the depth allows.
      pal.Count = 16;
      canvas->Cimg->SetPalette(pal);
      canvas->Cimg->SetPixelFormat(PixelFormat8bppIndexed);
    }
    Open("ImageProperty");
    EXPECT_EQ(Spec(2), c.Mode);
    EXPECT_EQ(Spec(3), c.Palette);
  }
}

TEST_F(PropertyWindowTest, ExifListPaintsItsRows) {
  LoadCopy("camera.jpg", "rows.jpg");
  Open("ImageProperty");
  dlg->activateWindow();
  dlg->TabContent_TabClick(2);
  QListWidget* list = dlg->ExifView();
  EXPECT_TRUE(list->isVisible());
  EXPECT_EQ(list->geometry(), QRect(234, 22, list->width(), 150));
  list->setFocus();
  list->setCurrentRow(1);
  // Focus arrives through the event loop, so the list is grabbed only once it is there and row 1
  // can show its highlight.
  ASSERT_TRUE(dialog_test::WaitFor([&] { return list->hasFocus(); }));
  const QImage shot = list->viewport()->grab().toImage();
  const QRect focused = list->visualItemRect(list->item(1));
  const QRect other = list->visualItemRect(list->item(2));
  // Inside the value column, right of its text, and between grid lines.
  auto colour = [&](int x, int y) { return QColor(shot.pixel(x, y)); };
  EXPECT_EQ(colour(focused.left() + 238, focused.top() + 3), QColor(51, 153, 255));
  EXPECT_EQ(colour(other.left() + 238, other.top() + 3), QColor(Qt::white));
  // The offsets are the vertical grid lines, measured from the row's left edge. Two pixels right
  // of the first one, at 97, the background is white again.
  for (const int x : {95, 245, 285, 320}) EXPECT_EQ(colour(other.left() + x, other.top() + 2), QColor(0xC4, 0xC4, 0xC4)) << x;
  // The horizontal line is the last pixel row of each item.
  EXPECT_EQ(colour(other.left() + 200, other.bottom()), QColor(0xC4, 0xC4, 0xC4));
  EXPECT_EQ(colour(other.left() + 97, other.top() + 2), QColor(Qt::white));
}

TEST_F(PropertyWindowTest, TabsShowPagesAndNeverReload) {
  const std::string path = LoadCopy("camera.jpg", "tabs.jpg");
  Open("ImageProperty");
  const std::string size = Normal(2), colours = Spec(4);
  const int rows = dlg->ExifView()->count();
  // What changes after opening is not read again.
  std::filesystem::remove(path);
  // Emptying the items and filling the image with one colour would change the row and colour
  // counts if a tab click read them again.
  canvas->Cimg->SetPropertyCount(0);
  canvas->Cimg->FillSolidColor(0);
  // Repeats a tab and adds 7 and -1, which name no page. The closing 1 decides which page the
  // checks after the loop find.
  for (const int16_t tab : {1, 2, 2, 0, 7, -1, 1}) {
    dlg->TabContent_TabClick(tab);
    EXPECT_EQ(Normal(2), size);
    EXPECT_EQ(Spec(4), colours);
    EXPECT_EQ(dlg->ExifView()->count(), rows);
  }
  EXPECT_TRUE(dlg->PicSpec()->isVisible());
  EXPECT_FALSE(dlg->PicNormal()->isVisible());
  EXPECT_FALSE(dlg->ExifView()->isVisible());
  EXPECT_EQ(dlg->PicSpec()->pos(), QPoint(234, 22));
}

TEST_F(PropertyWindowTest, EscClosesEitherFace) {
  Load(20, 20, 24);
  for (const char* key : {"ImageProperty", "SystemInfo"}) {
    for (const int page : {0, 2}) {
      Open(key);
      dlg->TabContent_TabClick(int16_t(page));
      // The key goes to the text box or list inside the window, since a focused child receives it
      // first and must not swallow it.
      QWidget* target = std::string(key) == "SystemInfo" ? static_cast<QWidget*>(dlg->TxtSystemInfo())
                                                        : static_cast<QWidget*>(dlg->ExifView());
      test::Key(target, Qt::Key_Escape, QString(QChar(27)));
      EXPECT_FALSE(dlg->isVisible()) << key << page;
      EXPECT_EQ(dlg->result(), QDialog::Rejected);
    }
  }
  Open("ImageProperty");
  dlg->CmdOk()->click();
  EXPECT_FALSE(dlg->isVisible());
}

TEST_F(PropertyWindowTest, SystemFaceShowsAndCopiesTheText) {
  Load(20, 20, 24);
  Open("SystemInfo");
  EXPECT_EQ(dlg->windowTitle(), QStringLiteral("系统信息"));
  EXPECT_EQ(dlg->size(), QSize(546, 417));
  EXPECT_TRUE(dlg->PicPanel(1)->isVisible());
  EXPECT_FALSE(dlg->PicPanel(0)->isVisible());
  // Built from the same fake system that the window was given, so both texts must agree to the
  // byte.
  const std::string text = SystemInfoText::Build(info);
  EXPECT_EQ(dlg->SystemText(), text);
  QString shown = QString::fromStdString(text);
  // QPlainTextEdit keeps line breaks as single "\n", so the expected text is converted before
  // comparing.
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  EXPECT_EQ(dlg->TxtSystemInfo()->toPlainText(), shown);
  EXPECT_TRUE(dlg->TxtSystemInfo()->isReadOnly());
  EXPECT_EQ(dlg->TxtSystemInfo()->lineWrapMode(), QPlainTextEdit::NoWrap);

  dlg->CmdCopy()->click();
  // The clipboard receives the original text with its "\r\n" pairs, not what the text box holds.
  EXPECT_EQ(platform::Clipboard::Text(), text);
  EXPECT_NE(platform::Clipboard::Text().find("\r\n"), std::string::npos);
  dlg->CmdClose()->click();
  EXPECT_FALSE(dlg->isVisible());
}

TEST_F(PropertyWindowTest, OtherKeysOpenAnEmptyWindow) {
  Load(20, 20, 24);
  // Keys are compared with case, so this spelling selects neither face and the window keeps a
  // general title.
  Open("imageproperty");
  EXPECT_EQ(dlg->windowTitle(), QStringLiteral("属性"));
  EXPECT_FALSE(dlg->PicPanel(0)->isVisible());
  EXPECT_FALSE(dlg->PicPanel(1)->isVisible());
}

}  // namespace
