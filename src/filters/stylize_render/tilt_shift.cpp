// Tilt-shift: the tent blur of the work box, each pixel taking the blurred value in
// proportion to its distance from the focus line, all of it from the transition
// distance on. On 32-bit images alpha is blurred and mixed like the colours.
#include <cmath>

#include "filters/blur_distort/tent_blur.h"
#include "filters/filter_frame.h"
#include "filters/stylize_render/focus_line.h"
#include "image/cimage.h"

namespace {

constexpr const char* kCaption = "移轴镜";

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

}  // namespace

double FocusLine::Distance(int32_t x, int64_t rowPart) const {
  return std::fabs(double(x) * (double(Nx) * U) + double(rowPart) * U);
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
    TentBlur::Run(*this, box, bpp, radius, [&](auto bytes, const TentBlur::Row& row) {
      constexpr int kBpp = decltype(bytes)::value;
      const int64_t rowPart = line.RowPart(row.Y);
      TentBlur::ForEachBlurredPixel<kBpp>(row, [&](uint8_t* px, const uint8_t* q, int32_t m, int32_t x) {
        const double dist = line.Distance(x, rowPart);
        for (int c = 0; c < kBpp; ++c) px[c] = Mix(px[c], q[c], m, dist, line.T);
      });
    });
    return false;
  });
  return false;
}
