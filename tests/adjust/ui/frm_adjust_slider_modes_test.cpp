// The slider modes of the multi-mode adjustment dialog: what a drag, a typed value and
// a wheel step make of the parameters, the runs at opening, the presets and resets, the
// threshold histogram, the colour-balance tones, the gradient strip and the shadows and
// highlights rows.
#include <cstring>
#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>

#include "adjust/ui/adjust_pictures.h"
#include "adjust/ui/curves_levels_frame.h"
#include "controls/slider.h"
#include "controls/text_box.h"
#include "controls/xp_combox.h"
#include "frm_adjust_fixture.h"
#include "settings/app_settings.h"

namespace {

using test::ClickAt;
using test::FrmAdjustTest;
using test::Mouse;
namespace SS = platform::SettingsStore;

// Exercises the slider modes of the adjustment dialog by sending mouse, wheel and text input to
// its controls and comparing the recorded operation arguments with the texts and thumbs shown.
// Typed values and dragged sliders start a countdown that the tests advance by hand with fake
// ticks, while releases, presets, option buttons and OK are expected to run at once. Further tests
// check the drawn histogram and gradient strip pixel by pixel, the layout of each mode, and that
// OK, Cancel and undo leave the right image. The dialog from one case is destroyed before the next
// one opens on the shared canvas.
struct DragCase {
  const char* Key;
  int32_t Slider;
  double X;
  std::vector<int32_t> Args;  // of the run at release
  const char* Text;
  int32_t Thumb;
};

class SliderDrags : public FrmAdjustTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(SliderDrags, PointerToValueTextThumbAndOneRunAtRelease) {
  const DragCase& c = GetParam();
  MakeDocument(8, 6, 24);
  Open(c.Key);
  // Some modes already run once at opening, such as Posterize and Threshold, so the run at release
  // is counted from here and not from zero.
  const size_t opening = dlg->Calls.size();
  adjust_ui::PictureSlider* s = dlg->ModeSlider(c.Slider);
  Mouse(s, QEvent::MouseButtonPress, QPointF(c.X, 4));
  EXPECT_TRUE(dlg->IsUpdating());
  EXPECT_EQ(dlg->Calls.size(), opening);  // the drag waits for the countdown
  Mouse(s, QEvent::MouseButtonRelease, QPointF(c.X, 4));
  EXPECT_FALSE(dlg->IsUpdating());
  ASSERT_EQ(dlg->Calls.size(), opening + 1);
  EXPECT_EQ(LastArgs(), c.Args);
  EXPECT_EQ(dlg->ModeBox(c.Slider)->Text(), c.Text);
  EXPECT_EQ(s->ThumbPos(), c.Thumb);
}

// The thumb is X - 4, held to the slider's ends, and the value follows from it. Brightness at 150
// gives thumb 146 and 146 - 100 = +46; -40 is held at thumb 0, which is -100. Posterize adds 2, so
// thumb 253 is level 255. Hue spreads 180 over 100 pixels: thumb 101 is 1.8, rounded to 2. The
// colour-balance value lands at index 5, the third slider of the midtones (1 * 3 + 2).
INSTANTIATE_TEST_SUITE_P(
    Cases, SliderDrags,
    ::testing::Values(DragCase{"BrightAndContrast", 0, 150, {46, 0}, "+46", 146},
                      DragCase{"BrightAndContrast", 0, 104, {0, 0}, "0", 100},
                      DragCase{"BrightAndContrast", 1, -40, {0, -100}, "-100", 0},
                      DragCase{"Exposure", 1, 30, {0, -74}, "-74", 26},
                      DragCase{"Posterize", 0, 4, {2}, "2", 0},
                      DragCase{"Posterize", 0, 300, {255}, "255", 253},
                      DragCase{"Threshold", 0, 132, {128}, "128", 128},
                      DragCase{"ColorBalance", 2, 54, {0, 0, 0, 0, 0, -50, 0, 0, 0, 1}, "-50", 50},
                      DragCase{"AdjustHSB", 0, 105, {2, 0, 0, 0}, "+2", 101},
                      DragCase{"AdjustHSB", 0, 204, {180, 0, 0, 0}, "+180", 200},
                      DragCase{"AdjustHSB", 2, 4, {0, 0, -100, 0}, "-100", 0}));

TEST_F(FrmAdjustTest, HoverZonesFollowTheModeAndTheThresholdThumbStaysAtItsValue) {
  MakeDocument(8, 6, 24);
  Open("BrightAndContrast");
  adjust_ui::PictureSlider* s = dlg->ModeSlider(0);
  // With the thumb at 100 the hot zone runs from 101 to 107, both ends included; moving without a
  // button lights the thumb but must not shift it.
  const std::pair<double, bool> points[] = {{100, false}, {101, true}, {107, true}, {108, false}};
  for (const auto& [x, lit] : points) {
    Mouse(s, QEvent::MouseMove, QPointF(x, 4), Qt::NoButton);
    EXPECT_EQ(s->ThumbHover(), lit) << x;
    EXPECT_EQ(s->ThumbPos(), 100);
  }
  // Open builds the new dialog before its assignment drops the old one, so without this reset two
  // dialogs would exist on the same canvas for a moment.
  dlg.reset();
  Open("Threshold");
  // A pointer at 130 would mean value 126 if hovering moved the thumb; it has to stay at 128.
  Mouse(dlg->ModeSlider(0), QEvent::MouseMove, QPointF(130, 4), Qt::NoButton);
  EXPECT_TRUE(dlg->ModeSlider(0)->ThumbHover());
  EXPECT_EQ(dlg->ModeSlider(0)->ThumbPos(), 128);
  dlg.reset();
  Open("ColorBalance");  // no hover on the balance sliders
  Mouse(dlg->ModeSlider(0), QEvent::MouseMove, QPointF(104, 4), Qt::NoButton);
  EXPECT_FALSE(dlg->ModeSlider(0)->ThumbHover());
}

TEST_F(FrmAdjustTest, HueSliderSwitchesThePresetAtEveryStepAndTypedHueMovesTheThumb) {
  MakeDocument(8, 6, 24);
  Open("AdjustHSB");
  EXPECT_EQ(dlg->Debounce()->RefreshDelay(), 4);
  EXPECT_EQ(dlg->CmbPreset()->ListIndex(), 0);
  // The offset is 150 - 4 - 100 = 46, and 46 * 1.8 = 82.8 is kept as hue 83.
  Mouse(dlg->ModeSlider(0), QEvent::MouseButtonPress, QPointF(150, 4));
  EXPECT_EQ(dlg->CmbPreset()->ListIndex(), 4);  // before the release
  EXPECT_EQ(dlg->HsbThumbOffsets()[0], 46);
  EXPECT_EQ(dlg->HsbValues()[0], 83);  // 82.8
  Mouse(dlg->ModeSlider(0), QEvent::MouseButtonRelease, QPointF(150, 4));
  // A typed hue is converted back to a position: 90 / 1.8 = 50, so the thumb goes to 100 + 50 =
  // 150.
  dlg->ModeBox(0)->SetText("90");
  EXPECT_EQ(dlg->ModeSlider(0)->ThumbPos(), 150);
  EXPECT_EQ(dlg->HsbThumbOffsets()[0], 46);  // the offsets keep what the drag left
  // Five ticks outlast the delay of 4. The run must take 90 from the box, although the drag offset
  // still stands for 83.
  Tick(5);
  EXPECT_EQ(LastArgs(), (std::vector<int32_t>{90, 0, 0, 0}));
}

TEST_F(FrmAdjustTest, ComplementPresetAndTheHueReset) {
  MakeDocument(8, 6, 24);
  Open("AdjustHSB");
  dlg->CmbPreset()->SetListIndex(2);
  EXPECT_EQ(dlg->ModeBox(0)->Text(), "+180");
  EXPECT_EQ(dlg->ModeBox(1)->Text(), "+100");
  EXPECT_EQ(dlg->ModeBox(2)->Text(), "0");
  // Hue 180 / 1.8 and saturation 100 both reach the right end at 100 + 100, while lightness 0
  // stays in the middle.
  const int32_t thumbs[3] = {200, 200, 100};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(dlg->ModeSlider(i)->ThumbPos(), thumbs[i]);
  // This mode has no run at opening, so the single call is the preset's own, even though it wrote
  // three boxes.
  ASSERT_EQ(dlg->Calls.size(), 1u);
  EXPECT_EQ(LastArgs(), (std::vector<int32_t>{180, 100, 0, 0}));
  EXPECT_FALSE(dlg->Debounce()->Pending());  // the boxes' writes start no countdown

  // Alt held: Cancel resets and the dialog stays open.
  ClickReset();
  EXPECT_TRUE(dlg->isVisible());
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(dlg->ModeBox(i)->Text(), "0");
    EXPECT_EQ(dlg->ModeSlider(i)->ThumbPos(), 100);
    EXPECT_FALSE(dlg->ModeSlider(i)->ThumbHover());
  }
  // The reset is expected to run again with zeros, so that the preview drops the preset's colours
  // too.
  EXPECT_EQ(LastArgs(), (std::vector<int32_t>{0, 0, 0, 0}));
}

TEST_F(FrmAdjustTest, TypedTextsAndWheelSteps) {
  MakeDocument(8, 6, 24);
  Open("Posterize");
  controls::TextBox* level = dlg->ModeBox(0);
  EXPECT_EQ(level->Text(), "4");
  // An angle delta of 120 is one wheel notch. The event goes to the inner edit window, which is
  // the widget that would receive it from the user.
  QWheelEvent up(QPointF(5, 5), level->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                 Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(level->EditWindow(), &up);
  EXPECT_EQ(level->Text(), "+5");
  EXPECT_EQ(dlg->PosterizeLevel(), 5);
  // The slider starts at level 2, so level 5 sits at thumb 5 - 2 = 3.
  EXPECT_EQ(dlg->ModeSlider(0)->ThumbPos(), 3);
  level->SetText("300");  // beyond the range: nothing taken
  EXPECT_EQ(dlg->PosterizeLevel(), 5);

  // An unfinished text drops a waiting run in a signed box, and leaves it in the threshold box.
  dlg.reset();
  Open("BrightAndContrast");
  dlg->ModeBox(0)->SetText("20");
  EXPECT_TRUE(dlg->Debounce()->Pending());
  // Writing to the inner edit window mimics typing; a lone minus sign is not yet a number, so the
  // run waiting for 20 is dropped.
  dlg->ModeBox(0)->EditWindow()->setText(QStringLiteral("-"));
  EXPECT_FALSE(dlg->Debounce()->Pending());
  dlg.reset();
  Open("Threshold");
  dlg->ModeBox(0)->SetText("20");
  dlg->ModeBox(0)->SetText("");
  EXPECT_TRUE(dlg->Debounce()->Pending());
  // The emptied box left the countdown alive, so it still runs, with the last valid value, 20.
  Tick(4);
  EXPECT_EQ(LastArgs(), (std::vector<int32_t>{20}));
}

TEST_F(FrmAdjustTest, OpeningRunsAndStoredPreviewOff) {
  struct Case {
    const char* Key;
    std::vector<int32_t> Args;  // empty: no run at opening
  };
  // The lists hold the arguments the opening run must pass. HighLow has eight rows but ten
  // arguments, because the value of its last row, 100, is passed three times.
  const Case cases[] = {{"BrightAndContrast", {}},
                        {"Exposure", {}},
                        {"Posterize", {4}},
                        {"Threshold", {128}},
                        {"Equalize", {1, 1}},
                        {"ColorBalance", {}},
                        {"GradientMap", {0, 0}},
                        {"AdjustHSB", {}},
                        {"HighLow", {35, 50, 90, 0, 50, 0, 30, 100, 100, 100}}};
  MakeDocument(8, 6, 24);
  for (const Case& c : cases) {
    Open(c.Key);
    EXPECT_EQ(dlg->windowTitle().toStdString(), adjust_ui::FindAdjustMode(c.Key)->Caption);
    // Checked with ASSERT because LastArgs below is only meaningful once the number of runs is
    // right.
    ASSERT_EQ(dlg->Calls.size(), c.Args.empty() ? 0u : 1u) << c.Key;
    if (!c.Args.empty()) {
      EXPECT_EQ(LastArgs(), c.Args) << c.Key;
    }
    dlg->reject();
    dlg.reset();
    // The dialog is closed and destroyed by now, so this compares the document itself and shows
    // that cancelling left nothing of the preview in it.
    EXPECT_EQ(Bytes(), before) << c.Key;
  }
  // With the preview stored off nothing runs at opening; OK computes the result from the
  // values shown and commits it as one step.
  SS::SaveSetting("Threshold", "PreView", "0");
  Open("Threshold");
  EXPECT_TRUE(dlg->Calls.empty());
  EXPECT_EQ(Bytes(), before);
  dlg->CmdOk()->click();
  EXPECT_EQ(Steps(), 1);
  ASSERT_EQ(dlg->Calls.size(), 1u);
  EXPECT_EQ(LastArgs(), (std::vector<int32_t>{128}));
  canvas->Undo();
  EXPECT_EQ(Bytes(), before);
  // Committing must not switch the stored preview flag back on.
  EXPECT_EQ(SS::GetSetting("Threshold", "PreView", ""), "0");
}

TEST_F(FrmAdjustTest, OkCommitsThePosterizedImageAsOneStepThatUndoes) {
  MakeDocument(16, 8, 24);
  // The expected bytes come from posterizing a clone directly, so the dialog's path is measured
  // against the operation itself.
  CImagePtr expected = canvas->Cimg->CloneImage();
  CSelection whole;
  expected->SetSelection(&whole);
  expected->Posterize(7);
  // The selection is declared after the clone and is destroyed before it, so the clone must not
  // keep pointing at it.
  expected->SetSelection(nullptr);
  const std::vector<uint8_t> want = test::PixelBytes(*expected);
  Open("Posterize");
  dlg->ModeBox(0)->SetText("7");
  dlg->CmdOk()->click();  // the waiting run is computed for the commit
  EXPECT_EQ(Steps(), 1);
  EXPECT_EQ(Bytes(), want);
  canvas->Undo();
  EXPECT_EQ(Bytes(), before);
}

TEST_F(FrmAdjustTest, ThresholdHistogramBarsAndBand) {
  // Colour bytes 10 (x12), 200 (x6) and 255 (x6): three pixels of every level but 10
  // twice, so 10 is the tallest bin and the others half its height.
  MakeDocument(4, 2, 24);
  // The pixels are written after MakeDocument and before Open, so that the histogram is built from
  // them. Rows are reached through the stride, which can be wider than 4 * 3 bytes.
  uint8_t* px = canvas->Cimg->Pointer();
  const uint8_t values[8] = {10, 10, 10, 10, 200, 200, 255, 255};
  for (int32_t i = 0; i < 8; ++i) {
    uint8_t* p = px + (i / 4) * canvas->Cimg->Stride() + (i % 4) * 3;
    p[0] = p[1] = p[2] = values[i];
  }
  std::array<int32_t, 256> independent{};
  // A grey pixel adds its level once for each of three channels: four pixels of 10 give 12, and
  // two pixels of 200 give 6.
  for (uint8_t v : values) independent[v] += 3;
  Open("Threshold");
  QImage shot = dlg->PicHist()->Snapshot();
  auto barHeight = [&shot](int32_t bin) {
    int32_t h = 0;
    // Column 0 and row 0 belong to the frame, so bin n is drawn in column n + 1 and a full bar
    // covers rows 1 to 100.
    for (int32_t y = 1; y <= 100; ++y) h += shot.pixelColor(bin + 1, y) == QColor(0, 0, 0) ? 1 : 0;
    return h;
  };
  for (int32_t bin = 0; bin < 256; ++bin) {
    // Bin 10 gets 12 * 100 / 12 = 100 rows, bins 200 and 255 get 6 * 100 / 12 = 50, and an empty
    // bin gets none.
    const int32_t want = independent[size_t(bin)] == 0 ? 0 : RoundHalfEven(independent[size_t(bin)] * 100.0 / 12);
    EXPECT_EQ(barHeight(bin), want) << bin;
  }
  EXPECT_EQ(barHeight(10), 100);
  EXPECT_EQ(shot.pixelColor(0, 0), QColor(178, 178, 178));
  EXPECT_EQ(shot.pixelColor(257, 50), QColor(228, 228, 228));

  // A band from 50 to 20: columns 20..49 and rows 1..100 inverted, nothing else.
  QWidget* hist = dlg->PicHist();
  // The fractions are cut off: if 50.6 were rounded to 51, column 50 would be inverted as well.
  // Dragging leftwards also checks that the two ends are put in order.
  Mouse(hist, QEvent::MouseButtonPress, QPointF(50.6, 40));
  Mouse(hist, QEvent::MouseMove, QPointF(20.4, 40));
  const QImage band = dlg->PicHist()->Snapshot();
  for (int32_t y = 0; y < 102; ++y)
    for (int32_t x = 0; x < 258; ++x) {
      const bool inside = x >= 20 && x < 50 && y >= 1 && y <= 100;
      // The mask leaves the alpha byte out, so just the three colour channels are compared and
      // inverted.
      const QRgb want = inside ? (~shot.pixel(x, y) & 0xFFFFFF) : (shot.pixel(x, y) & 0xFFFFFF);
      ASSERT_EQ(band.pixel(x, y) & 0xFFFFFF, want) << x << "," << y;
    }
  Mouse(hist, QEvent::MouseButtonRelease, QPointF(20, 40));
  // The band lives only while the button is held. Dragging over the histogram neither changes the
  // threshold nor adds a run to the one at opening.
  EXPECT_EQ(dlg->PicHist()->Snapshot(), shot);
  EXPECT_EQ(dlg->ThresholdValue(), 128);
  EXPECT_EQ(dlg->Calls.size(), 1u);
}

TEST_F(FrmAdjustTest, LargeSelectionsFlattenTheTallBinsAndEmptyBinsStayEmpty) {
  // 100 x 30 of one grey: 3000 pixels, N = 9000 > 6400, so the scale is 9000 / 64.
  std::array<int32_t, 256> counts{};
  counts[7] = 9000;
  counts[8] = 1;
  // 9000 / 64 = 140.6 is rounded to 141. Bin 7 is far above that and is held at 100 rows; bin 8
  // comes to 1 / 141 * 100 = 0.7 and shows one pixel.
  const int32_t scale = adjust_ui::HistogramScale(counts, 3000, 6400);
  EXPECT_EQ(scale, 141);  // 140.6
  const QImage img = adjust_ui::HistogramPicture(counts, scale, Qt::black);
  EXPECT_EQ(img.pixelColor(8, 1), QColor(0, 0, 0));    // full height
  EXPECT_EQ(img.pixelColor(9, 100), QColor(0, 0, 0));  // at least one pixel
  EXPECT_EQ(img.pixelColor(9, 99), QColor(240, 240, 240));
  // Bin 9 is empty, so even its lowest row keeps the background: the minimum of one pixel applies
  // to bins with a count.
  EXPECT_EQ(img.pixelColor(10, 100), QColor(240, 240, 240));
}

TEST(HistogramPicture, SameAsThePaintedFrameAndBars) {
  std::array<int32_t, 256> counts{};
  // Every 23rd bin from 14 on is set to zero, so gaps occur among the bars; the other counts go up
  // to 1499 at most, on both sides of the scale of 1400.
  for (size_t i = 0; i < 256; ++i) counts[i] = int32_t((i * 37 + 11) % 23 == 0 ? 0 : (i * i * 7) % 1500);
  counts[200] = 5000;  // above the scale: held at 100
  const int32_t scale = 1400;
  QImage painted(258, 102, QImage::Format_RGB888);
  painted.fill(QColor(240, 240, 240));
  QPainter p(&painted);
  p.setPen(QColor(178, 178, 178));
  p.drawLine(0, 0, 257, 0);
  p.drawLine(0, 0, 0, 101);
  // The lighter right and bottom lines are painted last and take over the corners they share with
  // the darker ones, so this order decides the colours at (257, 0) and (0, 101).
  p.setPen(QColor(228, 228, 228));
  p.drawLine(0, 101, 257, 101);
  p.drawLine(257, 0, 257, 102);
  p.setPen(QColor(255, 0, 0));
  // Bars stand on row 100 and grow upwards: bin 200 gives 5000 / 1400 * 100 = 357, held at 100, so
  // its line runs from row 1 to row 100.
  for (int i = 0; i < 256; ++i)
    if (counts[size_t(i)] > 0)
      p.drawLine(i + 1, 101 - std::clamp(RoundHalfEven(double(counts[size_t(i)]) / scale * 100), 1, 100), i + 1, 100);
  p.end();
  const QImage drawn = adjust_ui::HistogramPicture(counts, scale, QColor(255, 0, 0));
  ASSERT_EQ(drawn.size(), painted.size());
  for (int y = 0; y < 102; ++y)
    for (int x = 0; x < 258; ++x) ASSERT_EQ(drawn.pixel(x, y), painted.pixel(x, y)) << x << "," << y;
}

TEST_F(FrmAdjustTest, ColourBalanceToneSwitchFlushesAndShowsTheTonesValues) {
  MakeDocument(8, 6, 24);
  Open("ColorBalance");
  dlg->ModeBox(0)->SetText("30");  // midtones cyan-red, waiting
  EXPECT_TRUE(dlg->Debounce()->Pending());
  dlg->OptColorBalance(0)->click();  // shadows
  ASSERT_EQ(dlg->Calls.size(), 1u);   // the waiting run came first
  // The 30 sits at index 3, the first midtone value. Had the tone changed before the waiting run,
  // the value could have ended up under the shadows.
  EXPECT_EQ(LastArgs(), (std::vector<int32_t>{0, 0, 0, 30, 0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(dlg->BalanceTone(), 0);
  EXPECT_EQ(dlg->ModeBox(0)->Text(), "0");
  EXPECT_EQ(dlg->ModeSlider(0)->ThumbPos(), 100);
  // The shadow thumb is white inside.
  EXPECT_EQ(dlg->ModeSlider(0)->Snapshot().pixelColor(104, 6), QColor(255, 255, 255));
  dlg->OptColorBalance(0)->click();  // the same tone again: nothing
  EXPECT_EQ(dlg->Calls.size(), 1u);
  dlg->ModeSlider(1)->setFocus();
  dlg->OptColorBalance(1)->click();
  // Each tone keeps its own values, so going back to the midtones brings back +30 and thumb 100 +
  // 30.
  EXPECT_EQ(dlg->ModeBox(0)->Text(), "+30");
  EXPECT_EQ(dlg->ModeSlider(0)->ThumbPos(), 130);
  EXPECT_EQ(dlg->ModeSlider(0)->Snapshot().pixelColor(134, 6), QColor(133, 133, 133));

  dlg->ChkPreLum()->click();  // off: one run, delay 2
  EXPECT_EQ(dlg->Calls.size(), 2u);
  EXPECT_EQ(LastArgs().back(), 0);
  // The countdown delay depends on the luminosity box: 2 with it off and 4 with it on.
  EXPECT_EQ(dlg->Debounce()->RefreshDelay(), 2);
  dlg->ChkPreLum()->click();
  EXPECT_EQ(dlg->Calls.size(), 3u);
  EXPECT_EQ(dlg->Debounce()->RefreshDelay(), 4);
}

TEST_F(FrmAdjustTest, GradientStripFollowsTheDialogsSwitchesAndTheEditorRunsOnce) {
  MakeDocument(8, 6, 24);
  AppSettings::GradientInvert = true;  // the tool's switch has no say here
  Open("GradientMap");
  const QImage plain = dlg->PicGradientPreView()->Snapshot();
  // QImage compares unlike formats as different, so the expected strip is converted to the
  // snapshot's format first.
  EXPECT_EQ(plain, adjust_ui::GradientStripPicture(258, 41, false, false).convertToFormat(plain.format()));
  dlg->ChkInvert()->click();
  // One run came from opening and one from the switch; the click on the strip below adds the
  // third.
  EXPECT_EQ(dlg->Calls.size(), 2u);
  EXPECT_EQ(LastArgs(), (std::vector<int32_t>{1, 0}));
  const QImage inverted = dlg->PicGradientPreView()->Snapshot();
  EXPECT_NE(inverted, plain);
  EXPECT_EQ(inverted, adjust_ui::GradientStripPicture(258, 41, true, false).convertToFormat(plain.format()));
  ClickAt(dlg->PicGradientPreView(), 30);
  EXPECT_EQ(services.GradientEdits, 1);
  // EditGradient returns nothing, so the dialog cannot tell whether the gradient was changed and
  // runs again in either case.
  EXPECT_EQ(dlg->Calls.size(), 3u);
}

TEST_F(FrmAdjustTest, ShadowHighlightBoxesReachTheirUpperBoundsAndTheSlidersHoldTheValue) {
  MakeDocument(8, 6, 24);
  Open("HighLow");
  const int32_t boxMax[8] = {200, 100, 200, 200, 100, 200, 100, 200};
  // Row 5 is the one place where the two limits differ: the box accepts up to 200 but the slider
  // stops at 100.
  const int32_t sliderMax[8] = {200, 100, 200, 200, 100, 100, 100, 200};
  for (int32_t i = 0; i < 8; ++i) {
    const adjust_ui::HighLowRow& r = adjust_ui::HighLowRows()[size_t(i)];
    EXPECT_EQ(dlg->TxtHighLow(i)->Min(), 0);
    EXPECT_EQ(dlg->TxtHighLow(i)->Max(), boxMax[i]);
    EXPECT_EQ(dlg->SliderHighLow(i)->Max(), sliderMax[i]);
    EXPECT_EQ(dlg->TxtHighLow(i)->Text(), std::to_string(r.Opening));
  }
  // Leaving an untouched box at 0 changes nothing.
  dlg->TxtHighLow(3)->SetFocus();
  // Moving the focus away makes the box handle its leaving, and processEvents delivers what is
  // still queued before the checks.
  dlg->CmdOk()->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  EXPECT_EQ(dlg->TxtHighLow(3)->Text(), "0");
  EXPECT_FALSE(dlg->Debounce()->Pending());
  // 150 in the highlights' saturation (box to 200, slider to 100) moves the slider to its
  // end and runs with 100, the box keeping what was typed; 80 runs as 80.
  dlg->TxtHighLow(5)->SetText("150");
  EXPECT_EQ(dlg->SliderHighLow(5)->Value(), 100);
  EXPECT_EQ(dlg->TxtHighLow(5)->Text(), "150");
  EXPECT_TRUE(dlg->Debounce()->Pending());
  Tick(3);
  // The run takes the slider's 100 at index 5, not the 150 that is still shown in the box.
  EXPECT_EQ(LastArgs(), (std::vector<int32_t>{35, 50, 90, 0, 50, 100, 30, 100, 100, 100}));
  dlg->TxtHighLow(5)->SetText("80");
  EXPECT_EQ(dlg->SliderHighLow(5)->Value(), 80);
  Tick(3);
  EXPECT_EQ(LastArgs(), (std::vector<int32_t>{35, 50, 90, 0, 50, 80, 30, 100, 100, 100}));
  // A slider change writes its box plainly and waits for the countdown.
  dlg->SliderHighLow(7)->SetValue(120);
  EXPECT_EQ(dlg->TxtHighLow(7)->Text(), "120");
  EXPECT_TRUE(dlg->Debounce()->Pending());
  dlg->CmdOk()->click();
  // OK does not wait for the countdown: the pending 120 is computed for the commit and fills the
  // last three arguments, which all follow row 7.
  EXPECT_EQ(LastArgs(), (std::vector<int32_t>{35, 50, 90, 0, 50, 80, 30, 120, 120, 120}));
  EXPECT_EQ(Steps(), 1);
}

TEST_F(FrmAdjustTest, EqualizeOptionsRunAtOnce) {
  MakeDocument(8, 6, 24);
  Open("Equalize");
  dlg->RadEqual(1)->click();
  EXPECT_EQ(LastArgs(), (std::vector<int32_t>{1, 0}));
  dlg->RadEqual(2)->click();
  EXPECT_EQ(LastArgs(), (std::vector<int32_t>{0, 1}));
  // The run at opening plus one for each click, with no ticks fired in between.
  EXPECT_EQ(dlg->Calls.size(), 3u);
}

TEST_F(FrmAdjustTest, ExposureResetKeepsTheValuesAndRunsAgain) {
  MakeDocument(8, 6, 24);
  Open("Exposure");
  dlg->ModeBox(0)->SetText("40");
  Tick(3);
  ASSERT_EQ(dlg->Calls.size(), 1u);
  // Unlike the hue mode's reset, this one leaves 40 in place and just repeats the run, so the
  // count rises while the arguments stay the same.
  ClickReset();
  EXPECT_EQ(dlg->Calls.size(), 2u);
  EXPECT_EQ(LastArgs(), (std::vector<int32_t>{40, 0}));
  EXPECT_EQ(dlg->ModeBox(0)->Text(), "+40");
}

// Every mode on 1 x 1 images of every format it may meet: no crash, and Cancel or OK
// and undo give the image back.
TEST_F(FrmAdjustTest, TinyImagesOfEveryFormat) {
  struct Format {
    int32_t Bits;
    bool Indexed;
  };
  const Format formats[] = {{24, false}, {32, false}, {8, false}, {8, true}, {4, false}};
  for (const Format& f : formats)
    for (const adjust_ui::AdjustMode& m : adjust_ui::AdjustModes()) {
      MakeDocument(1, 1, f.Bits, f.Indexed);
      Open(m.Key);
      ASSERT_TRUE(dlg->Preview().IsOpen()) << m.Key;
      dlg->CmdOk()->click();
      canvas->Undo();
      EXPECT_EQ(Bytes(), before) << m.Key << " " << f.Bits;
      // The palette count is compared too, because the pixel bytes alone would not show an indexed
      // image that came back with a table of another size.
      EXPECT_EQ(canvas->Cimg->Palette().Count, beforePalette.Count) << m.Key << " " << f.Bits;
      // Destroyed here, so that no dialog is still attached when the next MakeDocument replaces
      // the canvas image.
      dlg.reset();
    }
}

}  // namespace

namespace {

// Every control of every mode lies inside the window, and no two controls of one panel
// cover each other; TL_GRAB_DIR keeps a picture of each mode.
TEST_F(FrmAdjustTest, EveryModesControlsFitTheWindowWithoutOverlapping) {
  for (const adjust_ui::AdjustMode& m : adjust_ui::AdjustModes()) {
    // The colour-table mode gets an indexed document, since it works on a palette; the other modes
    // open on 8-bit grey.
    MakeDocument(60, 40, 8, std::string(m.Key) == "ColorTable");
    Open(m.Key);
    const QRect client = dlg->rect();
    // Twips become pixels at 15 to one, and the client area is 6 narrower and 26 lower than the
    // window: 6000 twips wide would give 400 - 6 = 394.
    EXPECT_EQ(client.size(), QSize(m.WidthTwips / 15 - 6, m.HeightTwips / 15 - 26)) << m.Key;
    std::vector<std::pair<QWidget*, QRect>> controls;
    for (QWidget* w : dlg->findChildren<QWidget*>()) {
      // The search finds the children of all panels, so hidden ones are skipped.
      if (!w->isVisible() || w->isWindow()) continue;
      const QRect r(w->mapTo(dlg.get(), QPoint(0, 0)), w->size());
      EXPECT_TRUE(client.contains(r)) << m.Key << " " << w->metaObject()->className() << " "
                                      << w->objectName().toStdString() << " at " << r.x() << "," << r.y();
      // A plain container always covers its own children, so it is left out of the overlap check.
      // Buttons, text boxes and combo boxes count as one control even when they are built from
      // inner widgets.
      const bool leaf = w->findChildren<QWidget*>().empty() || qobject_cast<QAbstractButton*>(w) ||
                        dynamic_cast<controls::TextBox*>(w) || dynamic_cast<controls::XpCombox*>(w);
      // The inner widgets of text boxes and combo boxes lie within their parent by design, so they
      // are not entered as controls of their own.
      if (leaf && !qobject_cast<QLabel*>(w) && !w->testAttribute(Qt::WA_TransparentForMouseEvents) &&
          !dynamic_cast<controls::TextBox*>(w->parentWidget()) && !dynamic_cast<controls::XpCombox*>(w->parentWidget()))
        controls.push_back({w, r});
    }
    // Starting b after a compares each pair once and never a control with itself.
    for (size_t a = 0; a < controls.size(); ++a)
      for (size_t b = a + 1; b < controls.size(); ++b)
        EXPECT_FALSE(controls[a].second.intersects(controls[b].second))
            << m.Key << ": " << controls[a].first->metaObject()->className() << " and "
            << controls[b].first->metaObject()->className() << " at " << controls[a].second.x() << ","
            << controls[a].second.y() << " / " << controls[b].second.x() << "," << controls[b].second.y();
    const QImage shot = dlg->grab().toImage();
    if (const char* dir = std::getenv("TL_GRAB_DIR"))
      shot.save(QString::fromUtf8(dir) + "/adjust_" + QString::fromUtf8(m.Key) + ".png");
    dlg->reject();
    dlg.reset();
  }
}

}  // namespace

namespace {

using test::FrmAdjustTest;

// Brightness and contrast previewed on a document larger than the view, whose shown
// middle is darker than the rest: the contrast still turns about the whole document's
// mean, so the screen shows what the committed result shows, and the document waits for
// OK.
TEST_F(FrmAdjustTest, ContrastPreviewedOnTheScreenTurnsAboutTheDocumentsMean) {
  MakeDocument(1900, 1500, 24);
  CImage& img = *canvas->Cimg;
  for (int32_t y = 0; y < img.Height(); ++y)
    for (int32_t x = 0; x < img.Width(); ++x) {
      // The middle holds greys 40 to 89, averaging 64.5, and the rest is 200, so the whole
      // document averages about 176.7. A preview that took its mean from the middle alone would
      // turn the contrast about a very different grey.
      const bool middle = x >= 600 && x < 1300 && y >= 400 && y < 1100;
      std::memset(img.Pointer() + int64_t(y) * img.Stride() + x * 3, middle ? 40 + x % 50 : 200, 3);
    }
  // MakeDocument stored the bytes before the pattern was painted, so they are taken again.
  before = Bytes();
  canvas->SetZoomFactor(2, 1.0);
  Redraw();
  Open("BrightAndContrast");
  dlg->ModeBox(1)->SetText("60");
  Tick(3);
  // Everything below depends on the preview having drawn to the screen alone, with the document's
  // pixels still untouched.
  ASSERT_TRUE(dlg->Preview().ShownOnScreenOnly());
  EXPECT_EQ(test::PixelBytes(img), before);
  const platform::DibSection* b = canvas->BackBufferBitmap();
  // The back buffer is copied because the redraw after OK paints over it.
  const std::vector<uint8_t> screen(b->Bits(), b->Bits() + size_t(b->Stride()) * size_t(b->Height()));
  dlg->CmdOk()->click();
  EXPECT_NE(test::PixelBytes(img), before);
  Redraw();
  // After the commit the screen is drawn from the changed document, and it must match the earlier
  // preview byte for byte.
  EXPECT_EQ(std::vector<uint8_t>(b->Bits(), b->Bits() + size_t(b->Stride()) * size_t(b->Height())), screen);
}

}  // namespace
