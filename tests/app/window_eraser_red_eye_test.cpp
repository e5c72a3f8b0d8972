// The eraser and the red-eye tool in the real main window: chosen on the tool box, set
// on their option frames, dragged over the picture, undone from the Edit menu.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <QLineEdit>

#include "controls/text_box.h"
#include "controls/tool_button.h"
#include "image/cimage.h"
#include "panels/tool_box/tool_box.h"
#include "panels/tool_options/options_bar.h"
#include "platform/settings_store.h"
#include "settings/app_settings.h"
#include "support/recording_message_box.h"
#include "support/window/real_window.h"
#include "view/canvas.h"
#include "view/tools/tool_choice.h"

namespace {

using panels::NumberBox;

class WindowEraserRedEye : public ::testing::Test {
 protected:
  ::Canvas& Open(const char* fixture) {
    view = &w.Open(w.Copy(fixture));
    w.FocusView();
    return *view;
  }
  // The view point in the middle of image pixel (x, y).
  QPoint At(int32_t x, int32_t y) const {
    const int32_t half = int32_t(view->ZoomFactor() / 2);
    return {view->ImageToScreenX(x) + half, view->ImageToScreenY(y) + half};
  }
  void ChooseTool(int tool) { test::RealWindow::ClickWidget(w.Parts().Upper().Tools()->Button(tool)); }
  // Types a number into a box of the options bar and leaves it, as a user does.
  void Type(NumberBox box, const char* text) {
    QLineEdit* edit = w.Parts().Upper().Options()->Box(box)->EditWindow();
    test::RealWindow::ClickWidget(edit);
    edit->setFocus(Qt::MouseFocusReason);
    test::RealWindow::Settle();
    EXPECT_TRUE(edit->hasFocus());
    edit->selectAll();
    edit->setText(QString::fromUtf8(text));
    w.FocusView();
  }
  std::vector<uint8_t> Bytes() const {
    const CImage& img = *view->Cimg;
    return {img.Pointer(), img.Pointer() + size_t(img.Stride()) * size_t(img.Height())};
  }
  const uint8_t* Pixel(const std::vector<uint8_t>& bytes, int32_t x, int32_t y) const {
    const int32_t bpp = view->Cimg->PixelFormat() == PixelFormat32bppARGB ? 4 : 3;
    return bytes.data() + int64_t(y) * view->Cimg->Stride() + x * bpp;
  }
  bool Undo() { return w.Trigger("Edit", 0); }
  // Runs the checks of every pixel of the picture, each traced with its place.
  void EachPixel(const std::function<void(int32_t x, int32_t y)>& check) const {
    for (int32_t y = 0; y < view->Cimg->Height(); ++y)
      for (int32_t x = 0; x < view->Cimg->Width(); ++x) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        check(x, y);
      }
  }

  test::RealWindow w;
  ::Canvas* view = nullptr;
};

TEST_F(WindowEraserRedEye, TheEraserPaintsTheBackgroundAsOneStep) {
  Open("formats/bmp/rgb24.bmp");
  AppSettings::SystemBackColor = platform::Rgb(10, 20, 30);
  ChooseTool(10);
  EXPECT_EQ(view->WorkingMode(), view::kEraserWorkingMode);
  EXPECT_EQ(w.Parts().Upper().Options()->FrontFrame(), w.Parts().Upper().Options()->Frame(panels::OptionFrame::Eraser));
  Type(NumberBox::BrushSize, "1");
  ASSERT_EQ(view::EraserSize, 1);
  EXPECT_EQ(platform::SettingsStore::GetSetting("Eraser", "BrushSize", ""), "1");

  const std::vector<uint8_t> before = Bytes();
  const int32_t top = view->History().HistoryTop();
  // Columns 1 to 5 of row 1, over many moves; row 2 and the columns beyond keep theirs.
  w.Drag({At(1, 1), At(2, 1), At(3, 1), At(4, 1), At(5, 1)});
  EXPECT_EQ(view->History().HistoryTop(), top + 1);
  EXPECT_EQ(view->StatusText().rfind("橡皮擦", 0), 0u) << view->StatusText();
  const std::vector<uint8_t> after = Bytes();
  EachPixel([&](int32_t x, int32_t y) {
    const bool erased = y == 1 && x >= 1 && x <= 5;
    const uint8_t bgr[3] = {30, 20, 10};
    EXPECT_EQ(std::memcmp(Pixel(after, x, y), erased ? bgr : Pixel(before, x, y), 3), 0);
  });
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Bytes(), before);
  ASSERT_TRUE(w.Trigger("Edit", 1));
  EXPECT_EQ(Bytes(), after);

  // With a selection of columns 3 to 6 a drag over the whole of row 3 erases only there.
  int32_t x1 = 3, y1 = 0, x2 = 7, y2 = 5;
  view->Selection->AddRectangle(x1, y1, x2, y2);
  w.Drag({At(0, 3), At(3, 3), At(6, 3)});
  for (int32_t x = 0; x < 7; ++x)
    EXPECT_EQ(Pixel(Bytes(), x, 3)[0] == 30, x >= 3) << x;
}

TEST_F(WindowEraserRedEye, OnA32BitPictureTheEraserClearsToTransparencyByTheMask) {
  Open("formats/bmp/argb32.bmp");
  ASSERT_EQ(view->Cimg->PixelFormat(), PixelFormat32bppARGB);
  ChooseTool(10);
  Type(NumberBox::BrushSize, "3");
  // Columns 0 to 3 selected, pixel (3, 2) only half: its alpha keeps a - 128 * a / 255.
  int32_t x1 = 0, y1 = 0, x2 = 4, y2 = 5;
  view->Selection->AddRectangle(x1, y1, x2, y2);
  CSelection& sel = *view->Selection;
  sel.Pointer()[int64_t(2 - sel.Top()) * sel.Stride() + (3 - sel.Left())] = 128;
  const std::vector<uint8_t> before = Bytes();
  const int32_t top = view->History().HistoryTop();
  // The 3-pixel brush along row 2 covers rows 1 to 3 of columns 1 to 4, and the corners
  // of the ends too (their centres lie 1.41 pixels away).
  w.Drag({At(2, 2), At(3, 2)});
  EXPECT_EQ(view->History().HistoryTop(), top + 1);
  const std::vector<uint8_t> after = Bytes();
  EachPixel([&](int32_t x, int32_t y) {
    const uint8_t* was = Pixel(before, x, y);
    const uint8_t* now = Pixel(after, x, y);
    EXPECT_EQ(std::memcmp(was, now, 3), 0) << "the colour stays";
    const bool brushed = x >= 1 && x <= 4 && y >= 1 && y <= 3;
    int32_t alpha = was[3];
    if (brushed && x <= 3) alpha = (x == 3 && y == 2) ? was[3] - 128 * was[3] / 255 : 0;
    EXPECT_EQ(now[3], alpha);
  });
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Bytes(), before);
}

TEST_F(WindowEraserRedEye, TheEraserRefusesBitmapsAndPaintsIndexedAndGreyPicturesInTheirOwnTerms) {
  Open("formats/bmp/mono.bmp");
  ASSERT_EQ(view->Cimg->PixelFormat(), PixelFormat1bppIndexed);
  ChooseTool(10);
  const int32_t top = view->History().HistoryTop();
  test::MessageBoxes().Shown.clear();
  w.Drag({At(1, 1), At(2, 1)});
  ASSERT_EQ(test::MessageBoxes().Shown.size(), 1u);
  EXPECT_EQ(test::MessageBoxes().Shown[0].Prompt,
            "不能使用橡皮擦工具,因为他不用于位图图像(将图像转换为灰度模式再编辑).");
  EXPECT_EQ(view->History().HistoryTop(), top);

  Open("formats/bmp/pal8.bmp");
  ASSERT_EQ(view->Cimg->PixelFormat(), PixelFormat8bppIndexed);
  const ColorPalette& palette = view->Cimg->Palette();
  // The entry nearest a colour no entry has: the background is painted as that entry.
  AppSettings::SystemBackColor = platform::Rgb(1, 2, 3);
  uint32_t nearest = 0;
  int64_t best = INT64_MAX;
  for (uint32_t i = 0; i < palette.Count; ++i) {
    const int64_t r = int64_t((palette.Entries[i] >> 16) & 255) - 1, g = int64_t((palette.Entries[i] >> 8) & 255) - 2,
                  b = int64_t(palette.Entries[i] & 255) - 3;
    if (r * r + g * g + b * b < best) best = r * r + g * g + b * b, nearest = i;
  }
  Type(NumberBox::BrushSize, "1");
  w.Drag({At(0, 4), At(6, 4)});
  std::vector<uint8_t> after = Bytes();
  for (int32_t x = 0; x < 7; ++x) EXPECT_EQ(after[size_t(4 * view->Cimg->Stride() + x)], nearest) << x;

  // A grey picture takes the grey of the background: white is 255.
  Open("formats/png/grey8.png");
  ASSERT_EQ(view->Cimg->PixelFormat(), PixelFormat8bppGray);
  AppSettings::SystemBackColor = platform::Rgb(255, 255, 255);
  const std::vector<uint8_t> before = Bytes();
  w.Drag({At(0, 0), At(6, 0)});
  after = Bytes();
  EachPixel([&](int32_t x, int32_t y) {
    const size_t at = size_t(y * view->Cimg->Stride() + x);
    EXPECT_EQ(after[at], y == 0 ? 255 : before[at]);
  });
}

TEST_F(WindowEraserRedEye, TheRedEyeToolClearsTheRedPupilInTheDraggedRectangleOfTheSelection) {
  Open("tools/red_pupil.bmp");
  ChooseTool(9);
  EXPECT_EQ(view->WorkingMode(), 10);
  EXPECT_EQ(w.Parts().Upper().Options()->FrontFrame(), w.Parts().Upper().Options()->Frame(panels::OptionFrame::RedEye));
  // The frame shows the red-eye removal's parameters.
  EXPECT_EQ(w.Parts().Upper().Options()->Box(NumberBox::RedEyeTolerance)->Text(), "5");
  EXPECT_EQ(w.Parts().Upper().Options()->Box(NumberBox::RedEyeSaturation)->Text(), "10");
  // Everything but column 5 is selected.
  view->SelectAll();
  int32_t x1 = 5, y1 = 0, x2 = 6, y2 = 8;
  view->Selection->SetSelectionMode(2);
  view->Selection->AddRectangle(x1, y1, x2, y2);
  const std::vector<uint8_t> before = Bytes();
  const bool selectedBefore = view->Selection->IsPtInSelection(5, 3, 127);
  const int32_t top = view->History().HistoryTop();
  // A rectangle from (2, 2) to (6, 5): the 2 x 2 pupil, not the pixel at (9, 3).
  w.Drag({At(2, 2), At(4, 3), At(6, 5)});
  EXPECT_EQ(view->History().HistoryTop(), top + 1);
  const std::vector<uint8_t> after = Bytes();
  EachPixel([&](int32_t x, int32_t y) {
    const uint8_t* now = Pixel(after, x, y);
    // L = (40 + 2 * 30 + 220) / 4 = 80, and 10 % of it is 8.
    const bool cleared = x == 4 && (y == 3 || y == 4);
    const uint8_t expected[3] = {40, 30, 8};
    EXPECT_EQ(std::memcmp(now, cleared ? expected : Pixel(before, x, y), 3), 0)
        << int(now[2]) << " " << int(now[1]) << " " << int(now[0]);
  });
  EXPECT_EQ(view->Selection->IsPtInSelection(5, 3, 127), selectedBefore) << "the selection is as it was";
  EXPECT_FALSE(view->Selection->UseDefaultSetting());
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Bytes(), before);
}

TEST_F(WindowEraserRedEye, TheRedEyeToolRefusesPicturesWithoutColour) {
  Open("formats/bmp/pal8.bmp");
  ChooseTool(9);
  test::MessageBoxes().Shown.clear();
  const std::vector<uint8_t> before = Bytes();
  w.Drag({At(1, 1), At(4, 3)});
  ASSERT_EQ(test::MessageBoxes().Shown.size(), 1u);
  EXPECT_EQ(test::MessageBoxes().Shown[0].Prompt,
            "不能使用红眼工具,因为他不用于索引颜色图像(将图像转换为RGB颜色模式再编辑).");
  EXPECT_EQ(Bytes(), before);
}

}  // namespace
