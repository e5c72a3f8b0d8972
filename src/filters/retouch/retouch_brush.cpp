/*
 * Paints soft discs and capsules into a weight mask and keeps the work picture as the blend of A
 * and B by that mask. Dabs and strokes share one pixel step that lowers the mask byte and rewrites
 * the work pixel with it, so overlapping paint keeps the strongest weight instead of adding up.
 * ReBlend makes the same picture again from the mask after A or B has changed. The shape blur goes
 * its own way: it renders from A and B alone and neither reads nor writes the mask.
 */
#include "filters/retouch/retouch_brush.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "base/pixel_math.h"
#include "image/ops/row_bands.h"

namespace retouch {

namespace {

// The mask test and the pixel update of one pixel with weight h.
inline void Touch(const BrushLayers& l, int32_t x, int32_t y, int64_t h) {
  uint8_t& m = l.Mask[int64_t(y) * l.Width + x];
  // A weight of 256 or more always returns here, since no mask byte exceeds 255, so the narrowing
  // below never wraps.
  if (int64_t(m) <= h) return;
  m = uint8_t(h);
  const int64_t at = int64_t(y) * l.Stride + int64_t(x) * 3;
  for (int32_t c = 0; c < 3; ++c) l.Work[at + c] = BlendPixelByte(l.A[at + c], l.B[at + c], int32_t(h), l.Mode);
}

// The columns of row y whose centres lie inside the convex polygon `p` (four corners),
// as [x0, x1]; false when the row misses it.
bool RowSpan(const std::array<double, 8>& p, int32_t y, int32_t& x0, int32_t& x1) {
  const double yc = y + 0.5;
  double lo = 1e300, hi = -1e300;
  for (int32_t k = 0; k < 4; ++k) {
    const double ax = p[size_t(2 * k)], ay = p[size_t(2 * k + 1)];
    const double bx = p[size_t((2 * k + 2) % 8)], by = p[size_t((2 * k + 3) % 8)];
    if ((yc < std::min(ay, by)) || (yc > std::max(ay, by))) continue;
    // A flat edge on the row's centre line gives both its ends, as the crossing formula below
    // would divide by zero.
    if (ay == by) {
      lo = std::min({lo, ax, bx});
      hi = std::max({hi, ax, bx});
      continue;
    }
    const double x = ax + (bx - ax) * (yc - ay) / (by - ay);
    lo = std::min(lo, x);
    hi = std::max(hi, x);
  }
  if (lo > hi) return false;
  // Column x has its centre at x + 0.5: a span from 2.3 to 5.6 gives columns 2 to 5, and one from
  // 2.6 to 3.4 holds no centre, so x0 passes x1 and the row counts as missed.
  x0 = int32_t(std::ceil(lo - 0.5));
  x1 = int32_t(std::floor(hi - 0.5));
  return x0 <= x1;
}

}  // namespace

void PaintBrushDab(const BrushLayers& l, int32_t cx, int32_t cy, int32_t radius) {
  if (radius < 1 || l.Width <= 0 || l.Height <= 0) return;
  const int64_t r2 = int64_t(radius) * radius;
  const int32_t x0 = int32_t(std::max<int64_t>(int64_t(cx) - radius, 0));
  const int32_t x1 = int32_t(std::min<int64_t>(int64_t(cx) + radius, l.Width - 1));
  const int32_t y0 = int32_t(std::max<int64_t>(int64_t(cy) - radius, 0));
  const int32_t y1 = int32_t(std::min<int64_t>(int64_t(cy) + radius, l.Height - 1));
  for (int32_t y = y0; y <= y1; ++y)
    for (int32_t x = x0; x <= x1; ++x) {
      const int64_t dx = int64_t(cx) - x, dy = int64_t(cy) - y, d2 = dx * dx + dy * dy;
      // With radius 10, a pixel 5 away gets 25 * 256 / 100 = 64, a quarter of the way from the
      // centre's weight to the rim's.
      if (d2 <= r2) Touch(l, x, y, d2 * 256 / r2);
    }
}

void PaintBrushStroke(const BrushLayers& l, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t radius) {
  PaintBrushDab(l, x1, y1, radius);
  PaintBrushDab(l, x2, y2, radius);
  // The two discs are enough for so short a stroke, and leaving here also keeps len above zero for
  // the division below.
  if (radius < 1 || (std::abs(int64_t(x1) - x2) <= 2 && std::abs(int64_t(y1) - y2) <= 2)) return;
  const double theta = x2 == x1 ? 3.14159265358979 / 2 : std::atan(double(int64_t(y1) - y2) / double(int64_t(x2) - x1));
  // (s, c) is a vector of length radius at right angles to the stroke; a horizontal one has s = 0.
  // The corners below go round the outline in order, because RowSpan takes neighbours as edges.
  const double s = radius * std::sin(theta), c = radius * std::cos(theta);
  const std::array<double, 8> band = {
      std::nearbyint(x1 + s), std::nearbyint(y1 + c), std::nearbyint(x1 - s), std::nearbyint(y1 - c),
      std::nearbyint(x2 - s), std::nearbyint(y2 - c), std::nearbyint(x2 + s), std::nearbyint(y2 + c)};
  double top = band[1], bottom = band[1];
  for (int32_t k = 1; k < 4; ++k) top = std::min(top, band[size_t(2 * k + 1)]), bottom = std::max(bottom, band[size_t(2 * k + 1)]);
  const int32_t rowFirst = int32_t(std::max(0.0, std::floor(top)));
  const int32_t rowLast = int32_t(std::min(double(l.Height - 1), std::ceil(bottom)));
  // a * x + b * y + c0 is zero on the stroke's line, and its square over len is the squared
  // distance from it. For (0, 0) to (10, 0), a point at y = 5 gives n = -50 and d = 25, the same
  // weight a dab gives at that distance.
  const int64_t a = int64_t(y2) - y1, b = int64_t(x1) - x2, c0 = int64_t(y1) * x2 - int64_t(y2) * x1;
  const double len = double(a * a + b * b);
  const int64_t r2 = int64_t(radius) * radius;
  for (int32_t y = rowFirst; y <= rowLast; ++y) {
    int32_t from, to;
    if (!RowSpan(band, y, from, to)) continue;
    from = std::max(from, 0);
    to = std::min(to, l.Width - 1);
    for (int32_t x = from; x <= to; ++x) {
      const double n = double(a * x + b * y + c0);
      const int64_t d = RoundHalfEven64((n / len) * n);
      Touch(l, x, y, d * 256 / r2);
    }
  }
}

void ReBlend(const BrushLayers& l) {
  ForEachRowBand(l.Height, int64_t(l.Stride) * 3, [&](int32_t first, int32_t end) {
    for (int32_t y = first; y < end; ++y) {
      const int64_t row = int64_t(y) * l.Stride;
      const uint8_t* m = l.Mask + int64_t(y) * l.Width;
      for (int32_t x = 0; x < l.Width; ++x)
        for (int32_t c = 0; c < 3; ++c) {
          const int64_t at = row + int64_t(x) * 3 + c;
          l.Work[at] = BlendPixelByte(l.A[at], l.B[at], m[x], l.Mode);
        }
    }
  });
}

// Only the mask bytes change: switching Mode is left to the caller, and Work is not rewritten.
void InvertMask(const BrushLayers& l) {
  const int64_t n = int64_t(l.Width) * l.Height;
  for (int64_t i = 0; i < n; ++i) l.Mask[i] = uint8_t(255 - l.Mask[i]);
}

void ResetBrush(const BrushLayers& l) {
  // Touch can only lower a byte, so the brush starts from the highest value. For the eraser 0
  // already means B, and there is nothing left to lower.
  std::memset(l.Mask, l.Mode == 0 ? 255 : 0, size_t(int64_t(l.Width) * l.Height));
  std::memcpy(l.Work, l.B, size_t(int64_t(l.Stride) * l.Height));
}

int32_t FocusRangeOf(int32_t focus, int32_t shorterSide) {
  return RoundHalfEven(double(int64_t(focus) * shorterSide) / 200.0);
}

int32_t GradientRangeOf(int32_t focus, int32_t gradient, int32_t shorterSide) {
  // The gradient counts half: focus 50 and gradient 20 on a side of 400 give 120, against a focus
  // range of 100.
  return RoundHalfEven(double(shorterSide) * (focus + gradient / 2.0) / 200.0);
}

void RenderShapeBlur(const BrushLayers& l, int32_t cx, int32_t cy, int32_t focus, int32_t gradient, int32_t shape) {
  if (l.Width <= 0 || l.Height <= 0) return;
  std::memcpy(l.Work, l.B, size_t(int64_t(l.Stride) * l.Height));
  const int64_t f = focus, g = gradient;
  auto blend = [&](int64_t at, int64_t w) {
    // Mode 0 is passed whatever l.Mode holds, so a larger w always means more of B.
    for (int32_t c = 0; c < 3; ++c) l.Work[at + c] = BlendPixelByte(l.A[at + c], l.B[at + c], int32_t(w), 0);
  };
  const int32_t y0 = int32_t(std::max<int64_t>(cy - g, 0)), y1 = int32_t(std::min<int64_t>(cy + g, l.Height - 1));
  for (int32_t y = y0; y <= y1; ++y) {
    const int64_t row = int64_t(y) * l.Stride;
    if (shape == 0) {
      const int32_t x0 = int32_t(std::max<int64_t>(cx - g, 0)), x1 = int32_t(std::min<int64_t>(cx + g, l.Width - 1));
      for (int32_t x = x0; x <= x1; ++x) {
        const int64_t dx = int64_t(cx) - x, dy = int64_t(cy) - y, d2 = dx * dx + dy * dy;
        const int64_t at = row + int64_t(x) * 3;
        // The blend is reached only with d2 above f * f and within g * g, so its divisor is
        // positive. With f = 10 and g = 20, a distance of 15 weighs 106 here and 128 in the band
        // shape, which is linear in distance.
        if (d2 <= f * f) std::memcpy(l.Work + at, l.A + at, 3);
        else if (d2 <= g * g) blend(at, (d2 - f * f) * 256 / (g * g - f * f));
      }
    } else {
      const int64_t d = std::abs(int64_t(cy) - y);
      if (d <= f) std::memcpy(l.Work + row, l.A + row, size_t(l.Width) * 3);
      else if (d <= g)
        for (int32_t x = 0; x < l.Width; ++x) blend(row + int64_t(x) * 3, (d - f) * 256 / (g - f));
    }
  }
}

}  // namespace retouch
