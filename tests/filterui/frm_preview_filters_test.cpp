// The filter dialog on stand-in filters that record their arguments: the debounce and
// its measured wait, commit and the ways out on every format, the centre, the pane's
// pointer handling, the angle box and dial, and a real filter through the dialog.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QRadioButton>
#include <QSettings>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "adjust/ui/picture_box.h"
#include "adjust/ui/stub_adjust_dialog.h"
#include "controls/focus_mark.h"
#include "controls/slider.h"
#include "controls/text_box.h"
#include "dialogs/common_dialog.h"
#include "formats/image_format.h"
#include "formats/image_save_options.h"
#include "filterui/filter_state.h"
#include "filterui/frm_preview_filters.h"
#include "image/pixel_format.h"
#include "platform/settings_store.h"
#include "view/canvas_fixture.h"

namespace {

namespace SS = platform::SettingsStore;
using filterui::FilterEntry;
using filterui::FilterInputs;

struct Recorder {
  std::vector<FilterInputs> Calls;
  test::FakeClock* Clock = nullptr;
  uint32_t RunMs = 0;
};
// One object for the whole program, since a filter in the constexpr table is a plain function.
// SetUp replaces its contents and points Clock at the clock of the current fixture.
Recorder& Rec() {
  static Recorder r;
  return r;
}

// Adds S1 to every byte of the image (alpha too, harmless here) and moves the clock on.
bool AddS1(CImage& img, const FilterInputs& in) {
  Rec().Calls.push_back(in);
  // The dialog reads the same fake clock before and after a run, so this step is the duration it
  // measures.
  if (Rec().Clock) Rec().Clock->now += Rec().RunMs;
  uint8_t* p = img.Pointer();
  // The sum wraps at 256. Each run adds to whatever the image holds, so a run that did not start
  // from the backup would show up as a larger sum.
  for (int64_t i = 0; i < int64_t(img.Stride()) * img.Height(); ++i) p[i] = uint8_t(p[i] + in.S1);
  return true;
}

// Hands the three rows on as they stand, so the test can make the same call directly and compare.
bool RunCanny(CImage& img, const FilterInputs& in) { return img.EdgeCanny(in.S1, in.S2, in.S3); }

// Small entries that each serve a purpose. StubPlain has two rows and an angle, StubCenter a
// movable centre, Canny a real filter. StubPanels covers the stored forms and has factory values
// that differ from the set-up ones, so load and reset can be told apart. StubGrid has the option
// that switches its second row off.
constexpr FilterEntry kStubs[] = {
    {.key = "StubPlain", .caption = "测试滤镜", .widthTwips = 5650, .heightTwips = 7300,
     .rows = {{.slot = filterui::RowSlot::One, .label = "数量", .range = {0, 100}, .setting = "Amount", .setupDefault = 3},
              {.slot = filterui::RowSlot::Two, .range = {1, 50}, .setting = "Size", .setupDefault = 5, .at = {10, 348}}},
     .angle = filterui::AngleSpec{.setupDefault = 30, .at = {10, 400}},
     .lastFilterName = "测试滤镜", .run = AddS1},
    {.key = "StubCenter", .caption = "测试中心", .widthTwips = 5650, .heightTwips = 5650,
     .rows = {{.range = {0, 100}, .setting = "Amount", .setupDefault = 2}}, .hasCenter = true, .run = AddS1},
    {.key = "Canny", .caption = "Canny算子", .widthTwips = 5750, .heightTwips = 7100,
     .rows = {{.range = {1, 50}, .setting = "Radius", .setupDefault = 2},
              {.slot = filterui::RowSlot::Two, .range = {1, 100}, .setting = "RatioHigh", .setupDefault = 80, .at = {10, 348}},
              {.slot = filterui::RowSlot::Three, .range = {1, 100}, .setting = "RatioLow", .setupDefault = 40, .at = {10, 394}}},
     .run = RunCanny},
    // Every stored form and the panels' handlers.
    {.key = "StubPanels", .caption = "面板", .widthTwips = 5650, .heightTwips = 12000,
     .rows = {{.range = {2, 2000}, .setting = "Amount", .setupDefault = 100, .factory = 100},
              {.slot = filterui::RowSlot::Two, .range = {1, 200}, .setting = "Distance", .setupDefault = 32,
               .factory = 50, .at = {10, 348}}},
     .angle = filterui::AngleSpec{.setupDefault = 45, .factory = 0, .at = {10, 394}},
     .options = {{.group = filterui::Group::Polar, .setting = "R2P", .form = filterui::Stored::TruthSelectsFirst,
                  .setupDefault = 0, .factory = 0},
                 {.group = filterui::Group::Splash, .setting = "SplashMode", .setupDefault = 0, .factory = 0,
                  .mirror = filterui::Mirror::SplashMode},
                 {.group = filterui::Group::Smear, .setting = "SmearType", .setupDefault = 0, .factory = 0}},
     .checks = {{.box = filterui::Check::Masic, .setting = "FillMode", .form = filterui::Stored::TickInverted01,
                 .setupDefault = 0, .factory = 0},
                {.box = filterui::Check::Homochromy, .setting = "Homochromy", .form = filterui::Stored::TickTruthText,
                 .setupDefault = 0, .factory = 0, .disabledOnGray = true}},
     .places = {{filterui::Control::PolarPanel, {10, 440}}, {filterui::Control::SplashPanel, {190, 440}},
                {filterui::Control::SmearPanel, {10, 440 + 73}}, {filterui::Control::ChkHomochromy, {9, 700}}},
     .dotRadiusDefault = 8, .dotRadiusFactory = 8, .hasCenter = true, .hook = filterui::Hook::SmearRanges,
     .lastFilterName = "面板", .run = AddS1},
    {.key = "StubGrid", .caption = "网格", .widthTwips = 5650, .heightTwips = 7000,
     .rows = {{.range = {1, 100}, .setting = "GridSize", .setupDefault = 8},
              {.slot = filterui::RowSlot::Two, .range = {1, 100}, .setting = "Depth", .setupDefault = 8, .at = {10, 348}}},
     .options = {{.group = filterui::Group::GridType, .setting = "GridType", .setupDefault = 0}},
     .places = {{filterui::Control::GridTypePanel, {270, 300}}}, .run = AddS1},
};
// Checks the table while compiling, so an entry that breaks the rules of the catalogue stops the
// build instead of a test.
static_assert(filterui::CheckEntries(kStubs));

class FilterDialogTest : public test::CanvasTest {
 public:
  // Deletes the sections these tests write, since a value left by another test would be loaded in
  // place of the entry's default.
  void SetUp() override {
    CanvasTest::SetUp();
    for (const char* s : {"StubPlain", "StubCenter", "Canny", "StubPanels", "StubGrid", "AddTexture"})
      SS::DeleteSection(s);
    Rec() = Recorder{};
    Rec().Clock = &clock;
    FilterState::LastFilterName.clear();
  }
  // The dialog holds a reference to the canvas, so it must go before the base fixture takes the
  // canvas down.
  void TearDown() override {
    dlg.reset();
    CanvasTest::TearDown();
  }
  // Loads a picture and keeps its bytes and palette; the palette matters for 8-bit documents,
  // where equal indexes alone do not make an equal picture.
  void Document(int32_t w, int32_t h, int32_t bits) {
    Load(w, h, bits);
    before = Bytes();
    beforePalette = canvas->Cimg->Palette();
  }
  // Opens the dialog on fake time. The ticks, the clock and the time of day must be in place
  // before Load, because Load makes the first run, whose duration sets the wait. firstRunMs
  // applies to that run alone.
  void Open(const char* key, uint32_t firstRunMs = 0, std::span<const FilterEntry> catalogue = kStubs) {
    // The constructor gets no key; the dialog finds its entry through this shared value, so it is
    // set first.
    FilterState::CurrentFilterKey = key;
    // The new dialog is built before the assignment destroys an old one still held here. Tests
    // that reopen rely on the old one having been closed.
    dlg = std::make_unique<FrmPreViewFilters>(*canvas, catalogue);
    auto ticks = std::make_unique<test::FakeTicks>(50);
    // Kept before ownership moves to the dialog; afterwards this pointer is the only way for a
    // test to fire ticks.
    Ticks = ticks.get();
    dlg->UseTiming(std::move(ticks), clock);
    dlg->UseTimeOfDay([] { return 1234.5; });
    Rec().RunMs = firstRunMs;
    ASSERT_TRUE(dlg->Load());
    Rec().RunMs = 0;
    dlg->show();
  }
  // Copies whole rows with their padding, the same range AddS1 changes.
  std::vector<uint8_t> Bytes() const {
    const CImage& img = *canvas->Cimg;
    return std::vector<uint8_t>(img.Pointer(), img.Pointer() + int64_t(img.Stride()) * img.Height());
  }
  // The document as loaded with a number added to each byte, wrapping as AddS1 does. It tells how
  // many and which runs are in the result: 4 and then 6 must give plus 6, not plus 10.
  std::vector<uint8_t> Plus(int add) const {
    std::vector<uint8_t> out = before;
    for (uint8_t& b : out) b = uint8_t(b + add);
    return out;
  }
  // Undone steps count as well, as long as they can be redone.
  int32_t Steps() const { return canvas->History().HistoryTop(); }
  // Fires the timer by hand, one tick for each 50 ms interval, so no test depends on real time.
  void Tick(int n) {
    for (int i = 0; i < n; ++i) Ticks->Fire();
  }

  test::FakeClock clock;
  // Owned by the dialog, so it is valid only from Open until that dialog is destroyed.
  test::FakeTicks* Ticks = nullptr;
  std::unique_ptr<FrmPreViewFilters> dlg;
  std::vector<uint8_t> before;
  // Palette of the loaded document, compared after an undo.
  ColorPalette beforePalette;
};

TEST_F(FilterDialogTest, TheFirstRunSetsTheWaitOnceAndTheRunComesOnTheTickAfterIt) {
  // Duration of the first run and the wait it gives, in ticks of 50 ms, rounded with halves to
  // even: 75 is 1.5 and gives 2, 125 is 2.5 and gives 2, 175 is 3.5 and gives 4. 400 would be 8
  // and is held to 5.
  const std::pair<uint32_t, int32_t> cases[] = {{0, 0}, {75, 2}, {125, 2}, {175, 4}, {400, 5}};
  for (const auto& [ms, delay] : cases) {
    SCOPED_TRACE(ms);
    Document(20, 10, 24);
    Open("StubPlain", ms);
    ASSERT_EQ(Rec().Calls.size(), 1u);
    EXPECT_EQ(dlg->Debounce()->RefreshDelay(), delay);
    EXPECT_FALSE(dlg->Debounce()->Pending());  // the values set-up wrote start nothing
    Rec().RunMs = 500;                          // later runs do not measure again
    dlg->TxtAt(0)->SetText("9");
    // As many ticks as the wait is long still run nothing; the next one does. With a wait of 2 the
    // run comes on the third tick, with 0 on the first.
    Tick(delay);
    EXPECT_EQ(Rec().Calls.size(), 1u);
    Tick(1);
    ASSERT_EQ(Rec().Calls.size(), 2u);
    EXPECT_EQ(Rec().Calls.back().S1, 9);
    // The typed number has moved the slider too, so both controls of the row agree.
    EXPECT_EQ(dlg->SliderAt(0)->Value(), 9);
    EXPECT_EQ(dlg->Debounce()->RefreshDelay(), delay);
    // Destroyed before the next document is loaded, so the dialog cannot touch a picture it does
    // not know.
    dlg.reset();
    Rec().Calls.clear();
  }
}

TEST_F(FilterDialogTest, ADragRunsNothingUntilTheRelease) {
  Document(20, 10, 24);
  // A first run of 100 ms gives a wait of two ticks, so a run needs three ticks without a change.
  Open("StubPlain", 100);
  // Sixteen changes with one tick after each: the count starts again every time and never gets to
  // the third tick.
  for (int v = 4; v < 20; ++v) {
    dlg->SliderAt(0)->SetValue(v);
    Tick(1);
  }
  EXPECT_EQ(Rec().Calls.size(), 1u);
  EXPECT_EQ(dlg->TxtAt(0)->Text(), "19");
  // The release does not wait for the ticks that are left but runs at once with the last value,
  // 19.
  emit dlg->SliderAt(0)->MouseUp();
  ASSERT_EQ(Rec().Calls.size(), 2u);
  EXPECT_EQ(Rec().Calls.back().S1, 19);
  EXPECT_FALSE(dlg->Debounce()->Pending());
  emit dlg->SliderAt(0)->MouseUp();  // nothing pending: nothing runs
  EXPECT_EQ(Rec().Calls.size(), 2u);
}

// The parameter is the bit depth, so commit, undo and the ways out are checked on each format in
// the list below.
class CommitFormats : public FilterDialogTest, public ::testing::WithParamInterface<int> {};

TEST_P(CommitFormats, OkLeavesOneStepAndEveryOtherWayOutNone) {
  Document(30, 20, GetParam());
  Open("StubPlain");
  dlg->TxtAt(0)->SetText("7");
  // The first run took no time on the fake clock, so the wait is 0 and one tick is enough.
  Tick(1);
  const std::vector<uint8_t> result = Bytes();
  EXPECT_EQ(result, Plus(7));
  dlg->CmdOk()->click();
  EXPECT_TRUE(dlg->IsApplied());
  EXPECT_EQ(Steps(), 1);
  // OK keeps the pixels already shown; a second run on top would give plus 14.
  EXPECT_EQ(Bytes(), result);
  EXPECT_TRUE(canvas->NeedWriteToHistory());
  EXPECT_EQ(FilterState::LastFilterName, "测试滤镜");
  EXPECT_EQ(SS::GetSetting("StubPlain", "Amount", ""), "7");
  // Values the user never touched are stored too, here the angle's default of 30.
  EXPECT_EQ(SS::GetSetting("StubPlain", "Angle", ""), "30");
  canvas->Undo();
  EXPECT_EQ(Bytes(), before);
  // The counts are compared first, so that the comparison of the entries covers the whole palette.
  EXPECT_EQ(canvas->Cimg->Palette().Count, beforePalette.Count);
  EXPECT_TRUE(std::equal(beforePalette.Entries, beforePalette.Entries + beforePalette.Count,
                         canvas->Cimg->Palette().Entries));

  // The ways to leave without committing. Each must restore the document, add no step and write no
  // setting.
  const std::pair<const char*, std::function<void(FrmPreViewFilters&)>> ways[] = {
      {"cancel", [](FrmPreViewFilters& d) { d.CmdCancel()->click(); }},
      {"esc", [](FrmPreViewFilters& d) {
         QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
         // Sent to the edit field, where the key lands while the user types, and not to the
         // dialog.
         QApplication::sendEvent(d.TxtAt(0)->EditWindow(), &esc);
       }},
      {"close box", [](FrmPreViewFilters& d) { d.close(); }},
  };
  for (const auto& [name, leave] : ways) {
    SCOPED_TRACE(name);
    Open("StubPlain");
    // 11 has run and is in the picture, 12 is only waiting; leaving has to take back the first and
    // drop the second.
    dlg->TxtAt(0)->SetText("11");
    Tick(1);
    dlg->TxtAt(0)->SetText("12");  // still pending
    leave(*dlg);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(Bytes(), before);
    // This is the step undone above, still open to redo, and not a new one.
    EXPECT_EQ(Steps(), 1);
    EXPECT_TRUE(canvas->NeedWriteToHistory());
    // The value of the earlier OK; neither 11 nor 12 was stored.
    EXPECT_EQ(SS::GetSetting("StubPlain", "Amount", ""), "7");
  }
}

// The first OK's step starts from the dialog's own copy of the document, the second's
// from the history as it stands; each step undoes and redoes to its exact bytes.
TEST_P(CommitFormats, OksInARowUndoAndRedoStepByStep) {
  Document(30, 20, GetParam());
  // Holds the bytes after 0, 1 and 2 commits, so that undo and redo are compared with what was
  // really there at each point.
  std::vector<std::vector<uint8_t>> states{before};
  for (const char* amount : {"7", "3"}) {
    Open("StubPlain");
    dlg->TxtAt(0)->SetText(amount);
    Tick(1);
    dlg->CmdOk()->click();
    // The dialog is gone before the bytes are read, so the state is that of the canvas alone.
    dlg.reset();
    states.push_back(Bytes());
  }
  EXPECT_EQ(states[1], Plus(7));
  // The second dialog works on the result of the first: 7 and then 3 more.
  EXPECT_EQ(states[2], Plus(10));
  ASSERT_EQ(Steps(), 2);
  // Goes all the way back and then all the way forward, so both steps are used in both directions.
  canvas->Undo();
  EXPECT_EQ(Bytes(), states[1]);
  canvas->Undo();
  EXPECT_EQ(Bytes(), states[0]);
  canvas->Redo();
  EXPECT_EQ(Bytes(), states[1]);
  canvas->Redo();
  EXPECT_EQ(Bytes(), states[2]);
}

// 8-bit documents are included because there the bytes are palette indexes or grey values and the
// palette has to survive as well.
INSTANTIATE_TEST_SUITE_P(Formats, CommitFormats, ::testing::Values(24, 32, 8));

TEST_F(FilterDialogTest, OkRunsAPendingChangeFirstAndThePreviewBoxOnlyChangesTheView) {
  Document(20, 10, 24);
  Open("StubPlain");
  dlg->ChkPreview()->click();  // off: runs go on, the view keeps the old image
  dlg->TxtAt(0)->SetText("4");
  Tick(1);
  EXPECT_EQ(Rec().Calls.size(), 2u);
  EXPECT_EQ(Bytes(), Plus(4));
  // The image already holds plus 4, but the canvas on screen still shows the unchanged pixel (2,
  // 1) of the pattern.
  EXPECT_EQ(Buffer(canvas->Geometry().PlacementX + 2, canvas->Geometry().PlacementY + 1), PatternBgr(2, 1));
  dlg->ChkPreview()->click();  // on again: drawn, not run
  EXPECT_EQ(Rec().Calls.size(), 2u);
  dlg->TxtAt(0)->SetText("6");
  // No tick has fired since the 6 was typed, so OK has to make that run itself: the third after
  // the load and the 4.
  dlg->CmdOk()->click();
  EXPECT_EQ(Rec().Calls.size(), 3u);
  EXPECT_EQ(Bytes(), Plus(6));
  EXPECT_EQ(SS::GetSetting("StubPlain", "Amount", ""), "6");
}

TEST_F(FilterDialogTest, CentreStartsInTheMiddleOfThePictureOrOfTheSelection) {
  // Nothing selected: the middle of 0, 0 and the picture's width and height, halves to even.
  struct Case { int32_t W, H, X, Y; };
  // The 7 by 5 picture has both halves: 3.5 goes up to 4 and 2.5 down to 2, each to the even
  // number.
  for (const Case& c : {Case{102, 62, 51, 31}, Case{200, 150, 100, 75}, Case{7, 5, 4, 2}}) {
    Document(c.W, c.H, 24);
    Open("StubCenter");
    EXPECT_EQ(dlg->FilterCenterX(), c.X) << c.W << " x " << c.H;
    EXPECT_EQ(dlg->FilterCenterY(), c.Y) << c.W << " x " << c.H;
    // The run gets the same centre as the dialog reports, already on the first run of the load.
    EXPECT_EQ(Rec().Calls.back().CenterX, c.X);
    EXPECT_EQ(Rec().Calls.back().CenterY, c.Y);
    dlg.reset();
  }
  // A selection of columns 10..29 and rows 0..7: (19.5, 3.5) to even.
  Document(102, 62, 24);
  // The right and bottom edges, 30 and 8, are not part of the selection, so its last column is 29
  // and its last row 7.
  int32_t x1 = 10, y1 = 0, x2 = 30, y2 = 8;
  canvas->Selection->AddRectangle(x1, y1, x2, y2);
  Open("StubCenter");
  EXPECT_EQ(dlg->FilterCenterX(), 20);
  EXPECT_EQ(dlg->FilterCenterY(), 4);
}

TEST_F(FilterDialogTest, CentreStartsInTheSelectionAndARightClickMovesIt) {
  Document(1000, 600, 24);
  Open("StubCenter");
  EXPECT_EQ(dlg->FilterCenterX(), 500);  // (0 + 1000) / 2
  EXPECT_EQ(dlg->FilterCenterY(), 300);
  EXPECT_EQ(Rec().Calls.back().CenterX, 500);
  // At full size the pane's point (128, 128) shows the picture's middle (500, 300). A click at
  // (128, 0) is 128 rows higher, so the centre becomes (500, 172).
  test::SendMouse(dlg->PicPreview(), QEvent::MouseButtonPress, QPoint(128, 0), Qt::RightButton, Qt::RightButton);
  EXPECT_EQ(dlg->FilterCenterX(), 500);
  EXPECT_EQ(dlg->FilterCenterY(), 172);
  // A moved centre waits like a typed value and does not run at once.
  EXPECT_TRUE(dlg->Debounce()->Pending());
  // The release draws the cross, in red, at the new centre.
  test::SendMouse(dlg->PicPreview(), QEvent::MouseButtonRelease, QPoint(128, 0), Qt::RightButton, Qt::NoButton);
  const QImage shown = dlg->PicPreview()->Snapshot();
  // The cross stands at (128, 0), so only its lower arm shows. It covers columns 128 and 129 and
  // ends at row 10; row 11 is picture again.
  EXPECT_EQ(shown.pixel(128, 5) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(shown.pixel(129, 10) & 0xFFFFFF, 0xFF0000u);
  EXPECT_NE(shown.pixel(128, 11) & 0xFFFFFF, 0xFF0000u);
  // Not held to the image.
  test::SendMouse(dlg->PicPreview(), QEvent::MouseButtonPress, QPoint(256, 256), Qt::RightButton, Qt::RightButton);
  Tick(1);
  // The view has not moved with the first click, so (256, 256) lies 128 to the right of and below
  // (500, 300), which gives (628, 428).
  EXPECT_EQ(Rec().Calls.back().CenterX, 628);
  EXPECT_EQ(Rec().Calls.back().CenterY, 428);
  // OK keeps the centre for the repeat.
  dlg->CmdOk()->click();
  EXPECT_EQ(SS::GetSetting("StubCenter", "CenterX", ""), "628");
  EXPECT_EQ(SS::GetSetting("StubCenter", "CenterY", ""), "428");
}

TEST_F(FilterDialogTest, PanningShowsTheBackupAndTheReleaseTheResult) {
  Document(1000, 600, 24);
  Open("StubPlain");  // +3 on every byte
  // Taken from the dialog, since the start position follows from the sizes of the picture and the
  // pane.
  const int32_t scroll = dlg->Geometry().X.Scroll;
  test::Press(dlg->PicPreview(), QPoint(100, 100));
  // Pulling the picture 10 pixels to the left brings columns further right into view, so the
  // scroll value grows by 10.
  test::Drag(dlg->PicPreview(), QPoint(90, 100));
  EXPECT_EQ(dlg->Geometry().X.Scroll, scroll + 10);
  QImage shown = dlg->PicPreview()->Snapshot();
  // While the button is down the pane shows the unfiltered pixel, without the 3 added by the
  // filter.
  EXPECT_EQ(shown.pixel(0, 0) & 0xFFFFFF, PatternPixel(scroll + 10, dlg->Geometry().Y.Scroll));
  test::Release(dlg->PicPreview(), QPoint(90, 100));
  shown = dlg->PicPreview()->Snapshot();
  // The same pixel again, now with 3 added in each of its three channels.
  EXPECT_EQ(shown.pixel(0, 0) & 0xFFFFFF, PatternPixel(scroll + 10, dlg->Geometry().Y.Scroll) + 0x030303u);
  // Changing between the two pictures is only drawing: the run of the load is still the only one.
  EXPECT_EQ(Rec().Calls.size(), 1u);
  dlg->ZoomIn()->click();
  EXPECT_EQ(dlg->LblTip()->text(), QStringLiteral("200%"));
}

TEST_F(FilterDialogTest, TheAngleRunsAsTheBoxShowsItAndNeverAsAnEmptyText) {
  Document(20, 10, 24);
  Open("StubPlain");
  EXPECT_EQ(Rec().Calls.back().Angle, 30);
  dlg->TxtAngle()->SetText("");  // drops what waited; the run keeps the last accepted text
  // A change in another row starts a run while the angle box is empty; the run must get 30 and not
  // 0.
  dlg->TxtAt(1)->SetText("8");
  Tick(1);
  EXPECT_EQ(Rec().Calls.back().Angle, 30);
  // Wheel at 0 goes round to 359.
  dlg->TxtAngle()->SetText("0");
  // The high word 0xFF88 is -120, one notch down, so the angle steps below 0 and comes round to
  // 359.
  emit dlg->TxtAngle()->MouseWheel(platform::WPARAM(0xFF880000u), 0);
  EXPECT_EQ(dlg->TxtAngle()->Text(), "359");
  // A dial press whose release never comes does not leave the dialog busy.
  test::Press(dlg->PicAngle(), QPoint(28, 8));
  EXPECT_TRUE(dlg->IsBusy());
  // Losing the mouse grab has to end the drag just as a release would, or the dialog would stay
  // busy for good.
  QEvent ungrab(QEvent::UngrabMouse);
  QApplication::sendEvent(dlg->PicAngle(), &ungrab);
  EXPECT_FALSE(dlg->IsBusy());
  // A release on the dial takes its direction.
  test::Press(dlg->PicAngle(), QPoint(28, 8));
  // Pressing and releasing at the same point is enough; (28, 8) lies in the 45 degree direction of
  // the dial.
  test::Release(dlg->PicAngle(), QPoint(28, 8));
  EXPECT_EQ(dlg->TxtAngle()->Text(), "45");
  Tick(1);
  EXPECT_EQ(Rec().Calls.back().Angle, 45);
}

TEST_F(FilterDialogTest, DamagedStoredValuesAndOddSizesOpenSafely) {
  // Text that is no number, an angle beyond the circle, a switch that is neither on nor off, and a
  // window position too large for an integer.
  SS::SaveSetting("StubPlain", "Amount", "abc");
  SS::SaveSetting("StubPlain", "Angle", "999");
  SS::SaveSetting("StubPlain", "PreView", "x");
  SS::SaveSetting("StubPlain", "FormLeft", "1e30");
  // One picture of a single pixel and one that is extremely narrow. OK at the end of the first
  // pass stores good values, so the second pass opens on those.
  for (const auto& [w, h] : {std::pair{1, 1}, std::pair{1, 1000}}) {
    Document(w, h, 32);
    Open("StubPlain");
    EXPECT_EQ(Rec().Calls.back().S1, 3);
    // 999 is not held to the end of the range but replaced by the default, 30.
    EXPECT_EQ(Rec().Calls.back().Angle, 30);
    // Many steps out and then in again, so a picture one pixel wide meets the smallest and larger
    // zoom steps without a failure.
    for (int i = 0; i < 25; ++i) dlg->ZoomOut()->click();
    for (int i = 0; i < 25; ++i) dlg->ZoomIn()->click();
    dlg->CmdOk()->click();
    canvas->Undo();
    EXPECT_EQ(Bytes(), before);
  }
}

TEST_F(FilterDialogTest, CannyThroughTheDialogEqualsTheDirectCall) {
  Document(40, 30, 8);
  // Makes sure that this really tests the grey format, as the filter is called on the same
  // document both times.
  ASSERT_EQ(canvas->Cimg->PixelFormat(), PixelFormat8bppGray);
  Open("Canny");
  EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Canny算子"));
  dlg->TxtAt(0)->SetText("3");
  Tick(1);
  dlg->CmdOk()->click();
  const std::vector<uint8_t> viaDialog = Bytes();
  canvas->Undo();
  // 3 was typed and run; 80 and 40 are the defaults of the other two rows, which the dialog has to
  // pass on by itself.
  ASSERT_TRUE(canvas->Cimg->EdgeCanny(3, 80, 40));
  EXPECT_EQ(Bytes(), viaDialog);
}

// ---- option panels, stored forms, reset, textures ----

using filterui::Check;
using filterui::Group;
using filterui::List;

// The values as an INI reader of another make sees them in the settings file.
QString IniValue(const char* section, const char* key) {
  // Opens the file anew with QSettings in place of the store, so the test sees the text as written
  // and not as the store would interpret it.
  QSettings ini(QString::fromStdString(SS::FilePath()), QSettings::IniFormat);
  return ini.value(QString::fromUtf8(section) + "/" + key).toString();
}

// Must be called before Open, since the dialog reads its stored values while loading.
void ShowSettings(const std::vector<std::pair<const char*, const char*>>& values) {
  for (const auto& [k, v] : values) SS::SaveSetting("StubPanels", k, v);
}

TEST_F(FilterDialogTest, EveryStoredFormSurvivesOkAndReopening) {
  ShowSettings({{"R2P", "False"}, {"SplashMode", "2"}, {"SmearType", "3"}, {"FillMode", "0"}, {"Homochromy", "-1"},
                {"DotRadius", "12"}, {"Amount", "1500"}});
  Document(40, 30, 24);
  Open("StubPanels");
  // The first polar button stands for True, so a stored "False" selects the second.
  EXPECT_TRUE(dlg->Opt(Group::Polar, 1)->isChecked());
  EXPECT_TRUE(dlg->Opt(Group::Splash, 2)->isChecked());
  EXPECT_EQ(dlg->SplashMode(), 2);
  EXPECT_TRUE(dlg->Opt(Group::Smear, 3)->isChecked());
  // This box is stored inverted: "0" means ticked.
  EXPECT_TRUE(dlg->Chk(Check::Masic)->isChecked());
  // "-1" counts as true, as does any other form the store reads as a truth value here.
  EXPECT_TRUE(dlg->Chk(Check::Homochromy)->isChecked());
  EXPECT_TRUE(dlg->Chk(Check::Homochromy)->isVisibleTo(dlg.get()));
  EXPECT_EQ(dlg->TxtDotRadius()->Text(), "12");
  EXPECT_EQ(dlg->SliderAt(0)->Value(), 1500);
  EXPECT_EQ(Rec().Calls.back().Option("SplashMode"), 2);
  EXPECT_EQ(Rec().Calls.back().DotRadius, 12);
  // A local copy of the shown values; inside this test the name hides the fixture's bytes of the
  // document.
  const filterui::SetupValues before = dlg->ShownValues();
  dlg->CmdOk()->click();
  EXPECT_EQ(FilterState::LastFilterName, "面板");
  EXPECT_EQ(IniValue("StubPanels", "R2P"), "False");
  EXPECT_EQ(IniValue("StubPanels", "SplashMode"), "2");
  EXPECT_EQ(IniValue("StubPanels", "FillMode"), "0");
  EXPECT_EQ(IniValue("StubPanels", "Homochromy"), "True");  // "-1" comes back in its own form
  EXPECT_EQ(IniValue("StubPanels", "DotRadius"), "12");
  EXPECT_EQ(IniValue("StubPanels", "Amount"), "1500");
  EXPECT_EQ(IniValue("StubPanels", "Angle"), "45");

  Open("StubPanels");
  const filterui::SetupValues after = dlg->ShownValues();
  // Compared with the values from before the OK, so a form that is written one way and read
  // another would show up here.
  EXPECT_EQ(after.Selected, before.Selected);
  EXPECT_EQ(after.Ticked, before.Ticked);
  EXPECT_EQ(after.Rows[0].Slider, before.Rows[0].Slider);
  EXPECT_EQ(after.Rows[1].Slider, before.Rows[1].Slider);
  EXPECT_EQ(after.AngleText, before.AngleText);
  EXPECT_EQ(after.DotRadiusText, before.DotRadiusText);
  // The other forms: the first polar button, an unticked gap box.
  dlg->Opt(Group::Polar, 0)->click();
  dlg->Chk(Check::Masic)->click();
  dlg->CmdOk()->click();
  // Both choices were turned round by the clicks, and so are their texts: the first button writes
  // "True" and the unticked box "1".
  EXPECT_EQ(IniValue("StubPanels", "R2P"), "True");
  EXPECT_EQ(IniValue("StubPanels", "FillMode"), "1");
}

TEST_F(FilterDialogTest, AClickRunsAtOnceAndTheSmearStyleNarrowsTheRows) {
  // Both values are legal for the style at load, 2000 and 200 at most, but too large for the style
  // chosen below.
  ShowSettings({{"Amount", "1500"}, {"Distance", "150"}});
  Document(40, 30, 24);
  Open("StubPanels");
  ASSERT_EQ(Rec().Calls.size(), 1u);
  dlg->Opt(Group::Splash, 3)->click();
  ASSERT_EQ(Rec().Calls.size(), 2u);  // no debounce
  EXPECT_EQ(Rec().Calls.back().Option("SplashMode"), 3);
  dlg->Opt(Group::Smear, 1)->click();
  // The new style moves two sliders as well, yet there is only one run for the whole click.
  ASSERT_EQ(Rec().Calls.size(), 3u);
  // 1500 is held to the new maximum of 100 and 150 to 50, in slider and box alike, and the run
  // gets the narrowed value.
  EXPECT_EQ(dlg->SliderAt(0)->Value(), 100);
  EXPECT_EQ(dlg->TxtAt(0)->Text(), "100");
  EXPECT_EQ(dlg->SliderAt(0)->Max(), 100);
  EXPECT_EQ(dlg->SliderAt(1)->Value(), 50);
  EXPECT_EQ(dlg->TxtAt(1)->Max(), 50);
  EXPECT_EQ(Rec().Calls.back().S1, 100);
  dlg->Opt(Group::Smear, 3)->click();
  // The wide range returns but the old value does not: the row stays at 100, where the narrow
  // style left it.
  EXPECT_EQ(dlg->SliderAt(0)->Max(), 2000);
  EXPECT_EQ(dlg->SliderAt(0)->Value(), 100);
  EXPECT_EQ(dlg->SliderAt(1)->Value(), 50);
  // The sliders moved by the style must not leave a waiting change behind, or a second run would
  // follow.
  EXPECT_FALSE(dlg->Debounce()->Pending());
  dlg->Chk(Check::Masic)->click();
  EXPECT_EQ(Rec().Calls.size(), 5u);
  EXPECT_EQ(Rec().Calls.back().Option("ChkMasic"), 1);
}

TEST_F(FilterDialogTest, TheFlatGridDisablesRowTwoAlsoWhenTheSetUpSelectsIt) {
  // Stored before opening, so the row has to be switched off by the set-up and not by a click.
  SS::SaveSetting("StubGrid", "GridType", "1");
  Document(20, 10, 24);
  Open("StubGrid");
  EXPECT_FALSE(dlg->SliderAt(1)->isEnabled());
  EXPECT_FALSE(dlg->TxtAt(1)->Enabled());
  EXPECT_TRUE(dlg->PlacedControl(filterui::Control::GridTypePanel)->isVisibleTo(dlg.get()));
  dlg->Opt(Group::GridType, 0)->click();
  EXPECT_TRUE(dlg->SliderAt(1)->isEnabled());
  // One run for the load and one for the click.
  EXPECT_EQ(Rec().Calls.size(), 2u);
}

TEST_F(FilterDialogTest, TheResetPutsBackFactoryValuesRunsOnceAndWritesNothing) {
  // Values away from the factory ones, and a smear style that narrows the rows, so the reset has
  // to restore ranges as well as numbers.
  ShowSettings({{"SplashMode", "2"}, {"SmearType", "1"}, {"Amount", "90"}, {"Distance", "40"}, {"Homochromy", "1"}});
  // Both passes read the same stored values, since each ends with Cancel. Grey comes second
  // because the homochromy box is disabled there.
  for (int32_t bits : {24, 8}) {
    SCOPED_TRACE(bits);
    Document(40, 30, bits);
    Open("StubPanels");
    // Leaves a change waiting, which the reset must take over: one run in all and nothing pending
    // afterwards.
    dlg->TxtAngle()->SetText("90");
    // The whole settings file as bytes, so a write to any section would be noticed.
    const std::string file = [] {
      QFile f(QString::fromStdString(SS::FilePath()));
      return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
    }();
    const size_t calls = Rec().Calls.size();
    QKeyEvent alt(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QApplication::sendEvent(dlg.get(), &alt);
    ASSERT_EQ(dlg->CmdCancel()->text(), QStringLiteral("复位"));
    dlg->CmdCancel()->click();
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(Rec().Calls.size(), calls + 1);
    EXPECT_FALSE(dlg->Debounce()->Pending());
    EXPECT_EQ(dlg->SliderAt(0)->Value(), 100);
    EXPECT_EQ(dlg->SliderAt(0)->Max(), 2000);  // the cross style's range again
    // 50 is the factory value; a load without stored values would give 32. In the same way the
    // angle goes to 0 and not to 45.
    EXPECT_EQ(dlg->TxtAt(1)->Text(), "50");
    EXPECT_EQ(dlg->TxtAngle()->Text(), "0");
    EXPECT_EQ(dlg->FilterAngle(), 0);
    EXPECT_EQ(dlg->SplashMode(), 0);
    EXPECT_TRUE(dlg->Opt(Group::Smear, 0)->isChecked());
    EXPECT_EQ(dlg->TxtDotRadius()->Text(), "8");
    EXPECT_EQ(Rec().Calls.back().Angle, 0);
    EXPECT_EQ(dlg->Chk(Check::Homochromy)->isEnabled(), bits != 8);
    // Cleared on colour; on grey the set-up never ticked it and the reset leaves it so.
    EXPECT_FALSE(dlg->Chk(Check::Homochromy)->isChecked());
    QFile f(QString::fromStdString(SS::FilePath()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().toStdString(), file);
    // Letting go of Alt turns the button back into Cancel, so the next click leaves the dialog and
    // restores the document.
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QApplication::sendEvent(dlg.get(), &up);
    dlg->CmdCancel()->click();
    EXPECT_EQ(Bytes(), before);
  }
}

// Answers the open dialog with Path and checks what it was asked for: opening, with the expected
// title and a filter that offers texture files.
class AnswerFile : public CommonDialog::FileDialogProvider {
 public:
  std::string Path;
  int Calls = 0;
  std::string ShowFileDialog(QWidget*, const std::string&, const std::string&, std::string& filter, int32_t&,
                             const std::string& title, bool isOpen, FrmPreview*) override {
    ++Calls;
    EXPECT_TRUE(isOpen);
    EXPECT_EQ(title, "打开");
    EXPECT_NE(filter.find("*.pbt"), std::string::npos);
    return Path;
  }
};

TEST_F(FilterDialogTest, TexturesLoadBeforeTheFirstRunAndACustomOneOnlyOnSuccess) {
  AnswerFile files;
  CommonDialog::SetFileDialogProvider(&files);
  SS::SaveSetting("AddTexture", "TextureIndex", "5");  // not read: every opening starts on item 2
  SS::SaveSetting("AddTexture", "Direction", "3");
  Document(40, 30, 24);
  Open("AddTexture", 0, filterui::FilterCatalogue());
  QComboBox* textures = dlg->Cmb(List::Texture);
  // Eleven built-in textures at 0 to 10, and the entry for a file of one's own at 11.
  ASSERT_EQ(textures->count(), 12);
  EXPECT_EQ(textures->currentIndex(), 2);
  EXPECT_EQ(textures->itemText(11), QStringLiteral("自定义"));
  EXPECT_EQ(dlg->Cmb(List::Direction)->currentIndex(), 3);
  // No tick has fired, so the texture was loaded while opening, in time for the first run.
  ASSERT_NE(dlg->TextureImage(), nullptr);
  EXPECT_EQ(dlg->TextureImage()->Width(), 52);
  // Every built-in picture is there at its size.
  const std::pair<int, int> sizes[] = {{0, 96}, {1, 160}, {3, 100}, {4, 128}, {5, 96},
                                       {6, 75}, {7, 75},  {8, 96},  {9, 75},  {10, 128}};
  // Choosing an item loads its picture at once. Item 2 is left out, as its width of 52 was checked
  // above.
  for (const auto& [index, size] : sizes) {
    textures->setCurrentIndex(index);
    ASSERT_NE(dlg->TextureImage(), nullptr);
    EXPECT_EQ(dlg->TextureImage()->Width(), size) << index;
    EXPECT_EQ(dlg->TextureImage()->Height(), size) << index;
  }
  // The pointer itself is kept: after a failed load the dialog must still hold this same image,
  // not an equal or empty one.
  const CImage* kept = dlg->TextureImage();
  // Not an image, then cancelled: the texture stays and nothing is written.
  const std::string junk = (std::filesystem::temp_directory_path() / "tl_texture_junk.png").string();
  { std::ofstream(junk) << "no picture here"; }
  files.Path = junk;
  textures->setCurrentIndex(11);
  EXPECT_EQ(dlg->TextureImage(), kept);
  EXPECT_EQ(SS::GetSetting("AddTexture", "FileName", ""), "");
  // A real picture: made 24-bit and its path kept at once.
  const std::string good = (std::filesystem::temp_directory_path() / "tl_texture_good.bmp").string();
  {
    CImage pic;
    // Made with 32 bits and unequal sides, so the test can see both the conversion and that it is
    // this picture.
    ASSERT_TRUE(pic.CreateNewImage(7, 5, 32, 0x00FF8040));
    ASSERT_TRUE(pic.SavePictureToFile(good, ImageFormat::ImageFormatBmp, ImageSaveOptions{}));
  }
  files.Path = good;
  // The list already stands on 11, and Qt reports no change when the same index is set again, so
  // it has to move away first.
  textures->setCurrentIndex(2);
  textures->setCurrentIndex(11);
  ASSERT_NE(dlg->TextureImage(), nullptr);
  EXPECT_EQ(dlg->TextureImage()->Width(), 7);
  EXPECT_EQ(dlg->TextureImage()->PixelFormat(), PixelFormat24bppRGB);
  // Written by the choice itself: OK has not been clicked yet.
  EXPECT_EQ(SS::GetSetting("AddTexture", "FileName", ""), good);
  // The reset loads the start texture again.
  QKeyEvent alt(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
  QApplication::sendEvent(dlg.get(), &alt);
  dlg->CmdCancel()->click();
  EXPECT_EQ(textures->currentIndex(), 2);
  EXPECT_EQ(dlg->TextureImage()->Width(), 52);
  // The stored 3 gives way to the reset value 0, and OK below then stores that.
  EXPECT_EQ(dlg->Cmb(List::Direction)->currentIndex(), 0);
  dlg->CmdOk()->click();
  // OK writes the index although opening does not read it.
  EXPECT_EQ(IniValue("AddTexture", "TextureIndex"), "2");
  EXPECT_EQ(IniValue("AddTexture", "Direction"), "0");
  EXPECT_EQ(FilterState::LastFilterName, "纹理化");
  // The provider is a local variable of this test, so the pointer to it must be cleared before the
  // test returns.
  CommonDialog::SetFileDialogProvider(nullptr);
  std::filesystem::remove(junk);
  std::filesystem::remove(good);
}

TEST_F(FilterDialogTest, AKeyWithoutAnEntryKeepsTheDesignedFrame) {
  Document(20, 10, 24);
  Open("NoSuchFilter");
  EXPECT_EQ(dlg->windowTitle(), QStringLiteral("滤镜"));
  // At 15 twips to a pixel the frame is 896 - 6 by 572 - 26, so 890 by 546.
  EXPECT_EQ(dlg->width(), 13440 / 15 - 6);
  EXPECT_EQ(dlg->height(), 8580 / 15 - 26);
  EXPECT_FALSE(dlg->SliderAt(0)->isVisibleTo(dlg.get()));
  EXPECT_TRUE(dlg->PicPanel(13)->isVisibleTo(dlg.get()));
  // Without an entry there is no filter to run, so OK has to leave the picture as it is.
  dlg->CmdOk()->click();
  EXPECT_EQ(Bytes(), before);
}

}  // namespace

namespace {

// The widgets Tab visits from OK until it comes back there.
std::vector<QWidget*> TabStops(QWidget& dialog, QWidget* first) {
  // Focus only arrives in the active window, so the dialog is activated and the events processed
  // before the walk starts.
  dialog.activateWindow();
  QApplication::setActiveWindow(&dialog);
  first->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  std::vector<QWidget*> stops;
  // The limit ends the walk if the focus never comes back to the start; 60 is well above the ten
  // stops expected.
  for (int i = 0; i < 60; ++i) {
    QWidget* now = QApplication::focusWidget();
    // The start is accepted on the first pass and ends the walk on any later one, so it is listed
    // once.
    if (!now || (i > 0 && now == first)) break;
    stops.push_back(now);
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    // The key goes to the control that has the focus, as it would from the keyboard, so one that
    // keeps Tab for itself would stop the walk.
    QApplication::sendEvent(now, &tab);
    QApplication::processEvents();
  }
  return stops;
}

TEST_F(FilterDialogTest, EveryTabStopLiesInTheDialogAndShowsWhereTheFocusIs) {
  Document(20, 10, 24);
  Open("StubPlain");
  const auto* mark = dlg->findChild<controls::FocusMark*>();
  ASSERT_TRUE(mark);
  // Collected first as a list, because the loop below moves the focus itself.
  const std::vector<QWidget*> stops = TabStops(*dlg, dlg->CmdOk());
  const QRect client = dlg->rect();
  for (QWidget* stop : stops) {
    dlg->activateWindow();
    stop->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    // Stops may sit inside panels, so their place is mapped to the dialog before it is compared
    // with the client area.
    const QRect placed(stop->mapTo(dlg.get(), QPoint(0, 0)), stop->size());
    EXPECT_TRUE(client.contains(placed)) << stop->metaObject()->className();
    if (qobject_cast<QLineEdit*>(stop)) continue;  // the caret shows the focus
    EXPECT_EQ(mark->Marked(), stop) << stop->metaObject()->className();
    // An empty rectangle would count as drawn nowhere, so it is ruled out before its position is
    // checked.
    EXPECT_FALSE(mark->MarkRect().isEmpty());
    EXPECT_TRUE(placed.contains(mark->MarkRect())) << stop->metaObject()->className();
  }
  // OK, Cancel, the preview box, both zoom buttons, two rows of box and slider, the angle box.
  const auto has = [&](QWidget* w) { return std::find(stops.begin(), stops.end(), w) != stops.end(); };
  EXPECT_TRUE(has(dlg->CmdCancel()));
  EXPECT_TRUE(has(dlg->SliderAt(0)));
  EXPECT_TRUE(has(dlg->SliderAt(1)));
  EXPECT_TRUE(has(dlg->TxtAt(1)->EditWindow()));
  // Five buttons and boxes, two rows with two stops each and the angle box: 5 + 4 + 1.
  EXPECT_EQ(stops.size(), 10u);
  // The mark is drawn: a dotted line in the text colour round the slider.
  dlg->SliderAt(0)->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  const QImage shown = dlg->grab().toImage();
  const QRect r = mark->MarkRect();
  // The dotted line has a dot in its top left corner, so that pixel must have the text colour.
  EXPECT_EQ(shown.pixelColor(r.left(), r.top()), dlg->palette().color(QPalette::WindowText));
}

TEST_F(FilterDialogTest, PanelsLabelsButtonsAndTheDialStandOnTheDialogsFace) {
  Document(20, 10, 24);
  Open("StubPanels");
  // The expected ground is a fixed colour and not read from the palette, so a system theme that
  // gets through is noticed.
  const QColor face(236, 233, 216);
  const QImage shown = dlg->grab().toImage();
  // The dialog's ground, a shown option panel's ground and the dial's square.
  QWidget* splash = dlg->PicPanel(2);
  ASSERT_TRUE(splash->isVisible());
  // A point near the panel's lower right corner, where its ground should show and no control is in
  // the way.
  const QPoint inPanel = splash->mapTo(dlg.get(), QPoint(splash->width() - 6, splash->height() - 4));
  const QPoint dial = dlg->PicAngle()->mapTo(dlg.get(), QPoint(0, 0));
  for (const QPoint p : {QPoint(dlg->width() - 3, dlg->height() - 3), inPanel, dial})
    EXPECT_EQ(shown.pixelColor(p), face) << p.x() << "," << p.y();
  // The group titles in the highlight colour.
  int titles = 0;
  // The title is found by its text, which begins with a space; other labels are passed over.
  for (QLabel* title : splash->findChildren<QLabel*>()) {
    if (title->text() != QStringLiteral(" 模式")) continue;
    EXPECT_EQ(title->palette().color(QPalette::WindowText), title->palette().color(QPalette::Highlight));
    ++titles;
  }
  // Without this count the test would pass even if the loop had found no title at all.
  EXPECT_EQ(titles, 1);
}

}  // namespace
