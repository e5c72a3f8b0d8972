// Pinch inside the disc of half the image's smaller side round a centre: each pixel of
// the disc is read from its own ray, nearer the centre for positive amounts and farther
// out for negative ones, the more so the nearer the centre; one sample per pixel.
#include <algorithm>

#include "filters/distortion_resampler.h"
#include "filters/filter_captions.h"

bool CImage::Pinch(int32_t amount, int32_t centerX, int32_t centerY) {
  const double cx = centerX, cy = centerY, f = amount / 100.0;
  double r2 = 0;
  auto prepare = [&] {
    const int64_t s = std::min(Width(), Height());
    r2 = double(RoundHalfEven64(double(s * s) / 4));
    return r2 > 0;  // a one-pixel side has no disc
  };
  auto map = [&](int32_t x, int32_t y, Distortion::Taps& taps) {
    const double dx = x - cx, dy = y - cy;
    const double v = 1 - (dx * dx + dy * dy) / r2;
    if (v <= 0) {  // on the rim or outside: untouched
      taps.Count = 0;
      return;
    }
    const double k = 1 - f * v * v;
    taps.Count = 1;
    taps.X[0] = cx + dx * k;
    taps.Y[0] = cy + dy * k;
  };
  constexpr const char* kCaption = FilterCaption("Pinch", CaptionAt::Operation);
  return Distortion::Resample<Distortion::Cells::Floor>(*this, kCaption, prepare, map);
}
