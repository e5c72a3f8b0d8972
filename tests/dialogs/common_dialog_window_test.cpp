#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QComboBox>
#include <QKeyEvent>
#include <QDateTime>
#include <QFile>
#include <QHeaderView>
#include <QTreeView>
#include <map>
#include <QCompleter>
#include <QListView>
#include <QAbstractItemView>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <functional>

#include "dialog_test_support.h"
#include "dialogs/common_dialog.h"
#include "dialogs/file_dialog_filter.h"
#include "dialogs/file_dialog_layout.h"
#include "dialogs/file_dialog_names.h"
#include "dialogs/frm_preview.h"
#include "settings/app_settings.h"

using namespace dialog_test;
using namespace std::string_literals;

namespace {

// What the accept button runs: the dialog's checks, then closing.
void Accept(QFileDialog* d) { static_cast<QDialog*>(d)->accept(); }

// The object name belongs to Qt's own dialog, so this finds nothing in a native one.
QLineEdit* NameField(QWidget* dialog) { return dialog->findChild<QLineEdit*>("fileNameEdit"); }

// Shows the real dialog and runs act on it from inside its event loop.
std::string Show(const std::function<void(QFileDialog*)>& act, const std::string& fileName,
                 const std::string& initialDir, std::string& filter, int32_t& filterIndex, bool isOpen,
                 FrmPreview* panel = nullptr) {
  // Without this flag a dialog that never appeared would skip all checks in act and the test would
  // still pass.
  bool acted = false;
  // The callback has to be registered before ShowFileDialog, which does not return until the
  // dialog closes.
  OnModal([&](QWidget* modal) {
    acted = true;
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    if (!dialog) {
      ADD_FAILURE() << "no file dialog";
      // An unexpected window is closed so that its event loop ends and the test can fail instead
      // of hanging.
      modal->close();
      return;
    }
    // act has to finish by accepting or rejecting the dialog, since that is what lets
    // ShowFileDialog return.
    act(dialog);
  });
  const std::string result =
      CommonDialog::ShowFileDialog(nullptr, fileName, initialDir, filter, filterIndex, "标题", isOpen, panel);
  EXPECT_TRUE(acted);
  return result;
}

// The combo box counts from 0, while the filterIndex passed to ShowFileDialog counts types from 1.
int SelectedType(QFileDialog* dialog) { return dialog->findChild<QComboBox*>("fileTypeCombo")->currentIndex(); }

// setCurrentIndex alone does not emit activated or textActivated, which Qt keeps for choices made
// by the user, so both are sent by hand.
void ChooseType(QFileDialog* dialog, int index) {
  auto* combo = dialog->findChild<QComboBox*>("fileTypeCombo");
  ASSERT_NE(combo, nullptr);
  combo->setCurrentIndex(index);
  // What a choice with the mouse sends.
  emit combo->activated(index);
  emit combo->textActivated(combo->currentText());
}

// By filterIndex these are 1 for BMP, 2 for PNG, 3 for JPEG and 4 for all files. Tests copy the
// text before each call because the call rewrites its filter argument.
const std::string kTypes = "BMP 文件|*.bmp|PNG 文件|*.png|JPEG 文件|*.jpg|所有文件|*.*";

TEST(CommonDialogWindow, SaveDialogTakesTheTypeFromTheNameAndAppendsItsExtension) {
  const std::string dir = MakeDir("save_append");
  std::string filter = kTypes;
  int32_t index = 0;
  // -1 is no valid type, so the 1 expected below can only have been written by the accepted
  // dialog.
  AppSettings::OpenFileFormatIndex = -1;
  const std::string result = Show(
      [&](QFileDialog* d) {
        EXPECT_EQ(d->windowTitle().toStdString(), "标题");
        EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptSave);
        EXPECT_TRUE(d->testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_EQ(SelectedType(d), 1) << "from shot.png";
        EXPECT_EQ(d->findChild<QComboBox*>("fileTypeCombo")->currentText().toStdString(), "PNG 文件")
            << "descriptions show without their patterns";
        EXPECT_EQ(NameField(d)->text().toStdString(), "shot.png") << "a save dialog keeps the suggested name";
        EXPECT_EQ(d->labelText(QFileDialog::Reject).toStdString(), "取消(&C)");
        // The new name has no extension, so the .png in the result comes from the selected type.
        NameField(d)->setText("shot");
        Accept(d);
      },
      "shot.png", dir, filter, index, false);
  EXPECT_EQ(result, dir + "/shot.png");
  // The same PNG type is 2 for the caller, counting from 1, and 1 in the settings, counting from
  // 0.
  EXPECT_EQ(index, 2);
  EXPECT_EQ(AppSettings::OpenFileFormatIndex, 1);
  EXPECT_EQ(filter, CommonDialog::ConvertFilter(kTypes)) << "the caller's filter comes back converted";

  // "*.*" appends nothing.
  filter = kTypes;
  // With no file name to derive a type from, the index passed in picks it: 4 is the all files
  // entry.
  index = 4;
  EXPECT_EQ(Show(
                [&](QFileDialog* d) {
                  NameField(d)->setText("README");
                  Accept(d);
                },
                "", dir, filter, index, false),
            dir + "/README");
}

TEST(CommonDialogWindow, TypeChangeInASaveDialogDropsTheTypedExtension) {
  const std::string dir = MakeDir("save_type");
  std::string filter = kTypes;
  int32_t index = 0;
  const std::string result = Show(
      [&](QFileDialog* d) {
        // The extension .jpg selects the third entry, although the index passed in was 0.
        EXPECT_EQ(SelectedType(d), 2);
        ChooseType(d, 1);
        // The old extension has to go from the field, because a name that already has one would
        // not get .png on accept.
        EXPECT_EQ(NameField(d)->text().toStdString(), "photo");
        EXPECT_EQ(d->defaultSuffix().toStdString(), "png");
        Accept(d);
      },
      "photo.jpg", dir, filter, index, false);
  EXPECT_EQ(result, dir + "/photo.png");
  EXPECT_EQ(index, 2);
}

TEST(CommonDialogWindow, OverwritePromptSeesTheAppendedExtension) {
  const std::string dir = MakeDir("save_overwrite");
  // The file on disk has the extension and the typed name does not, so the question appears only
  // if .png is added before the check for an existing file.
  WriteFile(dir + "/exists.png", "old");
  std::string filter = kTypes;
  int32_t index = 2;
  bool asked = false;
  const std::string result = Show(
      [&](QFileDialog* d) {
        NameField(d)->setText("exists");
        // The question runs its own event loop inside Accept, so its callback must be in place
        // before that call.
        OnModal([&](QWidget* modal) {
          if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            asked = true;
            box->button(QMessageBox::No)->click();
          }
        });
        Accept(d);  // returns once the question is answered
        EXPECT_TRUE(d->isVisible()) << "No keeps the dialog open";
        // Rejecting after the refusal ends the outer loop, and the result is then an empty string.
        d->reject();
      },
      "", dir, filter, index, false);
  EXPECT_TRUE(asked);
  EXPECT_EQ(result, "");
}

TEST(CommonDialogWindow, OpenDialogResultForOneAndSeveralFiles) {
  const std::string dir = MakeDir("open_multi");
  WriteFile(dir + "/a.bmp", "a");
  WriteFile(dir + "/b.gif", "b");
  std::string filter = kTypes;
  int32_t index = 4;
  std::string result = Show(
      [&](QFileDialog* d) {
        EXPECT_EQ(d->fileMode(), QFileDialog::ExistingFiles);
        // Several names are typed in quotes with a space between them, the form Qt's name field
        // reads as a list.
        NameField(d)->setText("\"a.bmp\" \"b.gif\"");
        Accept(d);
      },
      "", dir, filter, index, true);
  // The s suffix keeps the embedded nulls; a plain literal would stop at the first one and add
  // nothing to the folder.
  EXPECT_EQ(result, dir + "\0a.bmp\0b.gif\0\0"s);
  std::vector<std::string> files;
  CommonDialog::SplitMultiSelect(files, result);
  EXPECT_EQ(files, (std::vector<std::string>{dir + "/a.bmp", dir + "/b.gif"}));

  filter = kTypes;
  result = Show(
      [&](QFileDialog* d) {
        NameField(d)->setText("b.gif");
        Accept(d);
      },
      "", dir, filter, index, true);
  // One file comes back as a full path even though the dialog allows several.
  EXPECT_EQ(result, dir + "/b.gif\0\0"s);
}

TEST(CommonDialogWindow, CancelKeepsTheIndexFromTheName) {
  const std::string dir = MakeDir("cancel");
  std::string filter = kTypes;
  int32_t index = 0;
  // 9 matches no type in the list, so any write by the cancelled dialog would show.
  AppSettings::OpenFileFormatIndex = 9;
  EXPECT_EQ(Show([](QFileDialog* d) { d->reject(); }, "x.jpg", dir, filter, index, true), "");
  // The index was already worked out from x.jpg before the dialog opened, so cancelling does not
  // bring back the 0. The converted filter stays with the caller in the same way.
  EXPECT_EQ(index, 3);
  EXPECT_EQ(AppSettings::OpenFileFormatIndex, 9);
  EXPECT_EQ(filter, CommonDialog::ConvertFilter(kTypes));
}

TEST(CommonDialogWindow, AStartGivenAsAFilesPathStartsInItsFolder) {
  const std::string dir = MakeDir("startfile");
  // The initial folder passed below is this file's path, and the dialog must open in the folder
  // that holds it.
  const std::string photo = dir + "/grey.jpg";
  { std::ofstream(photo) << "x"; }
  std::string filter = kTypes;
  int32_t index = 1;
  Show(
      [&](QFileDialog* d) {
        // The expected path has its symbolic links resolved, so the comparison also holds if the
        // temporary folder is reached through one.
        EXPECT_EQ(d->directory().absolutePath().toStdString(), std::filesystem::canonical(dir).string());
        d->reject();
      },
      "grey", photo, filter, index, false);
}

TEST(CommonDialogWindow, FolderChangeClearsTheNameOnlyInOpenDialogs) {
  const std::string dir = MakeDir("folders");
  std::filesystem::create_directories(dir + "/sub");
  // Both kinds of dialog get the same suggested name and the same signal, so the difference comes
  // from isOpen alone.
  for (const bool isOpen : {true, false}) {
    std::string filter = kTypes;
    int32_t index = 0;
    Show(
        [&](QFileDialog* d) {
          if (isOpen) {
            EXPECT_EQ(NameField(d)->text().toStdString(), "") << "an open dialog starts empty";
          }
          NameField(d)->setText("typed.png");
          // The signal is sent directly, which runs the dialog's handler without waiting for a
          // real folder change.
          emit d->directoryEntered(QString::fromStdString(dir + "/sub"));
          EXPECT_EQ(NameField(d)->text().toStdString(), isOpen ? "" : "typed.png") << isOpen;
          d->reject();
        },
        "start.png", dir, filter, index, isOpen);
  }
}

TEST(CommonDialogWindow, ViewModeIsWrittenBackOnlyWhenTheUserChangesIt) {
  const std::string dir = MakeDir("view_mode");
  std::string filter = kTypes;
  int32_t index = 0;
  // This id has no view of its own here: the dialog opens as a list, and closing it without a
  // click must not replace the id with 28715.
  AppSettings::OpenFileViewMode = 28713;
  Show(
      [](QFileDialog* d) {
        EXPECT_EQ(d->viewMode(), QFileDialog::List);
        d->reject();
      },
      "", dir, filter, index, true);
  EXPECT_EQ(AppSettings::OpenFileViewMode, 28713) << "another stored id survives";

  Show(
      [](QFileDialog* d) {
        auto* details = d->findChild<QToolButton*>("detailModeButton");
        ASSERT_NE(details, nullptr);
        // A click on a view button is what stores a new id: 28716 for details, 28715 for the list
        // and 28717 for thumbnails.
        details->click();
        d->reject();
      },
      "", dir, filter, index, true);
  EXPECT_EQ(AppSettings::OpenFileViewMode, 28716);

  Show(
      [](QFileDialog* d) {
        // The id stored by the open dialog above also decides how this save dialog starts.
        EXPECT_EQ(d->viewMode(), QFileDialog::Detail);
        d->findChild<QToolButton*>("listModeButton")->click();
        d->reject();
      },
      "", dir, filter, index, false);
  EXPECT_EQ(AppSettings::OpenFileViewMode, 28715);

  // The thumbnail view is the list shown as pictures; leaving it gives the list back.
  QListView::Flow listFlow{};
  Show(
      [&](QFileDialog* d) {
        auto* list = d->findChild<QListView*>("listView");
        // The flow is noted while the plain list is showing, because icon mode changes it; the
        // loop below compares against this value after leaving thumbnails.
        listFlow = list->flow();
        auto* thumbnails = d->findChild<QToolButton*>("thumbnailModeButton");
        ASSERT_NE(thumbnails, nullptr);
        EXPECT_EQ(thumbnails->toolTip().toStdString(), "缩略图");
        thumbnails->click();
        EXPECT_EQ(list->viewMode(), QListView::IconMode);
        // The buttons show the current view by being held down, so thumbnails and list must not
        // both be down.
        EXPECT_TRUE(thumbnails->isDown());
        EXPECT_FALSE(d->findChild<QToolButton*>("listModeButton")->isDown());
        d->reject();
      },
      "", dir, filter, index, true);
  EXPECT_EQ(AppSettings::OpenFileViewMode, 28717);
  // Both ways out of thumbnails must restore the list's mode, flow and icon size, even when the
  // dialog opened in thumbnails and never showed the plain list.
  for (const char* leaveBy : {"detailModeButton", "listModeButton"}) {
    Show(
        [&](QFileDialog* d) {
          auto* list = d->findChild<QListView*>("listView");
          EXPECT_TRUE(list->isVisible());
          EXPECT_EQ(list->viewMode(), QListView::IconMode) << "restored";
          d->findChild<QToolButton*>(leaveBy)->click();
          EXPECT_FALSE(d->findChild<QToolButton*>("thumbnailModeButton")->isDown());
          EXPECT_EQ(list->viewMode(), QListView::ListMode);
          EXPECT_EQ(list->flow(), listFlow);
          EXPECT_NE(list->iconSize(), QSize(128, 128));
          // Going back to thumbnails checks that the switch can be repeated, and leaves 28717
          // stored so that the next round starts from thumbnails too.
          d->findChild<QToolButton*>("thumbnailModeButton")->click();
          d->reject();
        },
        "", dir, filter, index, true);
    EXPECT_EQ(AppSettings::OpenFileViewMode, 28717) << "back to thumbnails before closing";
  }
  Show(
      [](QFileDialog* d) {
        d->findChild<QToolButton*>("detailModeButton")->click();
        d->reject();
      },
      "", dir, filter, index, true);
  EXPECT_EQ(AppSettings::OpenFileViewMode, 28716);
  // The setting is global to the process, so the list view is put back for the tests that follow.
  AppSettings::OpenFileViewMode = 28715;
}

TEST(CommonDialogWindow, PreviewPanelLivesInTheOpenDialog) {
  const std::string dir = MakeDir("with_panel");
  const std::string fifo = dir + "/pipe.gif";
  // Opening a pipe for reading blocks until something writes to it, so a preview that tried would
  // hang the dialog. The .gif name makes it look like a picture.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::copy_file(Fixture("anim5.gif"), dir + "/anim5.gif");
  std::string filter = "所有支持格式|*.gif;*.jpg";
  int32_t index = 0;
  // The test owns the panel; an open dialog borrows its PicOpen widget and has to return it on
  // closing.
  FrmPreview panel;
  const std::string result = Show(
      [&](QFileDialog* d) {
        EXPECT_TRUE(d->isAncestorOf(panel.PicOpen));
        EXPECT_TRUE(panel.PicOpen->isVisible());
        EXPECT_GE(d->height(), panel.PicOpen->height() + 120);
        // The signal stands in for highlighting a file in the list. Loading finishes later, so the
        // labels are read only once the panel is no longer busy.
        emit d->currentChanged(QString::fromStdString(dir + "/anim5.gif"));
        ASSERT_TRUE(WaitFor([&] { return !panel.Busy(); }));
        // The label counts frames from 1, while OpenFrameIndex counts from 0.
        EXPECT_EQ(panel.lblFrame->text().toStdString(), "帧信息  ： 该图像共有5帧，当前选中第1帧。");
        panel.CmdNext->click();
        ASSERT_TRUE(WaitFor([&] { return !panel.Busy(); }));
        // A pipe, an empty file and a folder are never opened: the panel clears at once.
        for (const std::string& p : {fifo, Fixture("empty.bin"), dir}) {
          emit d->currentChanged(QString::fromStdString(p));
          // There is no wait before this check, so the panel must have refused the path within the
          // signal itself.
          EXPECT_FALSE(panel.Busy());
          // rfind with position 0 tests whether the label starts with this text.
          EXPECT_EQ(panel.lblPath->text().toStdString().rfind("文件夹路径： ", 0), 0u) << p;
        }
        // Choosing the file again starts at the first frame, so the two clicks below end at index
        // 2; a kept position would give a higher one.
        emit d->currentChanged(QString::fromStdString(dir + "/anim5.gif"));
        ASSERT_TRUE(WaitFor([&] { return !panel.Busy(); }));
        // The second click comes without waiting for the first, and both must count.
        panel.CmdNext->click();
        panel.CmdNext->click();
        ASSERT_TRUE(WaitFor([&] { return !panel.Busy(); }));
        NameField(d)->setText("anim5.gif");
        Accept(d);
      },
      "", dir, filter, index, true, &panel);
  EXPECT_EQ(CommonDialog::TrimAtNull(result), dir + "/anim5.gif");
  EXPECT_EQ(OpenFrameIndex, 2) << "the chosen frame outlives the dialog";
  EXPECT_EQ(panel.PicOpen->parentWidget(), &panel) << "given back";
  // The panel itself is never shown, so isVisible would be false in any case; isVisibleTo tells
  // whether PicOpen was hidden on its own account.
  EXPECT_FALSE(panel.PicOpen->isVisibleTo(&panel));

  // A save dialog never embeds a panel.
  filter = kTypes;
  // The panel is passed here as well, so it is the save mode that keeps it out of the dialog.
  Show(
      [&](QFileDialog* d) {
        EXPECT_FALSE(d->isAncestorOf(panel.PicOpen));
        d->reject();
      },
      "", dir, filter, index, false, &panel);
}

// The File menu lends one panel to every Open dialog: each starts empty, whatever the
// last one showed.
TEST(CommonDialogWindow, EveryDialogStartsWithAnEmptyPanel) {
  const std::string dir = MakeDir("panel_again");
  std::filesystem::copy_file(Fixture("anim5.gif"), dir + "/anim5.gif");
  FrmPreview panel;
  // The picture is taken before any file is shown, as the reference for an empty panel in the
  // second dialog.
  const QImage empty = panel.Picture();
  std::string filter = "所有支持格式|*.gif";
  int32_t index = 0;
  Show(
      [&](QFileDialog* d) {
        emit d->currentChanged(QString::fromStdString(dir + "/anim5.gif"));
        ASSERT_TRUE(WaitFor([&] { return !panel.Busy(); }));
        panel.CmdNext->click();
        ASSERT_TRUE(WaitFor([&] { return !panel.Busy(); }));
        // These steps make sure the panel really holds a file and a later frame; otherwise the
        // second dialog would prove nothing.
        ASSERT_TRUE(panel.CmdBefore->isEnabled());
        d->reject();
      },
      "", dir, filter, index, true, &panel);
  // Closing the first dialog leaves the frame index at 1, so the 0 seen below comes from opening
  // the second one.
  ASSERT_EQ(OpenFrameIndex, 1);
  filter = "所有支持格式|*.gif";
  Show(
      [&](QFileDialog* d) {
        // An empty panel shows the bare captions with no values after them.
        EXPECT_EQ(panel.lblPath->text().toStdString(), "文件路径：");
        EXPECT_EQ(panel.lblsize->text().toStdString(), "图像大小：");
        EXPECT_EQ(panel.lblFilesize->text().toStdString(), "文件大小：");
        EXPECT_EQ(panel.lblFrame->text().toStdString(), "帧信息：");
        EXPECT_FALSE(panel.CmdBefore->isEnabled());
        EXPECT_FALSE(panel.CmdNext->isEnabled());
        EXPECT_EQ(panel.Picture(), empty);
        EXPECT_EQ(OpenFrameIndex, 0);
        d->reject();
      },
      "", dir, filter, index, true, &panel);
}

// The detail view words its columns in Chinese and sizes them to what they show, the
// name column taking the rest of the width.
TEST(CommonDialogWindow, DetailViewInChineseWithColumnsFittingTheirTexts) {
  const std::string dir = MakeDir("details");
  std::filesystem::create_directories(dir + "/sub");
  // The two sizes fall on either side of 1024: 802 is shown in bytes, and 1536 / 1024 gives 1.5
  // KB.
  WriteFile(dir + "/a.png", std::string(802, 'x'));
  WriteFile(dir + "/notes", std::string(1536, 'x'));
  // One-digit month and day show that dates are written without leading zeros: 2024/5/1.
  const QDateTime stamp(QDate(2024, 5, 1), QTime(13, 5));
  for (const char* name : {"/a.png", "/notes"}) {
    QFile file(QString::fromStdString(dir + name));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
  }
  AppSettings::OpenFileViewMode = 28716;
  std::string filter = kTypes;
  // The all files type is needed for notes, which has no extension, to be listed.
  int32_t index = 4;
  FrmPreview panel;
  Show(
      [&](QFileDialog* d) {
        auto* tree = d->findChild<QTreeView*>("treeView");
        ASSERT_NE(tree, nullptr);
        ASSERT_TRUE(tree->isVisible());
        const QAbstractItemModel* model = tree->model();
        // Qt's file system model fills in the background, so the rows are read only after a.png,
        // notes and sub have all arrived.
        ASSERT_TRUE(WaitFor([&] { return model->rowCount(tree->rootIndex()) == 3; }));
        std::vector<std::string> heads;
        for (int c = 0; c < 4; ++c) heads.push_back(model->headerData(c, Qt::Horizontal).toString().toStdString());
        EXPECT_EQ(heads, (std::vector<std::string>{"名称", "大小", "类型", "修改日期"}));
        std::map<std::string, std::vector<std::string>> rows;
        for (int r = 0; r < 3; ++r) {
          std::vector<std::string> texts;
          for (int c = 1; c < 4; ++c) texts.push_back(model->index(r, c, tree->rootIndex()).data().toString().toStdString());
          // Rows are keyed by name, so the checks do not depend on the sort order.
          rows[model->index(r, 0, tree->rootIndex()).data().toString().toStdString()] = texts;
        }
        EXPECT_EQ(rows["a.png"], (std::vector<std::string>{"802 字节", "PNG 文件", "2024/5/1 13:05"}));
        // A name without an extension has the plain word for file as its type, with nothing in
        // front.
        EXPECT_EQ(rows["notes"], (std::vector<std::string>{"1.5 KB", "文件", "2024/5/1 13:05"}));
        EXPECT_EQ(rows["sub"].at(0), "");
        EXPECT_EQ(rows["sub"].at(1), "文件夹");
        WaitFor([] { return false; }, 50);  // let the header settle
        const QHeaderView* header = tree->header();
        // QTreeView makes sizeHintForColumn protected, while the base class has it public, hence
        // the cast. Column 0 is left out because it takes the remaining width and may be cut.
        for (int c = 1; c < 4; ++c) EXPECT_GE(header->sectionSize(c), static_cast<const QAbstractItemView*>(tree)->sizeHintForColumn(c)) << "cut column " << c;
        EXPECT_EQ(header->length(), tree->viewport()->width()) << "the columns fill the view";
        EXPECT_GT(header->sectionSize(0), header->sectionSize(2));
        d->reject();
      },
      "", dir, filter, index, true, &panel);
  AppSettings::OpenFileViewMode = 28715;
}

// A dialog taller than the screen's free area gives way, its frame included; one that
// fits is centred there.
TEST(CommonDialogWindow, DialogGeometryWithinTheFreeArea) {
  // wanted and minimum are sizes without the frame; area is the free part of the screen; client is
  // the expected result, also without the frame.
  struct Case {
    const char* name;
    QSize wanted, minimum;
    QMargins frame;
    QRect area, client;
  };
  const QMargins titleBar(0, 30, 0, 0);
  // In the first case the height is 720 - 30 = 690 and x is (1280 - 778) / 2 = 251. On the second
  // screen the framed size is 786 by 729, so x is 1280 + 567 + 4 = 1851 and y is 160 + 24 = 184.
  // In the last case the minimum wins over the area, and the frame starts at the area's top left
  // corner.
  for (const Case& c : std::vector<Case>{
           {"720 pixels high", {778, 701}, {500, 450}, titleBar, {0, 0, 1280, 720}, {251, 30, 778, 690}},
           {"task bar at the bottom", {778, 701}, {500, 450}, titleBar, {0, 0, 1280, 680}, {251, 30, 778, 650}},
           {"second screen", {778, 701}, {500, 450}, {4, 24, 4, 4}, {1280, 0, 1920, 1050}, {1851, 184, 778, 701}},
           {"smaller than the minimum", {778, 701}, {500, 450}, titleBar, {0, 0, 400, 300}, {0, 30, 500, 450}},
       }) {
    EXPECT_EQ(CommonDialog::FitIntoArea(c.wanted, c.minimum, c.frame, c.area), c.client) << c.name;
  }
}

// Callers that test their File menu install a provider; it gets every argument.
TEST(CommonDialogWindow, ProviderStandsInForTheWindow) {
  struct Canned : CommonDialog::FileDialogProvider {
    std::string ShowFileDialog(QWidget*, const std::string& fileName, const std::string&, std::string& filter,
                               int32_t& filterIndex, const std::string& title, bool isOpen, FrmPreview*) override {
      seen = fileName + "|" + title + (isOpen ? "|open" : "|save");
      filter = "changed";
      filterIndex = 3;
      return "/picked.png";
    }
    std::string seen;
  } canned;
  CommonDialog::SetFileDialogProvider(&canned);
  std::string filter = kTypes;
  int32_t index = 0;
  const std::string result = CommonDialog::ShowFileDialog(nullptr, "a.png", "", filter, index, "保存", false);
  // The provider is a local object installed by pointer, so it must be removed before the test
  // ends or later dialogs would call into a dead object.
  CommonDialog::SetFileDialogProvider(nullptr);
  EXPECT_EQ(result, "/picked.png");
  EXPECT_EQ(canned.seen, "a.png|保存|save");
  // The filter comes back just as the provider left it, with no conversion applied on top.
  EXPECT_EQ(filter, "changed");
  EXPECT_EQ(index, 3);
}

}  // namespace

namespace {

// What the keyboard sends to the name field, or to the completion list while it is up.
void Type(QLineEdit* field, const QString& text) {
  for (const QChar ch : text) {
    // The key code can be 0 because a line edit inserts the text carried by the event.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(field, &press);
  }
}

void PressEnter(QLineEdit* field) {
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  // An open completion list takes the keyboard, so Enter has to go there first, as it would for a
  // real user.
  QWidget* popup = QApplication::activePopupWidget();
  QApplication::sendEvent(popup ? popup : field, &enter);
}

// Completions belong to the name being typed: entering a folder closes them, so they
// neither cover the preview nor swallow the next click on the file list.
TEST(CommonDialogWindow, CompletionsShowOnlyWhileANameIsTyped) {
  const std::string dir = MakeDir("completions");
  std::filesystem::create_directories(dir + "/sub/deeper");
  WriteFile(dir + "/sub/apple.png", "a");
  WriteFile(dir + "/alpha.png", "a");
  std::string filter = kTypes;
  int32_t index = 4;
  FrmPreview panel;
  Show(
      [&](QFileDialog* d) {
        QLineEdit* field = NameField(d);
        ASSERT_NE(field->completer(), nullptr);
        QWidget* popup = field->completer()->popup();
        auto* list = d->findChild<QListView*>("listView");
        // The field needs an active window and the focus before typing can bring up completions.
        d->activateWindow();
        field->setFocus();
        // Completions come from the folder's entries, so typing waits until sub and alpha.png are
        // both loaded.
        ASSERT_TRUE(WaitFor([&] { return list->model()->rowCount(list->rootIndex()) == 2; }));
        auto enters = [&](const std::string& folder) {
          return WaitFor([&] { return d->directory().path().toStdString() == folder; });
        };
        // A closed list can only be shown by giving it time to appear: this runs the event loop
        // for the full wait, so a late popup would be caught by the checks below.
        auto settle = [] { WaitFor([] { return false; }, 200); };

        Type(field, "sub");
        ASSERT_TRUE(WaitFor([&] { return popup->isVisible(); })) << "typing completes";
        // Enter is pressed while the list is up, so it has to close the list and still enter the
        // folder.
        PressEnter(field);
        ASSERT_TRUE(enters(dir + "/sub"));
        settle();
        EXPECT_FALSE(popup->isVisible()) << "a typed folder, entered";

        Type(field, "deeper");
        ASSERT_TRUE(WaitFor([&] { return popup->isVisible(); }));
        // This time the folder changes through a button while the list is open, without Enter and
        // with an unfinished name in the field.
        d->findChild<QToolButton*>("backButton")->click();
        ASSERT_TRUE(enters(dir));
        settle();
        EXPECT_FALSE(popup->isVisible()) << "back to the last folder";

        // The field is cleared so that "al" is matched on its own against alpha.png.
        field->clear();
        Type(field, "al");
        EXPECT_TRUE(WaitFor([&] { return popup->isVisible(); })) << "and typing completes again";
        d->reject();
      },
      "", dir, filter, index, true, &panel);
}

}  // namespace
