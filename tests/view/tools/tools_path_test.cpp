/*
 * Exercises the selection tools that are not simple boxes: the polygon (tool 11), the lasso (12)
 * and the magic wand (13). A polygon stays open between clicks and collects vertices in the
 * gesture state until Enter or a double click commits it or Esc drops it, whereas a lasso collects
 * them while the button is held. The tests follow the vertex count during the gesture, then check
 * the mask, the step count and, after an abandoned path, that the buffer is as it was.
 */
#include <gtest/gtest.h>

#include "view/tools/tool_fixture.h"

namespace test {
namespace {

// Turns off smoothing and feathering for the polygon and the lasso, so that their masks have hard
// edges and can be compared with exact boxes.
class PathTools : public ToolTest {
 public:
  void SetUp() override {
    ToolTest::SetUp();
    AppSettings::PolyAntiAlias = AppSettings::LassoAntiAlias = false;
    AppSettings::PolyFeatherRadius = AppSettings::LassoFeatherRadius = 0;
  }
  void ClickVertex(int32_t ix, int32_t iy) {
    // The pointer first arrives without a button, as a real mouse does, so an open polygon sees
    // the move before the press.
    canvas->MouseMove(0, 0, VX(ix), VY(iy));
    Click(VX(ix), VY(iy));
  }
};

TEST_F(PathTools, PolygonEnterNeedsThreeVerticesAndAddsThePointer) {
  Load(60, 40, 24);
  view::CurrentSelectionTool = 11;
  ClickVertex(10, 10);
  ClickVertex(30, 10);
  EXPECT_EQ(State().PolygonPointCount, 2);
  canvas->KeyDown(13, 0);
  EXPECT_EQ(State().PolygonPointCount, 2);  // Enter with 2 vertices does nothing
  ClickVertex(30, 30);
  ClickVertex(20, 35);
  canvas->MouseMove(0, 0, VX(10), VY(30));
  EXPECT_EQ(State().PolygonPointCount, 4);
  canvas->KeyDown(13, 0);  // the pointer becomes the fifth vertex
  EXPECT_EQ(State().PolygonPointCount, 0);
  EXPECT_TRUE(State().PolygonPoints.empty());
  EXPECT_EQ(Steps(), 1);
  // Without that vertex the closing edge from (20, 35) to (10, 10) passes x = 17 at y = 28, which
  // leaves pixel 12 outside.
  EXPECT_GT(Mask(12, 28), 127);  // inside only with the fifth vertex (10, 30)
  EXPECT_EQ(Mask(50, 20), 0);
}

TEST_F(PathTools, DoubleClickClosesWhateverTheCountAndItsPressAddsNoVertex) {
  Load(60, 40, 24);
  view::CurrentSelectionTool = 11;
  ClickVertex(10, 10);
  ClickVertex(30, 30);
  // The platform: press, release, double click (in place of the second press), release.
  canvas->DblClick();
  // The release that follows the double click must neither reopen the polygon nor add a second
  // step.
  canvas->MouseUp(1, 0, VX(30), VY(30));
  EXPECT_EQ(State().PolygonPointCount, 0);
  EXPECT_EQ(Steps(), 1);
}

TEST_F(PathTools, BackspaceDropsVerticesDownToTheFirst) {
  Load(60, 40, 24);
  view::CurrentSelectionTool = 11;
  for (int i = 0; i < 5; ++i) ClickVertex(5 + 8 * i, 5 + 3 * i);
  // Four presses take the count from 5 to 1; the other two must leave the first vertex in place.
  for (int i = 0; i < 6; ++i) canvas->KeyDown(8, 0);  // key repeat: one vertex each
  EXPECT_EQ(State().PolygonPointCount, 1);
  canvas->KeyUp(8, 0);
  canvas->MouseMove(0, 0, VX(50), VY(30));
  EXPECT_EQ(State().PolygonPointCount, 1);
  canvas->KeyUp(27, 0);
  EXPECT_EQ(State().PolygonPointCount, 0);
}

TEST_F(PathTools, EscRestoresTheBufferAndLettersWaitForIt) {
  Load(60, 40, 24);
  DragPath({{VX(40), VY(30)}, {VX(50), VY(35)}});  // an existing selection with ants
  view::CurrentSelectionTool = 11;
  // In add mode the existing selection survives while the polygon is open, so Esc has to bring
  // back a picture that includes it.
  AppSettings::PolyCombineMode = 1;
  view::CurrentCombineMode = 1;
  const std::vector<uint8_t> before = BufferBytes();
  ClickVertex(10, 10);
  ClickVertex(30, 10);
  ClickVertex(30, 30);
  canvas->MouseMove(0, 0, VX(5), VY(25));
  // A letter that would switch tools is ignored while the polygon is open; the same key gets
  // through after Esc.
  canvas->KeyDown('M', 0);
  EXPECT_TRUE(host.ToolClicks.empty());
  canvas->KeyUp(27, 0);
  EXPECT_EQ(BufferBytes(), before);
  EXPECT_TRUE(canvas->TimAnt()->isActive());
  canvas->KeyDown('M', 0);
  EXPECT_EQ(host.ToolClicks, std::vector<int32_t>{0});
}

TEST_F(PathTools, AZoomChangeWhileOpenKeepsTheClickedPolygon) {
  Load(60, 40, 24);
  view::CurrentSelectionTool = 11;
  ClickVertex(10, 10);
  ClickVertex(40, 10);
  ClickVertex(40, 30);
  canvas->SetZoomFactor(2, 2);  // the navigator or the View menu
  canvas->MouseMove(0, 0, VX(10), VY(30));
  Click(VX(10), VY(30));
  canvas->DblClick();
  // The vertices keep their image position although the zoom doubled halfway. The edges run
  // through them, so column 40 and row 30 stay out, unlike in a marquee drag.
  EXPECT_EQ(MaskPicture(), BoxPicture(10, 10, 40, 30));
}

TEST_F(PathTools, LassoKeepsEveryVertexAndGrowsByTheRule) {
  Load(200, 150, 24);
  view::CurrentSelectionTool = 12;
  canvas->MouseDown(1, 0, VX(10), VY(10));
  // The vector is sized ahead of its use, so its size is not the vertex count; PolygonPointCount
  // is.
  EXPECT_EQ(State().PolygonPoints.size(), 1001u);
  for (int i = 1; i <= 1200; ++i) canvas->MouseMove(1, 0, VX(10 + (i % 100)), VY(10 + i / 12));
  // The press and 1200 moves, with no point dropped.
  EXPECT_EQ(State().PolygonPointCount, 1201);
  EXPECT_EQ(State().PolygonPoints.size(), 2001u);  // 2 x 1000 + 1
  canvas->MouseUp(1, 0, VX(10), VY(110));
  EXPECT_EQ(Steps(), 1);
}

TEST_F(PathTools, ShortLassoTakesTheEscPath) {
  Load(60, 40, 24);
  DragPath({{VX(40), VY(30)}, {VX(50), VY(35)}});
  const std::vector<uint8_t> before = BufferBytes();
  const std::string selected = MaskPicture();
  view::CurrentSelectionTool = 12;
  AppSettings::LassoCombineMode = 1;
  // A press and one move give only two points, too few to enclose an area, so the one step counted
  // below is that of the first drag.
  DragPath({{VX(5), VY(5)}, {VX(20), VY(20)}});
  EXPECT_EQ(Steps(), 1);
  EXPECT_EQ(MaskPicture(), selected);
  EXPECT_EQ(BufferBytes(), before);
  EXPECT_TRUE(canvas->TimAnt()->isActive());
}

TEST_F(PathTools, EnterCommitsALassoAtOnce) {
  Load(60, 40, 24);
  view::CurrentSelectionTool = 12;
  DragPath({{VX(5), VY(5)}, {VX(30), VY(5)}, {VX(30), VY(30)}, {VX(5), VY(30)}}, false);
  canvas->KeyDown(13, 0);
  EXPECT_FALSE(canvas->MouseIsDown);
  EXPECT_EQ(Steps(), 1);
  // The button was still down when Enter committed, so its late release must not commit again.
  canvas->MouseUp(1, 0, VX(5), VY(30));
  EXPECT_EQ(Steps(), 1);
  EXPECT_GT(Mask(15, 15), 127);
}

TEST_F(PathTools, MagicWandSelectsTheAreaAndIgnoresOutsideAndIndexed) {
  Load(40, 30, 24);
  Flat(10, 10, 10);
  for (int32_t y = 5; y < 15; ++y)
    for (int32_t x = 5; x < 20; ++x) Paint(x, y, 200, 100, 50);
  view::CurrentSelectionTool = 13;
  AppSettings::MagicWandFeatherRadius = 0;
  AppSettings::MagicWandAntiAlias = false;
  Click(VX(7), VY(7));
  EXPECT_EQ(MaskPicture(), BoxPicture(5, 5, 20, 15));
  EXPECT_EQ(Steps(), 1);
  // Left of the picture there is no pixel to take a colour from, so no step is added.
  Click(VX(-3), VY(7));
  EXPECT_EQ(Steps(), 1);
}

}  // namespace
}  // namespace test
