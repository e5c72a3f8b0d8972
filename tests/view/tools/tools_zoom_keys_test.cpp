/*
 * Checks the zoom and hand tools, the cursor names and the keyboard, first through direct handler
 * calls and at the end through real Qt events. The working mode selects the tool: 12 zooms in, 13
 * zooms out, 2 drags the picture and 3 selects. A zoom gesture is prepared by the press and
 * carried out by the release, and its result is read from the zoom factor and scroll offsets.
 * Mode, tool and settings are shared program-wide values, so the tests set what they depend on
 * before each gesture.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>

#include "view/surface_widget.h"
#include "view/tools/tool_fixture.h"

namespace test {
namespace {

using ZoomAndKeys = ToolTest;

TEST_F(ZoomAndKeys, ZoomInClickStepsWithFourFramesAndLeavesNoTrace) {
  Load(400, 300, 24);
  canvas->SetZoomFactor(2, 1);
  view::CurrentWorkingMode = 12;
  Click(VX(200), VY(150));
  EXPECT_EQ(canvas->ZoomFactor(), 2);
  EXPECT_EQ(Waits, (std::vector<int32_t>{80, 80, 80, 80}));
  // The clicked pixel lies in the middle of the view.
  const auto& g = canvas->Geometry();
  // The centre is taken within the visible part of the picture, hence the added placement offset.
  EXPECT_EQ(canvas->ScreenToImageX(g.VisibleWidth / 2.0 + g.PlacementX, true), 200);
  const std::vector<uint8_t> after = BufferBytes();
  // A full redraw must give the same bytes, which shows that the animation frames left nothing
  // behind in the buffer.
  Redraw();
  EXPECT_EQ(BufferBytes(), after);
}

TEST_F(ZoomAndKeys, ZoomRectangles) {
  Load(400, 300, 24);
  view::CurrentWorkingMode = 12;
  // Zoom and scroll are reset before each drag, because the previous one changed both and the
  // results are compared with each other.
  auto drag = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    canvas->SetZoomFactor(2, 1);
    canvas->SetHoriVertPos(0, 0, false);
    DragPath({{VX(x0), VY(y0)}, {VX(x1), VY(y1)}});
  };
  // One narrow side is enough to make it a click, although the drag is 80 pixels tall, so the zoom
  // goes one step from 1 to 2.
  drag(100, 100, 104, 180);  // 4 pixels wide: a click
  EXPECT_EQ(canvas->ZoomFactor(), 2);
  drag(100, 100, 200, 150);
  const double z = canvas->ZoomFactor();
  const double sx = canvas->Geometry().ScrollX, sy = canvas->Geometry().ScrollY;
  drag(200, 150, 100, 100);  // backwards: the same view
  EXPECT_EQ(canvas->ZoomFactor(), z);
  EXPECT_EQ(canvas->Geometry().ScrollX, sx);
  EXPECT_EQ(canvas->Geometry().ScrollY, sy);
  drag(10, 10, 30, 25);  // a fit of 25 is held to 20
  EXPECT_EQ(canvas->ZoomFactor(), 20);
  AppSettings::AdjustWindow = true;
  drag(100, 100, 200, 150);
  // With this setting on, the rectangle is not fitted and the zoom stays at the 1 that the helper
  // set.
  EXPECT_EQ(canvas->ZoomFactor(), 1);
  // The setting is global, so it is switched off again for whatever runs next.
  AppSettings::AdjustWindow = false;
}

TEST_F(ZoomAndKeys, ZoomOutAndHand) {
  Load(800, 600, 24);
  canvas->SetZoomFactor(2, 1);
  view::CurrentWorkingMode = 13;
  Click(VX(400), VY(300));
  EXPECT_DOUBLE_EQ(canvas->ZoomFactor(), StartUp::ZoomLevel(-1));
  canvas->SetZoomFactor(2, 1);
  canvas->SetHoriVertPos(100, 100, false);
  view::CurrentWorkingMode = 2;
  DragPath({{100, 100}, {115, 100}, {130, 100}});
  // The picture follows the pointer: 30 pixels to the right lower the offset from 100 to 70.
  EXPECT_EQ(canvas->Geometry().ScrollX, 70);
  EXPECT_EQ(canvas->CurrentCursorName(), "");  // the cursor changes with moves without the button
  canvas->MouseMove(0, 0, 50, 50);
  EXPECT_EQ(canvas->CurrentCursorName(), "MoveImage");
}

TEST_F(ZoomAndKeys, CursorNames) {
  Load(100, 100, 24);
  // The zoom cursors turn to the disabled one at the limits, 20 for zooming in and 0.02 for
  // zooming out. For the selection tools, combine values 0 to 3 give the New, AddTo, SubFrom and
  // And names.
  struct Case { int32_t mode, sub, combine; double zoom; const char* name; } cases[] = {
      {12, 0, 0, 20, "ZoomDisable"},   {12, 0, 0, 1, "ZoomIn"},     {13, 0, 0, 0.02, "ZoomDisable"},
      {13, 0, 0, 1, "ZoomOut"},        {14, 0, 0, 1, "PAINTBUCKET"}, {7, 0, 0, 1, "PickColor"},
      {11, 0, 0, 1, "DrawGradient"},   {3, 1, 1, 1, "AddToRectSelection"}, {3, 7, 2, 1, "SubFromRectSelection"},
      {3, 11, 3, 1, "AndPolySelection"}, {3, 12, 0, 1, "NewLassoSelection"}, {3, 13, 1, 1, "AddToMagicSelection"},
  };
  for (const Case& k : cases) {
    canvas->SetZoomFactor(2, k.zoom);
    view::CurrentWorkingMode = k.mode;
    view::CurrentSelectionTool = k.sub;
    // Each tool family has its own combine setting; writing all five spares the table from saying
    // which one a row uses.
    AppSettings::RectCombineMode = AppSettings::EllipseCombineMode = AppSettings::PolyCombineMode =
        AppSettings::LassoCombineMode = AppSettings::MagicWandCombineMode = int16_t(k.combine);
    // The cursor is chosen on a move without a button, so one is needed after the settings change.
    canvas->MouseMove(0, 0, 1, 1);
    EXPECT_EQ(canvas->CurrentCursorName(), k.name) << k.mode << " " << k.sub;
  }
  AppSettings::RectCombineMode = 0;
  view::CurrentWorkingMode = 3;
  view::CurrentSelectionTool = 4;
  canvas->SetZoomFactor(2, 1);
  DragPath({{VX(10), VY(10)}, {VX(12), VY(12)}});
  // Tool 4 selects a whole row, so x = 20 is inside the selection although the drag ended at 12.
  canvas->MouseMove(0, 0, VX(20), VY(12));
  EXPECT_EQ(canvas->CurrentCursorName(), "MoveSelection");
}

TEST_F(ZoomAndKeys, AltFlipsTheZoomOncePerPressAndTheReleaseKeepsThePressDirection) {
  Load(400, 300, 24);
  canvas->SetZoomFactor(2, 1);
  view::CurrentWorkingMode = 12;
  canvas->KeyDown(18, 4);
  canvas->KeyDown(18, 4);  // repeat
  EXPECT_EQ(view::CurrentWorkingMode, 13);
  // A single entry shows that the repeated key press did not flip the mode back.
  EXPECT_EQ(host.ZoomModes, std::vector<int32_t>{1});
  EXPECT_EQ(canvas->CurrentCursorName(), "ZoomOut");
  canvas->KeyUp(18, 0);
  EXPECT_EQ(view::CurrentWorkingMode, 12);
  canvas->MouseDown(1, 0, VX(200), VY(150));
  // Alt arrives between press and release; the zoom must still go in, from 1 to 2.
  canvas->KeyDown(18, 4);
  canvas->MouseUp(1, 4, VX(200), VY(150));
  EXPECT_EQ(canvas->ZoomFactor(), 2);  // zoomed in, as the press prepared
  EXPECT_EQ(host.KeyUps.size(), 1u);
}

// Real events through the drawing surface: buttons, double click and key repeat.
TEST_F(ZoomAndKeys, RealEvents) {
  Load(60, 40, 24);
  QWidget* s = canvas->PicCanvas();
  Press(s, {VX(5), VY(5)});
  Drag(s, {VX(14), VY(9)});
  Release(s, {VX(14), VY(9)});
  EXPECT_EQ(MaskPicture(), BoxPicture(5, 5, 15, 10));
  // The right button goes through the same surface but must not start a selection, so the step
  // count stays at 1.
  SendMouse(s, QEvent::MouseButtonPress, {VX(30), VY(30)}, Qt::RightButton, Qt::RightButton);
  SendMouse(s, QEvent::MouseButtonRelease, {VX(30), VY(30)}, Qt::RightButton, Qt::NoButton);
  EXPECT_EQ(Steps(), 1);

  view::CurrentSelectionTool = 11;
  // Add mode keeps the rectangle selected above while the polygon is built.
  AppSettings::PolyCombineMode = 1;
  view::CurrentCombineMode = 1;
  for (QPoint p : {QPoint(VX(30), VY(5)), QPoint(VX(50), VY(5))}) {
    Press(s, p);
    Release(s, p);
  }
  // Qt sends this event in place of the second press, so the test sends no extra press before it.
  SendMouse(s, QEvent::MouseButtonDblClick, {VX(50), VY(5)}, Qt::LeftButton, Qt::LeftButton);
  Release(s, {VX(50), VY(5)});
  EXPECT_EQ(State().PolygonPointCount, 0);
  EXPECT_EQ(Steps(), 2);

  QKeyEvent down(QEvent::KeyPress, Qt::Key_H, Qt::NoModifier, "h");
  QCoreApplication::sendEvent(s, &down);
  QKeyEvent up(QEvent::KeyRelease, Qt::Key_H, Qt::NoModifier, "h");
  QCoreApplication::sendEvent(s, &up);
  // The last argument marks the release as auto-repeat. Such releases must not be reported, so
  // only H appears in KeyUps.
  QKeyEvent repeated(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, "x", true);
  QCoreApplication::sendEvent(s, &repeated);
  EXPECT_EQ(host.ToolClicks, std::vector<int32_t>{11});
  ASSERT_EQ(host.KeyUps.size(), 1u);
  EXPECT_EQ(host.KeyUps[0].first, 'H');
}

}  // namespace
}  // namespace test
