#include <gtest/gtest.h>

#include <cstdlib>

#include "view/surface_widget.h"
#include "view/tools/tool_fixture.h"

namespace test {
namespace {

// Writes the view with a marquee outline under way to a picture when TL_GRAB_DIR is set.
TEST_F(ToolTest, MarqueeOutlineCanBeGrabbed) {
  Load(120, 80, 24);
  view::CurrentSelectionTool = 7;
  DragPath({{VX(10), VY(10)}, {VX(60), VY(40)}, {VX(90), VY(60)}}, false);
  const QImage shot = canvas->PicCanvas()->grab().toImage();
  EXPECT_FALSE(shot.isNull());
  if (const char* dir = std::getenv("TL_GRAB_DIR")) shot.save(QString(dir) + "/marquee.png");
  canvas->KeyUp(27, 0);
}

}  // namespace
}  // namespace test
