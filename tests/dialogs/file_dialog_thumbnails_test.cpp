/*
 * Checks the thumbnails of the file dialog, first through the dialog itself and then on
 * FolderThumbnails alone. The first test fills a folder with pictures, a cut PNG, a text file and
 * a subfolder, opens the modal dialog and inspects it from a callback that runs inside its event
 * loop. The second swaps the real readers for a renderer that blocks until released, so the order
 * of requests and a change of folder in mid-work can be controlled. In both, Find returns null
 * until a thumbnail is ready, so the tests poll it or wait for Idle while events are processed.
 */
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QListView>
#include <QToolButton>
#include <atomic>
#include <mutex>

#include "dialog_test_support.h"
#include "dialogs/common_dialog.h"
#include "dialogs/file_dialog_folder_thumbnails.h"
#include "dialogs/file_dialog_thumbnail.h"
#include "settings/app_settings.h"

using namespace dialog_test;
using CommonDialog::FolderThumbnails;

namespace {

std::string FormatFixture(const std::string& name) { return std::string(TL_FIXTURES_DIR) + "/formats/" + name; }

// Opened in binary mode so that no platform translates line ends inside picture data.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A thumbnail database: the compound-file signature, a sector, one JPEG behind its length.
std::string ThumbnailDatabase() {
  std::string db = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
  // Fills up to 512 bytes, so the JPEG's length field starts exactly behind the first sector.
  db.resize(512, '\0');
  const std::string jpeg = ReadAll(FormatFixture("thumbs/thumb96.jpg"));
  // Writes the length as four bytes, low byte first; the cast to char keeps the lowest eight bits
  // of each shift. A length of 0x1234 gives 34 12 00 00.
  for (int i = 0; i < 4; ++i) db.push_back(char(jpeg.size() >> (8 * i)));
  return db + jpeg + std::string(100, '\0');
}

// Converts first so that the alpha can be read the same way whatever format the image has. An
// image without pixels also counts as transparent, so the caller checks the size beforehand.
bool AllTransparent(const QImage& image) {
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < argb.height(); ++y)
    for (int x = 0; x < argb.width(); ++x)
      if (qAlpha(argb.pixel(x, y)) != 0) return false;
  return true;
}

// One file for each reader; each shows as its picture.
// (A PSD shows the thumbnail its file holds.)
const std::vector<std::string> kReaderFixtures = {
    "bmp/pal4.bmp",   "jpg/rgb.jpg",      "png/rgb24.png",          "gif/offset.gif",   "tif/mono.tif",
    "ico/ico4.ico",   "wmf/line_placeable.wmf", "emf/shapes.emf",   "psd/thumb1036.psd",     "tga/pal_first.tga",
    "pcx/pal4.pcx",   "dds/r5g6b5.dds",   "pnm/raw.pgm",            "sct/grey.sct",     "sgi/grey.sgi",
    "ras/pal8.ras",   "rsb/w20.rsb",      "wbmp/small_netpbm.wbmp", "iff/five.iff",     "xbm/hand.xbm",
    "xwd/rgb_im.xwd", "ska/pal5.ska",     "pcd/portrait.pcd",       "fits/rgb8.fits",   "dicom/grey8.dcm"};

TEST(FileDialogThumbnails, EveryReadersPictureAndABlankCellForADamagedFile) {
  const std::string dir = MakeDir("thumbnail_view");
  std::vector<std::string> pictures;
  for (const std::string& f : kReaderFixtures) {
    // The fixtures are flattened into one folder, so their file names must differ, extension
    // included: copy_file reports an error if the target already exists.
    const std::string to = dir + "/" + std::filesystem::path(f).filename().string();
    std::filesystem::copy_file(FormatFixture(f), to);
    pictures.push_back(to);
  }
  WriteFile(dir + "/Thumbs.db", ThumbnailDatabase());
  pictures.push_back(dir + "/Thumbs.db");
  // A PNG cut inside its header: recognised, but its reader draws nothing.
  WriteFile(dir + "/broken.png", ReadAll(FormatFixture("png/rgb24.png")).substr(0, 30));
  WriteFile(dir + "/notes.txt", "no picture");
  std::filesystem::create_directories(dir + "/sub");

  // Has to be set before the dialog opens, because the check expects the dialog to come up in this
  // stored view.
  AppSettings::OpenFileViewMode = 28717;
  std::string filter = "所有文件|*.*";
  int32_t index = 0;
  bool acted = false;
  // A failing ASSERT in here leaves just this lambda. The caller still closes the dialog
  // afterwards, so a failure doesn't leave ShowFileDialog waiting.
  auto check = [&](QFileDialog* d) {
    auto* list = d->findChild<QListView*>("listView");
    auto* button = d->findChild<QToolButton*>("thumbnailModeButton");
    auto* thumbs = d->findChild<FolderThumbnails*>();
    ASSERT_TRUE(list && button && thumbs);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->viewMode(), QListView::IconMode) << "the stored thumbnail view";
    EXPECT_TRUE(button->isDown());
    EXPECT_EQ(list->iconSize(), QSize(128, 128));
    const QAbstractItemModel* model = list->model();
    // The 3 are broken.png, notes.txt and the folder sub. With 25 fixtures and Thumbs.db that
    // makes 29 rows. The model fills while events run, hence the wait.
    ASSERT_TRUE(WaitFor([&] { return model->rowCount(list->rootIndex()) == int(pictures.size()) + 3; }));
    // Finds the row by its displayed name, so the order of sorting doesn't matter. An unknown name
    // records a failure and returns an invalid QVariant, which then fails the caller's comparison
    // as well.
    auto decoration = [&](const std::string& name) {
      for (int r = 0; r < model->rowCount(list->rootIndex()); ++r) {
        const QModelIndex i = model->index(r, 0, list->rootIndex());
        if (i.data().toString().toStdString() == name) return i.data(Qt::DecorationRole);
      }
      ADD_FAILURE() << "no row " << name;
      return QVariant();
    };

    const QImage checkerboard = CommonDialog::CheckBoardPicture();
    for (const std::string& p : pictures) {
      const FolderThumbnails::Thumb* t = nullptr;
      // The predicate stores the pointer as it polls, so t is set once the wait succeeds. The
      // longer limit allows for the thumbnails still queued ahead of this one.
      ASSERT_TRUE(WaitFor([&] { return (t = thumbs->Find(QString::fromStdString(p))) != nullptr; }, 20000)) << p;
      EXPECT_TRUE(t->IsPicture) << p;
      ASSERT_FALSE(t->Picture.isNull()) << "its reader drew " << p;
      EXPECT_EQ(t->Picture.size(), QSize(128, 128)) << p;
      // A reader that drew nothing visible would leave the bare checkerboard, which the null and
      // size checks alone would let through.
      EXPECT_NE(t->Picture, checkerboard) << "a picture over the checkerboard " << p;
      EXPECT_EQ(decoration(std::filesystem::path(p).filename().string()).value<QImage>(), t->Picture) << p;
    }
    const FolderThumbnails::Thumb* broken = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (broken = thumbs->Find(QString::fromStdString(dir + "/broken.png"))); }));
    // Two separate facts: the file was recognised as a picture, but no image came of it. That pair
    // gives the blank cell below, whereas notes.txt keeps its icon.
    EXPECT_TRUE(broken->IsPicture);
    EXPECT_TRUE(broken->Picture.isNull());
    const QVariant blank = decoration("broken.png");
    ASSERT_EQ(blank.typeId(), QMetaType::QImage);
    EXPECT_EQ(blank.value<QImage>().size(), QSize(128, 128));
    EXPECT_TRUE(AllTransparent(blank.value<QImage>())) << "a blank cell";
    ASSERT_TRUE(WaitFor([&] { return thumbs->Find(QString::fromStdString(dir + "/notes.txt")) != nullptr; }));
    for (const char* keepsIcon : {"notes.txt", "sub"})
      EXPECT_EQ(decoration(keepsIcon).typeId(), QMetaType::QIcon) << keepsIcon;

    // Another folder: the last one's pictures are forgotten.
    d->setDirectory(QString::fromStdString(dir + "/sub"));
    EXPECT_EQ(thumbs->Folder().toStdString(), dir + "/sub");
    EXPECT_EQ(thumbs->Find(QString::fromStdString(pictures.front())), nullptr);
    EXPECT_TRUE(WaitFor([&] { return thumbs->Idle(); }));
  };
  // Armed before ShowFileDialog, which blocks until the dialog is closed. The references captured
  // here stay valid because that call returns only after the callback has closed the window.
  OnModal([&](QWidget* modal) {
    acted = true;
    if (auto* d = qobject_cast<QFileDialog*>(modal)) check(d);
    modal->close();
  });
  CommonDialog::ShowFileDialog(nullptr, "", dir, filter, index, "打开", true);
  // Without this the test would pass even if the checks had never run.
  EXPECT_TRUE(acted);
  EXPECT_EQ(AppSettings::OpenFileViewMode, 28717);
  // The setting is shared by the whole process, so it is changed back for the tests that follow.
  AppSettings::OpenFileViewMode = 28715;
}

// Stands in for the readers: records what it is asked for and holds each file until
// the test lets it go.
struct HeldRenderer {
  // Guards Asked, which the rendering thread appends to while the test reads it.
  std::mutex Mutex;
  std::vector<std::string> Asked;
  // The n-th call returns once this count reaches n, so raising it to 3 lets the first three calls
  // through.
  std::atomic<int> Released{0};

  CommonDialog::PreviewResult operator()(const CommonDialog::PreviewRequest& r) {
    size_t n = 0;
    {
      // The lock ends with this inner block, before the wait. If it were held while waiting,
      // AskedSoFar would block the test thread, which is the one that has to raise Released.
      std::lock_guard<std::mutex> lock(Mutex);
      Asked.push_back(r.FileName);
      n = Asked.size();
    }
    while (Released.load() < int(n)) QThread::msleep(1);
    CommonDialog::PreviewResult result;
    result.FileName = r.FileName;
    result.Format = 3;
    result.Drawn = true;
    result.Picture = QImage(4, 4, QImage::Format_RGB32);
    result.Picture.fill(Qt::red);
    return result;
  }
  std::vector<std::string> AskedSoFar() {
    std::lock_guard<std::mutex> lock(Mutex);
    return Asked;
  }
};

TEST(FileDialogThumbnails, MadeInTurnOnceEachAndForgottenWithTheFolder) {
  HeldRenderer renderer;
  // Wrapped in a lambda that refers to the renderer, since a struct with a mutex and an atomic
  // can't be copied. The renderer is declared first and so outlives thumbs.
  FolderThumbnails thumbs([&](const CommonDialog::PreviewRequest& r) { return renderer(r); });
  std::vector<QString> ready;
  QObject::connect(&thumbs, &FolderThumbnails::Ready, [&](const QString& path) { ready.push_back(path); });
  thumbs.SetFolder("/pics");
  for (const char* p : {"/pics/a.png", "/pics/b.png", "/pics/a.png", "/other/x.png", "/pics/sub/y.png"})
    EXPECT_EQ(thumbs.Find(p), nullptr) << p;
  // Makes sure a.png is already inside the renderer; otherwise the change of folder could drop it
  // from the queue and the case of a late result would go untested.
  ASSERT_TRUE(WaitFor([&] { return renderer.AskedSoFar().size() == 1; }));

  // Entered another folder while a.png is being made: b.png is abandoned and a.png's
  // picture is not kept.
  thumbs.SetFolder("/pics/sub/");
  EXPECT_EQ(thumbs.Find("/pics/sub/y.png"), nullptr);
  EXPECT_EQ(thumbs.Find("/pics/sub/z.png"), nullptr);
  // Enough for the a.png call still being held and for the two files of the new folder.
  renderer.Released = 3;
  ASSERT_TRUE(WaitFor([&] { return thumbs.Idle(); }));
  EXPECT_EQ(renderer.AskedSoFar(), (std::vector<std::string>{"/pics/a.png", "/pics/sub/y.png", "/pics/sub/z.png"}));
  // Three files were rendered but two were announced: the result for a.png arrived after its
  // folder had been left.
  ASSERT_EQ(ready.size(), 2);
  EXPECT_EQ(ready[0], "/pics/sub/y.png");
  EXPECT_EQ(thumbs.Find("/pics/a.png"), nullptr) << "outside the folder shown";

  const FolderThumbnails::Thumb* y = thumbs.Find("/pics/sub/y.png");
  ASSERT_NE(y, nullptr) << "kept for the folder shown";
  EXPECT_EQ(y->Picture.pixel(0, 0), QColor(Qt::red).rgb());
  EXPECT_TRUE(thumbs.Idle()) << "and not made again";
  EXPECT_EQ(renderer.AskedSoFar().size(), 3u);
}

}  // namespace
