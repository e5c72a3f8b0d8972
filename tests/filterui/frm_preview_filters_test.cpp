// The filter dialog on stand-in filters that record their arguments: the debounce and
// its measured wait, commit and the ways out on every format, the centre, the pane's
// pointer handling, the angle box and dial, and a real filter through the dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "adjust/ui/picture_box.h"
#include "adjust/ui/stub_adjust_dialog.h"
#include "controls/slider.h"
#include "controls/text_box.h"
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
Recorder& Rec() {
  static Recorder r;
  return r;
}

// Adds S1 to every byte of the image (alpha too, harmless here) and moves the clock on.
bool AddS1(CImage& img, const FilterInputs& in) {
  Rec().Calls.push_back(in);
  if (Rec().Clock) Rec().Clock->now += Rec().RunMs;
  uint8_t* p = img.Pointer();
  for (int64_t i = 0; i < int64_t(img.Stride()) * img.Height(); ++i) p[i] = uint8_t(p[i] + in.S1);
  return true;
}

bool RunCanny(CImage& img, const FilterInputs& in) { return img.EdgeCanny(in.S1, in.S2, in.S3); }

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
};
static_assert(filterui::CheckEntries(kStubs));

class FilterDialogTest : public test::CanvasTest {
 public:
  void SetUp() override {
    CanvasTest::SetUp();
    for (const char* s : {"StubPlain", "StubCenter", "Canny"}) SS::DeleteSection(s);
    Rec() = Recorder{};
    Rec().Clock = &clock;
    FilterState::LastFilterName.clear();
  }
  void TearDown() override {
    dlg.reset();
    CanvasTest::TearDown();
  }
  void Document(int32_t w, int32_t h, int32_t bits) {
    Load(w, h, bits);
    before = Bytes();
    beforePalette = canvas->Cimg->Palette();
  }
  void Open(const char* key, uint32_t firstRunMs = 0) {
    FilterState::CurrentFilterKey = key;
    dlg = std::make_unique<FrmPreViewFilters>(*canvas, kStubs);
    auto ticks = std::make_unique<test::FakeTicks>(50);
    Ticks = ticks.get();
    dlg->UseTiming(std::move(ticks), clock);
    dlg->UseTimeOfDay([] { return 1234.5; });
    Rec().RunMs = firstRunMs;
    ASSERT_TRUE(dlg->Load());
    Rec().RunMs = 0;
    dlg->show();
  }
  std::vector<uint8_t> Bytes() const {
    const CImage& img = *canvas->Cimg;
    return std::vector<uint8_t>(img.Pointer(), img.Pointer() + int64_t(img.Stride()) * img.Height());
  }
  std::vector<uint8_t> Plus(int add) const {
    std::vector<uint8_t> out = before;
    for (uint8_t& b : out) b = uint8_t(b + add);
    return out;
  }
  int32_t Steps() const { return canvas->History().HistoryTop(); }
  void Tick(int n) {
    for (int i = 0; i < n; ++i) Ticks->Fire();
  }

  test::FakeClock clock;
  test::FakeTicks* Ticks = nullptr;
  std::unique_ptr<FrmPreViewFilters> dlg;
  std::vector<uint8_t> before;
  ColorPalette beforePalette;
};

TEST_F(FilterDialogTest, TheFirstRunSetsTheWaitOnceAndTheRunComesOnTheTickAfterIt) {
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
    Tick(delay);
    EXPECT_EQ(Rec().Calls.size(), 1u);
    Tick(1);
    ASSERT_EQ(Rec().Calls.size(), 2u);
    EXPECT_EQ(Rec().Calls.back().S1, 9);
    EXPECT_EQ(dlg->SliderAt(0)->Value(), 9);
    EXPECT_EQ(dlg->Debounce()->RefreshDelay(), delay);
    dlg.reset();
    Rec().Calls.clear();
  }
}

TEST_F(FilterDialogTest, ADragRunsNothingUntilTheRelease) {
  Document(20, 10, 24);
  Open("StubPlain", 100);
  for (int v = 4; v < 20; ++v) {
    dlg->SliderAt(0)->SetValue(v);
    Tick(1);
  }
  EXPECT_EQ(Rec().Calls.size(), 1u);
  EXPECT_EQ(dlg->TxtAt(0)->Text(), "19");
  emit dlg->SliderAt(0)->MouseUp();
  ASSERT_EQ(Rec().Calls.size(), 2u);
  EXPECT_EQ(Rec().Calls.back().S1, 19);
  EXPECT_FALSE(dlg->Debounce()->Pending());
  emit dlg->SliderAt(0)->MouseUp();  // nothing pending: nothing runs
  EXPECT_EQ(Rec().Calls.size(), 2u);
}

class CommitFormats : public FilterDialogTest, public ::testing::WithParamInterface<int> {};

TEST_P(CommitFormats, OkLeavesOneStepAndEveryOtherWayOutNone) {
  Document(30, 20, GetParam());
  Open("StubPlain");
  dlg->TxtAt(0)->SetText("7");
  Tick(1);
  const std::vector<uint8_t> result = Bytes();
  EXPECT_EQ(result, Plus(7));
  dlg->CmdOk()->click();
  EXPECT_TRUE(dlg->IsApplied());
  EXPECT_EQ(Steps(), 1);
  EXPECT_EQ(Bytes(), result);
  EXPECT_TRUE(canvas->NeedWriteToHistory());
  EXPECT_EQ(FilterState::LastFilterName, "测试滤镜");
  EXPECT_EQ(SS::GetSetting("StubPlain", "Amount", ""), "7");
  EXPECT_EQ(SS::GetSetting("StubPlain", "Angle", ""), "30");
  canvas->Undo();
  EXPECT_EQ(Bytes(), before);
  EXPECT_EQ(canvas->Cimg->Palette().Count, beforePalette.Count);
  EXPECT_TRUE(std::equal(beforePalette.Entries, beforePalette.Entries + beforePalette.Count,
                         canvas->Cimg->Palette().Entries));

  const std::pair<const char*, std::function<void(FrmPreViewFilters&)>> ways[] = {
      {"cancel", [](FrmPreViewFilters& d) { d.CmdCancel()->click(); }},
      {"esc", [](FrmPreViewFilters& d) {
         QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
         QApplication::sendEvent(d.TxtAt(0)->EditWindow(), &esc);
       }},
      {"close box", [](FrmPreViewFilters& d) { d.close(); }},
  };
  for (const auto& [name, leave] : ways) {
    SCOPED_TRACE(name);
    Open("StubPlain");
    dlg->TxtAt(0)->SetText("11");
    Tick(1);
    dlg->TxtAt(0)->SetText("12");  // still pending
    leave(*dlg);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(Steps(), 1);
    EXPECT_TRUE(canvas->NeedWriteToHistory());
    EXPECT_EQ(SS::GetSetting("StubPlain", "Amount", ""), "7");
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, CommitFormats, ::testing::Values(24, 32, 8));

TEST_F(FilterDialogTest, OkRunsAPendingChangeFirstAndThePreviewBoxOnlyChangesTheView) {
  Document(20, 10, 24);
  Open("StubPlain");
  dlg->ChkPreview()->click();  // off: runs go on, the view keeps the old image
  dlg->TxtAt(0)->SetText("4");
  Tick(1);
  EXPECT_EQ(Rec().Calls.size(), 2u);
  EXPECT_EQ(Bytes(), Plus(4));
  EXPECT_EQ(Buffer(canvas->Geometry().PlacementX + 2, canvas->Geometry().PlacementY + 1), PatternBgr(2, 1));
  dlg->ChkPreview()->click();  // on again: drawn, not run
  EXPECT_EQ(Rec().Calls.size(), 2u);
  dlg->TxtAt(0)->SetText("6");
  dlg->CmdOk()->click();
  EXPECT_EQ(Rec().Calls.size(), 3u);
  EXPECT_EQ(Bytes(), Plus(6));
  EXPECT_EQ(SS::GetSetting("StubPlain", "Amount", ""), "6");
}

TEST_F(FilterDialogTest, CentreStartsInTheSelectionAndARightClickMovesIt) {
  Document(1000, 600, 24);
  Open("StubCenter");
  EXPECT_EQ(dlg->FilterCenterX(), 500);  // (0 + 999) / 2, halves to even
  EXPECT_EQ(dlg->FilterCenterY(), 300);
  EXPECT_EQ(Rec().Calls.back().CenterX, 500);
  test::SendMouse(dlg->PicPreview(), QEvent::MouseButtonPress, QPoint(128, 0), Qt::RightButton, Qt::RightButton);
  EXPECT_EQ(dlg->FilterCenterX(), 500);
  EXPECT_EQ(dlg->FilterCenterY(), 172);
  EXPECT_TRUE(dlg->Debounce()->Pending());
  // The release draws the cross, in red, at the new centre.
  test::SendMouse(dlg->PicPreview(), QEvent::MouseButtonRelease, QPoint(128, 0), Qt::RightButton, Qt::NoButton);
  const QImage shown = dlg->PicPreview()->Snapshot();
  EXPECT_EQ(shown.pixel(128, 5) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(shown.pixel(129, 10) & 0xFFFFFF, 0xFF0000u);
  EXPECT_NE(shown.pixel(128, 11) & 0xFFFFFF, 0xFF0000u);
  // Not held to the image.
  test::SendMouse(dlg->PicPreview(), QEvent::MouseButtonPress, QPoint(256, 256), Qt::RightButton, Qt::RightButton);
  Tick(1);
  EXPECT_EQ(Rec().Calls.back().CenterX, 628);
  EXPECT_EQ(Rec().Calls.back().CenterY, 428);
}

TEST_F(FilterDialogTest, PanningShowsTheBackupAndTheReleaseTheResult) {
  Document(1000, 600, 24);
  Open("StubPlain");  // +3 on every byte
  const int32_t scroll = dlg->Geometry().X.Scroll;
  test::Press(dlg->PicPreview(), QPoint(100, 100));
  test::Drag(dlg->PicPreview(), QPoint(90, 100));
  EXPECT_EQ(dlg->Geometry().X.Scroll, scroll + 10);
  QImage shown = dlg->PicPreview()->Snapshot();
  EXPECT_EQ(shown.pixel(0, 0) & 0xFFFFFF, PatternPixel(scroll + 10, dlg->Geometry().Y.Scroll));
  test::Release(dlg->PicPreview(), QPoint(90, 100));
  shown = dlg->PicPreview()->Snapshot();
  EXPECT_EQ(shown.pixel(0, 0) & 0xFFFFFF, PatternPixel(scroll + 10, dlg->Geometry().Y.Scroll) + 0x030303u);
  EXPECT_EQ(Rec().Calls.size(), 1u);
  dlg->ZoomIn()->click();
  EXPECT_EQ(dlg->LblTip()->text(), QStringLiteral("200%"));
}

TEST_F(FilterDialogTest, TheAngleRunsAsTheBoxShowsItAndNeverAsAnEmptyText) {
  Document(20, 10, 24);
  Open("StubPlain");
  EXPECT_EQ(Rec().Calls.back().Angle, 30);
  dlg->TxtAngle()->SetText("");  // drops what waited; the run keeps the last accepted text
  dlg->TxtAt(1)->SetText("8");
  Tick(1);
  EXPECT_EQ(Rec().Calls.back().Angle, 30);
  // Wheel at 0 goes round to 359.
  dlg->TxtAngle()->SetText("0");
  emit dlg->TxtAngle()->MouseWheel(platform::WPARAM(0xFF880000u), 0);
  EXPECT_EQ(dlg->TxtAngle()->Text(), "359");
  // A dial press whose release never comes does not leave the dialog busy.
  test::Press(dlg->PicAngle(), QPoint(28, 8));
  EXPECT_TRUE(dlg->IsBusy());
  QEvent ungrab(QEvent::UngrabMouse);
  QApplication::sendEvent(dlg->PicAngle(), &ungrab);
  EXPECT_FALSE(dlg->IsBusy());
  // A release on the dial takes its direction.
  test::Press(dlg->PicAngle(), QPoint(28, 8));
  test::Release(dlg->PicAngle(), QPoint(28, 8));
  EXPECT_EQ(dlg->TxtAngle()->Text(), "45");
  Tick(1);
  EXPECT_EQ(Rec().Calls.back().Angle, 45);
}

TEST_F(FilterDialogTest, DamagedStoredValuesAndOddSizesOpenSafely) {
  SS::SaveSetting("StubPlain", "Amount", "abc");
  SS::SaveSetting("StubPlain", "Angle", "999");
  SS::SaveSetting("StubPlain", "PreView", "x");
  SS::SaveSetting("StubPlain", "FormLeft", "1e30");
  for (const auto& [w, h] : {std::pair{1, 1}, std::pair{1, 1000}}) {
    Document(w, h, 32);
    Open("StubPlain");
    EXPECT_EQ(Rec().Calls.back().S1, 3);
    EXPECT_EQ(Rec().Calls.back().Angle, 30);
    for (int i = 0; i < 25; ++i) dlg->ZoomOut()->click();
    for (int i = 0; i < 25; ++i) dlg->ZoomIn()->click();
    dlg->CmdOk()->click();
    canvas->Undo();
    EXPECT_EQ(Bytes(), before);
  }
}

TEST_F(FilterDialogTest, CannyThroughTheDialogEqualsTheDirectCall) {
  Document(40, 30, 8);
  ASSERT_EQ(canvas->Cimg->PixelFormat(), PixelFormat8bppGray);
  Open("Canny");
  EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Canny算子"));
  dlg->TxtAt(0)->SetText("3");
  Tick(1);
  dlg->CmdOk()->click();
  const std::vector<uint8_t> viaDialog = Bytes();
  canvas->Undo();
  ASSERT_TRUE(canvas->Cimg->EdgeCanny(3, 80, 40));
  EXPECT_EQ(Bytes(), viaDialog);
}

}  // namespace
