/*
 * Keeps the zoom and scroll of a preview and converts between image pixels and pane pixels. Layout
 * derives each axis's view size and scroll range from the image size and the current scale, and
 * must run again after either changes. SpanOf and the two conversions then read that state, so
 * they are valid only after it. X and Y are handled alike and independently: one axis can scroll
 * while the other fits.
 */
#include "filterui/preview_geometry.h"

#include <cmath>

#include "base/pixel_math.h"
#include "view/zoom_levels.h"

namespace filterui {

namespace {

void LayoutAxis(PreviewGeometry::Axis& a, int32_t size, double s) {
  const double zoomed = double(size) * s;
  if (std::floor(zoomed) > PreviewGeometry::kViewMax) {
    a.ScrollMax = RoundHalfEven(zoomed - PreviewGeometry::kViewMax);
    a.View = PreviewGeometry::kViewMax;
  } else {
    a.ScrollMax = 0;
    a.View = RoundHalfEven(zoomed);
  }
  // Each layout puts the scroll in the middle of its range, which is 0 when the image fits. A
  // caller that wants another position must set it afterwards, as Zoom does.
  a.Scroll = RoundHalfEven(a.ScrollMax / 2.0);
}

}  // namespace

double PreviewGeometry::Scale() const {
  // A first level of 0 means that the shared table is not filled yet, so the first use fills it.
  if (StartUp::ZoomLevel(0) == 0) StartUp::InitZoomLevels();
  return StartUp::ZoomLevel(ZoomStep);
}

int32_t PreviewGeometry::Percent() const { return int32_t(std::floor(Scale() * 100)); }

void PreviewGeometry::Layout() {
  const double s = Scale();
  LayoutAxis(X, ImageWidth, s);
  LayoutAxis(Y, ImageHeight, s);
}

platform::Rect PreviewGeometry::PaneRect() const {
  // Centres the view in the square area and adds a border of one pixel on each side, hence the -1
  // and the +2.
  return {(kArea - X.View) / 2 - 1, (kArea - Y.View) / 2 - 1, X.View + 2, Y.View + 2};
}

PreviewGeometry::Span PreviewGeometry::SpanOf(bool horizontal) const {
  const Axis& a = horizontal ? X : Y;
  const int32_t size = horizontal ? ImageWidth : ImageHeight;
  if (a.ScrollMax == 0) return {0, size, 0, a.View};
  const double s = Scale();
  const int32_t first = int32_t(std::floor(a.Scroll / s));
  // The two extra pixels cover those cut off at either edge. At scale 2, scroll 5 and view 100,
  // the span starts at source pixel 2, takes 52 and is drawn from -1 over 104 pane pixels. It may
  // run past the image's end, so users of the span must check the source index.
  const int32_t len = int32_t(std::floor(a.View / s)) + 2;
  return {first, len, RoundHalfEven(-(a.Scroll - first * s)), RoundHalfEven(len * s)};
}

int32_t PreviewGeometry::PaneToImage(bool horizontal, int32_t v, bool roundHalfUp) const {
  const Axis& a = horizontal ? X : Y;
  // Without roundHalfUp this gives the image pixel under v, with it the nearest pixel boundary. At
  // scale 2 and scroll 5, v = 2 gives 3 or 4.
  return int32_t(std::floor((a.Scroll + v) / Scale() + (roundHalfUp ? 0.5 : 0.0)));
}

int32_t PreviewGeometry::ImageToPane(bool horizontal, int32_t v) const {
  const Axis& a = horizontal ? X : Y;
  return RoundHalfEven(v * Scale() - a.Scroll);
}

void PreviewGeometry::ClampScroll() {
  for (Axis* a : {&X, &Y}) {
    if (a->Scroll < 0) a->Scroll = 0;
    if (a->Scroll > a->ScrollMax) a->Scroll = a->ScrollMax;
  }
}

bool PreviewGeometry::Zoom(int mode) {
  // The middle must be taken before the step changes and Layout overwrites the scroll.
  const int32_t cx = PaneToImage(true, RoundHalfEven(X.View / 2.0), true);
  const int32_t cy = PaneToImage(false, RoundHalfEven(Y.View / 2.0), true);
  const double s = Scale();
  const int before = ZoomStep;
  if (mode == 1 && ZoomStep < kMaxStep) ++ZoomStep;
  // Zooming out stops once both sides measure 5 pane pixels or less at the current scale. A mode
  // other than 0 or 1 leaves the step as it is.
  if (mode == 0 && ZoomStep > kMinStep && (ImageWidth * s > 5 || ImageHeight * s > 5)) --ZoomStep;
  // At a limit the view is still centred again on the image pixel at its middle.
  Layout();
  const double ns = Scale();
  // Puts the remembered image pixel back at the middle of the new view. Near an edge this can
  // leave the scroll range, so ClampScroll has to follow.
  X.Scroll = RoundHalfEven(cx * ns - RoundHalfEven(X.View / 2.0));
  Y.Scroll = RoundHalfEven(cy * ns - RoundHalfEven(Y.View / 2.0));
  ClampScroll();
  return ZoomStep != before;
}

std::array<PreviewGeometry::Segment, 4> PreviewGeometry::Cross(int32_t centerX, int32_t centerY) const {
  const int32_t px = ImageToPane(true, centerX), py = ImageToPane(false, centerY);
  // Each arm is two adjacent lines, which makes the cross two pixels thick at any zoom.
  return {Segment{px, py - 9, px, py + 10}, Segment{px + 1, py - 9, px + 1, py + 10},
          Segment{px - 9, py, px + 9, py}, Segment{px - 9, py + 1, px + 9, py + 1}};
}

}  // namespace filterui
