/*
 * Maps between a zoomed, scrolled image and its view, and draws the visible part.
 * UpdateScrollRanges derives the display size, centring offset and scroll limit of each axis from
 * the zoom; the coordinate mapping and RenderImage then read these. After a change of zoom or size
 * the ranges come first, then the new scroll, then ClampScrollPosition, which also records the
 * position that KeepRelativeScroll later starts from. SetZoom does the first two steps and leaves
 * the clamping to its caller.
 */
#include "filters/retouch/retouch_view.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/pixel_math.h"

namespace retouch {

namespace {

constexpr int32_t kBarLimit = 32767;

// Rounds a real that may be far out of range or not a number to a bounded integer.
int32_t RoundBounded(double v) {
  // NaN has to go first, because clamp would hand it on to the rounding.
  if (!(v == v)) return 0;
  return RoundHalfEven(std::clamp(v, -1.0e9, 1.0e9));
}

void UpdateAxis(ViewAxis& a, int32_t imageSize, int32_t viewSize, double zoom) {
  const double zoomed = std::floor(double(imageSize) * zoom);
  if (zoomed <= viewSize) {
    a.MaxScroll = 0;
    // Stays nonzero even without a bar, since BarValueX and BarValueY divide by it.
    a.ScrollScale = 1;
    a.Display = RoundBounded(double(imageSize) * zoom);
    a.Offset = (viewSize - a.Display) / 2;
    a.Bar = {};
    return;
  }
  a.Display = viewSize;
  a.Offset = 0;
  a.MaxScroll = zoomed - viewSize;
  a.Bar.Enabled = true;
  if (a.MaxScroll > kBarLimit) {
    // The bar's units stand for several zoomed pixels, so both ends stay in reach.
    a.ScrollScale = a.MaxScroll / kBarLimit;
    a.Bar.Maximum = kBarLimit;
    // A MaxScroll of 65534 gives a scale of 2, so 20 zoomed pixels are 10 bar units.
    a.Bar.SmallChange = RoundBounded(20 / a.ScrollScale);
    a.Bar.LargeChange = RoundBounded(a.Display / a.ScrollScale);
  } else {
    a.ScrollScale = 1;
    a.Bar.Maximum = RoundBounded(a.MaxScroll);
    a.Bar.SmallChange = 20;
    a.Bar.LargeChange = a.Display;
  }
}

void ClampAxis(ViewAxis& a) {
  // Written as a negation so that NaN also becomes 0.
  if (!(a.Scroll >= 0)) a.Scroll = 0;
  if (a.Scroll > a.MaxScroll) a.Scroll = a.MaxScroll;
}

// The destination and source span of one axis for the drawing.
struct Span {
  int32_t Sub = 0, DestSize = 0, Src = 0, SrcSize = 0;
};

Span SpanOf(const ViewAxis& a, double zoom, int32_t imageSize) {
  Span s;
  if (a.MaxScroll != 0) {
    // The first image pixel is drawn whole, part of it scrolled out to the left.
    if (zoom >= 1) s.Sub = -RoundBounded(a.Scroll - std::floor(a.Scroll / zoom) * zoom);
    // Two image pixels more than fit cover the cut ones at both ends. At zoom 4, scroll 10 and
    // display 100, the source starts at pixel 2 with 27 pixels, drawn 108 wide from -2.
    s.DestSize = RoundBounded(std::floor(a.Display / zoom) * zoom + 2 * zoom);
    s.Src = RoundBounded(std::floor(a.Scroll / zoom));
    s.SrcSize = RoundBounded(std::floor(a.Display / zoom)) + 2;
  } else {
    s.DestSize = a.Display;
    s.SrcSize = imageSize;
  }
  return s;
}

}  // namespace

ZoomSteps BuildZoomTable(int32_t width, int32_t height) {
  ZoomSteps z;
  const int32_t longer = std::max(width, height);
  const double e = longer >= 400 ? 400.0 / longer : 1.0;
  // A quadratic ramp from e to 20, with finer steps at the small end: for a longer side of 800, e
  // is 0.5 and entry 50 is 5.375.
  for (int32_t i = 0; i <= 100; ++i) z.Table[size_t(i)] = e + (double(i) * i / 10000.0) * (20.0 - e);
  for (int32_t i = 0; i < 100; ++i)
    if (z.Table[size_t(i)] <= 1.0 && 1.0 < z.Table[size_t(i) + 1]) {
      // The last entry not above 1 becomes exactly 1, so that a true 100 % step exists and the
      // table stays ascending. For a side of 800 this is entry 16, which was 0.9992.
      z.Table[size_t(i)] = 1.0;
      z.OneIndex = i;
      break;
    }
  return z;
}

int32_t ZoomStepOf(const ZoomSteps& steps, double zoom) {
  for (int32_t i = 0; i < 100; ++i)
    if (steps.Table[size_t(i)] <= zoom && zoom < steps.Table[size_t(i) + 1]) return i;
  // Below the first entry, or at or above the last one, no interval holds the zoom.
  return -1;
}

int32_t ViewGeometry::WindowToImageX(double x) const {
  // Rounds to the nearest image coordinate and does not clamp: points beside the picture give
  // values outside it.
  return RoundBounded(std::floor((x + X.Scroll - X.Offset) / Zoom + 0.5));
}

int32_t ViewGeometry::WindowToImageY(double y) const {
  return RoundBounded(std::floor((y + Y.Scroll - Y.Offset) / Zoom + 0.5));
}

void ViewGeometry::UpdateScrollRanges() {
  UpdateAxis(X, ImageWidth, ViewWidth, Zoom);
  UpdateAxis(Y, ImageHeight, ViewHeight, Zoom);
}

bool ViewGeometry::ClampScrollPosition() {
  ClampAxis(X);
  ClampAxis(Y);
  if (X.Scroll == X.LastScroll && Y.Scroll == Y.LastScroll) return false;
  X.LastScroll = X.Scroll, Y.LastScroll = Y.Scroll;
  X.LastMaxScroll = X.MaxScroll, Y.LastMaxScroll = Y.MaxScroll;
  return true;
}

int32_t ViewGeometry::BarValueX() const { return RoundBounded(X.Scroll / X.ScrollScale); }
int32_t ViewGeometry::BarValueY() const { return RoundBounded(Y.Scroll / Y.ScrollScale); }

double ViewGeometry::FitZoom() const {
  if (ImageWidth <= 0 || ImageHeight <= 0) return 1;
  // An image that fits is not enlarged.
  if (ImageWidth <= ViewWidth && ImageHeight <= ViewHeight) return 1;
  const double z = std::min(double(ViewWidth) / ImageWidth, double(ViewHeight) / ImageHeight);
  // A view squeezed to nothing still keeps a zoom the mapping can divide by.
  return std::clamp(z, 0.02, 20.0);
}

bool ViewGeometry::SetZoom(double z) {
  // The image point in the middle of the display has to be read before Zoom and the ranges change,
  // because the mapping uses both.
  const int32_t cx = WindowToImageX(RoundBounded(X.Display / 2.0 + X.Offset));
  const int32_t cy = WindowToImageY(RoundBounded(Y.Display / 2.0 + Y.Offset));
  if (!(z >= 0.02 && z <= 20) || ImageWidth * z <= 1 || ImageHeight * z <= 1) return false;
  Zoom = z;
  UpdateScrollRanges();
  // Puts that point back in the middle: point 100 at zoom 2 in a display of 300 gives scroll 50.
  // Near an edge the result can lie outside the range until it is clamped.
  X.Scroll = cx * z - X.Display / 2.0;
  Y.Scroll = cy * z - Y.Display / 2.0;
  return true;
}

// Needs fresh ranges but the old recorded scroll: 50 of 200 becomes 100 of 400. An axis that had
// no range before starts in the middle.
void ViewGeometry::KeepRelativeScroll() {
  for (ViewAxis* a : {&X, &Y})
    a->Scroll = a->LastMaxScroll != 0 ? a->MaxScroll * a->LastScroll / a->LastMaxScroll : a->MaxScroll / 2;
}

void RenderImage(const ViewGeometry& g, const uint8_t* pixels, int32_t stride, const ViewBuffer& out) {
  if (!out.Bits || out.Height <= 0) return;
  // Grey goes in first, because the stretch writes only where the picture lands.
  std::memset(out.Bits, 192, size_t(out.Stride) * size_t(out.Height));
  const Span h = SpanOf(g.X, g.Zoom, g.ImageWidth), v = SpanOf(g.Y, g.Zoom, g.ImageHeight);
  StretchToView(out, h.Sub + g.X.Offset, v.Sub + g.Y.Offset, h.DestSize, v.DestSize, pixels, stride, g.ImageWidth,
                g.ImageHeight, h.Src, v.Src, h.SrcSize, v.SrcSize);
}

void StretchToView(const ViewBuffer& out, int32_t destLeft, int32_t destTop, int32_t destWidth, int32_t destHeight,
                   const uint8_t* pixels, int32_t stride, int32_t imageWidth, int32_t imageHeight, int32_t srcLeft,
                   int32_t srcTop, int32_t srcWidth, int32_t srcHeight) {
  if (destWidth <= 0 || destHeight <= 0 || !pixels || imageWidth <= 0 || imageHeight <= 0 || !out.Bits) return;
  // Visible part of the destination: the maps keep their indices from destLeft/destTop.
  const int32_t i0 = std::max(0, -destLeft), j0 = std::max(0, -destTop);
  const int32_t i1 = std::min(destWidth, out.Width - destLeft), j1 = std::min(destHeight, out.Height - destTop);
  if (i0 >= i1 || j0 >= j1) return;
  auto column = [&](int32_t i) {
    const int64_t c = srcLeft + int64_t(i) * srcWidth / destWidth;
    // SpanOf may ask for pixels past the picture's end; clamping repeats the edge pixel instead of
    // reading beyond it.
    return int32_t(std::clamp<int64_t>(c, 0, imageWidth - 1));
  };
  auto row = [&](int32_t j) {
    const int64_t r = srcTop + int64_t(j) * srcHeight / destHeight;
    return int32_t(std::clamp<int64_t>(r, 0, imageHeight - 1));
  };
  if (destWidth == srcWidth && destHeight == srcHeight) {
    // 100 %: whole rows, as far as the picture reaches.
    const int32_t first = column(i0);
    // The copy does not go through the clamp for each pixel, so its length must stop at the row's
    // end.
    const int32_t count = std::min(i1 - i0, imageWidth - first);
    if (count <= 0) return;
    for (int32_t j = j0; j < j1; ++j)
      std::memcpy(out.Bits + int64_t(destTop + j) * out.Stride + int64_t(destLeft + i0) * 3,
                  pixels + int64_t(row(j)) * stride + int64_t(first) * 3, size_t(count) * 3);
    return;
  }
  std::vector<int32_t> columns(size_t(i1 - i0));
  // Byte offsets, worked out once because every row uses the same columns.
  for (int32_t i = i0; i < i1; ++i) columns[size_t(i - i0)] = column(i) * 3;
  int32_t lastRow = -1;
  const uint8_t* lastLine = nullptr;
  for (int32_t j = j0; j < j1; ++j) {
    uint8_t* d = out.Bits + int64_t(destTop + j) * out.Stride + int64_t(destLeft + i0) * 3;
    const int32_t r = row(j);
    // When enlarging, neighbouring rows often share a source row, so the line already drawn is
    // copied; at zoom 4 that is about three rows in four.
    if (r == lastRow && lastLine) {
      std::memcpy(d, lastLine, size_t(i1 - i0) * 3);
      continue;
    }
    const uint8_t* s = pixels + int64_t(r) * stride;
    for (size_t k = 0; k < columns.size(); ++k, d += 3) {
      const uint8_t* p = s + columns[k];
      d[0] = p[0], d[1] = p[1], d[2] = p[2];
    }
    lastRow = r;
    lastLine = out.Bits + int64_t(destTop + j) * out.Stride + int64_t(destLeft + i0) * 3;
  }
}

}  // namespace retouch
