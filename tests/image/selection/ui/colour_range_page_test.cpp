/*
 * Drives the colour range page of the selection dialog through its controls and handlers, without
 * real mouse or timer input. A test makes a document, loads the page, changes choices and ends
 * with OK, Cancel or reject; the same dialog object is then loaded again, which shows what is kept
 * and what is read back from the settings. Results of OK are compared with a separate CSelection
 * on which the same operation is run directly. The fixture clears the stored settings before each
 * test, so values found there come from the test itself.
 */
#include <QCheckBox>
#include <QRadioButton>
#include <QTimer>

#include "controls/slider.h"
#include "controls/text_box.h"
#include "controls/xp_combox.h"
#include "image/cimage.h"
#include "image/selection/selection_codes.h"
#include "image/selection/ui/frm_selection_fixture.h"

namespace seltest {
namespace {

namespace SS = platform::SettingsStore;

// The preview is shrunk to fit but not enlarged, and is centred on (115, 170): 1000 x 500 becomes
// 200 x 100, while 100 x 80 keeps its size. The starting point is half the document's size, with
// halves going to the even number, so 0.5 gives 0.
TEST_F(FrmSelectionTest, PreviewFitsAndPickPoint) {
  const struct {
    int32_t w, h;
    QRect box;
    int32_t pickX, pickY;
  } rows[] = {
      {1000, 500, {15, 120, 200, 100}, 500, 250},
      {100, 80, {65, 130, 100, 80}, 50, 40},
      {1001, 501, {15, 120, 200, 100}, 500, 250},  // 500.5 and 250.5 to the even neighbour
      {1, 1, {114, 169, 1, 1}, 0, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.w << " x " << r.h);
    Document(r.w, r.h);
    dialog->Load(*canvas, "ColorRange");
    EXPECT_EQ(dialog->PicPreview->geometry(), r.box);
    EXPECT_EQ(dialog->PickX(), r.pickX);
    EXPECT_EQ(dialog->PickY(), r.pickY);
    ASSERT_TRUE(dialog->PreviewSelection());
    EXPECT_EQ(dialog->PreviewSelection()->Width(), r.w);
    dialog->reject();
    EXPECT_FALSE(dialog->PreviewSelection()) << "released at unload";
  }
  // A click samples the image under it; one off the preview keeps the point.
  Document(1000, 500);
  dialog->Load(*canvas, "ColorRange");
  // The preview shows the document at a fifth of its size, so positions are multiplied by 5: (13,
  // 7) becomes (65, 35). Column 200 is one past the last column, 199, and is ignored.
  dialog->PreviewMouseUp(100, 50);
  EXPECT_EQ(std::pair(dialog->PickX(), dialog->PickY()), std::pair(500, 250));
  dialog->PreviewMouseUp(13, 7);
  EXPECT_EQ(std::pair(dialog->PickX(), dialog->PickY()), std::pair(65, 35));
  dialog->PreviewMouseUp(200, 3);
  EXPECT_EQ(std::pair(dialog->PickX(), dialog->PickY()), std::pair(65, 35));
  // The image view keeps the point of the last opening, also on a smaller document,
  // where OK samples the nearest edge pixel.
  dialog->OptShow[1]->click();
  dialog->CmdOkClick();
  Document(20, 10);
  dialog->Load(*canvas, "ColorRange");
  EXPECT_EQ(std::pair(dialog->PickX(), dialog->PickY()), std::pair(65, 35));
  dialog->CmdOkClick();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  CSelection expected;
  ASSERT_TRUE(expected.CreateNewSelection(20, 10));
  // The point (65, 35) lies outside 20 x 10, so the expected call uses the last column and row, 19
  // and 9, with row 0 and the default tolerance of 32.
  expected.ColorRange(*canvas->Cimg, 0, 32, 19, 9, false, true);
  EXPECT_EQ(DocumentMask(), Mask(expected));
}

// Ticks are made by calling the timer's handler, so the count does not depend on the clock. A
// change of the text restarts the count: two ticks after 40 are lost, and the fourth tick after 41
// draws once and stops the timer.
TEST_F(FrmSelectionTest, ToleranceRedrawsFourTicksAfterTheLastChange) {
  Document(40, 30);
  dialog->Load(*canvas, "ColorRange");
  const int32_t drawn = dialog->PreviewDraws();
  EXPECT_FALSE(dialog->TimRefresh->isActive()) << "the set-up draws at once";
  dialog->TxtTorlance->SetText("40");
  EXPECT_EQ(dialog->TorSlider->Value(), 40);
  EXPECT_TRUE(dialog->TimRefresh->isActive());
  dialog->TimRefreshTimer();
  dialog->TimRefreshTimer();
  dialog->TxtTorlance->SetText("41");  // counts from 0 again
  for (int i = 0; i < 3; ++i) dialog->TimRefreshTimer();
  EXPECT_EQ(dialog->PreviewDraws(), drawn);
  dialog->TimRefreshTimer();
  EXPECT_EQ(dialog->PreviewDraws(), drawn + 1);
  EXPECT_FALSE(dialog->TimRefresh->isActive());
  // Texts that are no tolerance leave the preview as it is.
  for (const char* text : {"201", "", "abc"}) {
    dialog->TxtTorlance->SetText(text);
    EXPECT_FALSE(dialog->TimRefresh->isActive()) << text;
  }
  // The slider keeps the last valid value, since none of the rejected texts reached it.
  EXPECT_EQ(dialog->TorSlider->Value(), 41);
  // A slider drag postpones the redraw until the button comes up.
  dialog->TorSliderMouseDown();
  dialog->TorSlider->SetValue(60);
  EXPECT_EQ(dialog->TxtTorlance->Text(), "60");
  dialog->TorSliderMouseUp();
  // Letting go draws at once, without waiting for ticks, and the whole drag costs one redraw.
  EXPECT_EQ(dialog->PreviewDraws(), drawn + 2);
  EXPECT_FALSE(dialog->Busy());
}

TEST_F(FrmSelectionTest, FamilyRowsDisableTheToleranceAndThePick) {
  Document(50, 40);
  // Stored before Load, which is where the page reads its settings.
  SS::SaveSetting("ColorRange", "Selected", "4");
  SS::SaveSetting("ColorRange", "Torlance", "x");
  dialog->Load(*canvas, "ColorRange");
  EXPECT_EQ(dialog->CmbSelected->ListIndex(), 4);
  EXPECT_EQ(dialog->CmbSelected->ListCount(), 13);
  EXPECT_FALSE(dialog->TxtTorlance->Enabled());
  EXPECT_FALSE(dialog->TorSlider->Enabled());
  EXPECT_EQ(dialog->TxtTorlance->Text(), "32") << "a stored tolerance that is no number";
  const int32_t drawn = dialog->PreviewDraws();
  const auto pick = std::pair(dialog->PickX(), dialog->PickY());
  // With a family row chosen a click neither moves the point nor draws. Going back to row 0
  // enables both tolerance controls and draws exactly once.
  dialog->PreviewMouseUp(5, 5);
  EXPECT_EQ(std::pair(dialog->PickX(), dialog->PickY()), pick);
  EXPECT_EQ(dialog->PreviewDraws(), drawn);
  dialog->CmbSelected->SetListIndex(0);
  EXPECT_TRUE(dialog->TxtTorlance->Enabled());
  EXPECT_TRUE(dialog->TorSlider->Enabled());
  EXPECT_EQ(dialog->PreviewDraws(), drawn + 1);
  dialog->reject();
  // Rows run from 0 to 12, so 13 and -1 are out of range. Rows 2 and 9 exist but are not accepted
  // as a choice, and all four values fall back to row 0.
  for (const char* stored : {"2", "13", "-1", "9"}) {
    SS::SaveSetting("ColorRange", "Selected", stored);
    dialog->Load(*canvas, "ColorRange");
    EXPECT_EQ(dialog->CmbSelected->ListIndex(), 0) << "stored row " << stored;
    dialog->reject();
  }
}

// OK gives the document what the operation gives, for every row, and stores the choices.
TEST_F(FrmSelectionTest, OkRunsTheColourRangeAndStoresTheChoices) {
  // Eight columns of pure colours, white and black, darkening downwards.
  Document(64, 16);
  const uint32_t colours[] = {0xFF0000, 0xFFFF00, 0x00FF00, 0x00FFFF, 0x0000FF, 0xFF00FF, 0xFFFFFF, 0x000000};
  CImage& img = *canvas->Cimg;
  for (int32_t y = 0; y < 16; ++y)
    for (int32_t x = 0; x < 64; ++x) {
      uint8_t* p = img.Pointer() + int64_t(y) * img.Stride() + x * 3;
      const uint32_t c = colours[x / 8];
      // Shifting by 8 * i takes blue first, the order of the bytes in the picture. The top row has
      // full strength, row 8 gives 255 * 8 / 16 = 127, and the bottom row still has 15.
      for (int i = 0; i < 3; ++i) p[i] = uint8_t(((c >> (8 * i)) & 0xFF) * (16 - y) / 16);
    }
  for (const int32_t row : {0, 1, 3, 4, 5, 6, 7, 8, 10, 11, 12}) {
    SCOPED_TRACE(row);
    test::MessageBoxes().Clear();
    // Set to true beforehand, so that finding it false after OK shows that OK changed it.
    canvas->Selection->SetUseDefaultSetting(true);
    dialog->Load(*canvas, "ColorRange");
    dialog->CmbSelected->SetListIndex(row);
    // The tolerance is typed for rows 0 and 1 only, as the others disable the box. They still run
    // with 45, because OK stored it and the next Load reads it back.
    if (row < 2) dialog->TxtTorlance->SetText("45");
    // Set on each pass, as the inversion stored by row 5 would otherwise be loaded again for row
    // 6.
    dialog->ChkInvert->setChecked(row == 5);
    dialog->PreviewMouseUp(20, 3);
    // Read back from the dialog rather than assumed, because rows that disable the pick ignore the
    // click.
    const int32_t px = dialog->PickX(), py = dialog->PickY();
    dialog->CmdOkClick();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    CSelection expected;
    ASSERT_TRUE(expected.CreateNewSelection(64, 16));
    expected.ColorRange(*canvas->Cimg, row, 45, px, py, row == 5, true);
    EXPECT_EQ(DocumentMask(), Mask(expected));
    EXPECT_FALSE(canvas->Selection->UseDefaultSetting()) << "every row selects something of a ramp";
    EXPECT_EQ(SS::GetSetting("ColorRange", "Selected"), std::to_string(row));
  }
  EXPECT_EQ(SS::GetSetting("ColorRange", "Torlance"), "45");
  EXPECT_EQ(SS::GetSetting("ColorRange", "Invert"), "0");
  // The image view is remembered; Cancel stores nothing.
  dialog->Load(*canvas, "ColorRange");
  dialog->OptShow[1]->click();
  dialog->CmdOkClick();
  EXPECT_EQ(SS::GetSetting("ColorRange", "Show"), "1");
  dialog->Load(*canvas, "ColorRange");
  EXPECT_TRUE(dialog->OptShow[1]->isChecked());
  dialog->OptShow[0]->click();
  dialog->CmbSelected->SetListIndex(7);
  dialog->CmdCancelClick();
  EXPECT_EQ(SS::GetSetting("ColorRange", "Show"), "1");
  // Row 7 was chosen before Cancel, but the stored value is still 12, the last row of the loop.
  EXPECT_EQ(SS::GetSetting("ColorRange", "Selected"), "12");
}

}  // namespace
}  // namespace seltest
