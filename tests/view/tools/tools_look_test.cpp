#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include <QImage>

#include "view/surface_widget.h"
#include "view/tools/tool_fixture.h"

namespace test {
namespace {

// The ellipse outline of a marquee under way is drawn inverted, dashed, on the ellipse
// of its box: every pixel that changed is the inverse of what was there, lies on that
// ellipse, and the dashes cover much of it. Written to a picture when TL_GRAB_DIR is set.
TEST_F(ToolTest, MarqueeOutlineIsTheInvertedEllipseOfItsBox) {
  Load(120, 80, 24);
  view::CurrentSelectionTool = 7;
  const QImage before = canvas->PicCanvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  DragPath({{VX(10), VY(10)}, {VX(60), VY(40)}, {VX(90), VY(60)}}, false);
  const QImage shot = canvas->PicCanvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shot.size(), before.size());
  const view::tools::GestureState& g = State();
  const double cx = (g.OutlineLeft + g.OutlineRight - 1) / 2.0, cy = (g.OutlineTop + g.OutlineBottom - 1) / 2.0;
  const double a = (g.OutlineRight - g.OutlineLeft - 1) / 2.0, b = (g.OutlineBottom - g.OutlineTop - 1) / 2.0;
  ASSERT_GT(a, 10);
  ASSERT_GT(b, 10);
  int32_t changed = 0, wrong = 0;
  for (int32_t y = 0; y < shot.height(); ++y)
    for (int32_t x = 0; x < shot.width(); ++x) {
      const QRgb now = shot.pixel(x, y) & 0xFFFFFF, was = before.pixel(x, y) & 0xFFFFFF;
      if (now == was) continue;
      ++changed;
      // Within about a pixel of the ellipse through the box's outer pixel centres.
      const double r = std::hypot((x - cx) / a, (y - cy) / b);
      if ((now != (~was & 0xFFFFFF) || std::abs(r - 1) * std::min(a, b) > 1.5) && ++wrong <= 3)
        ADD_FAILURE() << "pixel " << x << "," << y << " changed off the outline";
    }
  const double perimeter = M_PI * (3 * (a + b) - std::sqrt((3 * a + b) * (a + 3 * b)));
  EXPECT_GT(changed, perimeter / 3) << "the dashes cover much of the ellipse";
  if (const char* dir = std::getenv("TL_GRAB_DIR")) shot.save(QString(dir) + "/marquee.png");
  canvas->KeyUp(27, 0);
}

}  // namespace
}  // namespace test
