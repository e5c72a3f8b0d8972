// The view's tools as they act in the real main window: tool keys, the eyedropper's
// colour, the zoom tool's Alt switch and the gestures that hold the tool letters back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>

#include "controls/tool_button.h"
#include "panels/color_panel/color_panel.h"
#include "panels/tool_box/picture_box.h"
#include "panels/tool_box/tool_box.h"
#include "panels/tool_options/options_bar.h"
#include "settings/app_settings.h"
#include "support/window/real_window.h"
#include "view/canvas.h"
#include "view/surface_widget.h"
#include "view/tools/tool_dispatch.h"

namespace {

using controls::ToolButtonState::Selected;

class WindowTools : public ::testing::Test {
 protected:
  void SetUp() override {
    view = &w.Open(w.Copy("formats/bmp/rgb24.bmp"));
    w.FocusView();
  }
  // The view point in the middle of image pixel (x, y).
  QPoint At(int32_t x, int32_t y) const {
    const int32_t half = int32_t(view->ZoomFactor() / 2);
    return {view->ImageToScreenX(x) + half, view->ImageToScreenY(y) + half};
  }
  panels::ToolBox& Tools() { return *w.Parts().Upper().Tools(); }
  panels::OptionsBar& Options() { return *w.Parts().Upper().Options(); }
  bool Shows(int tool) { return Tools().Button(tool)->ButtonState() == Selected; }

  test::RealWindow w;
  ::Canvas* view = nullptr;
};

TEST_F(WindowTools, TheViewsOwnLettersPickTheirTools) {
  struct Case { int key; int tool; } cases[] = {{Qt::Key_Q, 1}, {Qt::Key_A, 2}, {Qt::Key_V, 6}, {Qt::Key_M, 0}};
  for (const Case& c : cases) {
    w.Key(c.key);
    EXPECT_EQ(AppSettings::LastSelectedTool, c.tool) << char(c.key);
    EXPECT_TRUE(Shows(c.tool)) << char(c.key);
  }
  // With Shift held a letter is no tool key.
  w.Key(Qt::Key_Q, Qt::ShiftModifier);
  EXPECT_EQ(AppSettings::LastSelectedTool, 0);
}

TEST_F(WindowTools, TheEyedroppersPickShowsInTheSwatchAndTheColourPanel) {
  w.Key(Qt::Key_V);
  ASSERT_EQ(view->WorkingMode(), 7);
  // Pixel (2, 3) of the picture is R107 G239 B146 (as ImageMagick reads it).
  w.Click(At(2, 3));
  EXPECT_EQ(AppSettings::SystemForeColor, platform::Rgb(107, 239, 146));
  const QImage& swatch = Tools().ForeSwatch()->Backing();
  EXPECT_EQ(swatch.pixelColor(11, 11), QColor(107, 239, 146));
  // The colour page edits the foreground in RGB by default.
  EXPECT_EQ(w.Parts().Upper().Colors()->Values(), (std::array<int32_t, 3>{107, 239, 146}));
}

TEST_F(WindowTools, AltTurnsTheZoomToolRoundOnTheOptionsBarAndBack) {
  w.Key(Qt::Key_Z);
  ASSERT_EQ(view->WorkingMode(), 12);
  EXPECT_EQ(Options().ZoomButton(0)->ButtonState(), Selected);
  w.KeyDown(Qt::Key_Alt, Qt::AltModifier);
  EXPECT_EQ(view->WorkingMode(), 13);
  EXPECT_EQ(AppSettings::ZoomMode, 1);
  EXPECT_EQ(Options().ZoomButton(1)->ButtonState(), Selected);
  EXPECT_NE(Options().ZoomButton(0)->ButtonState(), Selected);
  const double z = view->ZoomFactor();
  w.Click(At(3, 2), Qt::AltModifier);
  EXPECT_LT(view->ZoomFactor(), z) << "Alt held: the click zooms out";
  w.KeyUp(Qt::Key_Alt);
  EXPECT_EQ(view->WorkingMode(), 12);
  EXPECT_EQ(AppSettings::ZoomMode, 0);
  EXPECT_EQ(Options().ZoomButton(0)->ButtonState(), Selected);
}

TEST_F(WindowTools, AltAloneTurnsTheZoomToolBackAndLeavesTheMenuBarAlone) {
  // Typed as a keyboard sends it: no click between, the menu bar hears it too.
  for (int zoomOut = 0; zoomOut < 2; ++zoomOut) {
    w.Key(Qt::Key_Z);
    if (zoomOut) test::RealWindow::ClickWidget(Options().ZoomButton(1));
    const int32_t mode = 12 + zoomOut;
    ASSERT_EQ(view->WorkingMode(), mode);
    w.FocusView();
    w.TypeKeyDown(Qt::Key_Alt, Qt::AltModifier);
    EXPECT_EQ(view->WorkingMode(), 25 - mode) << "held: the other direction";
    w.TypeKeyUp(Qt::Key_Alt);
    EXPECT_EQ(view->WorkingMode(), mode);
    EXPECT_EQ(AppSettings::ZoomMode, zoomOut);
    EXPECT_EQ(Options().ZoomButton(zoomOut)->ButtonState(), Selected);
    EXPECT_NE(Options().ZoomButton(1 - zoomOut)->ButtonState(), Selected);
    QMenuBar* bar = w.Window().menuBar();
    EXPECT_EQ(bar->activeAction(), nullptr) << "the menu bar is not in keyboard mode";
    EXPECT_EQ(QApplication::focusWidget(), view->PicCanvas());
  }
}

TEST_F(WindowTools, AZoomReleaseEndsAsThePressBegan) {
  w.Key(Qt::Key_Z);
  const double z = view->ZoomFactor();
  // Pressed as zoom in; Alt then turns the tool round before the release.
  w.MouseDown(At(3, 2));
  w.KeyDown(Qt::Key_Alt, Qt::AltModifier);
  ASSERT_EQ(view->WorkingMode(), 13);
  w.MouseUp(At(3, 2), Qt::AltModifier);
  EXPECT_GT(view->ZoomFactor(), z);
  w.KeyUp(Qt::Key_Alt);
}

TEST_F(WindowTools, ToolLettersWaitWhileAPolygonIsOpen) {
  w.Key(Qt::Key_P);
  ASSERT_EQ(AppSettings::LastSelectedTool, 2);
  w.Click(At(1, 1));
  w.Click(At(5, 1));
  w.Click(At(5, 4));
  ASSERT_EQ(view->Tools().State().PolygonPointCount, 3);
  for (int key : {Qt::Key_M, Qt::Key_Q, Qt::Key_L, Qt::Key_H}) {
    w.Key(key);
    EXPECT_EQ(AppSettings::LastSelectedTool, 2) << char(key);
    EXPECT_EQ(view->Tools().State().PolygonPointCount, 3) << char(key);
  }
  w.Key(Qt::Key_Escape);
  EXPECT_EQ(view->Tools().State().PolygonPointCount, 0);
  EXPECT_TRUE(view->Selection->UseDefaultSetting());
  w.Key(Qt::Key_M);
  EXPECT_EQ(AppSettings::LastSelectedTool, 0);
  EXPECT_TRUE(Shows(0));
}

TEST_F(WindowTools, AnOutlineDragThatGoesNowhereWritesNoStep) {
  ASSERT_TRUE(w.Trigger("Selection", 0));
  const int32_t top = view->History().HistoryTop();
  w.Key(Qt::Key_M);
  w.Click(At(3, 2));
  EXPECT_EQ(view->History().HistoryTop(), top);
  EXPECT_FALSE(view->Selection->UseDefaultSetting());
  // A drag that moves the outline is one step, and undo puts it back.
  const int32_t left = view->Selection->Left();
  w.Drag({At(3, 2), At(4, 2), At(5, 2)});
  EXPECT_EQ(view->History().HistoryTop(), top + 1);
  EXPECT_EQ(view->Selection->Left(), left + 2);
  ASSERT_TRUE(w.Trigger("Edit", 0));
  EXPECT_EQ(view->Selection->Left(), left);
}

}  // namespace
