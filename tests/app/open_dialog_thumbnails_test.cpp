// The open dialog's thumbnail view as the main window's File > Open shows it.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QListView>
#include <QThread>
#include <QToolButton>

#include "dialogs/file_dialog_folder_thumbnails.h"
#include "dialogs/frm_preview.h"
#include "settings/app_settings.h"
#include "support/when_shown.h"
#include "support/window/real_window.h"

namespace {

// Checks the condition before the clock, so one that already holds returns at once. Between checks
// it runs the event loop, which lets queued signals and repaints arrive while the test waits;
// after ten seconds it gives up with false.
bool WaitFor(const std::function<bool()>& pred) {
  QElapsedTimer clock;
  clock.start();
  while (!pred()) {
    if (clock.elapsed() > 10000) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(1);
  }
  return true;
}

// Picked in the thumbnail view, a file shows in the preview panel under it; the next
// Open starts in the thumbnail view again.
TEST(OpenDialogThumbnails, ChosenInOneOpenAndKeptForTheNext) {
  test::RealWindow w;
  const std::string photo = w.Copy("formats/png/rgb24.png", "photo.png");
  // The change to 28717 checked below proves something only if the mode starts at 28715.
  ASSERT_EQ(AppSettings::OpenFileViewMode, 28715);

  bool shown = false;
  // Registered before the menu click, because the handler must be waiting when File > Open brings
  // the dialog up; its reject() closes the dialog again.
  test::WhenShown<QFileDialog>([&](QFileDialog& d) {
    shown = true;
    d.setDirectory(QString::fromStdString(w.Dir()));
    auto* button = d.findChild<QToolButton*>("thumbnailModeButton");
    ASSERT_NE(button, nullptr);
    test::RealWindow::ClickWidget(button);
    auto* list = d.findChild<QListView*>("listView");
    ASSERT_EQ(list->viewMode(), QListView::IconMode);
    auto* thumbs = d.findChild<CommonDialog::FolderThumbnails*>();
    ASSERT_NE(thumbs, nullptr);
    QModelIndex item;
    ASSERT_TRUE(WaitFor([&] {
      // Starts at the first row under the view's root, so only the folder shown is searched. The
      // result stays empty until the model has listed the file, hence the repeated lookup.
      const QModelIndexList found = list->model()->match(list->model()->index(0, 0, list->rootIndex()),
                                                         Qt::DisplayRole, QStringLiteral("photo.png"));
      if (found.size() == 1) item = found.front();
      return item.isValid();
    }));
    const QString path = QString::fromStdString(photo);
    const CommonDialog::FolderThumbnails::Thumb* thumb = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (thumb = thumbs->Find(path)) != nullptr; }));
    ASSERT_FALSE(thumb->Picture.isNull());
    EXPECT_EQ(item.data(Qt::DecorationRole).value<QImage>(), thumb->Picture) << "the cell shows the picture";

    // visualRect is in viewport coordinates, so the click goes to the viewport and not to the
    // list.
    test::RealWindow::ClickWidget(list->viewport(), list->visualRect(item).center());
    QLabel* lblPath = nullptr;
    for (auto* l : d.findChildren<QLabel*>())
      if (l->text().startsWith(QStringLiteral("文件路径："))) lblPath = l;
    ASSERT_NE(lblPath, nullptr) << "the preview panel shows the picked file";
    EXPECT_TRUE(WaitFor([&] { return lblPath->text().contains(QStringLiteral("photo.png")); }));
    d.reject();
  });
  ASSERT_TRUE(w.Trigger("File", 1));
  ASSERT_TRUE(shown);
  // The mode is kept although the dialog was rejected.
  EXPECT_EQ(AppSettings::OpenFileViewMode, 28717);

  shown = false;
  test::WhenShown<QFileDialog>([&](QFileDialog& d) {
    shown = true;
    EXPECT_EQ(d.findChild<QListView*>("listView")->viewMode(), QListView::IconMode);
    EXPECT_TRUE(d.findChild<QToolButton*>("thumbnailModeButton")->isDown());
    d.reject();
  });
  ASSERT_TRUE(w.Trigger("File", 1));
  EXPECT_TRUE(shown);
  // The setting is static and outlives this test, so it is put back for later ones.
  AppSettings::OpenFileViewMode = 28715;
}

}  // namespace
