// Zoom, scrolling and placement of a real view.
#include <QCoreApplication>
#include <QScrollBar>
#include <QWheelEvent>

#include "canvas_fixture.h"
#include "image/cimage.h"
#include "view/surface_widget.h"
#include "view/zoom_box.h"

namespace {

using test::CanvasTest;

void SendWheel(QWidget* w, int delta) {
  const QPointF p(5, 5);
  QWheelEvent e(p, w->mapToGlobal(p), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                false);
  QCoreApplication::sendEvent(w, &e);
}

// The back buffer shows each view pixel of the image area as the source pixel whose
// span holds the view pixel's left (top) edge: column (i - dest) * src / dest extent.
void ExpectNearestSampling(test::CanvasTest& t, const Canvas& c, int32_t w, int32_t h) {
  const view::CanvasGeometry& g = c.Geometry();
  ASSERT_EQ(g.ScrollMaxX, 0);
  ASSERT_EQ(g.ScrollMaxY, 0);
  int mismatches = 0;
  for (int32_t vy = g.PlacementY; vy < g.PlacementY + g.VisibleHeight; ++vy) {
    for (int32_t vx = g.PlacementX; vx < g.PlacementX + g.VisibleWidth; ++vx) {
      const int32_t sx = (vx - g.PlacementX) * w / g.VisibleWidth;
      const int32_t sy = (vy - g.PlacementY) * h / g.VisibleHeight;
      mismatches += t.Buffer(vx, vy) != test::CanvasTest::PatternBgr(sx, sy);
    }
  }
  EXPECT_EQ(mismatches, 0) << "zoom " << g.ZoomFactor;
}

TEST_F(CanvasTest, CanvasSmallImageIsCentredOnGrayAtActualSize) {
  Load(100, 100, 24);
  const view::CanvasGeometry& g = canvas->Geometry();
  EXPECT_EQ(g.ViewWidth, 500);
  EXPECT_EQ(g.ViewHeight, 400);
  EXPECT_DOUBLE_EQ(canvas->ZoomFactor(), 1);
  EXPECT_EQ(g.PlacementX, 200);
  EXPECT_EQ(g.PlacementY, 150);
  EXPECT_FALSE(canvas->HoriScroll()->isEnabled());
  EXPECT_FALSE(canvas->VertScroll()->isEnabled());
  EXPECT_TRUE(canvas->IsImageAllVisible());
  EXPECT_EQ(canvas->TxtZoomFactor()->text(), "100.00%");
  // At 100 % a 24-bit image is its own bytes; around it plain gray, no checkerboard.
  for (int32_t y = 0; y < 100; ++y) {
    const uint8_t* src = canvas->Cimg->Pointer() + y * canvas->Cimg->Stride();
    const uint8_t* dst = canvas->BackBufferBitmap()->Bits() + (150 + y) * canvas->BackBufferStride() + 200 * 3;
    ASSERT_EQ(std::memcmp(src, dst, 300), 0) << y;
  }
  EXPECT_EQ(Buffer(199, 150), Bgr(192, 192, 192));
  EXPECT_EQ(Buffer(300, 249), Bgr(192, 192, 192));
  EXPECT_EQ(Buffer(0, 0), Bgr(192, 192, 192));
}

TEST_F(CanvasTest, CanvasBackBufferStrideIsRoundedDown) {
  for (const auto& [view, stride] : {std::pair{101, 304}, std::pair{5, 16}}) {
    canvas->resize(view + 34, 100);
    Load(10, 10, 24);
    EXPECT_EQ(canvas->BackBufferWidth(), view);
    EXPECT_EQ(canvas->BackBufferStride(), stride);
  }
}

TEST_F(CanvasTest, CanvasSamplesNearestPixelAtEveryZoom) {
  Load(120, 90, 24);
  for (const double z : {1.0, 0.5, 2.0, 1.5, 0.3, 3.7}) {
    canvas->SetZoomFactor(2, z);
    ASSERT_DOUBLE_EQ(canvas->ZoomFactor(), z);
    ExpectNearestSampling(*this, *canvas, 120, 90);
  }
  // What reaches the screen is the back buffer.
  canvas->SetZoomFactor(2, 2);
  const QImage shot = canvas->PicCanvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const view::CanvasGeometry& g = canvas->Geometry();
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{17, 33}, std::pair{119, 89}}) {
    const QRgb p = shot.pixel(g.PlacementX + 2 * x + 1, g.PlacementY + 2 * y + 1);
    EXPECT_EQ(uint32_t(p & 0xFFFFFF), PatternPixel(x, y));
  }
}

TEST_F(CanvasTest, CanvasScrolledViewShowsTheScrolledPixels) {
  Load(400, 300, 24);
  canvas->SetZoomFactor(2, 3);
  canvas->SetHoriVertPos(301, 0, false);  // column 100 starts at content 300
  const view::CanvasGeometry& g = canvas->Geometry();
  EXPECT_DOUBLE_EQ(g.ScrollX, 301);
  EXPECT_EQ(canvas->HoriScroll()->value(), 301);
  // View x 0 and 1 show the rest of column 100, x 2 starts column 101.
  EXPECT_EQ(Buffer(0, 0), PatternBgr(100, 0));
  EXPECT_EQ(Buffer(1, 0), PatternBgr(100, 0));
  EXPECT_EQ(Buffer(2, 0), PatternBgr(101, 0));
  EXPECT_EQ(Buffer(499, 399), PatternBgr((499 + 301) / 3, 399 / 3));
  // Scrolled to the far end the last column is still drawn, nothing read past it.
  canvas->SetHoriVertPos(1e9, 1e9, false);
  EXPECT_DOUBLE_EQ(g.ScrollX, 1200 - 500);
  EXPECT_DOUBLE_EQ(g.ScrollY, 900 - 400);
  EXPECT_EQ(Buffer(499, 399), PatternBgr(399, 299));
}

TEST_F(CanvasTest, CanvasSetZoomFactorKeepsTheCentreAndRefusesSilently) {
  Load(1000, 800, 24);
  EXPECT_DOUBLE_EQ(canvas->ZoomFactor(), 0.5);  // the fit ratio is a step
  canvas->SetZoomFactor(2, 1);
  canvas->SetHoriVertPos(100, 200, false);
  const view::CanvasGeometry& g = canvas->Geometry();
  const int32_t cx = canvas->ScreenToImageX(250, true), cy = canvas->ScreenToImageY(200, true);
  canvas->SetZoomFactor(1);
  EXPECT_DOUBLE_EQ(canvas->ZoomFactor(), 2);
  EXPECT_EQ(canvas->ScreenToImageX(250, true), cx);
  EXPECT_EQ(canvas->ScreenToImageY(200, true), cy);
  const double sx = g.ScrollX;
  canvas->SetZoomFactor(2, 0.019);
  canvas->SetZoomFactor(2, 20.5);
  EXPECT_DOUBLE_EQ(canvas->ZoomFactor(), 2);
  EXPECT_DOUBLE_EQ(g.ScrollX, sx);
}

TEST_F(CanvasTest, CanvasBestPositionOfALargeImage) {
  Load(2000, 1000, 24);
  EXPECT_DOUBLE_EQ(canvas->ZoomFactor(), 0.25);
  EXPECT_EQ(canvas->Geometry().PlacementX, 0);
  EXPECT_EQ(canvas->Geometry().VisibleWidth, 500);
}

TEST_F(CanvasTest, CanvasFitOnATinyImageCanBeZoomedOutAgain) {
  Load(10, 10, 24);
  canvas->ShowImageAtFitToScreen();
  EXPECT_DOUBLE_EQ(canvas->ZoomFactor(), 40);
  EXPECT_EQ(canvas->TxtZoomFactor()->text(), "4000.00%");
  canvas->SetZoomFactor(0);
  EXPECT_DOUBLE_EQ(canvas->ZoomFactor(), 20);
  canvas->ShowImageAtFillScreen();
  EXPECT_DOUBLE_EQ(canvas->ZoomFactor(), 50);
  canvas->ShowImageAtItsOriginalSize();
  EXPECT_DOUBLE_EQ(canvas->ZoomFactor(), 1);
}

TEST_F(CanvasTest, CanvasTallImageScrollBarIsScaled) {
  canvas->resize(534, 634);  // a 600-row surface
  Load(10, 20000, 24);
  canvas->SetZoomFactor(2, 20);
  QScrollBar* v = canvas->VertScroll();
  EXPECT_TRUE(v->isEnabled());
  EXPECT_EQ(v->maximum(), 32767);
  EXPECT_EQ(v->pageStep(), 49);
  EXPECT_EQ(v->singleStep(), 2);
  const view::CanvasGeometry& g = canvas->Geometry();
  EXPECT_DOUBLE_EQ(g.ScrollMaxY, 399400);
  v->setValue(1000);
  EXPECT_DOUBLE_EQ(g.ScrollY, 1000 * g.ScrollScaleY);
  EXPECT_DOUBLE_EQ(g.AppliedScrollY, g.ScrollY);
}

TEST_F(CanvasTest, CanvasBarFollowsAScaleChangeAtTheSameOffset) {
  Load(100, 2000, 24);
  canvas->SetZoomFactor(2, 1);
  canvas->SetHoriVertPos(0, 1000, false);
  ASSERT_EQ(canvas->VertScroll()->value(), 1000);
  // The zoom box keeps the offset in content pixels; the range now needs a scale.
  canvas->TxtZoomFactor()->setText("2000");
  canvas->ZoomBoxEnter();
  const view::CanvasGeometry& g = canvas->Geometry();
  ASSERT_GT(g.ScrollScaleY, 1);
  EXPECT_DOUBLE_EQ(g.ScrollY, 1000);
  EXPECT_NEAR(canvas->VertScroll()->value() * g.ScrollScaleY, g.ScrollY, g.ScrollScaleY);
}

TEST_F(CanvasTest, CanvasWheelScrollsOnePagePerNotch) {
  test::RecordingHost host;
  canvas->SetHost(&host);
  // Taller than the view: the vertical bar takes the wheel, towards the user is down.
  Load(100, 1000, 24);
  canvas->SetZoomFactor(2, 1);
  canvas->SetHoriVertPos(0, 0, false);
  SendWheel(canvas->PicCanvas(), -120);
  EXPECT_EQ(canvas->VertScroll()->value(), 400);
  EXPECT_DOUBLE_EQ(canvas->Geometry().ScrollY, 400);
  EXPECT_GT(host.BlendCalls, 0);
  SendWheel(canvas->PicCanvas(), 120);
  SendWheel(canvas->PicCanvas(), 120);
  EXPECT_EQ(canvas->VertScroll()->value(), 0);
  // Small deltas add up to a notch first.
  for (int i = 0; i < 7; ++i) SendWheel(canvas->PicCanvas(), -15);
  EXPECT_EQ(canvas->VertScroll()->value(), 0);
  SendWheel(canvas->PicCanvas(), -15);
  EXPECT_EQ(canvas->VertScroll()->value(), 400);
  // Over the bar itself the same.
  SendWheel(canvas->VertScroll(), -120);
  EXPECT_EQ(canvas->VertScroll()->value(), 600);  // the maximum

  // Wider only: the horizontal bar, away from the user is right.
  Load(1000, 100, 24);
  canvas->SetZoomFactor(2, 1);
  canvas->SetHoriVertPos(0, 0, false);
  SendWheel(canvas->PicCanvas(), 120);
  EXPECT_EQ(canvas->HoriScroll()->value(), 500);
  EXPECT_EQ(canvas->VertScroll()->value(), 0);

  // A fitting image scrolls nothing.
  Load(100, 100, 24);
  SendWheel(canvas->PicCanvas(), -120);
  EXPECT_EQ(canvas->Geometry().ScrollX, 0);
  EXPECT_EQ(canvas->Geometry().ScrollY, 0);
  canvas->SetHost(nullptr);
}

TEST_F(CanvasTest, ABarWithNothingToScrollShowsNoThumb) {
  Load(1000, 800, 24);
  canvas->SetZoomFactor(2, 1);
  canvas->SetHoriVertPos(500, 400, false);
  ASSERT_TRUE(canvas->HoriScroll()->isEnabled());
  ASSERT_GT(canvas->HoriScroll()->value(), 0);
  canvas->ShowImageAtFitToScreen();
  for (QScrollBar* bar : {canvas->HoriScroll(), canvas->VertScroll()}) {
    EXPECT_FALSE(bar->isEnabled());
    EXPECT_EQ(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), 0);
  }
}

TEST_F(CanvasTest, CanvasResizeKeepsTheRelativePosition) {
  Load(2000, 2000, 24);
  canvas->SetZoomFactor(2, 1);
  canvas->SetHoriVertPos(750, 400, false);  // half of 1500, a quarter of 1600
  canvas->resize(334, 234);                 // a 300 x 200 surface
  const view::CanvasGeometry& g = canvas->Geometry();
  EXPECT_EQ(g.ViewWidth, 300);
  EXPECT_DOUBLE_EQ(g.ScrollX, 850);  // half of 1700
  EXPECT_DOUBLE_EQ(g.ScrollY, 450);  // a quarter of 1800
  EXPECT_EQ(canvas->HoriScroll()->value(), 850);
  EXPECT_EQ(canvas->BackBufferWidth(), 300);
}

TEST_F(CanvasTest, CanvasLayoutFollowsTheRulers) {
  Load(100, 100, 24);
  EXPECT_EQ(canvas->PicCanvas()->geometry(), QRect(17, 17, 500, 400));
  EXPECT_EQ(canvas->HoriRuler()->geometry(), QRect(17, 0, 500, 17));
  EXPECT_EQ(canvas->VertRuler()->geometry(), QRect(0, 17, 17, 400));
  EXPECT_EQ(canvas->VertScroll()->geometry(), QRect(517, 0, 17, 417));
  EXPECT_EQ(canvas->HoriScroll()->geometry(), QRect(240, 417, 278, 17));
  EXPECT_EQ(canvas->PicInfo()->geometry(), QRect(50, 417, 190, 17));
  EXPECT_EQ(canvas->TxtZoomFactor()->geometry(), QRect(0, 416, 50, 18));
  canvas->SetShowRuler(false);
  EXPECT_EQ(canvas->PicCanvas()->geometry(), QRect(0, 0, 517, 417));
  EXPECT_FALSE(canvas->HoriRuler()->isVisible());
  EXPECT_FALSE(canvas->ImgMark()->isVisible());
  // The view is rebuilt for the larger surface.
  EXPECT_EQ(canvas->BackBufferWidth(), 517);
  EXPECT_EQ(canvas->Geometry().PlacementX, 208);
  // A narrow view: the bar overlaps the strip, which keeps its place.
  canvas->resize(300, 300);
  EXPECT_EQ(canvas->HoriScroll()->geometry(), QRect(49, 283, 235, 17));
  EXPECT_EQ(canvas->PicInfo()->geometry(), QRect(50, 417, 190, 17));
}

}  // namespace
