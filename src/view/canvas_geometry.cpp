/*
 * Turns image size, zoom and scroll offset into the numbers a redraw or pointer conversion needs.
 * ComputeScrollAxis works out the range and placement of one axis; the CanvasGeometry methods and
 * the redraw spans read such values from the struct's fields, and a nonzero ScrollMax tells them
 * that the axis scrolls. The zoom functions walk one step table through L, with indexes -10 to 10.
 * Nothing here keeps state between calls, so results depend on the arguments, the fields and that
 * table.
 */
#include "view/canvas_geometry.h"

#include <algorithm>
#include <cmath>
#include <charconv>

#include "view/zoom_levels.h"
#include "base/pixel_math.h"

namespace view {

namespace {

// Whole numbers of the conversions, held inside 32 bits (a pointer far outside a
// hugely zoomed-out image must not wrap around).
int32_t ToInt32(double v) {
  // Written as a negated comparison so that NaN lands here too; casting NaN or an out-of-range
  // double to int32_t would be undefined.
  if (!(v > -2147483648.0)) return INT32_MIN;
  if (!(v < 2147483647.0)) return INT32_MAX;
  return int32_t(v);
}
int32_t FloorToInt(double v) { return ToInt32(std::floor(v)); }
// In the default rounding mode halves go to the even number: 2.5 gives 2, 3.5 gives 4.
int32_t RoundToInt(double v) { return ToInt32(std::nearbyint(v)); }

// The searches below need these values to rise with i.
double L(int i) { return StartUp::ZoomLevel(i); }

}  // namespace

ScrollAxis ComputeScrollAxis(int32_t imageSize, double zoom, int32_t viewSize, bool floorRange) {
  ScrollAxis a;
  const double zoomed = double(imageSize) * zoom;
  // Less than one whole pixel too many still counts as fitting: 100.6 in a view of 100 gets no
  // bar, Visible 101 and Placement 0.
  if (std::floor(zoomed) <= viewSize) {
    a.Visible = RoundToInt(zoomed);
    a.Placement = (viewSize - a.Visible) / 2;
    return a;
  }
  a.Visible = viewSize;
  // The floor test above leaves at least 1 here, so ScrollMax is never 0 on a scrolling axis. A
  // zoomed size of 150.6 in a view of 100 gives 50 with floorRange, else 50.6.
  a.ScrollMax = (floorRange ? std::floor(zoomed) : zoomed) - viewSize;
  a.BarEnabled = true;
  if (a.ScrollMax > kScrollBarLimit) {
    a.ScrollScale = a.ScrollMax / kScrollBarLimit;
    a.BarMax = kScrollBarLimit;
    // A range of 65534 has scale 2, so a line of 20 content pixels becomes 10 bar units. Scales of
    // 40 and more would round to 0 and stop the arrows, hence the minimum of 1.
    a.LineStep = std::max(1, RoundToInt(20 / a.ScrollScale));
    a.PageStep = RoundToInt(a.Visible / a.ScrollScale);
  } else {
    a.BarMax = RoundToInt(a.ScrollMax);
    a.LineStep = 20;
    a.PageStep = a.Visible;
  }
  return a;
}

int32_t CanvasGeometry::ScreenToImageX(double x, bool rounded) const {
  // Refuses NaN as well as 0, the value ZoomFactor starts with, before the division.
  if (!(ZoomFactor > 0)) return 0;
  // At zoom 2, scroll 10 and placement 0, x = 5 is image position 7.5: pixel 7, or boundary 8 when
  // rounded. Floor keeps points before the image negative instead of folding them into pixel 0.
  return FloorToInt((x + ScrollX - PlacementX) / ZoomFactor + (rounded ? 0.5 : 0.0));
}

int32_t CanvasGeometry::ScreenToImageY(double y, bool rounded) const {
  if (!(ZoomFactor > 0)) return 0;
  return FloorToInt((y + ScrollY - PlacementY) / ZoomFactor + (rounded ? 0.5 : 0.0));
}

int32_t CanvasGeometry::ImageToScreenX(double x) const { return RoundToInt(x * ZoomFactor - ScrollX + PlacementX); }

int32_t CanvasGeometry::ImageToScreenY(double y) const { return RoundToInt(y * ZoomFactor - ScrollY + PlacementY); }

int32_t CanvasGeometry::SnapToPixelGridX(double c, bool rounded) const {
  if (!(ZoomFactor > 0)) return 0;
  const double z = ZoomFactor;
  // c has the scroll offset already in it, so scroll and placement are applied only after
  // snapping. At zoom 4, c = 10 snaps to 8, or to 12 when rounded.
  return RoundToInt(z * std::floor(c / z + (rounded ? 0.5 : 0.0)) - ScrollX + PlacementX);
}

int32_t CanvasGeometry::SnapToPixelGridY(double c, bool rounded) const {
  if (!(ZoomFactor > 0)) return 0;
  const double z = ZoomFactor;
  return RoundToInt(z * std::floor(c / z + (rounded ? 0.5 : 0.0)) - ScrollY + PlacementY);
}

bool CanvasGeometry::IsImageAllVisible() const {
  // The same floor test as in ComputeScrollAxis, so both agree on when an axis fits.
  return std::floor(CanvasWidth * ZoomFactor) <= ViewWidth && std::floor(CanvasHeight * ZoomFactor) <= ViewHeight;
}

void CanvasGeometry::GetVisibleRect(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) const {
  const double z = ZoomFactor > 0 ? ZoomFactor : 1;
  if (ScrollMaxX != 0) {
    left = FloorToInt(ScrollX / z);
    // Right is exclusive. At zoom 2, scroll 5 and 101 visible pixels, left is 2 and right is 50 +
    // 2 + 2 = 54.
    right = RoundToInt(std::floor(VisibleWidth / z) + left + 2);
  } else {
    left = 0;
    right = CanvasWidth;
  }
  if (ScrollMaxY != 0) {
    top = FloorToInt(ScrollY / z);
    bottom = RoundToInt(std::floor(VisibleHeight / z) + top + 2);
  } else {
    top = 0;
    bottom = CanvasHeight;
  }
}

namespace {

RedrawSpan Span(double z, double scroll, double scrollMax, int32_t placement, int32_t visible, int32_t imageSize) {
  RedrawSpan s;
  if (!(z > 0)) return s;
  double shift = 0;
  if (scrollMax != 0) {
    // A scrolled view takes two image pixels more than fit, for the partly visible
    // pixels at both edges; above 100 % the first one is moved out by the part of it
    // that is scrolled away.
    const double first = std::floor(scroll / z);
    // At zoom 4, scroll 10 and 101 visible pixels, the first image pixel is 2 and starts at 8, so
    // the copy moves out by 2. It takes 27 image pixels into 108 view pixels, from -2 to 106,
    // which covers the view.
    if (z >= 1) shift = -(scroll - first * z);
    s.DestExtent = RoundToInt(std::floor(visible / z) * z + 2 * z);
    s.Src = FloorToInt(first);
    s.SrcExtent = RoundToInt(std::floor(visible / z) + 2);
  } else {
    s.DestExtent = visible;
    s.SrcExtent = imageSize;
  }
  s.Dest = RoundToInt(placement + shift);
  return s;
}

}  // namespace

RedrawSpan RedrawSpanX(const CanvasGeometry& g) {
  return Span(g.ZoomFactor, g.ScrollX, g.ScrollMaxX, g.PlacementX, g.VisibleWidth, g.CanvasWidth);
}

RedrawSpan RedrawSpanY(const CanvasGeometry& g) {
  return Span(g.ZoomFactor, g.ScrollY, g.ScrollMaxY, g.PlacementY, g.VisibleHeight, g.CanvasHeight);
}

double ZoomInStep(double z) {
  for (int i = -10; i <= 9; ++i) {
    // The interval is closed below: a zoom exactly on a step moves to the next one, and one
    // between two steps moves to the upper.
    if (L(i) <= z && z < L(i + 1)) return L(i + 1);
  }
  // A zoom below the table (fit on a huge image) steps onto it rather than sticking.
  if (z < L(-10)) return L(-10);
  return z;
}

bool ZoomOutStep(double z, int32_t w, int32_t h, double& result) {
  double next = 0;
  bool found = false;
  for (int g = 10; g >= -9; --g) {
    // Closed above, the mirror of ZoomInStep: a zoom exactly on a step moves down one, and one
    // between two steps takes the lower.
    if (L(g - 1) < z && z <= L(g)) {
      next = L(g - 1);
      found = true;
      break;
    }
  }
  // Above the table (fit on a tiny image) the largest step is the next one down.
  if (!found && z > L(10)) {
    next = L(10);
    found = true;
  }
  if (!found) return false;
  // result is written only on success, so a refused step leaves the caller's value alone.
  if (w * next < 1 || h * next < 1) return false;
  result = next;
  return true;
}

bool ZoomFactorAccepted(double factor, int32_t w, int32_t h) {
  if (factor < 0.02 || factor > 20) return false;
  // Exactly one pixel is refused here (4 pixels at 0.25), while ZoomOutStep still allows it.
  return !(w * factor <= 1 || h * factor <= 1);
}

double BestPositionZoom(int32_t w, int32_t h, int32_t viewWidth, int32_t viewHeight, double current) {
  if (w <= 0 || h <= 0) return current > 0 ? current : 1;
  if (w <= viewWidth && h <= viewHeight) return 1;
  // The smaller ratio makes both sides fit: 4000 x 1000 in 800 x 600 gives 0.2, not 0.6.
  const double r = std::min(double(viewWidth) / w, double(viewHeight) / h);
  for (int i = -1; i >= -10; --i) {
    // The search runs downwards from just below 100 %, so the first step that fits is the largest.
    if (L(i) <= r) return L(i);
  }
  if (current > 0) return current;
  // A new view has no zoom to keep: the fit ratio shows the whole image (a surface
  // not laid out yet has none, and gets 100 %).
  return r > 0 ? r : 1;
}

std::string TwoDecimals(double v) {
  // Locale-free: the point is always ".".
  char buf[400];
  // The largest double has 309 digits before the point; with sign, point and two decimals it still
  // fits the buffer, so the error code needs no check.
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
  return std::string(buf, r.ptr);
}

std::string ZoomText(double z) { return TwoDecimals(z * 100) + "%"; }

// The scan only finds where the number ends; from_chars then converts that stretch. "12.5%" gives
// 12.5 and "1.2.3" gives 1.2.
double LeadingNumber(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  const size_t start = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  bool digits = false, dot = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      digits = true;
    } else if (c == '.' && !dot) {
      dot = true;
    } else {
      break;
    }
  }
  if (!digits) return 0;
  const char* first = text.data() + start;
  // from_chars takes a leading minus but not a plus.
  if (*first == '+') ++first;
  double value = 0;
  std::from_chars(first, text.data() + i, value, std::chars_format::fixed);
  return value;
}

void BestFitInfo(int32_t w, int32_t h, int32_t destWidth, int32_t destHeight, int32_t& fitX, int32_t& fitY,
                 int32_t& fitWidth, int32_t& fitHeight) {
  if (w <= destWidth && h <= destHeight) {
    fitWidth = w;
    fitHeight = h;
  } else {
    const double rw = double(destWidth) / w, rh = double(destHeight) / h;
    // The tighter side fills the box and the other follows at the same ratio: 400 x 200 in 100 x
    // 100 becomes 100 x 50, with fitY 25.
    if (rw < rh) {
      fitWidth = destWidth;
      fitHeight = RoundHalfEven(h * rw);
    } else {
      fitHeight = destHeight;
      fitWidth = RoundHalfEven(w * rh);
    }
  }
  fitX = (destWidth - fitWidth) / 2;
  fitY = (destHeight - fitHeight) / 2;
}

}  // namespace view
