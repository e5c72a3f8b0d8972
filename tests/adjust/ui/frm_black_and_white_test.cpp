// The black-and-white dialog: the weight rows, the tint with its hue and saturation rows
// and its swatch's colour-picker exchange, the presets and the reset, and which calls
// reach the operation.
#include <QCheckBox>

#include "adjust/ui/curves_levels_frame.h"
#include "colour_dialogs_fixture.h"
#include "controls/xp_combox.h"
#include "image/selection/cselection.h"
#include "image/utility_color.h"

namespace {

using test::ColourDialogTest;
using test::Mouse;
using Args = std::vector<int32_t>;
using adjust_ui::FrmBlackAndWhite;

// Drives the black-and-white dialog through its controls and checks three things: what the
// controls show, the values the dialog holds, and the argument lists in Calls. Each recorded list
// has nine numbers: six weights, the tint flag, the hue and the saturation, so the defaults here
// read 42 and 20 at indexes 7 and 8 even with the tint off. Typed values change the dialog at once
// but reach Calls only after the countdown that Tick advances, while releases of a slider, tint
// clicks, picks, presets and the reset run without waiting. Tests therefore note the size of Calls
// just before the action they judge.
const Args kOpeningArgs{40, 60, 40, 60, 20, 80, 0, 42, 20};

std::vector<std::string> WeightTexts(const FrmBlackAndWhite& d) {
  std::vector<std::string> t;
  for (int32_t i = 0; i < 6; ++i) t.push_back(d.TxtBlackAndWhite(i)->Text());
  return t;
}

// Press and release fall on the same point, so the swatch sees a plain click. The picker's answer
// has to be in services beforehand, because the whole exchange is over when this returns.
void ClickSwatch(FrmBlackAndWhite& d) {
  Mouse(d.PicHueAndSat(), QEvent::MouseButtonPress, QPointF(10, 10));
  Mouse(d.PicHueAndSat(), QEvent::MouseButtonRelease, QPointF(10, 10));
}

TEST_F(ColourDialogTest, BlackAndWhiteOpensWithOneRunOfTheDefaultsAndTheTintOff) {
  MakeDocument(8, 5, 24);
  auto* d = OpenBlackAndWhite();
  ASSERT_EQ(d->Calls.size(), 1u);
  EXPECT_EQ(d->Calls[0], kOpeningArgs);
  std::vector<int32_t> thumbs;
  for (int32_t i = 0; i < 6; ++i) thumbs.push_back(d->PicSlider(i)->ThumbPos());
  EXPECT_EQ(thumbs, (std::vector<int32_t>{129, 140, 129, 140, 118, 151}));
  EXPECT_EQ(WeightTexts(*d), (std::vector<std::string>{"40", "60", "40", "60", "20", "80"}));
  // The thumbs stand at hue 42 and saturation 20 although the boxes below read 0: with the tint
  // off the values are kept and merely not shown.
  EXPECT_EQ(d->PicHSslider(0)->ThumbPos(), 25);
  EXPECT_EQ(d->PicHSslider(1)->ThumbPos(), 43);
  for (int32_t i = 0; i < 2; ++i) {
    adjust_ui::PictureSlider* s = d->PicHSslider(i);
    // Empty, also after the box is drawn again.
    s->resize(s->width() - 1, s->height());
    s->resize(s->width() + 1, s->height());
    // The point 4 right of the thumb position lies where a thumb would be drawn, so plain
    // background grey there means that none was painted.
    EXPECT_EQ(s->Snapshot().pixelColor(s->ThumbPos() + 4, 4), QColor(240, 240, 240));
    EXPECT_FALSE(s->isEnabled());
    EXPECT_FALSE(d->TxtHueAndSat(i)->Enabled());
    EXPECT_EQ(d->TxtHueAndSat(i)->Text(), "0");
  }
  EXPECT_FALSE(d->PicHueAndSat()->isEnabled());
  EXPECT_EQ(d->CmbPreset()->ListCount(), 16);
  EXPECT_EQ(d->CmbPreset()->GetText(15), QStringLiteral("自定"));
  EXPECT_EQ(d->CmbPreset()->ListIndex(), 0);
}

// X is the pointer position inside the slider and includes a 4 pixel offset. A weight slider has
// about 269 pixels of travel for -200 to 300, so X 139 gives 135 / 269 x 500 - 200 = 51 and the
// next pixel already gives 53. Positions off either end clamp to the range.
struct GreyDrag {
  bool Tint;
  int32_t Slider;  // 0..5 weights, 6 hue, 7 saturation
  double X;
  int32_t Value;
  const char* Text;
};

TEST_F(ColourDialogTest, BlackAndWhiteDragsMapThePointerToTheirRanges) {
  const GreyDrag cases[] = {
      {false, 0, -20, -200, "-200"}, {false, 5, 273, 300, "+300"}, {false, 2, 139, 51, "+51"},
      {false, 2, 140, 53, "+53"},    {true, 6, 300, 359, "359"},   {true, 7, 100, 45, "45"},
  };
  MakeDocument(6, 4, 24);
  for (const GreyDrag& c : cases) {
    SCOPED_TRACE(c.X);
    auto* d = OpenBlackAndWhite();
    if (c.Tint) d->ChkHueAndSat()->click();
    // Counted after the tint click, which makes a run of its own.
    const size_t runs = d->Calls.size();
    const bool hs = c.Slider >= 6;
    Drag(hs ? d->PicHSslider(c.Slider - 6) : d->PicSlider(c.Slider), c.X);
    controls::TextBox* box = hs ? d->TxtHueAndSat(c.Slider - 6) : d->TxtBlackAndWhite(c.Slider);
    EXPECT_EQ(box->Text(), c.Text);
    ASSERT_EQ(d->Calls.size(), runs + 1);  // at the release
    // Index 6 of a call is the tint flag, so slider 6 (hue) is found at 7 and slider 7
    // (saturation) at 8, while weights keep their own index.
    const size_t arg = hs ? size_t(c.Slider + 1) : size_t(c.Slider);
    EXPECT_EQ(d->Calls.back()[arg], c.Value);
    EXPECT_EQ(d->CmbPreset()->ListIndex(), FrmBlackAndWhite::kCustomPreset);
  }
}

TEST_F(ColourDialogTest, BlackAndWhiteBoxesTypedAndWheeled) {
  MakeDocument(6, 4, 24);
  auto* d = OpenBlackAndWhite();
  controls::TextBox* box = d->TxtBlackAndWhite(1);
  box->SetText("250");
  EXPECT_EQ(d->Weights()[1], 250);
  // 250 is 450 of the 500 steps above -200, nine tenths of the travel: 0.9 x 269 = 242.
  EXPECT_EQ(d->PicSlider(1)->ThumbPos(), 242);
  EXPECT_EQ(d->CmbPreset()->ListIndex(), FrmBlackAndWhite::kCustomPreset);
  // The value, thumb and preset followed the text at once; the run itself needs these three ticks.
  Tick(3);
  EXPECT_EQ(d->Calls.back()[1], 250);
  // Beyond the range: nothing until the box is left and corrects itself.
  box->EditWindow()->setText("350");
  EXPECT_EQ(d->Weights()[1], 250);
  Leave(box);
  EXPECT_EQ(box->Text(), "300");
  EXPECT_EQ(d->Weights()[1], 300);
  EXPECT_EQ(test::MessageBoxes().Shown.size(), 1u);
  // The wheel stops at the ends and writes signed texts.
  Wheel(box, true);
  // Still without a plus sign: a wheel step at the maximum does not rewrite the text, whereas the
  // real step below gives "+299".
  EXPECT_EQ(box->Text(), "300");
  Wheel(box, false);
  EXPECT_EQ(box->Text(), "+299");
  box->SetText("-200");
  Wheel(box, false);
  EXPECT_EQ(box->Text(), "-200");
  // The hue box writes plain texts; its own second check corrects on leaving, once.
  d->ChkHueAndSat()->click();
  controls::TextBox* hue = d->TxtHueAndSat(0);
  Wheel(hue, true);
  EXPECT_EQ(hue->Text(), "43");
  EXPECT_EQ(d->Hue(), 43);
  // The weight box has already left one message, which would spoil the count for the hue box.
  test::MessageBoxes().Clear();
  hue->EditWindow()->setText("400");
  Leave(hue);
  EXPECT_EQ(hue->Text(), "359");
  EXPECT_EQ(d->Hue(), 359);
  ASSERT_EQ(test::MessageBoxes().Shown.size(), 1u);
  EXPECT_EQ(test::MessageBoxes().Shown[0].Prompt, "要求0和359之间的整数。已插入最接近的数值。");
  EXPECT_EQ(test::MessageBoxes().Shown[0].Title, "索引颜色");
}

TEST_F(ColourDialogTest, BlackAndWhiteTintBoxSwitchesTheTintAndRunsAtOnce) {
  MakeDocument(6, 4, 24);
  auto* d = OpenBlackAndWhite();
  d->ChkHueAndSat()->click();
  ASSERT_EQ(d->Calls.size(), 2u);
  EXPECT_EQ(d->Calls.back(), (Args{40, 60, 40, 60, 20, 80, 1, 42, 20}));
  EXPECT_EQ(d->TxtHueAndSat(0)->Text(), "42");
  EXPECT_EQ(d->TxtHueAndSat(1)->Text(), "20");
  EXPECT_TRUE(d->TxtHueAndSat(0)->Enabled());
  EXPECT_TRUE(d->PicHSslider(1)->isEnabled());
  EXPECT_EQ(d->PicHSslider(0)->ThumbPos(), 25);
  EXPECT_EQ(d->PicHSslider(1)->ThumbPos(), 43);
  EXPECT_EQ(d->CmbPreset()->ListIndex(), FrmBlackAndWhite::kCustomPreset);
  int32_t r = 0, g = 0, b = 0;
  Utility::HsbToRgb(42, 20, 100, r, g, b);
  // The swatch shows the tint itself at full brightness, independent of the six weights.
  EXPECT_EQ(d->PicHueAndSat()->Snapshot().pixelColor(16, 16), QColor(r, g, b));
  // A typed saturation repaints the swatch at brightness 100 and waits for the countdown.
  d->TxtHueAndSat(1)->SetText("60");
  // Saturation runs from 0 to 100 over about 214 pixels: 0.6 x 214 = 128.
  EXPECT_EQ(d->PicHSslider(1)->ThumbPos(), 128);
  Utility::HsbToRgb(42, 60, 100, r, g, b);
  EXPECT_EQ(d->PicHueAndSat()->Snapshot().pixelColor(16, 16), QColor(r, g, b));
  Tick(3);
  EXPECT_EQ(d->Calls.back()[8], 60);
  // Off again: the values stay, the controls go grey, one run.
  d->ChkHueAndSat()->click();
  EXPECT_EQ(d->Calls.back(), (Args{40, 60, 40, 60, 20, 80, 0, 42, 60}));
  EXPECT_FALSE(d->TxtHueAndSat(1)->Enabled());
  EXPECT_EQ(d->PicHueAndSat()->Snapshot().pixelColor(16, 16), QColor(240, 240, 240));
}

TEST_F(ColourDialogTest, BlackAndWhiteSwatchTakesThePickedColoursHueAndSaturation) {
  struct Pick {
    COLORREF Colour;
    bool Cancel;
    int32_t Hue, Sat;
  };
  // The picks run in order on one dialog, so each row builds on the one before. Black expects 0
  // and 100 because the dark red left them there, and white then changes the saturation alone.
  const Pick picks[] = {
      {platform::Rgb(255, 0, 0), false, 0, 100},
      {platform::Rgb(128, 0, 0), false, 0, 100},  // a dark red: the same, shown dark
      {platform::Rgb(0, 0, 255), true, 0, 100},    // cancelled: nothing
      {platform::Rgb(0, 0, 0), false, 0, 100},     // black has no hue: both stay
      {platform::Rgb(255, 255, 255), false, 0, 0},  // white: no saturation, the hue stays
  };
  MakeDocument(6, 4, 24);
  auto* d = OpenBlackAndWhite();
  d->ChkHueAndSat()->click();
  for (const Pick& p : picks) {
    SCOPED_TRACE(p.Colour);
    // Read before the click: the picker must open on this colour, and a cancelled pick must leave
    // it in place.
    const COLORREF start = d->SwatchColor();
    const size_t runs = d->Calls.size();
    services.Answer = p.Colour;
    services.Cancel = p.Cancel;
    ClickSwatch(*d);
    ASSERT_FALSE(services.Picks.empty());
    EXPECT_EQ(services.Picks.back().Start, start);
    EXPECT_EQ(services.Picks.back().Caption, "选择目标颜色");
    EXPECT_EQ(d->Hue(), p.Hue);
    EXPECT_EQ(d->Sat(), p.Sat);
    // A confirmed pick runs even when hue and saturation come out unchanged, as with the dark red
    // and black.
    EXPECT_EQ(d->Calls.size(), runs + (p.Cancel ? 0 : 1));
    if (p.Cancel) {
      EXPECT_EQ(d->SwatchColor(), start);
      continue;
    }
    // The swatch keeps the exact picked colour, brightness included, which hue and saturation
    // alone could not give back: both reds are 0 and 100.
    EXPECT_EQ(d->SwatchColor(), p.Colour);
    EXPECT_EQ(d->TxtHueAndSat(0)->Text(), std::to_string(p.Hue));
    EXPECT_EQ(d->TxtHueAndSat(1)->Text(), std::to_string(p.Sat));
    EXPECT_EQ(d->Calls.back()[7], p.Hue);
    EXPECT_EQ(d->Calls.back()[8], p.Sat);
    const QColor shown = d->PicHueAndSat()->Snapshot().pixelColor(16, 16);
    EXPECT_EQ(platform::Rgb(uint8_t(shown.red()), uint8_t(shown.green()), uint8_t(shown.blue())), p.Colour);
  }
  EXPECT_NE(d->CmbPreset()->ListIndex(), 0);  // the tint click chose "自定"; picks keep it
}

TEST_F(ColourDialogTest, BlackAndWhitePresetsAndTheResetSwitchTheTintOff) {
  MakeDocument(6, 4, 24);
  auto* d = OpenBlackAndWhite();
  d->ChkHueAndSat()->click();
  d->TxtHueAndSat(0)->SetText("200");  // waiting
  d->CmbPreset()->SetListIndex(7);      // infrared
  EXPECT_EQ(d->Calls.back(), (Args{-40, 235, 144, -68, -3, -107, 0, 42, 20}));
  EXPECT_EQ(WeightTexts(*d), (std::vector<std::string>{"-40", "235", "144", "-68", "-3", "-107"}));
  EXPECT_FALSE(d->ChkHueAndSat()->isChecked());
  EXPECT_FALSE(d->TxtHueAndSat(0)->Enabled());
  // The preset writes its hue into the box although it disables it, unlike the freshly opened
  // dialog, which reads 0.
  EXPECT_EQ(d->TxtHueAndSat(0)->Text(), "42");
  EXPECT_EQ(d->CmbPreset()->ListIndex(), 7);
  const size_t runs = d->Calls.size();
  // Far more than the three ticks a waiting value needs, so a surviving countdown would show up as
  // an extra run.
  Tick(10);
  EXPECT_EQ(d->Calls.size(), runs);  // the waiting hue was dropped with the preset
  // The reset with the tint on: the defaults, the tint off, "默认值", one run.
  d->ChkHueAndSat()->click();
  size_t before = d->Calls.size();
  ClickReset();
  EXPECT_TRUE(d->isVisible());
  ASSERT_EQ(d->Calls.size(), before + 1);
  EXPECT_EQ(d->Calls.back(), kOpeningArgs);
  EXPECT_FALSE(d->ChkHueAndSat()->isChecked());
  EXPECT_FALSE(d->PicHueAndSat()->isEnabled());
  EXPECT_EQ(d->CmbPreset()->ListIndex(), 0);
  // Again with "默认值" already selected: applied and run all the same.
  before = d->Calls.size();
  ClickReset();
  EXPECT_EQ(d->Calls.size(), before + 1);
}

TEST_F(ColourDialogTest, BlackAndWhiteOkWithThePreviewOffCommitsTheValuesShown) {
  MakeDocument(6, 4, 32);
  // Cloned before the dialog opens, because its opening run already works on the picture.
  CImagePtr expected = canvas->Cimg->CloneImage();
  CSelection whole;
  expected->SetSelection(&whole);
  ASSERT_TRUE(expected->BlackAndWhite(100, 60, 40, 60, 20, 80, false, 42, 20));
  // Detached again because whole, declared after expected, is destroyed first.
  expected->SetSelection(nullptr);
  auto* d = OpenBlackAndWhite();
  d->ChkPreview()->click();  // off
  d->TxtBlackAndWhite(0)->SetText("100");
  // Lets the countdown of the typed 100 pass, so that the one run counted below belongs to OK.
  Tick(5);
  const size_t runs = d->Calls.size();
  d->CmdOk()->click();
  EXPECT_EQ(d->Calls.size(), runs + 1);
  EXPECT_EQ(Bytes(), test::PixelBytes(*expected));
  EXPECT_EQ(Steps(), 1);
}

}  // namespace
