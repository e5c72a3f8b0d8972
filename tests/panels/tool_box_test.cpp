/*
 * Clicks tools and colour commands on a rig of wired panels and checks what they leave in the
 * settings, the current working mode, the option frames and the swatch pixels. A test starts with
 * a new rig, but the settings and the view's current values are globals that outlive it, so SetUp
 * first puts a chosen set of them back. Other values are written by a test before the click that
 * loads them. Clicks within a test build on each other, so their order matters.
 */
#include <gtest/gtest.h>

#include <QCheckBox>

#include "controls/text_box.h"
#include "controls/tool_button.h"
#include "panels/tool_box/tool_table.h"
#include "platform/settings_store.h"
#include "view/tools/tool_choice.h"
#include "tool_box_test_host.h"

namespace {

using panels::NumberBox;
using panels::OptionFrame;
namespace S = AppSettings;

class ToolBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes before the rig is built, so that panels reading these values during construction find
    // the reset ones.
    ResetToolSettings();
    rig = std::make_unique<test::UpperPanelsRig>();
  }
  // Stored styles decide what a click does: an ellipse style of 1 left by another test would give
  // tool 1 the sub-tool 9 where style 0 gives 7.
  static void ResetToolSettings() {
    S::RectStyle = 0;
    S::EllipseStyle = 0;
    S::RowColShape = 0;
    S::RectCombineMode = 0;
    S::MagicWandCombineMode = 0;
    S::LassoCombineMode = 0;
    S::ZoomMode = 0;
    S::AdjustWindow = false;
    S::IgnorePanel = false;
    view::CurrentWorkingMode = 0;
    view::CurrentSelectionTool = 0;
    S::LastSelectedTool = 0;
  }
  panels::OptionsBar& Bar() { return rig->bar; }
  std::string Text(NumberBox b) { return Bar().Box(b)->Text(); }
  std::unique_ptr<test::UpperPanelsRig> rig;
};

// One row per tool (and two ids that name none): what a selection leaves behind.
TEST_F(ToolBoxTest, SelectingEachToolSetsModeSubToolFrameAndPicture) {
  // The stored styles decide the sub-tools in the table: rectangle style 2 gives 2, ellipse style
  // 1 gives 9 and shape 1 gives 5. They also pick the source of the width box: style 2 shows the
  // fixed width 640, style 1 the ratio's 4.
  S::RectStyle = 2;
  S::FixedRectWidth = 640;
  S::FixedRectHeight = 480;
  S::EllipseStyle = 1;
  S::FixedRatioEllipseWidth = 4;
  S::FixedRatioEllipseHeight = 3;
  S::RowColShape = 1;
  S::ZoomMode = 1;
  struct Case {
    int16_t Tool;
    int32_t Mode, SubTool;
    OptionFrame Frame;
    const char* Picture;
    const char* Width;  // nullptr: not checked
  };
  // The rows run in this order on one rig and depend on it: the width 4 in the row of tool 4 comes
  // from tool 1, and the two ids that name no tool expect the mode, frame and picture of tool 12
  // just before them.
  const Case cases[] = {
      {0, 3, 2, OptionFrame::Selection, "NormalRectangle", "640"},
      {1, 3, 9, OptionFrame::Selection, "Ellicpse", "4"},
      {2, 3, 11, OptionFrame::Selection, "Poly", nullptr},
      {3, 3, 12, OptionFrame::Selection, "Lasso", nullptr},
      {4, 3, 5, OptionFrame::Selection, "SingleRowAndCol", "4"},  // keeps what the ellipse left
      {5, 3, 13, OptionFrame::Selection, "MagicWand", nullptr},
      {6, 7, 13, OptionFrame::PickColor, "PickColor", nullptr},
      {7, 11, 13, OptionFrame::Gradient, "Gradient", nullptr},
      {8, 14, 13, OptionFrame::PaintBucket, "PaintBucket", nullptr},
      {9, 10, 13, OptionFrame::RedEye, "RedEye", nullptr},
      {10, 15, 13, OptionFrame::Eraser, "Eraser", nullptr},
      {11, 2, 13, OptionFrame::Zoom, "MoveImage", nullptr},
      {12, 13, 13, OptionFrame::Zoom, "Zoom", nullptr},
      {13, 13, 13, OptionFrame::Zoom, "Zoom", nullptr},
      {-1, 13, 13, OptionFrame::Zoom, "Zoom", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Tool);
    rig->tools.ToolButton_Click(c.Tool);
    EXPECT_EQ(view::CurrentWorkingMode, c.Mode);
    EXPECT_EQ(view::CurrentSelectionTool, c.SubTool);
    EXPECT_EQ(Bar().FrontFrame(), Bar().Frame(c.Frame));
    EXPECT_EQ(Bar().FrontFrame()->pos(), QPoint(35, 3));
    EXPECT_EQ(rig->tools.PictureShown().toStdString(), c.Picture);
    if (c.Width) {
      EXPECT_EQ(Text(NumberBox::Width), c.Width);
    }
    // Valid ids run from 0 to 12. The ids 13 and -1 follow directly on tool 12, so 12 is what must
    // still be remembered after them.
    const bool valid = c.Tool >= 0 && c.Tool <= 12;
    // An id that names no tool is not remembered.
    EXPECT_EQ(S::LastSelectedTool, valid ? c.Tool : int16_t(12));
    // A valid id leaves one button pressed. An id that names no tool leaves none, so button 12 is
    // released as well although 12 stays remembered.
    for (int k = 0; k < 13; ++k)
      EXPECT_EQ(rig->tools.Button(k)->ButtonState(), valid && k == c.Tool ? 1 : 0) << k;
  }
}

TEST_F(ToolBoxTest, SelectionToolsShowTheirSubFramesAndEnableTheirControls) {
  // Qt reports a child as visible only while its ancestors are shown. With a hidden window the
  // checks for true would fail and those for false would pass without proving anything.
  rig->host.window.show();
  rig->tools.ToolButton_Click(0);
  EXPECT_TRUE(Bar().FrameStyle()->isVisible());
  EXPECT_FALSE(Bar().FrameMagicWand()->isVisible());
  EXPECT_EQ(Bar().FrameStyle()->x(), 326);
  EXPECT_FALSE(Bar().ChkAntiAlias()->isEnabled());
  EXPECT_FALSE(Bar().ChkAntiAlias()->isChecked());
  EXPECT_FALSE(Bar().Box(NumberBox::Width)->Enabled());  // style 0: empty and disabled
  EXPECT_EQ(Text(NumberBox::Width), "");

  rig->tools.ToolButton_Click(4);
  EXPECT_EQ(Bar().FrameStyle()->x(), 333);
  EXPECT_TRUE(Bar().FrameShape()->isVisible());
  EXPECT_EQ(Bar().FrameShape()->x(), 630);
  // The box is disabled but not emptied: it still shows the radius loaded for the rectangle by the
  // first click.
  EXPECT_FALSE(Bar().Box(NumberBox::Feather)->Enabled());
  EXPECT_EQ(Text(NumberBox::Feather), std::to_string(S::RectFeatherRadius));  // kept

  rig->tools.ToolButton_Click(5);
  EXPECT_TRUE(Bar().FrameMagicWand()->isVisible());
  EXPECT_EQ(Bar().FrameMagicWand()->parentWidget(), Bar().FrameSelection());
  EXPECT_EQ(Bar().FrameMagicWand()->x(), 330);
  EXPECT_FALSE(Bar().FrameStyle()->isVisible());

  rig->tools.ToolButton_Click(8);
  // One frame serves both the wand and the bucket and changes its parent with the tool, so x goes
  // from 330 in the selection frame to 450 in this one. Changing the parent hides a Qt widget,
  // which is why visibility is checked again below.
  EXPECT_EQ(Bar().FrameMagicWand()->parentWidget(), Bar().Frame(OptionFrame::PaintBucket));
  EXPECT_EQ(Bar().FrameMagicWand()->x(), 450);
  EXPECT_EQ(Bar().FrameBlend()->parentWidget(), Bar().Frame(OptionFrame::PaintBucket));
  EXPECT_EQ(Bar().FrameBlend()->x(), 184);
  EXPECT_TRUE(Bar().FrameMagicWand()->isVisible());

  rig->tools.ToolButton_Click(11);
  EXPECT_EQ(Bar().FrameZoomButton()->x(), 55);
  rig->tools.ToolButton_Click(12);
  EXPECT_EQ(Bar().FrameZoomButton()->x(), 288);
  EXPECT_FALSE(Bar().ChkIgnorePanel()->isEnabled());  // AdjustWindow False
}

TEST_F(ToolBoxTest, LoadingAToolWritesNoOtherToolsVariables) {
  // Filling the shared controls on selection must not write back through their change handlers.
  // The two combine modes differ, and the bucket's and the wand's flags are opposites, so a value
  // that leaks from one tool to another shows up.
  S::RectCombineMode = 1;
  S::MagicWandCombineMode = 3;
  S::PaintBucketContiguous = false;
  S::PaintSampleFromAllLayer = true;
  S::MagicWandContiguous = true;
  S::MagicSampleFromAllLayer = false;
  rig->tools.ToolButton_Click(0);
  rig->tools.ToolButton_Click(5);
  EXPECT_EQ(S::RectCombineMode, 1);
  EXPECT_EQ(S::MagicWandCombineMode, 3);
  EXPECT_EQ(view::CurrentCombineMode, 3);
  EXPECT_EQ(rig->bar.CombineButton(3)->ButtonState(), 1);
  // Goes to the bucket and back, so that the shared check boxes are loaded in both directions.
  rig->tools.ToolButton_Click(8);
  rig->tools.ToolButton_Click(5);
  EXPECT_FALSE(S::PaintBucketContiguous);
  EXPECT_TRUE(S::PaintSampleFromAllLayer);
  EXPECT_TRUE(S::MagicWandContiguous);
  EXPECT_FALSE(S::MagicSampleFromAllLayer);
}

// The eraser's brush size has its own section; the red-eye tool shows the red-eye
// removal filter's stored parameters. A stored text out of range gives the default.
TEST_F(ToolBoxTest, TheEraserAndTheRedEyeToolLoadTheirStoredNumbers) {
  namespace SS = platform::SettingsStore;
  struct Case {
    int16_t Tool;
    NumberBox Box;
    const char *Section, *Key, *Stored;
    int32_t* Variable;
    int32_t Expected;
  };
  // A missing key and a text that is no number give the default too: no stored size gives 20, and
  // "abc" gives 10 just as the out-of-range "101" does.
  const Case cases[] = {
      {10, NumberBox::BrushSize, "Eraser", "BrushSize", nullptr, &view::EraserSize, 20},
      {10, NumberBox::BrushSize, "Eraser", "BrushSize", "7", &view::EraserSize, 7},
      {10, NumberBox::BrushSize, "Eraser", "BrushSize", "0", &view::EraserSize, 20},
      {9, NumberBox::RedEyeTolerance, "RemoveRedEye", "Tolerence", "30", &view::RedEyeTolerence, 30},
      {9, NumberBox::RedEyeSaturation, "RemoveRedEye", "NewSaturation", "abc", &view::RedEyeSaturation, 10},
      {9, NumberBox::RedEyeSaturation, "RemoveRedEye", "NewSaturation", "101", &view::RedEyeSaturation, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Key) + "=" + (c.Stored ? c.Stored : "none"));
    if (c.Stored) SS::SaveSetting(c.Section, c.Key, c.Stored);
    else SS::DeleteSetting(c.Section, c.Key);
    // Leaves the tool first, so that the next click is a real change of tool even where successive
    // rows use the same one, and the stored text is read after it was written.
    rig->tools.ToolButton_Click(0);
    rig->tools.ToolButton_Click(c.Tool);
    EXPECT_EQ(*c.Variable, c.Expected);
    EXPECT_EQ(Text(c.Box), std::to_string(c.Expected));
    // Removes the key again, so that later rows and tests don't load this value.
    SS::DeleteSetting(c.Section, c.Key);
  }
}

TEST_F(ToolBoxTest, HintsOfToolsWithoutOneKeepThePreviousHint) {
  rig->tools.ToolButton_Click(6);
  const std::string eyedropper = rig->host.info;
  EXPECT_EQ(eyedropper, panels::ToolEntryOf(6).Hint);
  for (int16_t t : {7, 8, 9, 10}) {
    rig->tools.ToolButton_Click(t);
    EXPECT_EQ(rig->host.info, eyedropper) << t;
  }
}

TEST_F(ToolBoxTest, SwatchesAndColourCommands) {
  S::SystemForeColor = 0x123456;
  S::SystemBackColor = 0x000000;
  rig->tools.SwapColorsClick();
  EXPECT_EQ(S::SystemForeColor, 0);
  EXPECT_EQ(S::SystemBackColor, 0x123456);
  rig->tools.SwapColorsClick();
  EXPECT_EQ(S::SystemForeColor, 0x123456);
  rig->tools.DefaultColorsClick();
  EXPECT_EQ(S::SystemForeColor, 0);
  EXPECT_EQ(S::SystemBackColor, 0xFFFFFF);

  // Without an answer the host's picker returns false and leaves the colour alone, so the
  // foreground must stay at the 0 set by the default colours.
  rig->host.pickerAnswer.reset();
  rig->tools.ForeColorClick();  // cancelled
  EXPECT_EQ(S::SystemForeColor, 0);
  // A COLORREF keeps red in its lowest byte, so 0x0000FF is pure red and the inside of the swatch
  // reads qRgb(255, 0, 0) below.
  rig->host.pickerAnswer = 0x0000FF;
  rig->tools.BackColorClick();
  EXPECT_EQ(S::SystemBackColor, 0x0000FF);
  // The cancelled call is listed too, since the host records a caption before it looks for an
  // answer.
  EXPECT_EQ(rig->host.pickerCaptions, (std::vector<std::string>{"选择前景色", "选择背景色"}));

  // Outline (0,0)-(21,21) light grey, (1,1)-(20,20) white, the colour inside.
  const QImage& s = rig->tools.BackSwatch()->Backing();
  EXPECT_EQ(s.pixel(0, 0), qRgb(178, 178, 178));
  EXPECT_EQ(s.pixel(21, 10), qRgb(178, 178, 178));
  EXPECT_EQ(s.pixel(1, 1), qRgb(255, 255, 255));
  EXPECT_EQ(s.pixel(20, 5), qRgb(255, 255, 255));
  EXPECT_EQ(s.pixel(2, 2), qRgb(255, 0, 0));
  EXPECT_EQ(s.pixel(19, 19), qRgb(255, 0, 0));
}

}  // namespace
