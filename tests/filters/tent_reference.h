#pragma once
// Direct convolutions written out in plain loops, the references of the blurs and of
// the operations built on the tent blur: every window summed in full in double
// precision (exact for these integers), edges clamped, each quotient floored.
#include <cmath>
#include <string>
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

// Result Q of every pixel and whether it is written at all.
struct Result {
  Plane q;
  std::vector<bool> written;
};

// The image after the operation: the result blended by m where the walk reaches.
inline std::vector<uint8_t> Expected(Canvas& c, const Plane& old, const Result& res, bool rectangleWalk) {
  Canvas& img = c;  // restored to the old pixels
  std::vector<uint8_t> out = img.Bytes();
  const auto& rects = img.Img.DealRects();
  int l = rects[0].Left, t = rects[0].Top, rr = rects[0].Right, b = rects[0].Bottom;
  for (const auto& q : rects) {
    l = std::min(l, q.Left), t = std::min(t, q.Top), rr = std::max(rr, q.Right), b = std::max(b, q.Bottom);
  }
  for (int y = 0; y < old.h; ++y)
    for (int x = 0; x < old.w; ++x) {
      bool reached = x >= l && x <= rr && y >= t && y <= b;
      if (rectangleWalk) {
        reached = false;
        for (const auto& q : rects) reached |= x >= q.Left && x <= q.Right && y >= q.Top && y <= q.Bottom;
      }
      if (!reached || !res.written[size_t(y * old.w + x)]) continue;
      const int m = img.Sel.UseDefaultSetting() ? 255 : img.Sel.Pointer()[y * img.Sel.Stride() + x];
      for (int k = 0; k < old.bpp; ++k) {
        const int o = old.Get(x, y, k), q = res.q.v[size_t((y * old.w + x) * old.bpp + k)];
        out[size_t(y * img.Img.Stride() + x * old.bpp + k)] = uint8_t(o + (q - o) * m / 255);
      }
    }
  return out;
}

// Expects the operation's bytes (in c now) to be the reference's: the expected bytes are
// made from `old` put back into c, which is left holding the old pixels.
inline void ExpectReferenceBytes(Canvas& c, const Plane& old, const Result& res, bool rectangleWalk,
                                 const std::string& what) {
  const std::vector<uint8_t> got = c.Bytes();
  for (int y = 0; y < old.h; ++y)
    for (int x = 0; x < old.w; ++x)
      for (int k = 0; k < old.bpp; ++k) c.At(x, y)[k] = uint8_t(old.Get(x, y, k));
  const std::vector<uint8_t> want = Expected(c, old, res, rectangleWalk);
  ASSERT_EQ(got.size(), want.size());
  size_t bad = 0;
  for (size_t i = 0; i < got.size(); ++i) bad += got[i] != want[i];
  EXPECT_EQ(bad, 0u) << what;
}

}  // namespace blurtest
