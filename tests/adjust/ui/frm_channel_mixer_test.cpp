// The channel mixer dialog: what the rows, the output list, the monochrome box, the
// presets and the reset make of the twelve coefficients and which calls reach the
// operation.
#include <QCheckBox>
#include <QLabel>

#include "adjust/ui/number_box.h"
#include "colour_dialogs_fixture.h"
#include "controls/xp_combox.h"

namespace {

using test::ColourDialogTest;
using Args = std::vector<int32_t>;

const Args kIdentityArgs{100, 0, 0, 0, 0, 100, 0, 0, 0, 0, 100, 0};

// The texts of the four boxes and the total.
std::vector<std::string> Shown(const adjust_ui::FrmChannelMixer& d) {
  std::vector<std::string> t;
  for (int32_t s = 0; s < 4; ++s) t.push_back(d.TxtChannelMixer(s)->Text());
  t.push_back(d.TotalLabel()->text().toStdString());
  return t;
}

std::vector<int32_t> Thumbs(const adjust_ui::FrmChannelMixer& d) {
  std::vector<int32_t> t;
  for (int32_t s = 0; s < 4; ++s) t.push_back(d.PicSlider(s)->ThumbPos());
  return t;
}

TEST_F(ColourDialogTest, MixerOpensOnTheIdentityWithoutARunAndOkKeepsTheImage) {
  MakeDocument(10, 6, 24);
  auto* d = OpenMixer();
  EXPECT_TRUE(d->Calls.empty());
  EXPECT_EQ(d->windowTitle(), QStringLiteral("通道混合器"));
  EXPECT_EQ(Shown(*d), (std::vector<std::string>{"+100", "0", "0", "0", "+100%"}));
  EXPECT_EQ(Thumbs(*d), (std::vector<int32_t>{184, 122, 122, 122}));
  EXPECT_EQ(d->CmbPreset()->ListCount(), 10);
  EXPECT_EQ(d->CmbPreset()->GetText(9), QStringLiteral("自定"));
  ASSERT_EQ(d->CmbChannel()->ListCount(), 3);
  EXPECT_EQ(d->CmbChannel()->GetText(1), QStringLiteral("绿              Alt+4"));
  d->CmdOk()->click();
  EXPECT_EQ(Steps(), 1);
  EXPECT_EQ(Bytes(), before);
}

struct MixerDrag {
  int32_t Output, Row;
  double X;
  size_t Index;
  int32_t Value;
  const char* Text;
  const char* Total;
};

TEST_F(ColourDialogTest, MixerDragsStoreIntoTheShownOutputsColumn) {
  const MixerDrag cases[] = {
      {0, 0, 4, 0, -200, "-200", "-200%"},  // left end
      {0, 1, 249, 3, 200, "+200", "+300%"},  // right end
      {1, 3, 400, 10, 200, "+200", "+100%"},  // green's constant, far beyond the end
      {2, 2, 126.5, 8, 0, "0", "0%"},         // (122.5 / 245) x 400 - 200 = 0
  };
  MakeDocument(6, 4, 24);
  for (const MixerDrag& c : cases) {
    SCOPED_TRACE(c.Index);
    auto* d = OpenMixer();
    d->CmbChannel()->SetListIndex(c.Output);
    Drag(d->PicSlider(c.Row), c.X);
    EXPECT_EQ(d->MixerCoefficients()[c.Index], c.Value);
    EXPECT_EQ(d->TxtChannelMixer(c.Row)->Text(), c.Text);
    EXPECT_EQ(d->TotalLabel()->text().toStdString(), c.Total);
    EXPECT_EQ(d->CmbPreset()->ListIndex(), adjust_ui::FrmChannelMixer::kCustomPreset);
    ASSERT_EQ(d->Calls.size(), 1u);  // at the release
    Args want = kIdentityArgs;
    want[size_t(c.Index % 3) * 4 + c.Index / 3] = c.Value;
    EXPECT_EQ(d->Calls.back(), want);
    // The green constant at +200 adds 2 x 255 to green: it saturates.
    if (c.Index == 10) {
      EXPECT_EQ(Bytes()[1], 255);
    }
  }
}

TEST_F(ColourDialogTest, MixerMonochromeGivesEveryOutputTheSameWeights) {
  // Pure red, pure blue, white and black in one row.
  MakeDocument(4, 1, 24);
  uint8_t* p = canvas->Cimg->Pointer();
  const uint8_t bgr[4][3] = {{0, 0, 255}, {255, 0, 0}, {255, 255, 255}, {0, 0, 0}};
  for (int x = 0; x < 4; ++x)
    for (int c = 0; c < 3; ++c) p[x * 3 + c] = bgr[x][c];
  before = Bytes();
  auto* d = OpenMixer();
  d->CmbChannel()->SetListIndex(1);  // green shown
  d->ChkMono()->click();
  ASSERT_EQ(d->Calls.size(), 1u);
  EXPECT_EQ(d->Calls.back(), (Args{40, 40, 20, 0, 40, 40, 20, 0, 40, 40, 20, 0}));
  ASSERT_EQ(d->CmbChannel()->ListCount(), 1);
  EXPECT_EQ(d->CmbChannel()->GetText(0), QStringLiteral("灰色"));
  EXPECT_EQ(d->OutputChannel(), 1);
  EXPECT_EQ(Shown(*d), (std::vector<std::string>{"+40", "+40", "+20", "0", "+100%"}));
  // 40/40/20 percent are 51/51/26 of 128: red 101, blue 51, white 255.
  const std::vector<uint8_t> shown = Bytes();
  for (int x = 0; x < 4; ++x) {
    const int want[4] = {101, 51, 255, 0};
    for (int c = 0; c < 3; ++c) EXPECT_EQ(shown[size_t(x * 3 + c)], want[x]) << x;
  }
  // An edit goes to all three outputs; choosing the grey item keeps the output.
  d->TxtChannelMixer(2)->SetText("-10");
  d->CmbChannel()->SetListIndex(0);
  EXPECT_EQ(d->OutputChannel(), 1);
  for (size_t o = 0; o < 3; ++o) EXPECT_EQ(d->MixerCoefficients()[6 + o], -10);
  // Clearing the box brings the colours back at the shown output, without a run.
  const size_t runs = d->Calls.size();
  d->ChkMono()->click();
  EXPECT_EQ(d->Calls.size(), runs);
  ASSERT_EQ(d->CmbChannel()->ListCount(), 3);
  EXPECT_EQ(d->CmbChannel()->ListIndex(), 1);
  EXPECT_EQ(d->MixerCoefficients()[7], -10);
}

TEST_F(ColourDialogTest, MixerPresetsSetTheWeightsAndTheMonochromeBoxWithoutItsDefaults) {
  MakeDocument(6, 4, 24);
  auto* d = OpenMixer();
  d->CmbPreset()->SetListIndex(2);  // infrared
  ASSERT_EQ(d->Calls.size(), 1u);
  EXPECT_EQ(d->Calls.back(), (Args{-70, 200, -30, 0, -70, 200, -30, 0, -70, 200, -30, 0}));
  EXPECT_TRUE(d->ChkMono()->isChecked());
  EXPECT_EQ(d->CmbChannel()->GetText(0), QStringLiteral("灰色"));
  EXPECT_EQ(Shown(*d), (std::vector<std::string>{"-70", "+200", "-30", "0", "+100%"}));
  EXPECT_EQ(d->CmbPreset()->ListIndex(), 2);
  // "自定" changes nothing; the box ticked by hand sets its own weights.
  d->CmbPreset()->SetListIndex(adjust_ui::FrmChannelMixer::kCustomPreset);
  EXPECT_EQ(d->Calls.size(), 1u);
  d->ChkMono()->click();  // off
  d->ChkMono()->click();  // on again: 40/40/20
  EXPECT_EQ(d->Calls.back(), (Args{40, 40, 20, 0, 40, 40, 20, 0, 40, 40, 20, 0}));
  // "默认值": identity, monochrome off, the colours back.
  d->CmbPreset()->SetListIndex(0);
  EXPECT_EQ(d->Calls.back(), kIdentityArgs);
  EXPECT_FALSE(d->ChkMono()->isChecked());
  EXPECT_EQ(d->CmbChannel()->ListCount(), 3);
  EXPECT_EQ(Shown(*d), (std::vector<std::string>{"+100", "0", "0", "0", "+100%"}));
}

TEST_F(ColourDialogTest, MixerSwitchingTheOutputRunsAWaitingValueFirst) {
  MakeDocument(6, 4, 24);
  auto* d = OpenMixer();
  d->TxtChannelMixer(1)->SetText("+35");  // green into red, waiting
  EXPECT_EQ(d->CmbPreset()->ListIndex(), adjust_ui::FrmChannelMixer::kCustomPreset);
  EXPECT_TRUE(d->Debounce()->Pending());
  d->CmbChannel()->SetListIndex(2);
  ASSERT_EQ(d->Calls.size(), 1u);
  EXPECT_EQ(d->Calls.back()[1], 35);
  EXPECT_FALSE(d->Debounce()->Pending());
  EXPECT_EQ(Shown(*d), (std::vector<std::string>{"0", "0", "+100", "0", "+100%"}));
  Tick(10);
  EXPECT_EQ(d->Calls.size(), 1u);
  // Typed out of range, then left: the box's own check makes it 200.
  d->TxtChannelMixer(0)->EditWindow()->setText("250");
  Tick(5);
  EXPECT_EQ(d->Calls.size(), 1u);
  Leave(d->TxtChannelMixer(0));
  EXPECT_EQ(d->TxtChannelMixer(0)->Text(), "200");
  EXPECT_EQ(d->MixerCoefficients()[2], 200);
  ASSERT_EQ(test::MessageBoxes().Shown.size(), 1u);
  EXPECT_EQ(test::MessageBoxes().Shown[0].Prompt, "要求-200和200之间的整数。已插入最接近的数值。");
}

TEST_F(ColourDialogTest, MixerResetGivesTheIdentityAtTheShownOutput) {
  MakeDocument(6, 4, 24);
  auto* d = OpenMixer();
  d->CmbChannel()->SetListIndex(2);
  d->CmbPreset()->SetListIndex(6);  // red filter, monochrome
  const size_t runs = d->Calls.size();
  ClickReset();
  EXPECT_TRUE(d->isVisible());
  ASSERT_EQ(d->Calls.size(), runs + 1);
  EXPECT_EQ(d->Calls.back(), kIdentityArgs);
  EXPECT_FALSE(d->ChkMono()->isChecked());
  EXPECT_EQ(d->CmbChannel()->ListIndex(), 2);
  EXPECT_EQ(Shown(*d), (std::vector<std::string>{"0", "0", "+100", "0", "+100%"}));
  EXPECT_EQ(Thumbs(*d), (std::vector<int32_t>{122, 122, 184, 122}));
  EXPECT_EQ(d->CmbPreset()->ListIndex(), 6);
}

}  // namespace
