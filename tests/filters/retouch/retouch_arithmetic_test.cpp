// The retouch window's arithmetic without a window: zoom steps and scroll geometry, the
// brush dab and capsule, the shape blur's ranges and band, the bilinear sample, eye
// scaling and the liquefy engine.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "filters/retouch/retouch_brush.h"
#include "filters/retouch/retouch_view.h"
#include "filters/retouch/retouch_warp.h"

namespace {

using namespace retouch;

// A 24-bit picture in a plain vector, rows padded to four bytes.
struct Pixels {
  int32_t W, H, Stride;
  std::vector<uint8_t> Bytes;
  Pixels(int32_t w, int32_t h, uint8_t fill = 0) : W(w), H(h), Stride((w * 3 + 3) / 4 * 4), Bytes(size_t(Stride) * h, fill) {}
  uint8_t* At(int32_t x, int32_t y) { return Bytes.data() + int64_t(y) * Stride + int64_t(x) * 3; }
  // Blue = x, green = y, red = x + y (each modulo 256).
  static Pixels Ramp(int32_t w, int32_t h) {
    Pixels p(w, h);
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        uint8_t* q = p.At(x, y);
        q[0] = uint8_t(x), q[1] = uint8_t(y), q[2] = uint8_t(x + y);
      }
    return p;
  }
};

TEST(RetouchView, ZoomStepsHoldAnExactHundredPercent) {
  const ZoomSteps big = BuildZoomTable(1000, 800);
  EXPECT_DOUBLE_EQ(big.Table[0], 0.4);
  EXPECT_EQ(big.OneIndex, 17);
  EXPECT_EQ(big.Table[17], 1.0);
  EXPECT_NEAR(big.Table[18], 1.03504, 1e-9);
  EXPECT_DOUBLE_EQ(big.Table[100], 20.0);
  const ZoomSteps small = BuildZoomTable(300, 200);
  EXPECT_EQ(small.OneIndex, 0);
  EXPECT_EQ(small.Table[0], 1.0);
  EXPECT_EQ(ZoomStepOf(big, 1.0), 17);
  EXPECT_EQ(ZoomStepOf(big, 25.0), -1);
}

TEST(RetouchView, ASmallPictureShowsCentredAtOneHundredPercent) {
  ViewGeometry g;
  g.ImageWidth = 300, g.ImageHeight = 200, g.ViewWidth = 801, g.ViewHeight = 600;
  g.Zoom = g.FitZoom();
  g.UpdateScrollRanges();
  EXPECT_EQ(g.Zoom, 1.0);
  EXPECT_EQ(g.X.Display, 300);
  EXPECT_EQ(g.X.Offset, 250);
  EXPECT_EQ(g.Y.Offset, 200);
  EXPECT_FALSE(g.X.Bar.Enabled);
  EXPECT_FALSE(g.Y.Bar.Enabled);
  EXPECT_EQ(ZoomStepOf(BuildZoomTable(300, 200), g.Zoom), 0);
  // Window pixel 250 is image column 0, 549 the last.
  EXPECT_EQ(g.WindowToImageX(250), 0);
  EXPECT_EQ(g.WindowToImageX(549), 299);
  // The drawing: grey around, the picture copied at its offset.
  Pixels img = Pixels::Ramp(300, 200);
  std::vector<uint8_t> buf(size_t((801 * 3 + 3) / 4 * 4) * 600);
  ViewBuffer out{801, 600, (801 * 3 + 3) / 4 * 4, buf.data()};
  RenderImage(g, img.Bytes.data(), img.Stride, out);
  EXPECT_EQ(buf[0], 192);
  EXPECT_EQ(buf[size_t(200 * out.Stride + 249 * 3)], 192);
  EXPECT_EQ(buf[size_t(210 * out.Stride + 260 * 3)], 10);       // blue = x
  EXPECT_EQ(buf[size_t(210 * out.Stride + 260 * 3 + 1)], 10);   // green = y
  EXPECT_EQ(buf[size_t(200 * out.Stride + 550 * 3)], 192);
}

TEST(RetouchView, WindowToImageFollowsTheScrollAndZoom) {
  ViewGeometry g;
  g.ImageWidth = 1000, g.ImageHeight = 800, g.ViewWidth = 400, g.ViewHeight = 300;
  g.Zoom = 2;
  g.UpdateScrollRanges();
  g.X.Scroll = 37.5, g.Y.Scroll = 11;
  // floor((x + ScrollX - OffsetX) / zoom + 0.5)
  EXPECT_EQ(g.WindowToImageX(10), 24);
  EXPECT_EQ(g.WindowToImageX(0), 19);
  EXPECT_EQ(g.WindowToImageY(0), 6);
  EXPECT_EQ(g.X.MaxScroll, 1600);
  g.X.Scroll = 5000;
  EXPECT_TRUE(g.ClampScrollPosition());
  EXPECT_EQ(g.X.Scroll, 1600);
  EXPECT_FALSE(g.ClampScrollPosition());
  // Zooms outside the range, or a picture a pixel wide, are refused.
  EXPECT_FALSE(g.SetZoom(0.01));
  EXPECT_FALSE(g.SetZoom(21));
  EXPECT_FALSE(g.SetZoom(0.001));
  EXPECT_EQ(g.Zoom, 2);
  // The centre stays: image column at the view centre before and after.
  const int32_t before = g.WindowToImageX(200);
  ASSERT_TRUE(g.SetZoom(4));
  g.ClampScrollPosition();
  EXPECT_NEAR(g.WindowToImageX(200), before, 1);
}

TEST(RetouchView, LongRangesScaleTheBarAndStillReachBothEnds) {
  ViewGeometry g;
  g.ImageWidth = 4000, g.ImageHeight = 300, g.ViewWidth = 800, g.ViewHeight = 600;
  g.Zoom = 20;
  g.UpdateScrollRanges();
  EXPECT_EQ(g.X.MaxScroll, 79200);
  EXPECT_EQ(g.X.Bar.Maximum, 32767);
  EXPECT_DOUBLE_EQ(g.X.ScrollScale, 79200.0 / 32767);
  EXPECT_EQ(g.X.Bar.LargeChange, int32_t(std::nearbyint(800 / g.X.ScrollScale)));
  EXPECT_EQ(g.X.Bar.SmallChange, int32_t(std::nearbyint(20 / g.X.ScrollScale)));
  EXPECT_DOUBLE_EQ(32767 * g.X.ScrollScale, g.X.MaxScroll);
  g.X.Scroll = g.X.MaxScroll;
  g.ClampScrollPosition();
  EXPECT_EQ(g.BarValueX(), 32767);
  EXPECT_EQ(g.WindowToImageX(799), 4000);  // the right edge of the last column
}

// A = black, B = 200 grey, the work showing B, the mask clear.
struct BrushFixture {
  Pixels A, B, Work;
  std::vector<uint8_t> Mask;
  BrushLayers L;
  BrushFixture(int32_t w, int32_t h) : A(w, h, 0), B(w, h, 200), Work(w, h, 200), Mask(size_t(w) * h, 255) {
    L = {Work.Bytes.data(), A.Bytes.data(), B.Bytes.data(), Mask.data(), w, h, A.Stride, 0};
  }
};

TEST(RetouchBrush, ADabShowsAAtItsCentreAndNothingAtTheRadius) {
  BrushFixture f(60, 50);
  PaintBrushDab(f.L, 30, 25, 10);
  EXPECT_EQ(f.Work.At(30, 25)[0], 0);
  EXPECT_EQ(f.Mask[size_t(25 * 60 + 30)], 0);
  // d^2 = 25, h = 64: 0 + 200 x 64 / 256.
  EXPECT_EQ(f.Work.At(35, 25)[1], 50);
  for (int32_t y = 0; y < 50; ++y)
    for (int32_t x = 0; x < 60; ++x)
      if ((x - 30) * (x - 30) + (y - 25) * (y - 25) >= 100) {
        ASSERT_EQ(f.Work.At(x, y)[2], 200) << x << "," << y;
      }
  const std::vector<uint8_t> once = f.Work.Bytes;
  PaintBrushDab(f.L, 30, 25, 10);
  EXPECT_EQ(f.Work.Bytes, once);
  // The eraser paints B back over A.
  BrushFixture e(60, 50);
  e.L.Mode = 1;
  std::fill(e.Mask.begin(), e.Mask.end(), 255);
  e.Work.Bytes = e.A.Bytes;
  PaintBrushDab(e.L, 30, 25, 10);
  EXPECT_EQ(e.Work.At(30, 25)[0], 200);
  // A dab off the picture changes nothing.
  BrushFixture off(20, 20);
  PaintBrushDab(off.L, -40, 5, 10);
  PaintBrushDab(off.L, 5, 100, 10);
  EXPECT_EQ(off.Work.Bytes, off.B.Bytes);
}

TEST(RetouchBrush, AFastStrokeLeavesAGaplessCapsule) {
  BrushFixture f(500, 200);
  PaintBrushStroke(f.L, 100, 100, 400, 100, 20);
  for (int32_t x = 100; x <= 400; ++x)
    for (int32_t y = 81; y <= 119; ++y) ASSERT_LT(f.Work.At(x, y)[0], 200) << x << "," << y;
  for (int32_t x = 0; x < 500; ++x) {
    ASSERT_EQ(f.Work.At(x, 79)[0], 200) << x;
    ASSERT_EQ(f.Work.At(x, 121)[0], 200) << x;
  }
  // The same falloff across the band as across a disc: on the line A, at 10 pixels a
  // quarter of the way to B.
  EXPECT_EQ(f.Work.At(250, 100)[0], 0);
  EXPECT_EQ(f.Work.At(250, 110)[0], 200 * 64 / 256);
  // Rounded ends: the corner of the band's rectangle stays.
  EXPECT_EQ(f.Work.At(82, 82)[0], 200);
  // A slanted stroke leaving the picture is clipped.
  BrushFixture g(50, 40);
  PaintBrushStroke(g.L, -30, -20, 80, 70, 12);
  EXPECT_LT(g.Work.At(25, 20)[0], 200);
}

TEST(RetouchBrush, ReBlendAndResetFollowTheMaskAndMode) {
  BrushFixture f(40, 30);
  PaintBrushStroke(f.L, 5, 5, 30, 20, 10);
  const std::vector<uint8_t> painted = f.Work.Bytes;
  // Painted pixels come back as they were; the untouched ground within a level (m = 255).
  ReBlend(f.L);
  EXPECT_EQ(f.Work.At(10, 8)[0], painted[size_t(8 * f.Work.Stride + 10 * 3)]);
  for (size_t i = 0; i < painted.size(); ++i) ASSERT_LE(std::abs(int(f.Work.Bytes[i]) - int(painted[i])), 1) << i;
  // The eraser reads the inverted mask: nearly the same picture.
  InvertMask(f.L);
  f.L.Mode = 1;
  ReBlend(f.L);
  for (size_t i = 0; i < painted.size(); ++i) ASSERT_LE(std::abs(int(f.Work.Bytes[i]) - int(painted[i])), 2) << i;
  ResetBrush(f.L);
  EXPECT_EQ(f.Work.Bytes, f.B.Bytes);
  EXPECT_EQ(f.Mask[0], 0);
}

TEST(RetouchShapeBlur, RangesAndTheSharpBand) {
  EXPECT_EQ(FocusRangeOf(20, 300), 30);
  EXPECT_EQ(GradientRangeOf(20, 1, 300), 31);
  EXPECT_EQ(FocusRangeOf(21, 100), 10);
  EXPECT_EQ(FocusRangeOf(50, 400), 100);
  EXPECT_EQ(GradientRangeOf(50, 50, 400), 150);
  BrushFixture f(30, 40);
  RenderShapeBlur(f.L, 10, 20, 3, 7, 1);
  for (int32_t y = 0; y < 40; ++y) {
    const int32_t d = std::abs(y - 20);
    const int32_t want = d <= 3 ? 0 : (d <= 7 ? 200 * ((d - 3) * 256 / 4) / 256 : 200);
    for (int32_t x = 0; x < 30; ++x) ASSERT_EQ(f.Work.At(x, y)[0], want) << x << "," << y;
  }
  // Circle: sharp within F, blurred beyond G; a focus off the picture blurs everything.
  RenderShapeBlur(f.L, 10, 20, 3, 7, 0);
  EXPECT_EQ(f.Work.At(12, 22)[0], 0);
  EXPECT_EQ(f.Work.At(10, 28)[0], 200);
  EXPECT_EQ(f.Work.At(25, 20)[0], 200);
  RenderShapeBlur(f.L, -100, -100, 3, 7, 0);
  EXPECT_EQ(f.Work.Bytes, f.B.Bytes);
}

TEST(RetouchWarp, BilinearSamplesKeepTheLastColumnAndRow) {
  Pixels p = Pixels::Ramp(20, 10);
  p.At(19, 9)[0] = 250;
  uint8_t out[3];
  BilinearSample(p.Bytes.data(), p.Stride, 20, 10, 19, 9, out);
  EXPECT_EQ(out[0], 250);
  BilinearSample(p.Bytes.data(), p.Stride, 20, 10, 40, -3, out);
  EXPECT_EQ(out[0], 19);
  EXPECT_EQ(out[1], 0);
  // (4.25, 2.5): blue 4 x 768 + 5 x 256 over 1024, truncated; green 2.5 to 2.
  BilinearSample(p.Bytes.data(), p.Stride, 20, 10, 4.25, 2.5, out);
  EXPECT_EQ(out[0], 4);
  EXPECT_EQ(out[1], 2);
  EXPECT_EQ(out[2], 6);
  BilinearSample(p.Bytes.data(), p.Stride, 20, 10, 4.75, 2.75, out);
  EXPECT_EQ(out[0], 4);
  EXPECT_EQ(out[2], 7);
}

TEST(RetouchWarp, EyeScalingSamplesInsideTheDisc) {
  Pixels before = Pixels::Ramp(200, 150), work = before;
  ScaleEye(work.Bytes.data(), before.Bytes.data(), work.Stride, 200, 150, 100, 70, 50, 20);
  EXPECT_EQ(work.At(100, 70)[0], 100);
  // 25 pixels out samples at 0.85 x 25 = 21.25.
  EXPECT_EQ(work.At(125, 70)[0], 121);
  EXPECT_EQ(work.At(100, 95)[1], 91);
  EXPECT_EQ(work.At(151, 70)[0], 151);
  EXPECT_EQ(before.Bytes, work.Bytes);
  // Strength 0 changes nothing; a picture one pixel high neither.
  Pixels flat = Pixels::Ramp(200, 150), flatWork = flat;
  ScaleEye(flatWork.Bytes.data(), flat.Bytes.data(), flat.Stride, 200, 150, 100, 70, 50, 0);
  EXPECT_EQ(flatWork.Bytes, Pixels::Ramp(200, 150).Bytes);
  Pixels line = Pixels::Ramp(30, 1), lineWork = line;
  ScaleEye(lineWork.Bytes.data(), line.Bytes.data(), line.Stride, 30, 1, 15, 0, 10, 50);
  EXPECT_EQ(lineWork.Bytes, line.Bytes);
}

TEST(RetouchWarp, AForwardDragMakesOneDabAndReconstructHalvesIt) {
  const Pixels backup = Pixels::Ramp(400, 300);
  Pixels work = backup;
  WarpField f;
  ASSERT_TRUE(f.Allocate(400, 300, 250));
  BuildFalloffTable(f, LiquefyTool::Forward, 100, 50);
  // Press and release without moving: nothing.
  WarpStroke(f, backup.Bytes.data(), work.Bytes.data(), work.Stride, 200, 150, 200, 150, 100, LiquefyTool::Forward);
  EXPECT_EQ(work.Bytes, backup.Bytes);
  // 10 pixels to the right: one dab on the previous point, showing the pixel 10 to its left.
  WarpStroke(f, backup.Bytes.data(), work.Bytes.data(), work.Stride, 200, 150, 210, 150, 100, LiquefyTool::Forward);
  EXPECT_EQ(f.DisplacementX[150 * 400 + 200], -10);
  EXPECT_EQ(work.At(200, 150)[0], 190);
  for (int32_t y = 0; y < 300; ++y)
    for (int32_t x = 0; x < 400; ++x)
      if ((x - 200) * (x - 200) + (y - 150) * (y - 150) >= 100 * 100) {
        ASSERT_EQ(f.DisplacementX[size_t(y * 400 + x)], 0);
      }
  BuildFalloffTable(f, LiquefyTool::Reconstruct, 100, 50);
  WarpDab(f, backup.Bytes.data(), work.Bytes.data(), work.Stride, 200, 150, 0, 0, 100, LiquefyTool::Reconstruct);
  EXPECT_EQ(f.DisplacementX[150 * 400 + 200], -5);
  f.Clear();
  EXPECT_EQ(f.DisplacementX[150 * 400 + 200], 0);
  // Dabs near and off the edges stay inside the picture; a picture one pixel wide is left alone.
  BuildFalloffTable(f, LiquefyTool::Bloat, 100, 50);
  for (int32_t tool = 0; tool < 10; ++tool) {
    WarpDab(f, backup.Bytes.data(), work.Bytes.data(), work.Stride, 399, 0, 30, -20, 100, tool);
    WarpDab(f, backup.Bytes.data(), work.Bytes.data(), work.Stride, -50, 320, 30, -20, 100, tool);
  }
  for (double d : f.DisplacementX) ASSERT_TRUE(std::isfinite(d));
  Pixels line = Pixels::Ramp(1, 40), lineWork = line;
  WarpField thin;
  ASSERT_TRUE(thin.Allocate(1, 40, 20));
  BuildFalloffTable(thin, LiquefyTool::Forward, 100, 50);
  WarpStroke(thin, line.Bytes.data(), lineWork.Bytes.data(), line.Stride, 0, 5, 0, 30, 20, LiquefyTool::Forward);
  EXPECT_EQ(lineWork.Bytes, line.Bytes);
}

}  // namespace
