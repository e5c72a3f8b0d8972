#pragma once
// Direct convolutions written out in plain loops, the references of the blurs and of
// the operations built on the tent blur: every window summed in full in double
// precision (exact for these integers), edges clamped, each quotient floored.
#include <cmath>
#include <vector>

#include "blur_fixture.h"

namespace blurtest {

// A tight copy of the pixels of an image.
struct Plane {
  int w = 0, h = 0, bpp = 0;
  std::vector<int> v;
  int& At(int x, int y, int c) { return v[size_t((y * w + x) * bpp + c)]; }
  int Get(int x, int y, int c) const {
    x = x < 0 ? 0 : (x >= w ? w - 1 : x);
    y = y < 0 ? 0 : (y >= h ? h - 1 : y);
    return v[size_t((y * w + x) * bpp + c)];
  }
};

inline Plane PlaneOf(Canvas& c) {
  Plane p{c.Img.Width(), c.Img.Height(), c.Bpp(), {}};
  p.v.resize(size_t(p.w * p.h * p.bpp));
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x)
      for (int k = 0; k < p.bpp; ++k) p.At(x, y, k) = c.At(x, y)[k];
  return p;
}

// Weighted sums of one window: sum[k] of weight x value (colour x alpha on 32-bit) and
// the alpha sum.
struct Window {
  double sum[4] = {0, 0, 0, 0};
  double alpha = 0;
  void Add(const Plane& p, int x, int y, double weight) {
    if (p.bpp == 4) {
      const double a = p.Get(x, y, 3);
      for (int k = 0; k < 3; ++k) sum[k] += weight * a * p.Get(x, y, k);
      sum[3] += weight * a;
      alpha += weight * a;
    } else {
      for (int k = 0; k < p.bpp; ++k) sum[k] += weight * p.Get(x, y, k);
    }
  }
  // The floored means into out; false (nothing written) for an all-clear window.
  bool Mean(const Plane& p, double n, int* out) const {
    if (p.bpp == 4) {
      if (alpha == 0) return false;
      for (int k = 0; k < 3; ++k) out[k] = int(std::floor(sum[k] / alpha));
      out[3] = int(std::floor(alpha / n));
      return true;
    }
    for (int k = 0; k < p.bpp; ++k) out[k] = int(std::floor(sum[k] / n));
    return true;
  }
};

// One tent pass: vertical or horizontal; clear windows give 0 (and `written` false).
inline Plane TentPass(const Plane& src, int r, bool vertical, std::vector<bool>& written) {
  Plane out = src;
  written.assign(size_t(src.w * src.h), false);
  const double n = double(r + 1) * (r + 1);
  for (int y = 0; y < src.h; ++y)
    for (int x = 0; x < src.w; ++x) {
      Window win;
      for (int d = -r; d <= r; ++d)
        win.Add(src, vertical ? x : x + d, vertical ? y + d : y, r + 1 - std::abs(d));
      int q[4] = {0, 0, 0, 0};
      const bool ok = win.Mean(src, n, q);
      written[size_t(y * src.w + x)] = ok;
      for (int k = 0; k < src.bpp; ++k) out.At(x, y, k) = ok ? q[k] : 0;
    }
  return out;
}

}  // namespace blurtest
