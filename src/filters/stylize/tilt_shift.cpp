// Tilt-shift: the tent blur of the work box, each pixel taking the blurred value in
// proportion to its distance from the focus line, all of it from the transition
// distance on. On 32-bit images alpha is blurred and mixed like the colours.
#include <cmath>
#include <cstring>
#include <vector>

#include "filters/filter_captions.h"
#include "filters/tent_blur.h"
#include "filters/filter_frame.h"
#include "filters/lane_forms.h"
#include "filters/stylize/focus_line.h"
#include "filters/stylize/tilt_shift_lanes.h"
#include "image/cimage.h"

namespace {

constexpr const char* kCaption = FilterCaption("TiltShift", CaptionAt::Operation);

// A 32-bit integer to the nearest; outside its range the nearer end.
int64_t RoundToLong(double v) {
  if (!(v > -2147483648.0)) return INT32_MIN;
  if (v > 2147483647.0) return INT32_MAX;
  return RoundHalfEven64(v);
}

// The channel `old` moved toward the blurred q by the share dist / t, scaled by m. Below
// t the move is less than 255 x 255, so the rounding needs no library call.
uint8_t Mix(int32_t old, int32_t q, int32_t m, double dist, double t) {
  if (dist >= t) return m == 255 ? uint8_t(q) : BlendByMask(old, q, m);
  if (m == 255) return ClampToByte(int32_t(RoundHalfEvenSmall(double(old) + double(q - old) * dist / t)));
  const int64_t k = int64_t(RoundHalfEvenSmall(double(q - old) * dist / t * double(m)));
  return uint8_t(old + k / 255);
}

// The pixels [first, end) of a row at m = 255; where the lanes serve, each byte's pixel
// distance is laid out first.
template <int kBpp>
void MixNear(const tiltshift::TiltForms& forms, const FocusLine& line, int64_t rowPart, int32_t x0, uint8_t* px,
             const uint8_t* q, int32_t first, int32_t end) {
  const int64_t n = int64_t(end - first) * kBpp;
  px += int64_t(first) * kBpp, q += int64_t(first) * kBpp;
  thread_local std::vector<double> dist;
  dist.resize(size_t(n));
  for (int32_t i = first; i < end; ++i) {
    const double d = line.Distance(x0 + i, rowPart);
    for (int c = 0; c < kBpp; ++c) dist[size_t(i - first) * kBpp + size_t(c)] = d;
  }
  tiltshift::MixNearBytes(forms, px, q, dist.data(), n, line.T);
}

// The columns i of a row's [0, count) whose pixel x0 + i lies nearer the line than the
// transition distance. The distance as computed falls and then rises along a row (each
// step of it is monotonic in x), so these columns are one span, found by two binary
// searches from the column nearest the line. False where that column is not near
// (left to the pixel walk).
struct Span {
  int32_t First = 0, End = 0;
};

bool NearSpan(const FocusLine& line, int64_t rowPart, int32_t x0, int32_t count, Span& span) {
  auto near = [&](int32_t i) { return line.Distance(x0 + i, rowPart) < line.T; };
  const double slope = double(line.Nx) * line.U;
  int32_t mid = 0;
  bool edge = true;  // mid at an end of the row: the distance is monotonic over the row
  if (slope != 0) {
    const double at = -(double(rowPart) * line.U) / slope - double(x0);
    edge = !(at > 0 && at < double(count - 1));
    mid = at >= double(count - 1) ? count - 1 : (at > 0 ? int32_t(at) : 0);
  }
  if (!near(mid)) {
    span = {};
    return edge;
  }
  int32_t lo = 0, hi = mid;
  while (lo < hi) {
    const int32_t m = lo + (hi - lo) / 2;
    if (near(m)) hi = m;
    else lo = m + 1;
  }
  span.First = lo;
  lo = mid + 1, hi = count;
  while (lo < hi) {
    const int32_t m = lo + (hi - lo) / 2;
    if (near(m)) lo = m + 1;
    else hi = m;
  }
  span.End = lo;
  return true;
}

}  // namespace

void tiltshift::MixNearBytes(const TiltForms& forms, uint8_t* px, const uint8_t* q, const double* dist, int64_t n,
                             double t) {
  int64_t k = forms.MixNear(px, q, dist, n, t);
  for (; k < n; ++k) px[k] = Mix(px[k], q[k], 255, dist[k], t);
}

tiltshift::TiltForms tiltshift::TiltFormsAt([[maybe_unused]] Simd::Level level) {
#ifdef TL_HAVE_LANES
  if (level >= Simd::kAvx2) return {MixNearBytesWide};
#endif
  return {NoLaneSteps<decltype(TiltForms::MixNear)>::Run};
}

FocusLine MakeFocusLine(int32_t width, int32_t height, int32_t angle, int32_t range, int32_t offset) {
  FocusLine f;
  f.Cx = double(int64_t(offset) * width) / 100.0 + double(width) / 2.0;
  f.Cy = double(int64_t(offset) * height) / 100.0 + double(height) / 2.0;
  const double side = double(std::min(width, height));
  const double d = std::max(double(range) * side / 100.0, 1.0);
  const double a = double(angle) / 180.0 * 3.14159265358979;
  f.Px = f.Cx + d * std::sin(a);
  f.Py = f.Cy + d * std::cos(a);
  f.Nx = RoundToLong(f.Px - f.Cx);
  f.Ny = RoundToLong(f.Py - f.Cy);
  f.C = RoundToLong(f.Cy * f.Cy + f.Cx * f.Cx - f.Px * f.Cx - f.Cy * f.Py);
  // The normal has a length of at least about 0.7 before rounding, so never 0 after it.
  const int64_t squares = f.Nx * f.Nx + f.Ny * f.Ny;
  f.U = 1.0 / std::sqrt(double(std::max<int64_t>(squares, 1))) + 0.0001;
  f.T = std::sqrt((f.Cx - f.Px) * (f.Cx - f.Px) + (f.Cy - f.Py) * (f.Cy - f.Py));
  return f;
}

bool CImage::TiltShift(int32_t radius, int32_t angle, int32_t range, int32_t offset) {
  RunFilter(*this, kCaption, [&] {
    const int32_t bpp = FilterBytesPerPixel(*this);
    const platform::Rect box = WorkBoxOf(*this);
    if (bpp == 0) return false;
    const FocusLine line = MakeFocusLine(Width(), Height(), angle, range, offset);
    const tiltshift::TiltForms forms = tiltshift::TiltFormsAt(Simd::Active());
    TentBlur::Run(*this, box, bpp, radius, [&](auto bytes, const TentBlur::Row& row) {
      constexpr int kBpp = decltype(bytes)::value;
      const int64_t rowPart = line.RowPart(row.Y);
      auto mix = [&](uint8_t* px, const uint8_t* q, int32_t m, int32_t x) {
        const double dist = line.Distance(x, rowPart);
        // Most pixels lie beyond the transition and take the blur whole.
        if (m == 255 && dist >= line.T) {
          std::memcpy(px, q, kBpp);
          return;
        }
        for (int c = 0; c < kBpp; ++c) px[c] = Mix(px[c], q[c], m, dist, line.T);
      };
      Span near;
      if (row.Mask || row.Has || !NearSpan(line, rowPart, row.X0, row.Count, near)) {
        TentBlur::ForEachBlurredPixel<kBpp>(row, mix);
        return;
      }
      // Everything selected: the row takes the blur whole but for its span near the line.
      std::memcpy(row.Pixels, row.Blurred, size_t(near.First) * kBpp);
      MixNear<kBpp>(forms, line, rowPart, row.X0, row.Pixels, row.Blurred, near.First, near.End);
      const int64_t end = int64_t(near.End) * kBpp;
      std::memcpy(row.Pixels + end, row.Blurred + end, size_t(int64_t(row.Count) * kBpp - end));
    });
    return false;
  });
  return false;
}
