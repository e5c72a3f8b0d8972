// The gradient editor's library: views, built-in sets, entries and .Grd files.
#include <QAction>
#include <QMenu>
#include <QScrollBar>
#include <QWheelEvent>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "color/grd_file.h"
#include "dialogs/common_dialog.h"
#include "color/ui/gradient_editor_fixture.h"
#include "support/test_environment.h"

namespace gradient_editor_test {
namespace {

// Stands in for the file dialog: returns Answer at once and logs the filter and the open or save
// mode of each call. An empty Answer plays the part of a cancelled dialog.
struct FakeFileDialog : CommonDialog::FileDialogProvider {
  std::string Answer;
  std::vector<std::string> Filters;
  std::vector<bool> Opens;
  std::string ShowFileDialog(QWidget*, const std::string&, const std::string&, std::string& filter, int32_t&,
                             const std::string&, bool isOpen, FrmPreview*) override {
    Filters.push_back(filter);
    Opens.push_back(isOpen);
    // An open answer ends in two NULs, like a double-terminated file list, so the caller has to
    // cut them off to get a usable path. A save answer is the bare path.
    return isOpen && !Answer.empty() ? Answer + std::string(2, '\0') : Answer;
  }
};

// Adds the fake file dialog to the editor fixture and shortcuts to the menus, the entry view and
// its scroll bar.
class GradientLibraryTest : public GradientEditorTest {
 protected:
  void SetUp() override {
    GradientEditorTest::SetUp();
    CommonDialog::SetFileDialogProvider(&files);
  }
  void TearDown() override {
    // Withdrawn before files is destroyed, since the provider is registered by pointer.
    CommonDialog::SetFileDialogProvider(nullptr);
    GradientEditorTest::TearDown();
  }
  // Searches inside one named menu, so the menu name is part of what the test checks.
  QAction* Item(const char* menu, const char* name) const {
    return Child<QMenu>(menu)->findChild<QAction*>(QString::fromUtf8(name));
  }
  QWidget* View() const { return Child<QWidget>("PicPreset"); }
  QScrollBar* Scroll() const { return Child<QScrollBar>("ScrolLlist"); }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const GradientPreset& p : editor->Library()) names.push_back(p.Name);
    return names;
  }

  FakeFileDialog files;
};

TEST_F(GradientLibraryTest, FirstOpeningShowsTheDefaultSetAsSmallThumbnails) {
  Open();
  // 14 entries fit into the 8 * 4 = 32 cells checked below, which is why the scroll bar is
  // disabled.
  ASSERT_EQ(editor->Library().size(), 14u);
  EXPECT_EQ(editor->Library()[0].Name, "前景到背景");
  EXPECT_EQ(editor->ViewLayout().Kind, 1);
  EXPECT_EQ(editor->ViewLayout().Columns, 8);
  EXPECT_EQ(editor->ViewLayout().Rows, 4);
  EXPECT_FALSE(Scroll()->isEnabled());
  EXPECT_TRUE(Item("Preset", "View1")->isChecked());
  // The swatch of entry 2 (black to white) runs corner to corner over its tile.
  const QImage& view = static_cast<color_ui::PictureSurface*>(View())->Screen();
  // Cells are 32 pixels wide, so entry 2 starts at x = 64. The probe at 65,1 sits in its first
  // corner and 93,29 close to the opposite one, where the blend is nearly but not exactly white;
  // hence the bound of 240.
  EXPECT_EQ(view.pixelColor(2 * 32 + 1, 1), QColor(0, 0, 0));
  EXPECT_GT(view.pixelColor(3 * 32 - 3, 32 - 3).red(), 240);
  EXPECT_EQ(view.pixelColor(31, 10), QColor(128, 128, 128));  // the cell line
}

TEST_F(GradientLibraryTest, ViewKindsAndTheWheel) {
  Open();
  Item("Preset", "View2")->trigger();
  EXPECT_EQ(editor->ViewLayout().Columns, 4);
  EXPECT_EQ(editor->ViewLayout().Rows, 2);
  EXPECT_TRUE(Scroll()->isEnabled());
  EXPECT_EQ(Scroll()->maximum(), 3);
  EXPECT_FALSE(Item("Preset", "View1")->isChecked());

  Item("Preset", "View0")->trigger();
  EXPECT_EQ(Scroll()->maximum(), 9);
  // One row per notch: the bar's own wheel scrolling does not add a second.
  const auto wheel = [&](QWidget* target, int delta) {
    QWheelEvent e(QPointF(3, 3), target->mapToGlobal(QPointF(3, 3)), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &e);
  };
  wheel(Scroll(), -120);
  EXPECT_EQ(Scroll()->value(), 1);
  wheel(View(), -120);  // over the entries as well
  EXPECT_EQ(Scroll()->value(), 2);
  // Three notches up from 2 must stop at 0, and the twelve down that follow must stop at the
  // maximum of 9.
  wheel(Scroll(), 120);
  wheel(Scroll(), 120);
  wheel(Scroll(), 120);
  EXPECT_EQ(Scroll()->value(), 0);
  for (int i = 0; i < 12; ++i) wheel(Scroll(), -120);
  EXPECT_EQ(Scroll()->value(), 9);
  // Row 0 now shows entry 9.
  Press(View(), 10, 5);
  EXPECT_EQ(editor->MarkedEntry(), 9);
  EXPECT_EQ(Name()->Text(), "黄色,紫色,橙色,蓝色");

  Item("Preset", "ReplaceSet")->trigger();  // present, without an action
  EXPECT_EQ(editor->Library().size(), 14u);
}

TEST_F(GradientLibraryTest, BuiltInSetsReplaceOrAppend) {
  Open();
  // The dialog's buttons are relabelled: Cancel means append here, Yes replaces and No leaves the
  // library alone. The three sets below go through these replies in turn.
  test::MessageBoxes().QueuedReplies = {{MessageBox::IdCancel, false}};  // "追加(&A)"
  Item("Preset", "MetalSet")->trigger();
  ASSERT_EQ(test::MessageBoxes().Shown.size(), 1u);
  const MessageBox::Request& ask = test::MessageBoxes().Shown[0];
  EXPECT_EQ(ask.Prompt, "是否用金属渐变替代当前渐变?");
  EXPECT_EQ(ask.IconId, 103);
  EXPECT_EQ(ask.ButtonCaptions[MessageBox::IdCancel], "追加(&A)");
  // The 5 metal entries follow the 14 already there, so the first of them has index 14.
  ASSERT_EQ(editor->Library().size(), 19u);
  EXPECT_EQ(editor->Library()[14].Name, "黄铜色");

  test::MessageBoxes().QueuedReplies = {{MessageBox::IdNo, false}};
  Item("Preset", "SpectrumSet")->trigger();
  EXPECT_EQ(editor->Library().size(), 19u);

  test::MessageBoxes().QueuedReplies = {{MessageBox::IdYes, false}};
  Item("Preset", "SimpleSet")->trigger();
  EXPECT_EQ(test::MessageBoxes().Shown.back().Prompt, "是否用简单渐变替代当前渐变?");
  ASSERT_EQ(editor->Library().size(), 14u);
  EXPECT_EQ(editor->Library()[0].Name, "蓝色");

  AppSettings::SystemForeColor = platform::Rgb(255, 0, 0);  // too late: the set was built at load
  test::MessageBoxes().QueuedReplies = {{MessageBox::IdYes, false}};
  Item("Preset", "ResetSet")->trigger();
  EXPECT_EQ(test::MessageBoxes().Shown.back().Prompt, "要用默认渐变替代当前渐变吗?");
  // Still opaque black first; had the red set above been picked up, the text would begin with
  // -65536, which is 0xFFFF0000.
  EXPECT_EQ(editor->Library()[0].ColorText, "-16777216,-1");
}

TEST_F(GradientLibraryTest, ChoosingNewAndDeletingEntries) {
  Open();
  ClickMark(100);
  ClickMark(300);
  // The clicks add stops between the two end stops, giving 5, 100, 300, 385; the last one added is
  // index 2.
  ASSERT_EQ(editor->SelectedStop(), 2);
  // Entry 2 (black to white) by a left press in its cell.
  Press(View(), 2 * 32 + 10, 10);
  EXPECT_EQ(editor->MarkedEntry(), 2);
  EXPECT_EQ(Name()->Text(), "黑色,白色");
  EXPECT_EQ(Xs(editor->Stops()), (std::vector<int32_t>{5, 385}));
  // The old index 2 does not exist among two stops, so the selection moves back to the last one.
  EXPECT_EQ(editor->SelectedStop(), 1);  // kept on a stop that exists
  EXPECT_FALSE(Button("CmdDelete")->isEnabled());

  Name()->SetText("mine \"quoted\"");
  Button("CmdNew")->click();
  ASSERT_EQ(editor->Library().size(), 15u);
  // A new entry is appended with the current stops and the typed name, quotation marks included.
  EXPECT_EQ(editor->Library()[14], (GradientPreset{"-16777216,-1", "0,1", "mine \"quoted\""}));

  // The context menu of an entry.
  Press(View(), 5, 5, Qt::RightButton);
  QMenu* list = Child<QMenu>("GradientList");
  EXPECT_TRUE(list->isVisible());
  Item("GradientList", "DeleteEntry")->trigger();
  // Triggering an action from code does not close its popup as a click would. Without this, the
  // visibility check below could see the old menu.
  list->hide();
  ASSERT_EQ(editor->Library().size(), 14u);
  EXPECT_EQ(editor->Library()[0].Name, "前景到透明");
  // No entry under the pointer: no menu.
  Press(View(), 270, 100, Qt::RightButton);
  EXPECT_FALSE(list->isVisible());
  EXPECT_EQ(editor->MarkedEntry(), -1);

  // The tooltip names the entry under the pointer.
  Hover(View(), 40, 5);
  EXPECT_EQ(View()->toolTip(), QStringLiteral("黑色,白色"));
  Hover(View(), 270, 100);
  EXPECT_TRUE(View()->toolTip().isEmpty());
}

TEST_F(GradientLibraryTest, AnEntryWithoutStopsLeavesTheGradient) {
  // Written before Open because the library is read from the settings when the editor is opened.
  SS::SaveSetting("GradientEditor", "GradientNumber", "2");
  SS::SaveSetting("GradientEditor", "ColorArray0", "-16777216");
  SS::SaveSetting("GradientEditor", "PositionArray0", "0,0.5,1");  // more positions than colours
  SS::SaveSetting("GradientEditor", "NameArray0", "short");
  SS::SaveSetting("GradientEditor", "ColorArray1", "");
  SS::SaveSetting("GradientEditor", "PositionArray1", "");
  SS::SaveSetting("GradientEditor", "NameArray1", "empty");
  Open();
  ASSERT_EQ(editor->Library().size(), 2u);
  Press(View(), 40, 5);  // the empty entry
  // An entry with no stops changes neither the name nor the two stops already in place.
  EXPECT_EQ(Name()->Text(), "Black,White");
  EXPECT_EQ(editor->Stops().size(), 2u);
  Press(View(), 5, 5);  // one stop is all its texts hold
  EXPECT_EQ(Name()->Text(), "short");
  // One colour against three positions yields one stop; position 0 lands on X 5 and the colour is
  // opaque black.
  EXPECT_EQ(editor->Stops(), std::vector<GradientStop>{Stop(5, 255, 0, 0, 0)});
  EXPECT_EQ(editor->SelectedStop(), 0);
}

TEST_F(GradientLibraryTest, SaveAndLoadFiles) {
  Open();
  const std::string base = test::TempDir() + "/editor_lib";
  files.Answer = base;
  Button("CmdSave")->click();
  ASSERT_EQ(files.Opens, std::vector<bool>{false});
  EXPECT_NE(files.Filters[0].find("*.grd"), std::string::npos);
  EXPECT_NE(files.Filters[0].find("*.Grd"), std::string::npos);
  // The answer had no extension, so finding the file under .Grd shows that saving added it.
  // Reading it back and comparing whole libraries covers colours, positions and names.
  const GrdFile::ReadResult saved = GrdFile::Read(base + ".Grd");
  ASSERT_TRUE(saved.Ok);
  EXPECT_EQ(saved.Library, editor->Library());

  // A successful load replaces the library: only the file's two entries remain of the former 14.
  files.Answer = std::string(TL_FIXTURES_DIR) + "/grd/short_count.Grd";
  Button("CmdLoad")->click();
  EXPECT_EQ(files.Opens.back(), true);
  EXPECT_EQ(Names(), (std::vector<std::string>{"甲", "乙"}));

  files.Answer = std::string(TL_FIXTURES_DIR) + "/grd/bad_count.Grd";
  Button("CmdLoad")->click();
  // A file that fails to read must not touch the loaded library; the user gets one message
  // instead.
  EXPECT_EQ(Names(), (std::vector<std::string>{"甲", "乙"}));  // kept
  ASSERT_EQ(test::MessageBoxes().Shown.size(), 1u);
  EXPECT_EQ(test::MessageBoxes().Shown[0].Prompt, GrdFile::kNotGradientFile);

  // Cancelling either dialog is silent: the message count stays at 1.
  files.Answer = "";
  Button("CmdLoad")->click();
  Button("CmdSave")->click();
  EXPECT_EQ(Names().size(), 2u);
  EXPECT_EQ(test::MessageBoxes().Shown.size(), 1u);

  // The folder does not exist, so the write fails and adds the second message.
  files.Answer = test::TempDir() + "/no folder/x";
  Button("CmdSave")->click();
  ASSERT_EQ(test::MessageBoxes().Shown.size(), 2u);
  EXPECT_EQ(test::MessageBoxes().Shown[1].Prompt, GrdFile::kCannotWrite);
}

TEST_F(GradientLibraryTest, AnEmptiedLibraryOpensAsTheDefaultSetNextTime) {
  Open();
  Item("Preset", "View4")->trigger();
  for (int i = 0; i < 14; ++i) {
    // Each deletion moves the next entry into the first cell, so the same point serves for all 14.
    Press(View(), 5, 5, Qt::RightButton);
    Item("GradientList", "DeleteEntry")->trigger();
  }
  Child<QMenu>("GradientList")->hide();
  EXPECT_TRUE(editor->Library().empty());
  Press(View(), 5, 5, Qt::RightButton);
  EXPECT_FALSE(Child<QMenu>("GradientList")->isVisible());
  // OK stores the library and the view kind, which the following checks read straight from the
  // settings store.
  Button("CmdOk")->click();
  EXPECT_EQ(SS::GetSetting("GradientEditor", "GradientNumber"), "0");
  EXPECT_EQ(SS::GetSetting("GradientEditor", "ViewStyle"), "4");
  // Destroying the window first means that the second Open can only get its state from the store.
  // A stored count of 0 brings back the 14 default entries, while the view kind 4 is kept.
  editor.reset();
  Open();
  EXPECT_EQ(editor->Library().size(), 14u);
  EXPECT_EQ(editor->ViewLayout().Kind, 4);
  EXPECT_TRUE(Item("Preset", "View4")->isChecked());
}

}  // namespace
}  // namespace gradient_editor_test
