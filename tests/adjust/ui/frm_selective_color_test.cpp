// The selective colour dialog: the ink rows of the nine colour groups, the group list,
// the method, the presets and the reset, and which calls reach the operation.
#include <QRadioButton>

#include "colour_dialogs_fixture.h"
#include "controls/xp_combox.h"

namespace {

using test::ColourDialogTest;
using adjust_ui::FrmSelectiveColor;

std::vector<std::string> Texts(const FrmSelectiveColor& d) {
  std::vector<std::string> t;
  for (int32_t k = 0; k < 4; ++k) t.push_back(d.TxtSelColor(k)->Text());
  return t;
}

// The argument of ink k for group c, the method last.
int32_t Arg(const std::vector<int32_t>& call, int32_t c, int32_t k) { return call[size_t(c * 4 + k)]; }

TEST_F(ColourDialogTest, SelectiveOpensWithOneRelativeRunOfZeros) {
  MakeDocument(6, 4, 24);
  auto* d = OpenSelective();
  ASSERT_EQ(d->Calls.size(), 1u);
  EXPECT_EQ(d->Calls[0], std::vector<int32_t>(37, 0));
  for (int32_t k = 0; k < 4; ++k) EXPECT_EQ(d->PicSlider(k)->ThumbPos(), 100);
  EXPECT_EQ(Texts(*d), (std::vector<std::string>{"0", "0", "0", "0"}));
  EXPECT_EQ(d->CmbColor()->ListCount(), 9);
  EXPECT_EQ(d->CmbColor()->GetText(7), QStringLiteral("中性色"));
  EXPECT_EQ(d->CmbPreset()->ListCount(), 3);
  EXPECT_TRUE(d->RadMethod(0)->isChecked());
}

TEST_F(ColourDialogTest, SelectiveDragsStoreIntoTheShownGroup) {
  MakeDocument(6, 4, 24);
  auto* d = OpenSelective();
  Drag(d->PicSlider(0), -30);  // cyan of the reds, left end
  EXPECT_EQ(d->TxtSelColor(0)->Text(), "-100");
  EXPECT_EQ(d->CmbPreset()->ListIndex(), FrmSelectiveColor::kCustomPreset);
  ASSERT_EQ(d->Calls.size(), 2u);
  EXPECT_EQ(Arg(d->Calls.back(), 0, 0), -100);
  d->CmbColor()->SetListIndex(1);  // yellows
  EXPECT_EQ(Texts(*d), (std::vector<std::string>{"0", "0", "0", "0"}));
  Drag(d->PicSlider(2), 139);  // yellow of the yellows: +35
  EXPECT_EQ(d->TxtSelColor(2)->Text(), "+35");
  EXPECT_EQ(Arg(d->Calls.back(), 1, 2), 35);
  EXPECT_EQ(Arg(d->Calls.back(), 0, 0), -100);
  d->CmbColor()->SetListIndex(0);
  EXPECT_EQ(Texts(*d), (std::vector<std::string>{"-100", "0", "0", "0"}));
  EXPECT_EQ(d->PicSlider(0)->ThumbPos(), 0);
  d->CmbColor()->SetListIndex(1);
  EXPECT_EQ(d->TxtSelColor(2)->Text(), "35");  // plain after a group change
  EXPECT_EQ(d->PicSlider(2)->ThumbPos(), 135);
  EXPECT_EQ(d->Calls.size(), 3u);  // switching groups runs nothing
}

TEST_F(ColourDialogTest, SelectiveGroupSwitchRunsAWaitingValueFirst) {
  MakeDocument(6, 4, 24);
  auto* d = OpenSelective();
  d->CmbColor()->SetListIndex(4);     // blues
  d->TxtSelColor(1)->SetText("-45");  // waiting
  EXPECT_EQ(d->CmbPreset()->ListIndex(), FrmSelectiveColor::kCustomPreset);
  d->CmbColor()->SetListIndex(5);
  ASSERT_EQ(d->Calls.size(), 2u);
  EXPECT_EQ(Arg(d->Calls.back(), 4, 1), -45);
  Tick(10);
  EXPECT_EQ(d->Calls.size(), 2u);
  // The preview ran on the screen alone: OK runs the same values once on the document.
  d->CmdOk()->click();
  ASSERT_EQ(d->Calls.size(), 3u);
  EXPECT_EQ(d->Calls[2], d->Calls[1]);
  EXPECT_EQ(Steps(), 1);
}

TEST_F(ColourDialogTest, SelectiveMethodPresetAndReset) {
  MakeDocument(6, 4, 24);
  auto* d = OpenSelective();
  d->TxtSelColor(3)->SetText("20");  // black of the reds
  d->CmbColor()->SetListIndex(8);     // blacks
  d->TxtSelColor(0)->SetText("-10");
  Tick(3);
  d->RadMethod(1)->click();
  EXPECT_EQ(d->Calls.back().back(), 1);
  EXPECT_EQ(d->CmbPreset()->ListIndex(), FrmSelectiveColor::kCustomPreset);
  d->RadMethod(0)->click();
  EXPECT_EQ(d->Calls.back().back(), 0);
  // "默认值" clears every group, not only the one shown, and runs once.
  size_t runs = d->Calls.size();
  d->CmbPreset()->SetListIndex(0);
  ASSERT_EQ(d->Calls.size(), runs + 1);
  EXPECT_EQ(d->Calls.back(), std::vector<int32_t>(37, 0));
  // The reset keeps the group and the method.
  d->RadMethod(1)->click();
  d->TxtSelColor(2)->SetText("70");
  runs = d->Calls.size();
  ClickReset();
  ASSERT_EQ(d->Calls.size(), runs + 1);
  std::vector<int32_t> zeros(37, 0);
  zeros.back() = 1;
  EXPECT_EQ(d->Calls.back(), zeros);
  EXPECT_EQ(d->ColorGroup(), 8);
  EXPECT_TRUE(d->RadMethod(1)->isChecked());
  EXPECT_EQ(Texts(*d), (std::vector<std::string>{"0", "0", "0", "0"}));
  EXPECT_EQ(d->CmbPreset()->ListIndex(), 0);
}

TEST_F(ColourDialogTest, SelectiveLeavingABoxOutOfRangeCorrectsItWithOneMessage) {
  MakeDocument(6, 4, 24);
  auto* d = OpenSelective();
  controls::TextBox* box = d->TxtSelColor(1);
  box->EditWindow()->setText("150");
  Tick(5);
  EXPECT_EQ(d->Calls.size(), 1u);
  Leave(box);
  EXPECT_EQ(box->Text(), "100");
  ASSERT_EQ(test::MessageBoxes().Shown.size(), 1u);
  EXPECT_EQ(test::MessageBoxes().Shown[0].Prompt, "要求-100和100之间的整数。已插入最接近的数值。");
  EXPECT_EQ(test::MessageBoxes().Shown[0].Title, "索引颜色");
  Tick(3);
  ASSERT_EQ(d->Calls.size(), 2u);
  EXPECT_EQ(Arg(d->Calls.back(), 0, 1), 100);
}

}  // namespace
