/*
 * Turns a rectangle dragged on the fractal's thumbnail into a new view, and supplies that
 * thumbnail's size, place and picture. Press stores one corner, Drag redraws the outline, and
 * Release hands both corners to ZoomFractalView, which changes the FractalView that FractalZoomBox
 * holds by reference. A successful zoom is reported through the zoomed callback; a refused one
 * only wipes the outline. Drag and Release do nothing unless a Press came first.
 */
#include "filterui/no_preview_fractal_box.h"

#include <cmath>
#include <memory>
#include <utility>

#include "adjust/ui/picture_box.h"
#include "base/pixel_math.h"
#include "filters/render/fractal_iteration.h"
#include "filterui/box_pointer.h"
#include "image/cimage.h"
#include "platform/dc.h"
#include "platform/dib_section.h"
#include "platform/solid_drawing.h"

namespace filterui {

namespace {

constexpr COLORREF kZoomBoxColor = 0xFF0000;  // blue
constexpr int32_t kDesignSide = 102, kBorder = 1;

}  // namespace

FractalView StartView(int32_t fractalType) { return {fractalType == 0 ? -0.5 : 0.0, 0.0, 2.0}; }

QSize FractalBoxSize(int32_t w, int32_t h) {
  QSize box(kDesignSide, kDesignSide);
  if (w <= 0 || h <= 0 || w == h) return box;
  // At least one pixel inside the border on the short side.
  if (w > h) box.setHeight(std::max(2 * kBorder + 1, RoundHalfEven(double(h) * 100.0 / w)));
  else box.setWidth(std::max(2 * kBorder + 1, RoundHalfEven(double(w) * 100.0 / h)));
  return box;
}

// Integer division rounds the free space down: an inner size of 100 x 73 stands at (6, 19), since
// 27 / 2 gives 13.
QPoint FractalBoxPlace(QSize inner) { return {(100 - inner.width()) / 2 + 6, (100 - inner.height()) / 2 + 6}; }

// Pixels map linearly onto the view, from the drawn centre minus the half-width to the centre plus
// it. With the centre drawn at (0, 0), Radius 2 and a square image, a drag from (50, 50) to (100,
// 100) in a 100 x 100 box gives centre (1, 1) and Radius 1. The new Radius comes from the drag's
// width alone; its height only moves the centre.
bool ZoomFractalView(FractalView& view, int32_t fractalType, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                     int32_t boxWidth, int32_t boxHeight, int32_t imageWidth, int32_t imageHeight) {
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  // A box of no width would shrink the view to one point for good.
  if (int64_t(x1) - x0 < 2 || boxWidth <= 0 || boxHeight <= 0 || imageWidth <= 0 || imageHeight <= 0) return false;
  const double r = view.Radius;
  const double rv = r * imageHeight / imageWidth;
  double startR = fractal::DrawnCentreR(fractalType, view.StartR) - r + 2 * r * (x0 + (double(x1) - x0) / 2) / boxWidth;
  // A new centre of exactly 0 would be drawn at -0.5 again: the number next to 0 is drawn
  // where the box was.
  if (fractal::DrawnCentreR(fractalType, startR) != startR) startR = std::nextafter(0.0, 1.0);
  view.StartR = startR;
  view.StartI = view.StartI - rv + 2 * rv * (y0 + (double(y1) - y0) / 2) / boxHeight;
  view.Radius = (double(x1) - x0) / boxWidth * r;
  return true;
}

QImage FractalThumbnail(const CImage& img, int32_t w, int32_t h) {
  if (w <= 0 || h <= 0) return {};
  std::unique_ptr<platform::DibSection> section = platform::DibSection::Create(w, h, 32);
  if (!section) return {};
  platform::Dc dc;
  dc.Select(section.get());
  img.Render(dc, 0, 0, w, h, 0, 0, 0, 0, 3, 4, 255, 0, false);
  dc.Select(nullptr);
  QImage thumb(w, h, QImage::Format_RGB32);
  for (int32_t y = 0; y < h; ++y) {
    const auto* src = reinterpret_cast<const uint32_t*>(section->Bits() + int64_t(y) * section->Stride());
    auto* dst = reinterpret_cast<uint32_t*>(thumb.scanLine(y));
    // Format_RGB32 expects 0xFF in the top byte, whatever the section holds there.
    for (int32_t x = 0; x < w; ++x) dst[x] = src[x] | 0xFF000000u;
  }
  return thumb;
}

// ---- the pointer ----

FractalZoomBox::FractalZoomBox(adjust_ui::PictureBox& box, FractalView& view, std::function<int32_t()> fractalType,
                               std::function<QSize()> imageSize, std::function<void()> zoomed)
    : BoxPointerEditor(box, false),
      box_(box),
      view_(view),
      fractalType_(std::move(fractalType)),
      imageSize_(std::move(imageSize)),
      zoomed_(std::move(zoomed)) {}

void FractalZoomBox::Press(double x, double y) {
  isDragging_ = true;
  zoomBoxStartX_ = RoundHalfEven(x);
  zoomBoxStartY_ = RoundHalfEven(y);
}

void FractalZoomBox::Drag(double x, double y) {
  if (!isDragging_) return;
  box_.Cls();
  platform::SolidBox(box_.Surface(), kZoomBoxColor, zoomBoxStartX_, zoomBoxStartY_, RoundHalfEven(x), RoundHalfEven(y),
                     false);
  box_.update();
}

void FractalZoomBox::Release(double x, double y) {
  // Only the release of a press on the box zooms.
  if (!isDragging_) return;
  // Cleared before the callbacks run, so that code they reach sees IsDragging() false and a Cancel
  // from there does nothing.
  isDragging_ = false;
  // Without a size callback the default QSize is invalid (-1 x -1), and ZoomFractalView then
  // refuses the zoom.
  const QSize image = imageSize_ ? imageSize_() : QSize();
  const int32_t type = fractalType_ ? fractalType_() : 0;
  const bool zoomed = ZoomFractalView(view_, type, zoomBoxStartX_, zoomBoxStartY_, RoundHalfEven(x), RoundHalfEven(y),
                                      box_.width(), box_.height(), image.width(), image.height());
  if (!zoomed) {
    box_.Cls();
    return;
  }
  if (zoomed_) zoomed_();
}

void FractalZoomBox::Cancel() {
  if (!isDragging_) return;
  isDragging_ = false;
  box_.Cls();
}

}  // namespace filterui
