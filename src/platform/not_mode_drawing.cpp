#include "platform/not_mode_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/line_walk.h"
#include "platform/pixel_access.h"

namespace platform {

InvertingPen::InvertingPen(Dc& dc, const Pen& pen, const Rect* clip) : dc_(dc), pen_(pen) {
  if (clip) clip_ = *clip;
  MoveTo(0, 0);
}

void InvertingPen::MoveTo(int32_t x, int32_t y) {
  x_ = x;
  y_ = y;
  dashIndex_ = 0;
  dashDrawn_ = true;
  dashLeft_ = pen_.DashPattern.empty() ? 0 : pen_.DashPattern[0];
}

bool InvertingPen::DashOn() {
  const std::vector<uint32_t>& p = pen_.DashPattern;
  if (p.empty()) return true;
  // Runs of length 0 are passed over; a pattern of zeros only never draws.
  for (size_t guard = 0; dashLeft_ == 0 && guard <= 2 * p.size(); ++guard) {
    dashIndex_ = (dashIndex_ + 1) % p.size();
    dashDrawn_ = !dashDrawn_;
    dashLeft_ = p[dashIndex_];
  }
  if (dashLeft_ == 0) return false;
  --dashLeft_;
  return dashDrawn_;
}

void InvertingPen::Invert(int32_t x, int32_t y) {
  DibSection* s = dc_.Section();
  if (!s || x < 0 || y < 0 || x >= s->Width() || y >= s->Height()) return;
  if (clip_ && (x < clip_->Left || y < clip_->Top || x >= clip_->Right || y >= clip_->Bottom)) return;
  uint8_t* row = s->Bits() + int64_t(y) * s->Stride();
  switch (s->BitCount()) {
    case 1:
    case 4:
    case 8: {
      const int bits = s->BitCount();
      WriteIndex(row, x, bits, ~ReadIndex(row, x, bits) & ((1u << bits) - 1));
      break;
    }
    case 16: {
      uint8_t* p = row + int64_t(x) * 2;
      p[0] = uint8_t(~p[0]);
      p[1] = uint8_t(p[1] ^ 0x7F);  // the unused top bit stays as it was
      break;
    }
    case 24:
    case 32: {
      // The alpha byte of a 32-bit pixel is left alone, so a second pass restores it.
      uint8_t* p = row + int64_t(x) * (s->BitCount() / 8);
      p[0] = uint8_t(~p[0]);
      p[1] = uint8_t(~p[1]);
      p[2] = uint8_t(~p[2]);
      break;
    }
    default:
      break;
  }
}

void InvertingPen::LineTo(int32_t x1, int32_t y1) {
  WalkLine(x_, y_, x1, y1, [this](int64_t x, int64_t y) {
    const bool on = DashOn();
    if (on && x >= INT32_MIN && x <= INT32_MAX && y >= INT32_MIN && y <= INT32_MAX) Invert(int32_t(x), int32_t(y));
  });
  x_ = x1;
  y_ = y1;
}

void InvertingPen::Plot(int32_t x, int32_t y) {
  if (DashOn()) Invert(x, y);
  x_ = x;
  y_ = y;
}

void InvertLine(Dc& dc, const Pen& pen, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  InvertingPen p(dc, pen);
  p.MoveTo(x0, y0);
  p.LineTo(x1, y1);
}

void InvertRectangle(Dc& dc, const Pen& pen, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const Rect* clip) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  if (x1 == x2 || y1 == y2) return;
  InvertingPen p(dc, pen, clip);
  p.MoveTo(x1, y1);
  // A box one pixel thin is one line, or its pixels would be inverted twice.
  if (x2 - x1 == 1) {
    p.LineTo(x1, y2);
    return;
  }
  if (y2 - y1 == 1) {
    p.LineTo(x2, y1);
    return;
  }
  p.LineTo(x2 - 1, y1);
  p.LineTo(x2 - 1, y2 - 1);
  p.LineTo(x1, y2 - 1);
  p.LineTo(x1, y1);
}

void InvertEllipse(Dc& dc, const Pen& pen, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const Rect* clip) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  if (x1 == x2 || y1 == y2) return;
  if (x2 - x1 <= 2 || y2 - y1 <= 2) {
    InvertRectangle(dc, pen, x1, y1, x2, y2, clip);
    return;
  }
  // The pixel centres of the box run from x1 to x2 - 1; the ellipse through the outer
  // ones is sampled along both axes, so steep and flat parts stay connected.
  const double cx = (double(x1) + x2 - 1) / 2, cy = (double(y1) + y2 - 1) / 2;
  const double a = (double(x2) - x1 - 1) / 2, b = (double(y2) - y1 - 1) / 2;
  std::vector<Point> pts;
  for (int64_t x = x1; x < x2; ++x) {
    const double t = (double(x) - cx) / a;
    const double yy = b * std::sqrt(std::max(0.0, 1 - t * t));
    pts.push_back({int32_t(x), int32_t(std::nearbyint(cy - yy))});
    pts.push_back({int32_t(x), int32_t(std::nearbyint(cy + yy))});
  }
  for (int64_t y = y1; y < y2; ++y) {
    const double t = (double(y) - cy) / b;
    const double xx = a * std::sqrt(std::max(0.0, 1 - t * t));
    pts.push_back({int32_t(std::nearbyint(cx - xx)), int32_t(y)});
    pts.push_back({int32_t(std::nearbyint(cx + xx)), int32_t(y)});
  }
  // Each pixel once, then in order around the centre so the dashes run along it.
  std::sort(pts.begin(), pts.end(), [](const Point& l, const Point& r) { return l.X != r.X ? l.X < r.X : l.Y < r.Y; });
  pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
  auto angle = [&](const Point& p) { return std::atan2(double(p.Y) - cy, double(p.X) - cx); };
  std::stable_sort(pts.begin(), pts.end(), [&](const Point& l, const Point& r) { return angle(l) < angle(r); });
  InvertingPen p(dc, pen, clip);
  for (const Point& q : pts) p.Plot(q.X, q.Y);
}

}  // namespace platform
