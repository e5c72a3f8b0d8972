// Polar inversion: a pixel at distance d from the centre is drawn from the point of its
// ray at d (1 + f (R^2 / d^2 - 1)), R half the image's smaller side, so that at full
// strength the inside of the circle turns outside and the outside in. Each pixel
// averages quality x quality nearest-pixel samples of a plain copy.
#include <algorithm>
#include <cmath>
#include <vector>

#include "filters/blur_distort/polar_inversion.h"
#include "filters/blur_distort/result_rows.h"

namespace {

// The highest quality the dialog offers: quality squared samples a pixel.
constexpr int32_t kMaxQuality = 5;

struct Inversion {
  double Cx, Cy, R2, F;
  int32_t N;
  bool Wrap;
  double Ox[kMaxQuality * kMaxQuality], Oy[kMaxQuality * kMaxQuality];
};

template <int kBpp>
void InversionRows(CImage& img, const SourceCopy& src, const Inversion& inv) {
  const int32_t w = img.Width(), h = img.Height();
  ResultRows::Blend(img, kBpp, kBpp, ResultRows::Walk::Rectangles, [&](int32_t y, int32_t x0, int32_t x1, uint8_t* out) {
    for (int32_t x = x0; x <= x1; ++x, out += kBpp) {
      int32_t sum[kBpp] = {};
      for (int32_t i = 0; i < inv.N; ++i) {
        const double dx = (x - inv.Cx) + inv.Ox[i], dy = (y - inv.Cy) - inv.Oy[i];
        const double f = (inv.R2 / (dx * dx + dy * dy + 0.0001) - 1) * inv.F + 1;
        const int32_t sx = Distortion::InversionIndex(dx * f + inv.Cx, w, inv.Wrap);
        const int32_t sy = Distortion::InversionIndex(dy * f + inv.Cy, h, inv.Wrap);
        const uint8_t* p = src.At(sx, sy);
        for (int c = 0; c < kBpp; ++c) sum[c] += p[c];
      }
      for (int c = 0; c < kBpp; ++c) out[c] = uint8_t(sum[c] / inv.N);
    }
  });
}

}  // namespace

namespace Distortion {

int32_t InversionIndex(double s, int32_t size, bool wrap) {
  const double held = s == s ? std::clamp(s, -1e15, 1e15) : 0.0;
  const int64_t i = RoundHalfEven64(held);
  if (!wrap) return int32_t(std::clamp<int64_t>(i, 0, size - 1));
  if (i >= 0) return int32_t(i < size ? i : i % size);
  return int32_t(i + (1 - i / size) * size - 1);
}

}  // namespace Distortion

bool CImage::PolarInversion(int32_t amount, int32_t quality, int32_t edge, int32_t offsetX, int32_t offsetY) {
  return RunPixelFilter(*this, "极面倒转", [] {}, [&](int32_t bpp, const platform::Rect&) {
    Inversion inv{};
    inv.Cx = Width() / 2.0 + offsetX;
    inv.Cy = Height() / 2.0 + offsetY;
    const double s = std::min(Width(), Height());
    inv.R2 = (s / 2) * (s / 2);
    inv.F = amount / 100.0;
    inv.Wrap = edge == 1;
    // A stored quality outside the dialog's range would sample nothing or without end.
    const int32_t q = Clamp(quality, 1, kMaxQuality);
    inv.N = q * q;
    for (int32_t i = 0; i < inv.N; ++i) {
      const double along = double(i) * q / inv.N;
      inv.Ox[i] = along - std::floor(along);
      inv.Oy[i] = double(i) / inv.N;
    }
    const SourceCopy src = SourceCopy::Plain(*this);
    if (bpp == 3) InversionRows<3>(*this, src, inv);
    else if (bpp == 4) InversionRows<4>(*this, src, inv);
    else InversionRows<1>(*this, src, inv);
  });
}
