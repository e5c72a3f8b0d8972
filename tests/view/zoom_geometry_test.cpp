#include <gtest/gtest.h>

#include "view/zoom_levels.h"
#include "view/canvas_geometry.h"

namespace {

using namespace view;

class ZoomGeometry : public ::testing::Test {
 protected:
  void SetUp() override { StartUp::InitZoomLevels(); }
};

TEST_F(ZoomGeometry, ScrollAxisScalesLongRangesIntoTheBar) {
  // 20000 rows at 20x in a 600-row view: the vertical range is not floored.
  const ScrollAxis v = ComputeScrollAxis(20000, 20, 600, false);
  EXPECT_DOUBLE_EQ(v.ScrollMax, 399400);
  EXPECT_NEAR(v.ScrollScale, 12.18909, 1e-5);
  EXPECT_EQ(v.BarMax, 32767);
  EXPECT_EQ(v.PageStep, 49);
  EXPECT_EQ(v.LineStep, 2);
  EXPECT_TRUE(v.BarEnabled);

  // A short range: 1:1 bar, line step 20, page = view.
  const ScrollAxis h = ComputeScrollAxis(101, 1.5, 100, true);
  EXPECT_DOUBLE_EQ(h.ScrollMax, 51);  // floor(151.5) - 100
  EXPECT_EQ(h.BarMax, 51);
  EXPECT_EQ(h.LineStep, 20);
  EXPECT_EQ(h.PageStep, 100);
  EXPECT_EQ(h.Placement, 0);
  EXPECT_EQ(ComputeScrollAxis(101, 1.5, 100, false).ScrollMax, 51.5);

  // A fitting axis is centred, truncating, with no range.
  const ScrollAxis fit = ComputeScrollAxis(100, 1, 501, true);
  EXPECT_EQ(fit.Placement, 200);
  EXPECT_EQ(fit.Visible, 100);
  EXPECT_FALSE(fit.BarEnabled);
  EXPECT_EQ(fit.ScrollMax, 0);
}

TEST_F(ZoomGeometry, BestFitNeverEnlargesAndRoundsHalvesToEven) {
  struct Case {
    int32_t w, h, fx, fy, fw, fh;
  };
  for (const Case c : {Case{400, 300, 6, 0, 187, 140}, Case{400, 101, 0, 45, 200, 50}, Case{50, 40, 75, 50, 50, 40}}) {
    int32_t fx = -1, fy = -1, fw = -1, fh = -1;
    BestFitInfo(c.w, c.h, 200, 140, fx, fy, fw, fh);
    EXPECT_EQ(fx, c.fx) << c.w << "x" << c.h;
    EXPECT_EQ(fy, c.fy) << c.w << "x" << c.h;
    EXPECT_EQ(fw, c.fw) << c.w << "x" << c.h;
    EXPECT_EQ(fh, c.fh) << c.w << "x" << c.h;
  }
}

TEST_F(ZoomGeometry, ZoomTextAndNumbers) {
  EXPECT_EQ(ZoomText(0.0276), "2.76%");
  EXPECT_EQ(ZoomText(1), "100.00%");
  EXPECT_EQ(ZoomText(0.167), "16.70%");
  EXPECT_EQ(ZoomText(20), "2000.00%");
  EXPECT_DOUBLE_EQ(LeadingNumber("12.5%"), 12.5);
  EXPECT_DOUBLE_EQ(LeadingNumber("-3x"), -3);
  EXPECT_DOUBLE_EQ(LeadingNumber("+.5"), 0.5);
  EXPECT_DOUBLE_EQ(LeadingNumber("abc"), 0);
  EXPECT_DOUBLE_EQ(LeadingNumber("1.2.3"), 1.2);
}

TEST_F(ZoomGeometry, ZoomSteps) {
  EXPECT_DOUBLE_EQ(ZoomInStep(0.0276), 0.05);
  EXPECT_DOUBLE_EQ(ZoomInStep(16), 20);
  EXPECT_DOUBLE_EQ(ZoomInStep(20), 20);
  EXPECT_DOUBLE_EQ(ZoomInStep(1.5), 2);
  // Below the table (a fit on a huge image) zoom in reaches the smallest step.
  EXPECT_DOUBLE_EQ(ZoomInStep(0.001), 0.0276);

  double z = 0;
  EXPECT_TRUE(ZoomOutStep(0.04, 1000, 1000, z));
  EXPECT_DOUBLE_EQ(z, 0.0276);
  EXPECT_FALSE(ZoomOutStep(0.0276, 1000, 1000, z));
  EXPECT_FALSE(ZoomOutStep(0.01, 1000, 1000, z));
  EXPECT_FALSE(ZoomOutStep(0.05, 30, 1000, z));  // 30 x 0.0276 < 1
  EXPECT_TRUE(ZoomOutStep(1, 30, 1000, z));
  EXPECT_DOUBLE_EQ(z, 0.67);
  // Above the table (a fit on a tiny icon) zoom out reaches the largest step.
  EXPECT_TRUE(ZoomOutStep(40, 10, 10, z));
  EXPECT_DOUBLE_EQ(z, 20);

  EXPECT_FALSE(ZoomFactorAccepted(0.02, 40, 40));  // 40 x 0.02 is not above 1
  EXPECT_TRUE(ZoomFactorAccepted(0.02, 100, 100));
  EXPECT_TRUE(ZoomFactorAccepted(20, 1, 1));
  EXPECT_FALSE(ZoomFactorAccepted(0.019, 100000, 100000));
  EXPECT_FALSE(ZoomFactorAccepted(20.5, 100000, 100000));
}

TEST_F(ZoomGeometry, BestPositionZoomIsNeverZero) {
  EXPECT_DOUBLE_EQ(BestPositionZoom(100, 100, 500, 400, 0), 1);
  EXPECT_DOUBLE_EQ(BestPositionZoom(2000, 1000, 500, 400, 0), 0.25);
  EXPECT_DOUBLE_EQ(BestPositionZoom(800, 300, 500, 400, 0), 0.5);  // r = 0.625
  // Even the smallest step is too large: a new view takes the fit ratio, a view with a
  // zoom keeps it.
  EXPECT_DOUBLE_EQ(BestPositionZoom(100000, 10, 500, 400, 0), 0.005);
  EXPECT_DOUBLE_EQ(BestPositionZoom(100000, 10, 500, 400, 2), 2);
  EXPECT_DOUBLE_EQ(BestPositionZoom(100, 100, 0, 0, 0), 1);
}

TEST_F(ZoomGeometry, Conversions) {
  CanvasGeometry g;
  g.ZoomFactor = 2;
  g.ScrollX = 31;
  g.ScrollY = 0;
  g.PlacementX = 0;
  g.PlacementY = 10;
  EXPECT_EQ(g.ScreenToImageX(0, false), 15);  // 31 / 2
  EXPECT_EQ(g.ScreenToImageX(0, true), 16);
  EXPECT_EQ(g.ScreenToImageY(9, false), -1);  // above the image
  EXPECT_EQ(g.ImageToScreenX(16), 1);
  EXPECT_EQ(g.ImageToScreenY(3), 16);
  EXPECT_EQ(g.SnapToPixelGridX(32.9, false), 1);  // boundary at content 32
  EXPECT_EQ(g.SnapToPixelGridX(33.1, true), 3);   // nearest boundary at 34

  // The visible rectangle takes two pixels more than fit when scrolled.
  g.ScrollMaxX = 100;
  g.VisibleWidth = 50;
  g.CanvasHeight = 40;
  int32_t l, t, r, b;
  g.GetVisibleRect(l, t, r, b);
  EXPECT_EQ(l, 15);
  EXPECT_EQ(r, 15 + 25 + 2);
  EXPECT_EQ(t, 0);
  EXPECT_EQ(b, 40);
}

TEST_F(ZoomGeometry, RedrawSpanShiftsThePartlyScrolledFirstPixel) {
  CanvasGeometry g;
  g.ZoomFactor = 3;
  g.ScrollX = 7;  // column 2 starts at content 6: one pixel of it scrolled out
  g.ScrollMaxX = 100;
  g.VisibleWidth = 10;
  g.CanvasWidth = 40;
  const RedrawSpan s = RedrawSpanX(g);
  EXPECT_EQ(s.Dest, -1);
  EXPECT_EQ(s.Src, 2);
  EXPECT_EQ(s.SrcExtent, 5);   // floor(10 / 3) + 2
  EXPECT_EQ(s.DestExtent, 15);  // 3 x 3 + 6
  g.ScrollMaxX = 0;
  g.PlacementX = 12;
  const RedrawSpan fit = RedrawSpanX(g);
  EXPECT_EQ(fit.Dest, 12);
  EXPECT_EQ(fit.DestExtent, 10);
  EXPECT_EQ(fit.Src, 0);
  EXPECT_EQ(fit.SrcExtent, 40);
}

}  // namespace
