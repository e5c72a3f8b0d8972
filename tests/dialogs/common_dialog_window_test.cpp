#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QComboBox>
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
#include "dialogs/file_dialog_names.h"
#include "dialogs/frm_preview.h"
#include "settings/app_settings.h"

using namespace dialog_test;
using namespace std::string_literals;

namespace {

// What the accept button runs: the dialog's checks, then closing.
void Accept(QFileDialog* d) { static_cast<QDialog*>(d)->accept(); }

QLineEdit* NameField(QWidget* dialog) { return dialog->findChild<QLineEdit*>("fileNameEdit"); }

// Shows the real dialog and runs act on it from inside its event loop.
std::string Show(const std::function<void(QFileDialog*)>& act, const std::string& fileName,
                 const std::string& initialDir, std::string& filter, int32_t& filterIndex, bool isOpen,
                 FrmPreview* panel = nullptr) {
  bool acted = false;
  OnModal([&](QWidget* modal) {
    acted = true;
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    if (!dialog) {
      ADD_FAILURE() << "no file dialog";
      modal->close();
      return;
    }
    act(dialog);
  });
  const std::string result =
      CommonDialog::ShowFileDialog(nullptr, fileName, initialDir, filter, filterIndex, "标题", isOpen, panel);
  EXPECT_TRUE(acted);
  return result;
}

int SelectedType(QFileDialog* dialog) { return dialog->findChild<QComboBox*>("fileTypeCombo")->currentIndex(); }

void ChooseType(QFileDialog* dialog, int index) {
  auto* combo = dialog->findChild<QComboBox*>("fileTypeCombo");
  ASSERT_NE(combo, nullptr);
  combo->setCurrentIndex(index);
  // What a choice with the mouse sends.
  emit combo->activated(index);
  emit combo->textActivated(combo->currentText());
}

const std::string kTypes = "BMP 文件|*.bmp|PNG 文件|*.png|JPEG 文件|*.jpg|所有文件|*.*";

TEST(CommonDialogWindow, SaveDialogTakesTheTypeFromTheNameAndAppendsItsExtension) {
  const std::string dir = MakeDir("save_append");
  std::string filter = kTypes;
  int32_t index = 0;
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
        NameField(d)->setText("shot");
        Accept(d);
      },
      "shot.png", dir, filter, index, false);
  EXPECT_EQ(result, dir + "/shot.png");
  EXPECT_EQ(index, 2);
  EXPECT_EQ(AppSettings::OpenFileFormatIndex, 1);
  EXPECT_EQ(filter, CommonDialog::ConvertFilter(kTypes)) << "the caller's filter comes back converted";

  // "*.*" appends nothing.
  filter = kTypes;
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
        EXPECT_EQ(SelectedType(d), 2);
        ChooseType(d, 1);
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
  WriteFile(dir + "/exists.png", "old");
  std::string filter = kTypes;
  int32_t index = 2;
  bool asked = false;
  const std::string result = Show(
      [&](QFileDialog* d) {
        NameField(d)->setText("exists");
        OnModal([&](QWidget* modal) {
          if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            asked = true;
            box->button(QMessageBox::No)->click();
          }
        });
        Accept(d);  // returns once the question is answered
        EXPECT_TRUE(d->isVisible()) << "No keeps the dialog open";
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
        NameField(d)->setText("\"a.bmp\" \"b.gif\"");
        Accept(d);
      },
      "", dir, filter, index, true);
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
  EXPECT_EQ(result, dir + "/b.gif\0\0"s);
}

TEST(CommonDialogWindow, CancelKeepsTheIndexFromTheName) {
  const std::string dir = MakeDir("cancel");
  std::string filter = kTypes;
  int32_t index = 0;
  AppSettings::OpenFileFormatIndex = 9;
  EXPECT_EQ(Show([](QFileDialog* d) { d->reject(); }, "x.jpg", dir, filter, index, true), "");
  EXPECT_EQ(index, 3);
  EXPECT_EQ(AppSettings::OpenFileFormatIndex, 9);
  EXPECT_EQ(filter, CommonDialog::ConvertFilter(kTypes));
}

TEST(CommonDialogWindow, FolderChangeClearsTheNameOnlyInOpenDialogs) {
  const std::string dir = MakeDir("folders");
  std::filesystem::create_directories(dir + "/sub");
  for (const bool isOpen : {true, false}) {
    std::string filter = kTypes;
    int32_t index = 0;
    Show(
        [&](QFileDialog* d) {
          if (isOpen) {
            EXPECT_EQ(NameField(d)->text().toStdString(), "") << "an open dialog starts empty";
          }
          NameField(d)->setText("typed.png");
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
        details->click();
        d->reject();
      },
      "", dir, filter, index, true);
  EXPECT_EQ(AppSettings::OpenFileViewMode, 28716);

  Show(
      [](QFileDialog* d) {
        EXPECT_EQ(d->viewMode(), QFileDialog::Detail);
        d->findChild<QToolButton*>("listModeButton")->click();
        d->reject();
      },
      "", dir, filter, index, false);
  EXPECT_EQ(AppSettings::OpenFileViewMode, 28715);
}

TEST(CommonDialogWindow, PreviewPanelLivesInTheOpenDialog) {
  const std::string dir = MakeDir("with_panel");
  const std::string fifo = dir + "/pipe.gif";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::copy_file(Fixture("anim5.gif"), dir + "/anim5.gif");
  std::string filter = "所有支持格式|*.gif;*.jpg";
  int32_t index = 0;
  FrmPreview panel;
  const std::string result = Show(
      [&](QFileDialog* d) {
        EXPECT_TRUE(d->isAncestorOf(panel.PicOpen));
        EXPECT_TRUE(panel.PicOpen->isVisible());
        EXPECT_GE(d->height(), panel.PicOpen->height() + 120);
        emit d->currentChanged(QString::fromStdString(dir + "/anim5.gif"));
        ASSERT_TRUE(WaitFor([&] { return !panel.Busy(); }));
        EXPECT_EQ(panel.lblFrame->text().toStdString(), "帧信息  ： 该图像共有5帧，当前选中第1帧。");
        panel.CmdNext->click();
        ASSERT_TRUE(WaitFor([&] { return !panel.Busy(); }));
        // A pipe, an empty file and a folder are never opened: the panel clears at once.
        for (const std::string& p : {fifo, Fixture("empty.bin"), dir}) {
          emit d->currentChanged(QString::fromStdString(p));
          EXPECT_FALSE(panel.Busy());
          EXPECT_EQ(panel.lblPath->text().toStdString().rfind("文件夹路径： ", 0), 0u) << p;
        }
        emit d->currentChanged(QString::fromStdString(dir + "/anim5.gif"));
        ASSERT_TRUE(WaitFor([&] { return !panel.Busy(); }));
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
  EXPECT_FALSE(panel.PicOpen->isVisibleTo(&panel));

  // A save dialog never embeds a panel.
  filter = kTypes;
  Show(
      [&](QFileDialog* d) {
        EXPECT_FALSE(d->isAncestorOf(panel.PicOpen));
        d->reject();
      },
      "", dir, filter, index, false, &panel);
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
  CommonDialog::SetFileDialogProvider(nullptr);
  EXPECT_EQ(result, "/picked.png");
  EXPECT_EQ(canned.seen, "a.png|保存|save");
  EXPECT_EQ(filter, "changed");
  EXPECT_EQ(index, 3);
}

}  // namespace
