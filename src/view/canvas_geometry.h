#pragma once
#include <cstdint>
#include <string>

// The document view's geometry: zoom, scroll offsets (in zoomed "content" pixels),
// the image's place in the drawing surface and the conversions between view, content
// and image coordinates. Plain data and arithmetic, so it can be checked without
// windows.
namespace view {

// The largest value a scroll bar carries; longer ranges are scaled into it.
constexpr int32_t kScrollBarLimit = 32767;

// One axis of the scroll model as AdjustScrollAndShowRange sets it.
struct ScrollAxis {
  double ScrollMax = 0;    // largest offset; 0 when the axis fits
  double ScrollScale = 1;  // content pixels per scroll-bar unit
  int32_t Visible = 0;     // view pixels the image covers
  int32_t Placement = 0;   // view coordinate of the image edge when it fits, else 0
  bool BarEnabled = false;
  int32_t BarMax = 0, LineStep = 0, PageStep = 0;  // scroll-bar settings when enabled
};

// The axis for an image side of `imageSize` pixels at `zoom` in a view side of
// `viewSize` pixels. floorRange: the range is floor(size x zoom) - view (the
// horizontal axis); otherwise size x zoom - view (the vertical one).
ScrollAxis ComputeScrollAxis(int32_t imageSize, double zoom, int32_t viewSize, bool floorRange);

// The fields of the view that every redraw and conversion reads.
struct CanvasGeometry {
  double ZoomFactor = 0;
  double ScrollX = 0, ScrollY = 0;
  double ScrollMaxX = 0, ScrollMaxY = 0;
  double ScrollScaleX = 1, ScrollScaleY = 1;
  double AppliedScrollX = 0, AppliedScrollY = 0;
  double AppliedScrollMaxX = 0, AppliedScrollMaxY = 0;
  int32_t ViewWidth = 0, ViewHeight = 0;
  int32_t PlacementX = 0, PlacementY = 0;
  int32_t VisibleWidth = 0, VisibleHeight = 0;
  int32_t CanvasWidth = 0, CanvasHeight = 0;

  // View to image: floor((x + scroll - placement) / zoom + 0.5 when rounded).
  int32_t ScreenToImageX(double x, bool rounded) const;
  int32_t ScreenToImageY(double y, bool rounded) const;
  // Image to view, rounded.
  int32_t ImageToScreenX(double x) const;
  int32_t ImageToScreenY(double y) const;
  // The view coordinate of the image-pixel boundary nearest to content coordinate c
  // (rounded) or at or before it.
  int32_t SnapToPixelGridX(double c, bool rounded) const;
  int32_t SnapToPixelGridY(double c, bool rounded) const;

  bool IsImageAllVisible() const;
  // The visible image pixels; right and bottom include the two extra pixels a redraw
  // takes and are not held to the image.
  void GetVisibleRect(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) const;
};

// The part of the image one redraw copies and where it goes (for one axis): the
// destination start and extent in view pixels and the source start and extent in
// image pixels.
struct RedrawSpan {
  int32_t Dest = 0, DestExtent = 0;
  int32_t Src = 0, SrcExtent = 0;
};
RedrawSpan RedrawSpanX(const CanvasGeometry& g);
RedrawSpan RedrawSpanY(const CanvasGeometry& g);

// ---- zoom steps ----

// The next step of the zoom table above z (zoom in). Below the smallest step the
// result is the smallest step; at or above the largest, z itself.
double ZoomInStep(double z);
// The next step below z (zoom out); false when that step would make a side of the
// image (w x h) less than one pixel, or when z is at or below the smallest step.
// Above the largest step the result is the largest step.
bool ZoomOutStep(double z, int32_t w, int32_t h, double& result);
// Whether a typed zoom is taken: within 0.02 .. 20 and both sides above one pixel.
bool ZoomFactorAccepted(double factor, int32_t w, int32_t h);
// The zoom a newly shown image gets: 1 when it fits the view, else the largest step
// below 100 % that fits. When no step is small enough, `current` stays, and a view
// without a zoom yet gets the fit ratio (so the zoom is never 0).
double BestPositionZoom(int32_t w, int32_t h, int32_t viewWidth, int32_t viewHeight, double current);

// The zoom as the view writes it: z x 100 with two decimals and "%".
std::string ZoomText(double z);
// A number's percentage text with two decimals (no "%").
std::string TwoDecimals(double v);
// The number a text starts with (sign, digits, one "."); 0 when there is none.
double LeadingNumber(const std::string& text);

// The picture of w x h fitted into a dest box (never enlarged), centred.
void BestFitInfo(int32_t w, int32_t h, int32_t destWidth, int32_t destHeight, int32_t& fitX, int32_t& fitY,
                 int32_t& fitWidth, int32_t& fitHeight);

}  // namespace view
