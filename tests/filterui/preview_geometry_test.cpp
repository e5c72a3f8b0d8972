// The preview pane's numbers: layout, read-out, zoom about the middle, drawing spans,
// pointer conversions and the centre cross.
#include <gtest/gtest.h>

#include "filterui/preview_geometry.h"

namespace {

using filterui::PreviewGeometry;

PreviewGeometry At(int32_t w, int32_t h, int step) {
  PreviewGeometry g(w, h);
  g.ZoomStep = step;
  g.Layout();
  return g;
}

TEST(PreviewGeometry, LayoutCentresTheViewAndPlacesThePane) {
  struct Case {
    int32_t w, h;
    int step;
    int32_t viewW, viewH, maxX, maxY, scrollX, scrollY, left, top;
  };
  const Case cases[] = {
      {100, 80, 0, 100, 80, 0, 0, 0, 0, 86, 96},
      {1000, 600, 0, 256, 256, 744, 344, 372, 172, 8, 8},
      {4000, 3000, 0, 256, 256, 3744, 2744, 1872, 1372, 8, 8},
      // 256.61 zoomed pixels: the integer part does not scroll, the view rounds to 257.
      {383, 383, -1, 257, 257, 0, 0, 0, 0, 8, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " step " << c.step);
    const PreviewGeometry g = At(c.w, c.h, c.step);
    EXPECT_EQ(g.X.View, c.viewW);
    EXPECT_EQ(g.Y.View, c.viewH);
    EXPECT_EQ(g.X.ScrollMax, c.maxX);
    EXPECT_EQ(g.Y.ScrollMax, c.maxY);
    EXPECT_EQ(g.X.Scroll, c.scrollX);
    EXPECT_EQ(g.Y.Scroll, c.scrollY);
    const platform::Rect pane = g.PaneRect();
    EXPECT_EQ(pane.Left, c.left);
    EXPECT_EQ(pane.Top, c.top);
    EXPECT_EQ(pane.Right, c.viewW + 2);
    EXPECT_EQ(pane.Bottom, c.viewH + 2);
  }
}

TEST(PreviewGeometry, ReadOutIsTheIntegerPartOfThePercentage) {
  const int32_t expected[21] = {2, 5, 6, 8, 12, 16, 25, 33, 50, 67, 100, 200, 300, 400, 500, 600, 700, 800, 1200, 1600, 2000};
  for (int step = -10; step <= 10; ++step) EXPECT_EQ(At(10, 10, step).Percent(), expected[step + 10]) << step;
}

TEST(PreviewGeometry, ZoomKeepsTheMiddleAndStopsAtItsLimits) {
  PreviewGeometry g = At(400, 300, 0);
  EXPECT_EQ(g.X.Scroll, 72);
  EXPECT_EQ(g.Y.Scroll, 22);
  EXPECT_TRUE(g.Zoom(1));
  EXPECT_EQ(g.X.ScrollMax, 544);
  EXPECT_EQ(g.Y.ScrollMax, 344);
  EXPECT_EQ(g.X.Scroll, 272);
  EXPECT_EQ(g.Y.Scroll, 172);

  g = At(1000, 600, 0);
  g.Zoom(1);
  g.Zoom(0);
  EXPECT_EQ(g.X.Scroll, 372);
  EXPECT_EQ(g.Y.Scroll, 172);

  // 90 px: 5.6 px wide at 6 %, 4.5 at 5 %, no further.
  g = At(90, 90, -8);
  EXPECT_TRUE(g.Zoom(0));
  EXPECT_EQ(g.ZoomStep, -9);
  EXPECT_FALSE(g.Zoom(0));
  EXPECT_EQ(g.ZoomStep, -9);

  // At the top step "+" keeps the zoom and centres again on the image pixel at the middle:
  // (10005 + 128) / 20 = 506.65 gives pixel 507, 507 x 20 - 128 = 10012.
  g = At(4000, 3000, 10);
  g.X.Scroll = 10005;
  EXPECT_FALSE(g.Zoom(1));
  EXPECT_EQ(g.ZoomStep, 10);
  EXPECT_EQ(g.X.Scroll, 10012);
  // At the bottom the picture fits: centred means no scroll at all.
  g = At(4000, 3000, -10);
  g.X.Scroll = 3;
  EXPECT_FALSE(g.Zoom(0));
  EXPECT_EQ(g.X.Scroll, 0);
}

TEST(PreviewGeometry, SpansCoverThePartlyVisibleColumns) {
  struct Case {
    int32_t w;
    int step;
    int32_t scroll;
    PreviewGeometry::Span span;
  };
  const Case cases[] = {
      {100, 2, 44, {14, 87, -2, 261}},  // one column past the image
      {100, 2, 43, {14, 87, -1, 261}},
      {4000, 0, 3744, {3744, 258, 0, 258}},  // two past the edge
      {1000, -1, 207, {308, 384, -1, 257}},
      {100, 0, 0, {0, 100, 0, 100}},  // fits: the whole image into the view
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " step " << c.step << " scroll " << c.scroll);
    PreviewGeometry g = At(c.w, c.w, c.step);
    g.X.Scroll = c.scroll;
    EXPECT_EQ(g.SpanOf(true), c.span);
  }
}

TEST(PreviewGeometry, PointerConversionsAndCross) {
  PreviewGeometry g = At(1000, 600, 0);
  EXPECT_EQ(g.X.Scroll, 372);
  EXPECT_EQ(g.PaneToImage(true, 128, true), 500);
  // Not held to the image: the far corner of a view scrolled to its end.
  g.X.Scroll = g.X.ScrollMax;
  EXPECT_EQ(g.PaneToImage(true, 256, true), 1000);
  g = At(100, 100, 2);
  g.X.Scroll = 44;
  EXPECT_EQ(g.PaneToImage(true, 1, false), 15);
  EXPECT_EQ(g.ImageToPane(true, 20), 16);

  const PreviewGeometry fit = At(100, 80, 0);
  const auto cross = fit.Cross(50, 40);
  EXPECT_EQ(cross[0], (PreviewGeometry::Segment{50, 31, 50, 50}));
  EXPECT_EQ(cross[1], (PreviewGeometry::Segment{51, 31, 51, 50}));
  EXPECT_EQ(cross[2], (PreviewGeometry::Segment{41, 40, 59, 40}));
  EXPECT_EQ(cross[3], (PreviewGeometry::Segment{41, 41, 59, 41}));
}

TEST(PreviewGeometry, DegenerateImagesGiveEmptyViewsWithoutFault) {
  // 1 x 1000 zoomed out until only the height keeps it above 5 px: a view 0 px wide.
  PreviewGeometry g = At(1, 1000, 0);
  while (g.Zoom(0)) {
  }
  EXPECT_EQ(g.X.View, 0);
  EXPECT_EQ(g.PaneRect().Right, 2);
  EXPECT_EQ(g.SpanOf(true).DstLen, 0);
  g = At(1, 1, 0);
  EXPECT_FALSE(g.Zoom(0));
  EXPECT_EQ(g.X.View, 1);
}

}  // namespace
