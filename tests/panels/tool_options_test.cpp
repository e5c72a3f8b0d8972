/*
 * Works the controls of the options bar as a user would and checks which setting each one writes,
 * and when. Many controls are shared between tools, so the tests select a tool, change a control
 * and then check both the value that should move and its neighbours that should not. Lists and
 * check boxes write at once, while number boxes change their text first and write at focus loss or
 * at the end of a drag. The last test compares the gradient preview with the same fill built step
 * by step.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include <QCheckBox>

#include "controls/text_box.h"
#include "controls/tool_button.h"
#include "controls/xp_combox.h"
#include "formats/bmp_parser.h"
#include "image/cimage.h"
#include "image/selection/cselection.h"
#include "panels/tool_options/drag_label.h"
#include "panels/tool_options/gradient_preview.h"
#include "panels/tool_options/option_targets.h"
#include "platform/picture.h"
#include "tool_box_test_host.h"
#include "view/tools/tool_choice.h"

namespace {

using panels::NumberBox;
namespace S = AppSettings;

class ToolOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    S::RectStyle = S::EllipseStyle = S::RowColShape = 0;
    S::ZoomMode = 0;
    rig = std::make_unique<test::UpperPanelsRig>();
  }
  panels::OptionsBar& Bar() { return rig->bar; }
  void Select(int16_t tool) { rig->tools.ToolButton_Click(tool); }
  // Setting the text alone writes no setting. The focus signal is emitted by hand because the
  // window is never shown here and no real focus change takes place.
  void Type(NumberBox b, const char* text) {
    Bar().Box(b)->SetText(text);
    emit Bar().Box(b)->LostFocus();
  }
  std::unique_ptr<test::UpperPanelsRig> rig;
};

TEST_F(ToolOptionsTest, CombineButtonsWriteOnlyTheCurrentTool) {
  // Every combine mode starts at 0, so a write to the wrong tool can be seen in the loop below.
  S::RectCombineMode = S::EllipseCombineMode = S::PolyCombineMode = S::LassoCombineMode = 0;
  S::MagicWandCombineMode = S::RowAndColCombineMode = 0;
  Select(3);
  Bar().CombineMode_Click(2);
  EXPECT_EQ(S::LassoCombineMode, 2);
  EXPECT_EQ(view::CurrentCombineMode, 2);
  for (int16_t v : {S::RectCombineMode, S::EllipseCombineMode, S::PolyCombineMode, S::MagicWandCombineMode,
                    S::RowAndColCombineMode})
    EXPECT_EQ(v, 0);
  // A tool that is no selection tool writes only the shared value.
  view::CurrentSelectionTool = 0;
  // The handler goes by the current sub-tool and not by the pressed button: the lasso is still
  // selected here, yet its stored 2 stays.
  Bar().CombineMode_Click(1);
  EXPECT_EQ(S::LassoCombineMode, 2);
  EXPECT_EQ(view::CurrentCombineMode, 1);
}

TEST_F(ToolOptionsTest, CheckBoxesAndListsWriteByModeAndSubTool) {
  // Starts from false because Qt signals a check box only when its state changes. If the box were
  // loaded as checked, setChecked(true) would write nothing.
  S::EllipseAntiAlias = S::PolyAntiAlias = false;
  Select(2);
  Bar().ChkAntiAlias()->setChecked(true);
  EXPECT_TRUE(S::PolyAntiAlias);
  EXPECT_FALSE(S::EllipseAntiAlias);
  Bar().CmbFillMode()->SetListIndex(1);
  EXPECT_EQ(S::PolyFillMode, 1);

  // Both flags start at true, so that unchecking is a change and a stray write to the wand's flag
  // would be noticed.
  S::MagicWandContiguous = true;
  S::PaintBucketContiguous = true;
  Select(8);
  Bar().ChkContiuous()->setChecked(false);
  EXPECT_FALSE(S::PaintBucketContiguous);
  EXPECT_TRUE(S::MagicWandContiguous);

  // The lists that had no handler now keep the user's choice.
  Bar().CmbBlendMode()->SetListIndex(4);
  EXPECT_EQ(S::PaintBucketBlendMode, 4);
  S::GradientBlendMode = 0;
  Bar().CmbBlendMode()->SetListIndex(2);  // a separator row is no blend mode
  EXPECT_EQ(S::PaintBucketBlendMode, 4);
  Bar().CmbFillContent()->SetListIndex(1);
  EXPECT_EQ(S::PaintBucketFillContent, 1);
  // The same list now writes for the gradient, and the bucket must keep its 4.
  Select(7);
  Bar().CmbBlendMode()->SetListIndex(23);
  EXPECT_EQ(S::GradientBlendMode, 23);
  EXPECT_EQ(S::PaintBucketBlendMode, 4);

  // The panel option can be used only while the window is adjusted. Both start at false, so that
  // ticking the first box can be seen to enable the second.
  S::AdjustWindow = false;
  S::IgnorePanel = false;
  Select(12);
  EXPECT_FALSE(Bar().ChkIgnorePanel()->isEnabled());
  Bar().ChkAdjustWindow()->setChecked(true);
  EXPECT_TRUE(S::AdjustWindow);
  EXPECT_TRUE(Bar().ChkIgnorePanel()->isEnabled());
  Bar().ChkIgnorePanel()->setChecked(true);
  EXPECT_TRUE(S::IgnorePanel);

  // This list acts whichever tool is chosen: tool 12 is still selected, yet row 2 stores the shape
  // and sets sub-tool 6.
  Bar().CmbSingleRowCol()->SetListIndex(2);
  EXPECT_EQ(S::RowColShape, 2);
  EXPECT_EQ(view::CurrentSelectionTool, 6);
}

// The eyedropper and the bucket read the rows chosen at this moment and the pattern
// the chooser shows.
TEST_F(ToolOptionsTest, ChosenRowsAndThePatternReachThePointerTools) {
  // Selecting the tool must copy the stored row to view::ToolRows; a later change of the list must
  // update it without another selection.
  S::SampleSize = 2;
  Select(6);
  EXPECT_EQ(view::ToolRows.SampleSize, 2);
  Bar().CmbSampleSize()->SetListIndex(1);
  EXPECT_EQ(view::ToolRows.SampleSize, 1);

  S::PaintBucketBlendMode = 4;
  S::PaintBucketFillContent = 1;
  Select(8);
  EXPECT_EQ(view::ToolRows.BlendMode, 4);
  EXPECT_EQ(view::ToolRows.FillContent, 1);
  Bar().CmbBlendMode()->SetListIndex(2);  // a separator row changes nothing
  EXPECT_EQ(view::ToolRows.BlendMode, 4);
  Bar().CmbBlendMode()->SetListIndex(23);
  Bar().CmbFillContent()->SetListIndex(0);
  EXPECT_EQ(view::ToolRows.BlendMode, 23);
  EXPECT_EQ(view::ToolRows.FillContent, 0);

  // Turns the shared picture back into an image and brings it to 24 bits, so that its bytes can be
  // compared with those of the bar's pattern. Both vectors cover stride times height, so the
  // padding of the rows is compared as well.
  auto picturePixels = [] {
    CImage img;
    EXPECT_TRUE(img.LoadPictureFromStdPicture(view::ToolRows.Pattern.get()));
    img.ChangeToRGB24Mode(platform::Rgb(255, 255, 255), false);
    return std::vector<uint8_t>(img.Pointer(), img.Pointer() + int64_t(img.Stride()) * img.Height());
  };
  auto patternPixels = [this] {
    const CImage& img = *Bar().Pattern();
    return std::vector<uint8_t>(img.Pointer(), img.Pointer() + int64_t(img.Stride()) * img.Height());
  };
  ASSERT_TRUE(view::ToolRows.Pattern);
  EXPECT_EQ(picturePixels(), patternPixels());

  // A picked file replaces both; files that are no picture, or claim more pixels than
  // they hold, keep the pattern in force.
  const std::string dir = testing::TempDir();
  CImage picked;
  ASSERT_TRUE(picked.CreateNewImage(3, 2, 24, 0x123456));
  // One byte differs from the even fill, so a picture that was mirrored or turned on the way would
  // not compare equal.
  picked.Pointer()[0] = 200;
  const std::string good = dir + "/tl_pattern_good.bmp";
  BmpParser bmp;
  ASSERT_TRUE(bmp.SavePictureToFile(good, picked, 0, false, false, 0));
  ASSERT_TRUE(Bar().LoadPattern(good));
  EXPECT_EQ(Bar().Pattern()->Width(), 3);
  EXPECT_EQ(picturePixels(), patternPixels());
  // Holding a reference keeps the old picture alive, so a new one can't take its address and pass
  // the pointer comparison below.
  const std::shared_ptr<const StdPicture> kept = view::ToolRows.Pattern;

  std::string header;
  {
    std::ifstream in(good, std::ios::binary);
    header.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::string huge = header;
  const int32_t side = 100000;
  // In a BMP file the width is stored at byte 18 and the height at byte 22, both as little-endian
  // 32-bit values. The file now claims 100000 by 100000 pixels but holds the data of 3 by 2.
  std::memcpy(&huge[18], &side, 4);
  std::memcpy(&huge[22], &side, 4);
  for (const auto& [name, bytes] : {std::pair<std::string, std::string>{"text.bmp", "no picture at all"},
                                    {"huge.bmp", huge}}) {
    const std::string path = dir + "/tl_pattern_" + name;
    // The temporary stream is closed at the end of the statement, so the bytes are on disk before
    // LoadPattern opens the file.
    std::ofstream(path, std::ios::binary) << bytes;
    EXPECT_FALSE(Bar().LoadPattern(path)) << name;
    EXPECT_EQ(view::ToolRows.Pattern, kept) << name;
    EXPECT_EQ(Bar().Pattern()->Width(), 3) << name;
    std::remove(path.c_str());
  }
  std::remove(good.c_str());
}

TEST_F(ToolOptionsTest, StyleListSetsSubToolAndBoxes) {
  S::FixedEllipseWidth = 120;
  S::FixedEllipseHeight = 80;
  Select(1);
  // Row 2 takes both boxes from the fixed size and sets sub-tool 8; row 0 goes back to sub-tool 7
  // and empties and disables them.
  Bar().CmbSelStyle()->SetListIndex(2);
  EXPECT_EQ(view::CurrentSelectionTool, 8);
  EXPECT_EQ(S::EllipseStyle, 2);
  EXPECT_EQ(Bar().Box(NumberBox::Width)->Text(), "120");
  EXPECT_EQ(Bar().Box(NumberBox::Height)->Text(), "80");
  EXPECT_TRUE(Bar().Box(NumberBox::Width)->Enabled());
  Bar().CmbSelStyle()->SetListIndex(0);
  EXPECT_EQ(view::CurrentSelectionTool, 7);
  EXPECT_EQ(Bar().Box(NumberBox::Width)->Text(), "");
  EXPECT_FALSE(Bar().Box(NumberBox::Height)->Enabled());
}

TEST_F(ToolOptionsTest, NumberBoxWritesItsToolAtFocusLoss) {
  S::GradientOpacity = 100;
  S::PaintBucketOpacity = 100;
  Select(8);
  // A copy of the preview from before the edits: the bucket's opacity must leave it as it is, the
  // gradient's must redraw it.
  const QImage before = Bar().GradientPreview();
  Type(NumberBox::Opacity, "40");
  EXPECT_EQ(S::PaintBucketOpacity, 40);
  EXPECT_EQ(S::GradientOpacity, 100);
  EXPECT_EQ(Bar().GradientPreview(), before);
  Select(7);
  Type(NumberBox::Opacity, "30");
  EXPECT_EQ(S::GradientOpacity, 30);
  EXPECT_NE(Bar().GradientPreview(), before);

  S::RectFeatherRadius = 5;
  S::MagicWandFeatherRadius = 5;
  Select(0);
  Type(NumberBox::Feather, "17");
  EXPECT_EQ(S::RectFeatherRadius, 17);
  EXPECT_EQ(S::MagicWandFeatherRadius, 5);
  Type(NumberBox::Feather, "");  // an empty text is not written
  EXPECT_EQ(S::RectFeatherRadius, 17);
}

TEST_F(ToolOptionsTest, WheelStepsStopAtTheBoundsAndWriteNothing) {
  const panels::NumberRange feather = panels::RangeOf(NumberBox::Feather);
  const panels::NumberRange width = panels::RangeOf(NumberBox::Width);
  struct Case {
    const char* Text;
    panels::NumberRange Range;
    bool Forward;
    std::optional<int32_t> Expected;
  };
  // A step gives no value when it would leave the range, as 250 forward does, or when the text
  // isn't a number within it. That holds even for a step towards the range: -5 forward and 300
  // backward give nothing.
  const Case cases[] = {{"250", feather, true, std::nullopt}, {"249", feather, true, 250},
                        {"1", width, false, std::nullopt},    {"2", width, false, 1},
                        {"-5", feather, true, std::nullopt},  {"abc", feather, false, std::nullopt},
                        {"300", feather, false, std::nullopt}, {"", feather, true, std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(panels::WheelStep(c.Text, c.Range, c.Forward), c.Expected) << c.Text;

  S::RectFeatherRadius = 10;
  Select(0);
  // The high word of a wheel message holds the distance, and 120 is one notch forward, so 10
  // becomes 11.
  emit Bar().Box(NumberBox::Feather)->MouseWheel(platform::WPARAM(120u << 16), 0);
  EXPECT_EQ(Bar().Box(NumberBox::Feather)->Text(), "11");
  EXPECT_EQ(S::RectFeatherRadius, 10);  // the variable waits for focus loss
}

TEST_F(ToolOptionsTest, DragLabelMovesOneUnitPerPixelClampedAndWritesAtRelease) {
  // Whole units are cut towards zero and the rest is carried on: 0.6 gives 0, 0.6 + 0.6 = 1.2
  // gives 1 and keeps 0.2, and 0.2 - 3.0 = -2.8 gives -2, where rounding down would give -3.
  panels::DragSteps steps;
  steps.Start(10);
  EXPECT_EQ(steps.Move(10.6), 0);
  EXPECT_EQ(steps.Move(11.2), 1);  // the remainder was kept
  EXPECT_EQ(steps.Move(8.2), -2);  // 0.2 left over, then 3 back

  S::MagicWandTolerance = 32;
  Select(5);
  panels::DragLabel* label = Bar().Label(NumberBox::Tolerance);
  // The text follows the drag, 32 + 5 = 37 and then held at the upper bound 255, while the
  // variable stays at 32 until DragEnd.
  emit label->DragStart(0);
  emit label->DragMove(5);
  EXPECT_EQ(Bar().Box(NumberBox::Tolerance)->Text(), "37");
  EXPECT_EQ(S::MagicWandTolerance, 32);
  emit label->DragMove(500);
  EXPECT_EQ(Bar().Box(NumberBox::Tolerance)->Text(), "255");
  emit label->DragEnd();
  EXPECT_EQ(S::MagicWandTolerance, 255);
}

TEST_F(ToolOptionsTest, ZoomAndGradientButtons) {
  Select(11);
  // The zoom buttons change the working mode but not the tool: mode 13 is in force while button 11
  // stays pressed.
  Bar().ZoomMode_Click(1);
  EXPECT_EQ(view::CurrentWorkingMode, 13);
  EXPECT_EQ(S::ZoomMode, 1);
  EXPECT_EQ(rig->tools.Button(11)->ButtonState(), 1);
  Select(7);
  for (int16_t k = 0; k < 5; ++k) {
    Bar().GradientButton_Click(k);
    EXPECT_EQ(S::GradientMode, k);
    EXPECT_EQ(Bar().Box(NumberBox::Edges)->Enabled(), k == 4);
  }
}

TEST(GradientPreview, IsTheLinearFillOverTheCheckerboard) {
  struct Case {
    int32_t Percent, Byte;
  };
  // Percent times 255 / 100, with halves going to the even number: 127.5 gives 128 and 229.5 gives
  // 230, but 76.5 gives 76 and 178.5 gives 178.
  for (const Case c : {Case{50, 128}, {30, 76}, {70, 178}, {90, 230}, {100, 255}})
    EXPECT_EQ(panels::PreviewOpacity(c.Percent), c.Byte);

  S::GradientColors = {int32_t(0xFFFF0000u), int32_t(0xFF0000FFu)};
  S::GradientPositions = {0.0f, 1.0f};
  S::GradientOpacity = 50;
  S::GradientInvert = false;
  S::GradientDither = false;
  S::GradientUseTransparent = false;
  S::GradientMode = 1;  // the preview shows the linear kind whatever is chosen
  CImagePtr board = panels::PreviewCheckBoard(89, 18);
  ASSERT_TRUE(board);
  const QImage shown = panels::GradientPreviewImage(*board);

  CImage expected;
  // Rebuilds the preview by hand: the board is copied in and a horizontal gradient laid over it
  // with opacity 128, the byte for 50 percent.
  ASSERT_TRUE(expected.CreateNewImage(89, 18, 32, 0));
  CSelection whole;
  expected.SetSelection(&whole);
  platform::Dc::BitBlt(*expected.Hdc(), 0, 0, 89, 18, *board->Hdc(), 0, 0);
  expected.CheckAlpha();
  expected.FillGradient(0, 0, 89, 0, S::GradientColors, S::GradientPositions, 0, 0, 128, false, false, false, 4);
  // QImages of different formats never compare equal, so the expected picture is brought to RGB32
  // first.
  EXPECT_EQ(shown, expected.Hdc()->PaintView().convertToFormat(QImage::Format_RGB32));
  // The image only points to the selection, and whole is destroyed before expected because it was
  // declared later, so it is detached here.
  expected.SetSelection(nullptr);
  // Half opacity over the checkerboard: neither pure red nor the board at the left.
  EXPECT_NE(shown.pixel(0, 0), qRgb(255, 0, 0));
  // The alpha byte is set to full, so that the two pixels can't differ by alpha alone.
  EXPECT_NE(shown.pixel(0, 0), board->Hdc()->PaintView().pixel(0, 0) | 0xFF000000u);
}

}  // namespace
