/*
 * Plays selection gestures through the canvas's mouse and key handlers and checks what they leave
 * behind. Each test loads a picture, and the tool, combine mode and sizes come from program-wide
 * values that the handlers read. A finished gesture is judged by the committed mask and the number
 * of undo steps, one still under way by the outline in the gesture state or by the bytes of the
 * drawing buffer. Passing false to DragPath leaves the button down, so Esc (key 27) can be tried
 * on an open drag.
 */
#include <gtest/gtest.h>

#include "view/tools/tool_fixture.h"
#include "view/tools/tool_support.h"

namespace test {
namespace {

using Marquee = ToolTest;

// Gesture scripts in image pixels (press pixel, pointer pixel) -> committed box.
TEST_F(Marquee, DragsCommitTheBoxFromPressPixelToPointerPixel) {
  struct Case {
    int32_t zoomMode;  // 2 = zoom set to `zoom`
    double zoom;
    int32_t fromX, fromY, toX, toY;
    // The right and bottom edges are exclusive: at zoom 1 a drag from pixel 10 to pixel 29 selects
    // both ends and gives 10 to 30.
    int32_t x0, y0, x1, y1;
  } cases[] = {
      {2, 1, 10, 5, 29, 14, 10, 5, 30, 15},
      {2, 1, 29, 14, 10, 5, 10, 5, 30, 15},  // dragged backwards: same box
      {2, 2, 3, 4, 8, 9, 3, 4, 9, 10},
      {2, 0.5, 4, 4, 20, 12, 4, 4, 20, 12},   // a view pixel is two image pixels
  };
  for (const Case& k : cases) {
    Load(40, 20, 24);
    canvas->SetZoomFactor(k.zoomMode, k.zoom);
    const int32_t before = Steps();
    DragPath({{VX(k.fromX), VY(k.fromY)}, {VX(k.toX), VY(k.toY)}});
    EXPECT_EQ(MaskPicture(), BoxPicture(k.x0, k.y0, k.x1, k.y1)) << k.zoom << " " << k.fromX;
    EXPECT_EQ(Steps(), before + 1);
    // Mode 4 is in force only while an outline is being moved, so 3 shows that the drag was taken
    // as a new shape.
    EXPECT_EQ(view::CurrentWorkingMode, 3);
  }
}

TEST_F(Marquee, ClickWithoutExtentRemovesTheSelectionInNewModeOnly) {
  Load(40, 20, 24);
  DragPath({{VX(2), VY(2)}, {VX(9), VY(9)}});
  ASSERT_EQ(Steps(), 1);
  // The point has to lie outside the box 2 to 10, because a press inside it would pick up the
  // outline.
  Click(VX(30), VY(15));  // outside the selection, new mode
  EXPECT_TRUE(canvas->Selection->UseDefaultSetting());
  EXPECT_EQ(Steps(), 2);
  Click(VX(30), VY(15));  // nothing left to remove
  EXPECT_EQ(Steps(), 2);
}

TEST_F(Marquee, ShiftSquaresAndAltMirrorsAboutThePressPoint) {
  Load(60, 40, 24);
  State().ShiftState = 1;
  DragPath({{VX(10), VY(10)}, {VX(15), VY(29)}});
  // The shorter side wins: the drag spans 6 by 20 pixels, so the square is 6 by 6.
  EXPECT_EQ(MaskPicture(), BoxPicture(10, 10, 16, 16));
  State().ShiftState = 4;
  view::CurrentCombineMode = 0;
  // Drops the first square, so the mask compared below comes from the second drag alone.
  canvas->CancelSelect();
  DragPath({{VX(20), VY(20)}, {VX(24), VY(22)}});
  // x: 20..25 mirrored to 15..25, y: 20..23 to 17..23.
  EXPECT_EQ(MaskPicture(), BoxPicture(15, 17, 25, 23));
}

TEST_F(Marquee, FixedSizeAtZoomTwoHangsFromThePointerOrCentresWithAlt) {
  Load(200, 150, 24);
  canvas->SetZoomFactor(2, 2);
  view::CurrentSelectionTool = 2;
  AppSettings::FixedRectWidth = AppSettings::FixedRectHeight = 64;
  const int32_t x = VX(40), y = VY(30);
  canvas->MouseDown(1, 0, x, y);
  canvas->MouseMove(1, 0, x, y);
  // A reference to the live state, so the checks after the Alt key read the changed outline
  // without fetching it again.
  const auto& g = State();
  // The outline is in view pixels: 64 image pixels at zoom 2 make 128.
  EXPECT_EQ(g.OutlineRight - g.OutlineLeft, 128);
  EXPECT_EQ(g.OutlineBottom - g.OutlineTop, 128);
  EXPECT_EQ(g.OutlineLeft, x);
  EXPECT_EQ(g.OutlineTop, y);
  canvas->KeyDown(18, 4);  // Alt changes the shape at once
  EXPECT_EQ(g.OutlineLeft, x - 64);
  EXPECT_EQ(g.OutlineTop, y - 64);
  canvas->MouseUp(1, 4, x, y);
  // Centred on pixel (40, 30) with half a side of 32: 40 - 32 = 8 and 30 - 32 = -2, so the box
  // starts above the picture.
  EXPECT_EQ(MaskPicture(), BoxPicture(8, -2, 72, 62));
}

TEST_F(Marquee, FixedRatioDerivesTheShorterSide) {
  struct Case { int32_t rw, rh, toX, toY, w, h; } cases[] = {
      {1, 2, 29, 39, 20, 40},   // the height decides
      {3, 1, 29, 39, 30, 10},   // the width decides
  };
  // The drag spans 30 by 40 and the box must fit inside it. For 1:2 a width of 30 would need a
  // height of 60, so the height gives 40 / 2 = 20; for 3:1 the width gives 30 / 3 = 10.
  for (const Case& k : cases) {
    Load(80, 60, 24);
    view::CurrentSelectionTool = 3;
    AppSettings::FixedRatioRectWidth = k.rw;
    AppSettings::FixedRatioRectHeight = k.rh;
    canvas->MouseDown(1, 0, VX(0), VY(0));
    canvas->MouseMove(1, 0, VX(k.toX), VY(k.toY));
    EXPECT_EQ(State().OutlineRight - State().OutlineLeft, k.w) << k.rw;
    EXPECT_EQ(State().OutlineBottom - State().OutlineTop, k.h) << k.rw;
    canvas->KeyUp(27, 0);
  }
}

TEST_F(Marquee, EscDuringADragLeavesTheBufferAsBeforeThePress) {
  Load(60, 40, 24);
  // The passes share one picture. That works because Esc commits nothing, so no selection is left
  // for the next press to land in.
  for (int32_t sub : {1, 4, 5, 6, 7}) {
    view::CurrentSelectionTool = sub;
    const std::vector<uint8_t> before = BufferBytes();
    DragPath({{VX(5), VY(5)}, {VX(20), VY(12)}, {VX(33), VY(30)}, {VX(25), VY(8)}}, false);
    // Proves that the drag drew something; otherwise the comparison after Esc would pass without
    // testing anything.
    EXPECT_NE(BufferBytes(), before) << sub;
    canvas->KeyUp(27, 0);
    EXPECT_FALSE(canvas->MouseIsDown);
    EXPECT_EQ(BufferBytes(), before) << sub;
    canvas->MouseUp(1, 0, VX(25), VY(8));  // the release does nothing now
    EXPECT_EQ(Steps(), 0);
  }
}

TEST_F(Marquee, EllipseOutlineSitsOnTheCommittedEdge) {
  Load(60, 40, 24);
  view::CurrentSelectionTool = 7;
  // With smoothing and feathering off the edge is hard, so the box corner and the column just past
  // the box can be expected to be exactly 0.
  AppSettings::EllipseAntiAlias = false;
  AppSettings::EllipseFeatherRadius = 0;
  DragPath({{VX(10), VY(5)}, {VX(39), VY(24)}});
  // Inscribed in the box 10..39 x 5..24: symmetric, touching all four sides.
  EXPECT_GT(Mask(24, 5), 127);
  EXPECT_GT(Mask(10, 14), 127);
  EXPECT_GT(Mask(39, 15), 127);
  EXPECT_GT(Mask(25, 24), 127);
  EXPECT_EQ(Mask(10, 5), 0);
  EXPECT_EQ(Mask(40, 15), 0);
  // Half-turn symmetry about the box centre: 10 + 39 = 49 and 5 + 24 = 29, so (10, 14) is paired
  // with (39, 15).
  for (int32_t y = 5; y < 25; ++y)
    for (int32_t x = 10; x < 40; ++x) EXPECT_EQ(Mask(x, y) > 127, Mask(49 - x, 29 - y) > 127) << x << "," << y;
}

TEST_F(Marquee, SingleRowAtHalfZoomTakesTheRowUnderTheRelease) {
  Load(60, 40, 24);
  canvas->SetZoomFactor(2, 0.5);
  view::CurrentSelectionTool = 4;
  DragPath({{VX(10), VY(10)}, {VX(20), VY(21)}});
  // One image row is only half a view pixel at this zoom, yet the outline keeps a height of 1.
  EXPECT_EQ(State().OutlineBottom - State().OutlineTop, 1);
  // The expected row follows the pointer through the canvas's own conversions: view to content,
  // snapped to the pixel grid, then to the image. The release at 21 counts, not the press at 10.
  const int32_t row = canvas->ScreenToImageY(canvas->SnapToPixelGridY(view::tools::ContentY(*canvas, VY(21)), false), true);
  EXPECT_EQ(MaskPicture(), BoxPicture(0, row, 60, row + 1));
}

TEST_F(Marquee, SizeReadOutShowsTheDrag) {
  Load(60, 40, 24);
  DragPath({{VX(5), VY(5)}, {VX(14), VY(24)}}, false);
  EXPECT_EQ(host.Text(ICanvasHost::InfoLabel::DimensionW, 0), "W:     10");
  EXPECT_EQ(host.Text(ICanvasHost::InfoLabel::DimensionH, 0), "H:     20");
  EXPECT_EQ(Waits, std::vector<int32_t>{1});
}

TEST_F(Marquee, DraggingPastTheEdgeScrollsByTheOvershoot) {
  Load(400, 300, 24);
  canvas->SetZoomFactor(2, 2);
  canvas->SetHoriVertPos(0, 0, false);
  const auto& geo = canvas->Geometry();
  canvas->MouseDown(1, 0, 10, 10);
  canvas->MouseMove(1, 0, geo.ViewWidth + 7, 20);
  // The bracket is the strip between the visible picture's right edge and the view's edge; it is 0
  // when the picture fills the view, which leaves a scroll of 7.
  EXPECT_EQ(geo.ScrollX, 7 + (geo.ViewWidth - geo.VisibleWidth - geo.PlacementX));
  canvas->MouseMove(1, 0, geo.ViewWidth + 7, 20);
  // The pointer has not moved, but the second move event scrolls by another 7.
  EXPECT_EQ(geo.ScrollX, 14 + (geo.ViewWidth - geo.VisibleWidth - geo.PlacementX));
  canvas->KeyUp(27, 0);
}

// Pressing inside the selection in new mode drags the outline; add mode starts a shape.
TEST_F(Marquee, OutlineDragMovesTheSelectionWithOneStepWhenItMoved) {
  Load(60, 40, 24);
  DragPath({{VX(10), VY(10)}, {VX(19), VY(19)}});
  ASSERT_EQ(Steps(), 1);
  const std::string original = MaskPicture();

  Click(VX(12), VY(12));  // a press and release without a move: no step
  EXPECT_EQ(Steps(), 1);
  EXPECT_EQ(view::CurrentWorkingMode, 3);

  canvas->MouseDown(1, 0, VX(12), VY(12));
  EXPECT_EQ(view::CurrentWorkingMode, 4);
  EXPECT_EQ(canvas->CurrentCursorName(), "MoveSelectionDown");
  canvas->MouseMove(1, 0, VX(22), VY(15));
  canvas->MouseUp(1, 0, VX(22), VY(15));
  EXPECT_EQ(view::CurrentWorkingMode, 3);
  EXPECT_EQ(Steps(), 2);
  // The pointer went from (12, 12) to (22, 15), so the box 10 to 20 shifts by 10 across and 3
  // down.
  EXPECT_EQ(MaskPicture(), BoxPicture(20, 13, 30, 23));
  canvas->Undo();
  EXPECT_EQ(MaskPicture(), original);

  view::CurrentCombineMode = 1;
  AppSettings::RectCombineMode = 1;
  // The press is inside the restored selection but, in add mode, starts a shape. Pixel (30, 13)
  // lies only in the new box and (11, 11) only in the old one, so both must be set.
  DragPath({{VX(12), VY(12)}, {VX(35), VY(14)}});
  EXPECT_GT(Mask(30, 13), 127);
  EXPECT_GT(Mask(11, 11), 127);
}

TEST_F(Marquee, OtherButtonsAndFarPointsDoNoHarm) {
  Load(1, 1, 24);
  canvas->MouseDown(2, 0, 5, 5);
  canvas->MouseMove(2, 0, 50, 50);
  canvas->MouseUp(2, 0, 50, 50);
  canvas->MouseDown(4, 0, 5, 5);
  canvas->MouseUp(4, 0, 5, 5);
  EXPECT_FALSE(canvas->MouseIsDown);
  EXPECT_EQ(Steps(), 0);
  DragPath({{-100000, -100000}, {100000, 100000}});
  EXPECT_EQ(Mask(0, 0), 255);
  for (int32_t bits : {1, 4, 8, 32}) {
    Load(30, 20, bits == 4 ? 8 : bits);
    // The press lies outside the picture, so the box is cut at 0, while the pointer's pixel 10 is
    // still included, giving 11.
    DragPath({{VX(-50), VY(-50)}, {VX(10), VY(10)}});
    EXPECT_EQ(MaskPicture(), BoxPicture(0, 0, 11, 11)) << bits;
  }
}

}  // namespace
}  // namespace test
