/*
 * Does the arithmetic for a scaled-down view of an image and for its zoom controls, without
 * keeping state. One half maps the visible part of the image to a rectangle on the picture, moves
 * it within the bounds and splits its outline into bands. The other half converts a zoom factor,
 * where 1 is 100%, to and from slider positions and percent texts. Both slider functions rely on
 * the same zoom steps, -10 to 10, spaced five slider units apart.
 */
#include "panels/navigator/navigator_geometry.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/pixel_math.h"
#include "image/utility_text.h"
#include "view/zoom_levels.h"

namespace navigator {

VisibleArea ScaleVisibleRect(int32_t w, int32_t h, int32_t iw, int32_t ih, int32_t left, int32_t top, int32_t right,
                             int32_t bottom) {
  VisibleArea a;
  if (iw <= 0 || ih <= 0) return a;
  const double sx = double(w) / iw, sy = double(h) / ih;
  // The size comes from the span alone, so it stays the same while the view scrolls. It can differ
  // from the rounded edges: at scale 0.5, 3 to 6 gives width 2 but edges 2 and 3.
  a.VisibleWidth = RoundHalfEven(sx * (right - left));
  a.VisibleHeight = RoundHalfEven(sy * (bottom - top));
  a.Rect = {RoundHalfEven(sx * left), RoundHalfEven(sy * top), RoundHalfEven(sx * right), RoundHalfEven(sy * bottom)};
  return a;
}

// Shifts the rectangle back inside without shrinking it: width 40 at left 80 in a picture 100 wide
// becomes 60 to 100. The visible size must fit in w by h, as the right and bottom checks run last
// and would push Left or Top below 0.
PanRect ClampedRect(int32_t left, int32_t top, int32_t visibleWidth, int32_t visibleHeight, int32_t w, int32_t h) {
  PanRect r{left, top, left + visibleWidth, top + visibleHeight};
  if (r.Left < 0) {
    r.Left = 0;
    r.Right = visibleWidth;
  }
  if (r.Right > w) {
    r.Right = w;
    r.Left = w - visibleWidth;
  }
  if (r.Top < 0) {
    r.Top = 0;
    r.Bottom = visibleHeight;
  }
  if (r.Bottom > h) {
    r.Bottom = h;
    r.Top = h - visibleHeight;
  }
  return r;
}

PanRect JumpRect(double x, double y, int32_t visibleWidth, int32_t visibleHeight, int32_t w, int32_t h) {
  return ClampedRect(RoundHalfEven(x - visibleWidth / 2.0), RoundHalfEven(y - visibleHeight / 2.0), visibleWidth,
                     visibleHeight, w, h);
}

std::array<PanRect, 4> OutlineBands(const PanRect& r) {
  // The path runs through the pixel centres of (left + 1, top + 1) .. (right - 1,
  // bottom - 1) as the exclusive rectangle drawing does; each two-pixel band takes the
  // path's column or row and the one before it.
  const int32_t l = r.Left, t = r.Top, rr = r.Right, b = r.Bottom;
  // Right and bottom are exclusive: for 10, 20, 50, 60 the right band covers columns 48 and 49.
  // The bands overlap in the corners.
  return {PanRect{l, t, rr, t + 2}, PanRect{l, b - 2, rr, b}, PanRect{l, t, l + 2, b}, PanRect{rr - 2, t, rr, b}};
}

double SliderToZoom(int32_t value) {
  // Handled first because the interpolation below would need a step above 10.
  if (value >= 100) return StartUp::ZoomLevel(10);
  if (value < 0) value = 0;
  // Floor rounds down below 50 too, where integer division would not: 47 gives step -1, and the
  // result lies two fifths of the way from level -1 to level 0.
  const int32_t step = int32_t(std::floor((value - 50) / 5.0));
  const double lo = StartUp::ZoomLevel(step), hi = StartUp::ZoomLevel(step + 1);
  return lo + (value - (step * 5 + 50)) * (hi - lo) / 5;
}

int32_t ZoomToSlider(double z) {
  if (z >= StartUp::ZoomLevel(10)) return 100;
  if (z < StartUp::ZoomLevel(-10)) return 0;
  for (int i = -10; i <= 9; ++i) {
    const double lo = StartUp::ZoomLevel(i), hi = StartUp::ZoomLevel(i + 1);
    // The inverse of SliderToZoom: 40% of the way from level 2 to level 3 gives 2 + 10 + 50 = 62.
    if (lo <= z && z < hi) return RoundHalfEven((z - lo) / (hi - lo) * 5 + 5 * i + 50);
  }
  return 0;
}

double LeadingNumber(const std::string& text) {
  // Like a numeric conversion of the text's head: what cannot be read counts as 0.
  const char* s = text.c_str();
  while (*s == ' ') ++s;
  char* end = nullptr;
  const double v = std::strtod(s, &end);
  // "150%" reads as 150, since the rest after the number is ignored; infinities and NaN become 0.
  if (end == s || !std::isfinite(v)) return 0;
  return v;
}

ZoomTextResult JudgeZoomText(const std::string& text, double currentZoom, int32_t imageWidth, int32_t imageHeight) {
  ZoomTextResult r;
  if (!Utility::IsDecimalText(text)) return r;
  const double v = LeadingNumber(text);
  // An exact comparison, so 33.33 typed at a zoom of one third counts as a change.
  if (v / 100 == currentZoom) {
    r.Verdict = ZoomTextVerdict::Unchanged;
  } else if (v > 0) {
    // Neither side may fall below one pixel: an image 50 wide is refused at 1%, which would leave
    // half a pixel.
    if (imageWidth * v / 100 < 1 || imageHeight * v / 100 < 1) {
      r.Verdict = ZoomTextVerdict::TooSmall;
    } else if (v > 2000) {
      r.Verdict = ZoomTextVerdict::TooLarge;
    } else {
      r.Verdict = ZoomTextVerdict::Apply;
      r.Factor = v / 100;
    }
  } else {
    r.Verdict = ZoomTextVerdict::Unreasonable;
  }
  return r;
}

std::string ZoomTextMessage(ZoomTextVerdict verdict) {
  switch (verdict) {
    case ZoomTextVerdict::TooSmall:
      return "无法缩放到该比例，已恢复至原始的缩放系数.";
    case ZoomTextVerdict::TooLarge:
      return "无法放大到该比例，已恢复至原始的缩放系数.";
    case ZoomTextVerdict::Unreasonable:
      return "您输入了不合理的缩放系数，已恢复至原始的缩放系数.";
    default:
      return {};
  }
}

std::string ZoomPercentText(double zoom) {
  char buf[64];
  // Fifteen digits hide binary noise: 0.07 * 100 is slightly above 7 but prints as 7%.
  std::snprintf(buf, sizeof buf, "%.15g%%", zoom * 100);
  return buf;
}

std::string ZoomFloorText(double zoom) {
  // The small addition keeps a whole percentage from dropping by one: 0.29 * 100 falls just short
  // of 29.
  return std::to_string(int64_t(std::floor(zoom * 100 + 1e-9))) + "%";
}

std::string WheelZoomText(const std::string& text, bool up) {
  // One wheel step is one percentage point, held within 1 to 2000, the upper limit JudgeZoomText
  // accepts. Unreadable text counts as 0 and so gives 1% either way.
  double v = LeadingNumber(text) + (up ? 1 : -1);
  if (v < 1) v = 1;
  if (v > 2000) v = 2000;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15g%%", v);
  return buf;
}

}  // namespace navigator
