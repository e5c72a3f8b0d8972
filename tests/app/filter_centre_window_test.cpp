// The centre a filter starts with, through the program's window: the picture's middle
// when nothing is selected, the selection's otherwise.
#include <gtest/gtest.h>

#include <QPushButton>

#include "filterui/frm_preview_filters.h"
#include "image/cimage.h"
#include "support/when_shown.h"
#include "support/window/real_window.h"
#include "view/canvas.h"

namespace {

// Opens "径向模糊" and returns the centre its dialog starts with; the dialog is cancelled.
std::pair<int32_t, int32_t> StartingCentre(test::RealWindow& w) {
  std::pair<int32_t, int32_t> centre{-1, -1};
  test::WhenShown<FrmPreViewFilters>([&](FrmPreViewFilters& dlg) {
    centre = {dlg.FilterCenterX(), dlg.FilterCenterY()};
    dlg.CmdCancel()->click();
  });
  EXPECT_TRUE(w.Trigger("Blur", 3));
  return centre;
}

TEST(FilterCentreWindow, TheMiddleOfThePictureOrOfTheSelection) {
  test::RealWindow w;
  // 7 x 5: (0 + 7) / 2 and (0 + 5) / 2, halves to even.
  ::Canvas& view = w.Open(w.Copy("formats/bmp/rgb24.bmp"));
  ASSERT_EQ(view.Cimg->Width(), 7);
  EXPECT_EQ(StartingCentre(w), std::make_pair(4, 2));
  // Columns 1..4 and rows 0..2: (2.5, 1) to even.
  int32_t x1 = 1, y1 = 0, x2 = 5, y2 = 3;
  view.Selection->AddRectangle(x1, y1, x2, y2);
  EXPECT_EQ(StartingCentre(w), std::make_pair(2, 1));
}

}  // namespace
