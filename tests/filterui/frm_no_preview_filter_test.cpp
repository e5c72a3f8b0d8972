// The filter dialog without preview on stand-in runs that record their values: the
// fixed delay, the numeric boxes, what each key shows at load and after the reset, the
// stored values it refuses, commit and the ways out, and the map filters' open dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <cstdlib>
#include <QFile>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include "adjust/ui/picture_box.h"
#include "adjust/ui/stub_adjust_dialog.h"
#include "controls/slider.h"
#include "controls/text_box.h"
#include "controls/xp_combox.h"
#include "dialogs/common_dialog.h"
#include "filterui/filter_state.h"
#include "filterui/frm_no_preview_filter.h"
#include "image/pixel_format.h"
#include "platform/rnd.h"
#include "platform/settings_store.h"
#include "settings/app_settings.h"
#include "filterui/no_preview_fixture.h"
#include "view/canvas_fixture.h"

namespace {

namespace SS = platform::SettingsStore;
using filterui::NoPreviewEntry;
using filterui::NoPreviewInputs;

struct Recorder {
  std::vector<NoPreviewInputs> Calls;
  std::vector<int32_t> MapWidths;
  std::vector<int32_t> MapHorization;
};
Recorder& Rec() {
  static Recorder r;
  return r;
}

// Walks stride times height, so bytes that pad a row change as well, and the cast to uint8_t wraps
// 255 to 0. The product is taken in 64 bits so that a large image cannot overflow it.
void AddOneTo(CImage& img) {
  uint8_t* p = img.Pointer();
  for (int64_t i = 0; i < int64_t(img.Stride()) * img.Height(); ++i) p[i] = uint8_t(p[i] + 1);
}

// Adds 1 to every byte of the image.
bool AddOne(CImage& img, const NoPreviewInputs& in) {
  Rec().Calls.push_back(in);
  AddOneTo(img);
  return true;
}

// A map run as an operation: one step of its own around the change.
bool AddOneWithMap(CImage& img, CImage& map, const NoPreviewInputs& in) {
  // The width is enough to tell which picture was loaded, since the tests offer maps 1 and 6
  // pixels wide.
  Rec().MapWidths.push_back(map.Width());
  Rec().MapHorization.push_back(in.Horization);
  // The change is made on a clone and handed to VirtualExecute, so the image itself is not written
  // here. Writing into img directly would leave no step for undo to take back.
  CImagePtr result = img.CloneImage();
  AddOneTo(*result);
  img.VirtualExecute(*result, "map");
  return true;
}

// The real catalogue with every key running the stand-ins.
std::vector<NoPreviewEntry> RecordingCatalogue() {
  // Works on a copy, so captions, sizes, ranges and setting names stay the real ones and only the
  // operation is swapped. The shared catalogue keeps its own functions for the tests that need
  // them.
  std::vector<NoPreviewEntry> out(filterui::NoPreviewCatalogue().begin(), filterui::NoPreviewCatalogue().end());
  for (NoPreviewEntry& e : out) {
    // Only the function that fits the entry is replaced: a key that needs a map gets MapRun, any
    // other gets Run.
    if (e.NeedsMap) e.MapRun = AddOneWithMap;
    else e.Run = AddOne;
  }
  return out;
}

// Answers the open dialog without showing one. An empty Answer acts as a cancel; the titles and
// the last filter are kept for the test to compare.
class FileAnswer : public CommonDialog::FileDialogProvider {
 public:
  std::string ShowFileDialog(QWidget*, const std::string&, const std::string&, std::string& filter, int32_t& index,
                             const std::string& title, bool isOpen, FrmPreview*) override {
    Titles.push_back(title);
    Filter = filter;
    // A caller must ask for the first filter and for opening, not saving; a wrong request fails
    // the test here, at the call.
    EXPECT_EQ(index, 1);
    EXPECT_TRUE(isOpen);
    // Two null characters follow the path, so the caller has to cut them off. The map test checks
    // this: the stored FileName must equal the bare answer.
    return Answer.empty() ? "" : Answer + std::string(2, '\0');
  }
  std::string Answer;
  std::string Filter;
  std::vector<std::string> Titles;
};

class NoPreviewTest : public test::NoPreviewDialogTest {
 public:
  // The base fixture is set up first and its catalogue is then replaced by the recording one. The
  // caption "before" is a marker: a test that still finds it knows that nothing was stored for the
  // repeat command.
  void SetUp() override {
    NoPreviewDialogTest::SetUp();
    catalogue = RecordingCatalogue();
    Rec() = Recorder{};
    FilterState::LastFilterName = "before";
    CommonDialog::SetFileDialogProvider(&files);
  }
  // The dialog goes first, while the canvas and the file provider it may use still exist. The
  // provider is a member of this fixture, so the registered pointer is cleared before the fixture
  // ends.
  void TearDown() override {
    dlg.reset();
    CommonDialog::SetFileDialogProvider(nullptr);
    NoPreviewDialogTest::TearDown();
  }
  // Takes the copy right after loading, before a dialog can run anything, so that "before" is the
  // untouched document in every later comparison.
  void Document(int32_t w, int32_t h, int32_t bits) {
    Load(w, h, bits);
    before = Bytes();
  }
  controls::TextBox* Box(const char* name) const { return Get<controls::TextBox>(name); }
  std::vector<uint8_t> PlusOne() const {
    std::vector<uint8_t> out = before;
    for (uint8_t& b : out) ++b;
    return out;
  }
  // The top of the history, not the current position: after an undo the count stays, because the
  // undone step can still be redone.
  int32_t Steps() const { return canvas->History().HistoryTop(); }
  size_t Runs() const { return Rec().Calls.size(); }
  // Emits the signal directly. The wheel distance sits in the high word, so 120 << 16 is one notch
  // up and its negative one notch down. Going through uint32_t keeps a negative value from being
  // sign-extended if WPARAM is wider.
  static void Wheel(controls::TextBox* box, int32_t wParam) {
    emit box->MouseWheel(platform::WPARAM(uint32_t(wParam)), 0);
  }

  FileAnswer files;
  // Bytes of the document as loaded; Document must run before a test compares against it.
  std::vector<uint8_t> before;
};

TEST_F(NoPreviewTest, ABurstOfChangesRunsOnceOnTheSeventhTickAndAReleaseRunsAtOnce) {
  Document(20, 10, 24);
  Open("Offset");
  ASSERT_EQ(Runs(), 1u);  // the load's run
  EXPECT_FALSE(dlg->Debounce()->Pending());
  auto* slider = Get<controls::Slider>("SliderHori");
  for (int v : {60, 70, 80}) {  // 40 ms apart
    slider->SetValue(v);
    Tick(2);
  }
  EXPECT_EQ(Box("TxtHori")->Text(), "80");
  // With the two ticks that ended the loop this makes six since the last change and ten since the
  // first. No run yet means that each change started the count again.
  Tick(4);
  EXPECT_EQ(Runs(), 1u);
  Tick(1);  // 140 ms after the third change
  ASSERT_EQ(Runs(), 2u);
  EXPECT_EQ(Rec().Calls.back().SliderHori, 80);
  EXPECT_FALSE(dlg->Debounce()->Pending());
  EXPECT_EQ(Bytes(), PlusOne());  // each run starts from the backup

  slider->SetValue(90);
  Tick(3);
  // Only three of the seven ticks have passed, so the run that follows is the release's own.
  emit slider->MouseUp();
  ASSERT_EQ(Runs(), 3u);
  // Far more than seven ticks: the release used up the waiting change, and it must not run a
  // second time.
  Tick(20);
  EXPECT_EQ(Runs(), 3u);
  // A read-out box moves nothing.
  Box("TxtHori")->SetText("120");
  // The text goes from the slider to the box and not back, so 120 in the box leaves the slider at
  // 90.
  EXPECT_EQ(slider->Value(), 90);
  EXPECT_FALSE(dlg->Debounce()->Pending());
}

TEST_F(NoPreviewTest, TheOpacityByteAndTheNumericBoxesOfTheKernel) {
  EXPECT_EQ(filterui::OpacityByte(100), 255);
  // Percent times 255 / 100, rounded to the nearest: 50 gives 127.5 and so 128, 1 gives 2.55 and
  // so 3, 2 gives 5.1 and so 5. Cutting off would give 127 and 2.
  EXPECT_EQ(filterui::OpacityByte(50), 128);
  EXPECT_EQ(filterui::OpacityByte(0), 0);
  EXPECT_EQ(filterui::OpacityByte(1), 3);
  EXPECT_EQ(filterui::OpacityByte(2), 5);
  // 250 percent would be 637.5, which does not fit a byte, so the result is held to 255.
  EXPECT_EQ(filterui::OpacityByte(250), 255);

  Document(12, 9, 24);
  Open("Convolute");
  // The 25 cells of the 5 by 5 kernel start at 1, and the divider at their sum, 25.
  for (int i = 0; i < 25; ++i) EXPECT_EQ(Box(("TxtCof(" + std::to_string(i) + ")").c_str())->Text(), "1");
  controls::TextBox* divider = Box("TxtDivider");
  controls::TextBox* offset = Box("TxtOffset");
  EXPECT_EQ(divider->Text(), "25");
  EXPECT_EQ(offset->Text(), "0");
  ASSERT_EQ(Runs(), 1u);
  EXPECT_EQ(Rec().Calls[0].Divider, 25);
  // The last cell: the whole matrix reaches the run, not only its first rows.
  EXPECT_EQ(Rec().Calls[0].Matrix[24], 1);

  // Start text, one wheel notch and the text expected after it. The divider stops at its ends, 1
  // and 9999, while the offset passes through negative numbers. The last row for each box leaves
  // the divider at 1 and the offset at -6, which the end of this test relies on.
  const struct {
    controls::TextBox* BoxPtr;
    const char* Start;
    int32_t WParam;
    const char* After;
  } wheels[] = {{divider, "9999", 120 << 16, "9999"}, {divider, "9999", -(120 << 16), "9998"},
                {divider, "1", -(120 << 16), "1"},    {offset, "-5", 120 << 16, "-4"},
                {offset, "-5", -(120 << 16), "-6"}};
  for (const auto& w : wheels) {
    SCOPED_TRACE(std::string(w.Start) + " " + std::to_string(w.WParam));
    w.BoxPtr->SetText(w.Start);
    Wheel(w.BoxPtr, w.WParam);
    EXPECT_EQ(w.BoxPtr->Text(), w.After);
  }
  Tick(10);  // let the wheel steps' run come
  // Counted only after the wheel steps' run has come, so the later comparison sees just the run
  // this test starts.
  const size_t runs = Runs();
  controls::TextBox* cell = Box("TxtCof(7)");
  // 1000 is above what a cell takes and starts nothing; 999 is the largest accepted value and
  // starts the wait.
  cell->SetText("1000");
  EXPECT_FALSE(dlg->Debounce()->Pending());
  cell->SetText("999");
  EXPECT_TRUE(dlg->Debounce()->Pending());
  // The wait has just begun, so no tick has been counted yet.
  EXPECT_EQ(dlg->Debounce()->RefreshTicks(), 0);
  cell->EditWindow()->setText(QStringLiteral("-"));  // leaves the waiting run waiting
  EXPECT_TRUE(dlg->Debounce()->Pending());
  offset->EditWindow()->setText(QStringLiteral("-"));  // drops it
  EXPECT_FALSE(dlg->Debounce()->Pending());
  // A run another control starts reads the last accepted texts: never a divider of 0.
  divider->SetText("0");
  EXPECT_FALSE(dlg->Debounce()->Pending());
  // Called directly, in place of a run started by some other control.
  dlg->ApplyFilter();
  ASSERT_EQ(Runs(), runs + 1);
  // The cell and the offset box both show "-" and the divider box "0", yet the run gets 999, 1 and
  // -6, the last texts each box accepted.
  EXPECT_EQ(Rec().Calls.back().Matrix[7], 999);
  EXPECT_EQ(Rec().Calls.back().Divider, 1);
  EXPECT_EQ(Rec().Calls.back().Offset, -6);
}

TEST_F(NoPreviewTest, TheDividerAndOffsetCorrectWhenLeftWithTheirOwnTitle) {
  Document(12, 9, 24);
  Open("Convolute");
  // The cases run in order on one dialog. Text that is no number brings back the former value, so
  // the empty divider returns to 25. A number out of range goes to the nearest end, so 0 becomes
  // 1. A lone minus counts as no number, and the offset returns to 0.
  const struct {
    const char* Name;
    const char* Typed;
    const char* Corrected;
    const char* Message;
  } cases[] = {
      {"TxtDivider", "", "25", "无效数字项，要求1和9999之间的整数。已插入前一个值。"},
      {"TxtDivider", "0", "1", "要求1和9999之间的整数。已插入最接近的数值。"},
      {"TxtOffset", "-", "0", "无效数字项，要求-9999和9999之间的整数。已插入前一个值。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Name) + " " + c.Typed);
    controls::TextBox* box = Box(c.Name);
    // Emptied for each case, so that a count of one means this correction showed exactly one
    // message.
    test::MessageBoxes().Clear();
    // The box must really hold the focus first, because the correction comes when it loses it; the
    // events are processed so that the change takes effect.
    box->SetFocus();
    QApplication::processEvents();
    box->EditWindow()->setText(QString::fromUtf8(c.Typed));
    // Moves the focus to OK without clicking it, so the box is corrected while the dialog stays
    // open for the next case.
    dlg->Controls().CmdOk->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(box->Text(), c.Corrected);
    ASSERT_EQ(test::MessageBoxes().Shown.size(), 1u);
    EXPECT_EQ(test::MessageBoxes().Shown[0].Title, "索引颜色");
    EXPECT_EQ(test::MessageBoxes().Shown[0].Prompt, c.Message);
  }
}

TEST_F(NoPreviewTest, WhatEachKeyShowsAtLoadAndAfterTheReset) {
  Document(40, 30, 24);
  // The settings section is spelt "OffSet" although the key is "Offset"; the two names are
  // separate, as with "DisPlace" and "Displace" below.
  SS::SaveSetting("OffSet", "Horization", "120");
  Open("Offset");
  EXPECT_EQ(dlg->windowTitle(), QStringLiteral("位移"));
  EXPECT_EQ(Box("TxtHori")->Text(), "120");
  EXPECT_EQ(Get<controls::Slider>("SliderHori")->Value(), 120);
  EXPECT_EQ(Rec().Calls.back().SliderHori, 120);
  EXPECT_TRUE(Get<QRadioButton>("OptArea(1)")->isChecked());

  Open("DicePortrait");
  // The dice have two defaults: a load without a stored value selects size 1, the reset selects
  // size 0.
  EXPECT_TRUE(Get<QRadioButton>("OptGridSize(1)")->isChecked());
  EXPECT_EQ(Get<QRadioButton>("OptGridSize(1)")->text(), QStringLiteral("中等"));
  EXPECT_EQ(Rec().Calls.back().GridSize, 1);
  // While Alt is down the Cancel button acts as the reset. The event goes to the dialog itself, as
  // no control needs the focus for it.
  QKeyEvent alt(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
  QApplication::sendEvent(dlg.get(), &alt);
  ASSERT_EQ(dlg->Controls().CmdCancel->text(), QStringLiteral("复位"));
  const size_t runs = Runs();
  // In this state the click must not close the dialog. It puts the reset values in and runs
  // exactly once, without a tick.
  dlg->Controls().CmdCancel->click();
  EXPECT_TRUE(dlg->isVisible());
  ASSERT_EQ(Runs(), runs + 1);
  EXPECT_TRUE(Get<QRadioButton>("OptGridSize(0)")->isChecked());
  EXPECT_EQ(Get<QRadioButton>("OptGridSize(0)")->text(), QStringLiteral("小"));
  EXPECT_EQ(Rec().Calls.back().GridSize, 0);
  QKeyEvent up(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
  QApplication::sendEvent(dlg.get(), &up);
  EXPECT_EQ(dlg->Controls().CmdCancel->text(), QStringLiteral("取消"));
  // Ctrl together with Alt must not switch the button, so its caption stays that of Cancel.
  QKeyEvent ctrlAlt(QEvent::KeyPress, Qt::Key_A, Qt::AltModifier | Qt::ControlModifier);
  QApplication::sendEvent(dlg.get(), &ctrlAlt);
  EXPECT_EQ(dlg->Controls().CmdCancel->text(), QStringLiteral("取消"));

  Open("DisPlace");
  EXPECT_EQ(dlg->windowTitle(), QStringLiteral("置换"));
  EXPECT_TRUE(Get<QRadioButton>("OptRepeat(1)")->isChecked());
  EXPECT_EQ(Get<QRadioButton>("OptRepeat(1)")->text(), QStringLiteral("重复边缘像素"));
  EXPECT_TRUE(Get<QRadioButton>("OptStretch(0)")->isChecked());
  EXPECT_EQ(Box("TxtHorization")->Text(), "10");
  EXPECT_EQ(Runs(), runs + 1);  // the map filter runs nothing at load
  QApplication::sendEvent(dlg.get(), &alt);
  dlg->Controls().CmdCancel->click();
  // The displacement too loads with one choice, option 1, and resets to another, option 0.
  EXPECT_TRUE(Get<QRadioButton>("OptRepeat(0)")->isChecked());
  EXPECT_EQ(Get<QRadioButton>("OptRepeat(0)")->text(), QStringLiteral("折回"));
  // Neither the load nor the reset of the map filter touched the document, and nothing of the
  // earlier dialogs' previews is left in it.
  EXPECT_EQ(Bytes(), before);
}

TEST_F(NoPreviewTest, StoredValuesOutsideTheirSetsTakeTheLoadDefault) {
  Document(8, 8, 24);
  SS::SaveSetting("Convolute", "Divider", "0");
  SS::SaveSetting("Convolute", "Matrix3", "99999");
  SS::SaveSetting("Convolute", "Offset", "x");
  Open("Convolute");
  // Numbers out of range go to the nearest end, 0 to 1 and 99999 to 999, while "x" is no number
  // and gives the default 0.
  EXPECT_EQ(Box("TxtDivider")->Text(), "1");
  EXPECT_EQ(Box("TxtCof(3)")->Text(), "999");
  EXPECT_EQ(Box("TxtOffset")->Text(), "0");
  EXPECT_EQ(Rec().Calls.back().Divider, 1);

  SS::SaveSetting("Video", "PatternMode", "9");
  Open("Video");
  // An option number without a button is not moved to the nearest one: 9 selects the default, 0.
  EXPECT_TRUE(Get<QRadioButton>("OptPatternMode(0)")->isChecked());
  EXPECT_EQ(Rec().Calls.back().PatternMode, 0);
  SS::SaveSetting("NtscAndPal", "Action", "-1");
  SS::SaveSetting("NtscAndPal", "Mode", "1");
  Open("NtscAndPal");
  // Each value is judged alone: the bad Action falls back to 0 while the good Mode beside it is
  // kept.
  EXPECT_EQ(Rec().Calls.back().Action, 0);
  EXPECT_EQ(Rec().Calls.back().Mode, 1);
  SS::SaveSetting("DicePortrait", "GridSize", "7");
  Open("DicePortrait");
  // 7 gives 1, the value for loading, and not 0, the one for the reset.
  EXPECT_EQ(Rec().Calls.back().GridSize, 1);
  SS::SaveSetting("Displace", "Horization", "99999");
  Open("DisPlace");
  EXPECT_EQ(Box("TxtHorization")->Text(), "500");
  SS::SaveSetting("Cloud", "Opacity", "250");
  SS::SaveSetting("Cloud", "BlendMode", "2");
  Open("Cloud");
  EXPECT_EQ(Box("TxtOpacity")->Text(), "100");
  // Row 2 is not accepted as a stored blend mode, so the list falls back to row 0.
  EXPECT_EQ(Get<controls::XpCombox>("CmbBlendMode")->ListIndex(), 0);
  // The stored 250 is held to 100 percent in the box, and the run gets that as the byte 255.
  EXPECT_EQ(Rec().Calls.back().Opacity, 255);
  EXPECT_EQ(Rec().Calls.back().CloudSeed, 128);
}

TEST_F(NoPreviewTest, ANewSeedRunsAtOnceAndADrawOf256ActsAs0) {
  Document(8, 8, 24);
  Open("Cloud");
  EXPECT_EQ(dlg->State().CloudSeed, 128);
  // The seed is the draw times 256, rounded: 0.999 gives 255.7 and so 256, which acts as 0; 0.5
  // gives 128 and 0.25 gives 64.
  const std::pair<double, int32_t> draws[] = {{0.999, 0}, {0.5, 128}, {0.25, 64}};
  for (const auto& [draw, seed] : draws) {
    platform::Rnd::ScriptDraws({draw});
    const size_t runs = Runs();
    dlg->Controls().CmdSeed->click();
    // No tick has fired since the click, so the new seed does not wait like a slider does.
    ASSERT_EQ(Runs(), runs + 1);
    EXPECT_EQ(Rec().Calls.back().CloudSeed, seed);
  }
  // The script is not tied to this dialog, so it is emptied before anything else draws.
  platform::Rnd::ScriptDraws({});
  // The dice portrait keeps the repeat command's name as it was.
  Open("DicePortrait");
  dlg->Controls().CmdOk->click();
  EXPECT_EQ(FilterState::LastFilterName, "before");
  EXPECT_EQ(SS::GetSetting("DicePortrait", "GridSize", ""), "1");
}

TEST_F(NoPreviewTest, TheBlendListOnGreyAndOnColour) {
  for (const int32_t bits : {8, 24}) {
    SCOPED_TRACE(bits);
    Document(8, 8, bits);
    SS::SaveSetting("Plasma", "BlendMode", "7");
    Open("Plasma");
    auto* list = Get<controls::XpCombox>("CmbBlendMode");
    ASSERT_EQ(list->ListCount(), 32);
    int32_t choosable = 0;
    for (int32_t row = 0; row < 32; ++row) {
      const controls::ComboItemInfo* info = list->ItemInfo(row);
      // A row can be chosen only if it is no separator and is enabled. The list has 32 rows on
      // both formats; the grey document has six fewer to choose from.
      if (info->ExtraData != controls::kSeparatorData && info->Enabled) ++choosable;
    }
    EXPECT_EQ(choosable, bits == 8 ? 21 : 27);
    // Mode 7 is among those a grey document cannot use, so the same stored value gives 7 on colour
    // and 0 on grey.
    EXPECT_EQ(list->ListIndex(), bits == 8 ? 0 : 7);
    EXPECT_EQ(Rec().Calls.back().BlendMode, bits == 8 ? 0 : 7);
  }
}

// The parameter is the bit depth of the document, so the commit and each way out are tried on all
// listed formats.
class WaysOut : public NoPreviewTest, public ::testing::WithParamInterface<int> {};

TEST_P(WaysOut, OkLeavesOneStepAndEveryOtherWayOutNone) {
  Document(9, 7, GetParam());
  Open("Cloud");
  auto* slider = Get<controls::Slider>("SliderOne");
  slider->SetValue(300);
  // The change must still be waiting here, or the click on OK would not show that it runs such a
  // change itself.
  ASSERT_TRUE(dlg->Debounce()->Pending());
  const size_t runs = Runs();
  dlg->Controls().CmdOk->click();  // the waiting run comes first
  ASSERT_EQ(Runs(), runs + 1);
  EXPECT_EQ(Rec().Calls.back().SliderOne, 300);
  EXPECT_TRUE(dlg->IsApplied());
  EXPECT_EQ(Steps(), 1);
  EXPECT_EQ(Bytes(), PlusOne());
  EXPECT_EQ(FilterState::LastFilterName, "云");
  EXPECT_EQ(SS::GetSetting("Cloud", "ScaleFactor", ""), "300");
  EXPECT_EQ(SS::GetSetting("Cloud", "Opacity", ""), "100");
  // OK stores the window's place along with the values; the exact number depends on the screen, so
  // only its presence is checked.
  EXPECT_FALSE(SS::GetSetting("Cloud", "FormLeft", "").empty());
  ASSERT_FALSE(host.Calls.empty());
  EXPECT_EQ(host.Calls.back(), "UpdateMenuState");
  canvas->Undo();
  EXPECT_EQ(Bytes(), before);

  const std::pair<const char*, std::function<void(FrmNoPreviewFilter&)>> ways[] = {
      {"cancel", [](FrmNoPreviewFilter& d) { d.Controls().CmdCancel->click(); }},
      {"esc", [](FrmNoPreviewFilter& d) {
         QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
         // Sent to the edit field of a text box rather than to the dialog, because that is where
         // the key arrives when the user is typing.
         QApplication::sendEvent(d.Controls().TxtOpacity->EditWindow(), &esc);
       }},
      {"close box", [](FrmNoPreviewFilter& d) { d.close(); }},
  };
  for (const auto& [name, leave] : ways) {
    SCOPED_TRACE(name);
    Open("Cloud");
    EXPECT_EQ(Bytes(), PlusOne());
    // Leaves a change waiting, so leaving must drop it as well as take back the preview already
    // shown.
    Get<controls::Slider>("SliderOne")->SetValue(400);
    leave(*dlg);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_FALSE(dlg->IsApplied());
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(Steps(), 1);  // the undone step, still redoable
    EXPECT_TRUE(canvas->NeedWriteToHistory());
    // Still the 300 of the OK above: neither the default nor the abandoned 400 was written.
    EXPECT_EQ(SS::GetSetting("Cloud", "ScaleFactor", ""), "300");
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, WaysOut, ::testing::Values(8, 24, 32));

TEST_F(NoPreviewTest, TheMapFiltersAskForTheMapBeforeAnythingIsCommitted) {
  QTemporaryDir dir;
  const std::string good = QDir(dir.path()).filePath(QStringLiteral("map.bmp")).toStdString();
  const std::string tiny = QDir(dir.path()).filePath(QStringLiteral("tiny.bmp")).toStdString();
  const std::string junk = QDir(dir.path()).filePath(QStringLiteral("junk.bmp")).toStdString();
  QImage map(6, 5, QImage::Format_Grayscale8);
  map.fill(100);
  ASSERT_TRUE(map.save(QString::fromStdString(good), "BMP"));
  ASSERT_TRUE(QImage(1, 1, QImage::Format_RGB32).save(QString::fromStdString(tiny), "BMP"));
  {
    // The inner block closes the file, so its bytes are on disk before the dialog tries to read
    // it.
    QFile f(QString::fromStdString(junk));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Starts with the two letters of a bitmap file, so a check of the signature alone would let it
    // through; the picture itself has to be decoded.
    f.write("BM not a picture");
  }
  Document(10, 8, 24);
  // A cancelled dialog, a broken file, a missing file, the smallest picture and a normal one; the
  // flag tells whether the map loads and so whether OK commits.
  const std::pair<std::string, bool> answers[] = {
      {"", false}, {junk, false}, {good + "x", false}, {tiny, true}, {good, true}};
  int32_t steps = 0;
  for (const auto& [answer, loads] : answers) {
    SCOPED_TRACE(answer);
    files.Answer = answer;
    Open("DisPlace");
    EXPECT_TRUE(Rec().Calls.empty());
    Box("TxtHorization")->SetText("33");
    dlg->Controls().CmdOk->click();
    // The dialog closes on OK even when no map could be loaded; only the commit is left out.
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(files.Titles.back(), "打开");
    EXPECT_TRUE(canvas->NeedWriteToHistory());
    if (loads) ++steps;
    EXPECT_EQ(Steps(), steps);
    EXPECT_EQ(Bytes(), loads ? PlusOne() : before);
    // Without a map nothing is stored, so the 33 typed into the box is lost with the dialog.
    EXPECT_EQ(SS::GetSetting("Displace", "Horization", ""), loads ? "33" : "");
    EXPECT_EQ(FilterState::LastFilterName, loads ? "置换" : "before");
    if (loads) {
      EXPECT_EQ(SS::GetSetting("Displace", "FileName", ""), answer);
      EXPECT_EQ(SS::GetSetting("Displace", "Repeat", ""), "True");
      canvas->Undo();
      EXPECT_EQ(Bytes(), before);
      // The undone step stays on top until the next commit takes its place, so the good map brings
      // the count to 1 again and not to 2.
      --steps;
      // Clears the stored values and the caption, so the next pass cannot succeed on what this one
      // left.
      SS::DeleteSection("Displace");
      FilterState::LastFilterName = "before";
    }
  }
  EXPECT_EQ(files.Filter, FrmNoPreviewFilter::kMapFilter);
  // Exactly two runs, for the maps 1 and 6 pixels wide; the three failed answers never reached the
  // operation.
  EXPECT_EQ(Rec().MapWidths, (std::vector<int32_t>{1, 6}));
  EXPECT_EQ(Rec().MapHorization, (std::vector<int32_t>{33, 33}));
}

TEST_F(NoPreviewTest, AKeyOutsideTheListAndTinyDocuments) {
  Document(1, 1, 24);
  Open("NoSuchKey");
  EXPECT_EQ(dlg->windowTitle(), QStringLiteral("无预览"));
  // At 15 twips to a pixel this is 1030 - 6 by 571 - 26, so 1024 by 545.
  EXPECT_EQ(dlg->size(), QSize(15450 / 15 - 6, 8565 / 15 - 26));
  for (QWidget* panel : dlg->Controls().PicPanel) EXPECT_FALSE(panel->isVisible());
  EXPECT_TRUE(Rec().Calls.empty());
  for (const NoPreviewEntry& e : filterui::NoPreviewCatalogue()) {
    SCOPED_TRACE(std::string(e.Key));
    // The key is copied into a string to get a terminated text; the temporary lives until Open
    // returns.
    Open(std::string(e.Key).c_str());
    dlg->Controls().CmdCancel->click();
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(Steps(), 0);
  }
}

TEST_F(NoPreviewTest, TheFractalThumbnailTakesTheImagesProportions) {
  // The longer side always takes 102 pixels and the other follows the proportions. The 50 by 50
  // picture shows that a small image is enlarged to fill the field.
  const struct {
    int32_t W, H;
    QSize Box;
  } cases[] = {{400, 300, {102, 75}}, {300, 400, {75, 102}}, {50, 50, {102, 102}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.W);
    Document(c.W, c.H, 24);
    Open("Fractal");
    auto* box = Get<adjust_ui::PictureBox>("PicFractal");
    // The size with the border; the box draws inside it, centred in a 100-pixel field.
    EXPECT_EQ(box->parentWidget()->size(), c.Box);
    EXPECT_EQ(box->size(), c.Box - QSize(2, 2));
    // For 400 by 300 the inner box is 100 by 73, so it stands at (0 / 2 + 6, 27 / 2 + 6), that is
    // (6, 19) in whole numbers.
    EXPECT_EQ(box->parentWidget()->pos(), QPoint((100 - box->width()) / 2 + 6, (100 - box->height()) / 2 + 6));
    EXPECT_FALSE(box->Picture().isNull());
    EXPECT_EQ(Get<controls::XpCombox>("CmbType")->ListCount(), 5);
    EXPECT_EQ(Rec().Calls.back().StartR, -0.5);
  }
}

// Every key's controls lie inside its window (panels may overhang by their empty
// margins, so the children count). With TL_SHOT_DIR set, each window is also saved as
// the screen shows it, for a look under a virtual display (-platform xcb).
TEST_F(NoPreviewTest, EveryKeysControlsFitItsWindow) {
  Document(64, 48, 24);
  const char* shots = std::getenv("TL_SHOT_DIR");
  for (const NoPreviewEntry& e : filterui::NoPreviewCatalogue()) {
    SCOPED_TRACE(std::string(e.Key));
    Open(std::string(e.Key).c_str());
    const QRect client(QPoint(0, 0), dlg->size());
    int32_t shown = 0;
    for (QWidget* panel : dlg->Controls().PicPanel) {
      if (!panel->isVisible()) continue;
      ++shown;
      for (QWidget* child : panel->findChildren<QWidget*>()) {
        // Hidden controls have no place to check, and the border shapes are skipped by their name.
        if (!child->isVisible() || child->objectName().startsWith(QStringLiteral("ShpBorder"))) continue;
        // A child's position is relative to its panel, so it is mapped to the dialog before the
        // comparison.
        const QRect r(child->mapTo(dlg.get(), QPoint(0, 0)), child->size());
        EXPECT_TRUE(client.contains(r)) << child->objectName().toStdString();
      }
    }
    // The bar code is the one key that shows two panels; a count of 0 would mean the loop above
    // checked nothing.
    EXPECT_EQ(shown, e.Key == "BarCode" ? 2 : 1);
    const QRect buttons(dlg->Controls().PicButton->geometry());
    // The button lies inside the button panel, so its rectangle is moved by the panel's corner to
    // get dialog coordinates.
    EXPECT_TRUE(client.contains(dlg->Controls().CmdCancel->geometry().translated(buttons.topLeft())));
    if (shots) {
      dlg->move(20, 20);
      // The window needs time to appear and be painted before the screen is read, or the picture
      // would show it half drawn.
      for (int i = 0; i < 20; ++i) QApplication::processEvents();
      QThread::msleep(200);
      QApplication::processEvents();
      const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, 0, 0, dlg->frameGeometry().right() + 40,
                                                                       dlg->frameGeometry().bottom() + 40);
      EXPECT_TRUE(shot.save(QString::fromUtf8(shots) + QStringLiteral("/") + QString::fromUtf8(e.Key.data(), e.Key.size()) +
                            QStringLiteral(".png")));
    }
    dlg->Controls().CmdCancel->click();
  }
}

// The real rows of the map filters: OK on a picked picture gives the operation's own
// step with the boxes' and options' values, on the picture as loaded (made 24-bit for
// the displacement); the values and the file are stored, the repeat learns the caption,
// and undo restores.
TEST_F(NoPreviewTest, OkRunsTheRealMapFilterOnThePickedPicture) {
  catalogue.assign(filterui::NoPreviewCatalogue().begin(), filterui::NoPreviewCatalogue().end());
  QTemporaryDir dir;
  const QString path = QDir(dir.path()).filePath(QStringLiteral("map.png"));
  QImage picture(9, 6, QImage::Format_RGB32);
  // The channels vary differently along the picture, red with x, green with y and blue with both,
  // so horizontal and vertical strengths get different input from the map.
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 9; ++x) picture.setPixel(x, y, qRgb(x * 28, 255 - y * 40, (x * y * 13) % 256));
  ASSERT_TRUE(picture.save(path, "PNG"));
  files.Answer = path.toStdString();
  for (const char* key : {"DisPlace", "VariableBlur"}) {
    SCOPED_TRACE(key);
    const bool displace = std::string(key) == "DisPlace";
    Document(31, 23, 24);
    const int32_t steps = Steps();
    Open(key);
    Box("TxtHorization")->SetText("60");
    Box("TxtVertical")->SetText("25");
    // The second stretch button stands for False, which is what the stored "Stretch" and the
    // direct calls below use.
    dlg->Controls().OptStretch[1]->setChecked(true);  // "拼贴"
    dlg->Controls().OptRepeat[0]->setChecked(true);   // "折回": wrap round
    dlg->Controls().CmdOk->click();
    EXPECT_FALSE(dlg->isVisible());

    const std::vector<uint8_t> got = Bytes();
    // Guards the comparison at the end: two results that both left the document alone would be
    // equal too.
    EXPECT_NE(got, before);
    EXPECT_EQ(Steps(), steps + 1);
    const std::string section = displace ? "Displace" : "VariableBlur";
    // The same box is stored under another name by each filter: "Horization" for the displacement,
    // "RadiusX" for the blur.
    EXPECT_EQ(SS::GetSetting(section, displace ? "Horization" : "RadiusX", ""), "60");
    EXPECT_EQ(SS::GetSetting(section, "Stretch", ""), "False");
    EXPECT_EQ(SS::GetSetting(section, "FileName", ""), files.Answer);
    EXPECT_EQ(FilterState::LastFilterName, displace ? "置换" : "变径模糊");
    canvas->Undo();
    EXPECT_EQ(Bytes(), before);
    // The same operation run here on the document, on the picture as the dialog loads it.
    CImagePtr map = CImage::New();
    ASSERT_TRUE(map->LoadPictureFromFile(files.Answer));
    if (displace) {
      map->ChangeToRGB24Mode(0xFFFFFF, false);
      canvas->Cimg->Displace(*map, 60, 25, false, false);
    } else {
      canvas->Cimg->VariableBlur(*map, 60, 25, false);
    }
    // The undo brought back the loaded document, so the direct call starts from the same bytes as
    // the dialog did and must end in the same ones.
    EXPECT_EQ(Bytes(), got);
  }
}

// The real dice row runs at load with the tool box's colours and the stored size; OK
// keeps it as one step and leaves the repeat's caption alone.
TEST_F(NoPreviewTest, TheRealDiceShowAtLoadAndOkKeepsThem) {
  catalogue.assign(filterui::NoPreviewCatalogue().begin(), filterui::NoPreviewCatalogue().end());
  Document(40, 24, 32);
  // Two unlike colours, neither of them black or white, so the result depends on both being handed
  // on.
  AppSettings::SystemForeColor = 0x00102030;
  AppSettings::SystemBackColor = 0x00F0E0D0;
  // Size 0 differs from the load default of 1, so the final comparison also shows that the stored
  // size was used.
  SS::SaveSetting("DicePortrait", "GridSize", "0");
  Open("DicePortrait");
  const std::vector<uint8_t> shown = Bytes();
  dlg->Controls().CmdOk->click();
  EXPECT_EQ(Bytes(), shown);
  EXPECT_EQ(Steps(), 1);
  EXPECT_EQ(FilterState::LastFilterName, "before");
  canvas->Undo();
  EXPECT_EQ(Bytes(), before);
  // The direct call on the restored document, with the same colours and size, must give what the
  // dialog showed.
  canvas->Cimg->DicePortrait(0x00102030, 0x00F0E0D0, 0, true);
  EXPECT_EQ(Bytes(), shown);
}

}  // namespace
