// Concentric water waves round a centre: the distance from the centre, scaled to the
// image's shape, sets the phase of a sine that either shifts each sample along the
// diagonal or scales its offset from the centre.
#include <algorithm>
#include <cmath>

#include "filters/blur_distort/distortion_resampler.h"

bool CImage::Wave(int32_t amplitude, int32_t waveLength, int32_t phase, bool reflective, int32_t centerX,
                  int32_t centerY) {
  const Distortion::Offsets& o = Distortion::SupersampleOffsets();
  const double cx = centerX, cy = centerY, amp = amplitude;
  double xScale = 1, yScale = 1, k = 0, phi = 0;
  auto prepare = [&] {
    const double hw = Width() / 2.0, hh = Height() / 2.0;
    if (hw < hh) xScale = hw / hh;
    if (hw > hh) yScale = hh / hw;
    // A stored length below one pixel would divide by zero.
    k = 6.2831852 / (2.0 * std::max(waveLength, 1));
    phi = phase * 3.141592653589793 / 180.0;
    return true;
  };
  // The aspect factors enter the distance only: the displacement applies to the pixel's
  // own offset from the centre, so w = 0 (shift) or w = 1 (scale) leaves it in place.
  auto map = [&](int32_t x, int32_t y, Distortion::Taps& taps) {
    const double ux = x - cx, uy = y - cy, rx = ux * xScale, ry = uy * yScale;
    taps.Count = 4;
    for (int32_t i = 0; i < 4; ++i) {
      const double dx = rx + o.X[i], dy = ry + o.Y[i], ex = ux + o.X[i], ey = uy + o.Y[i];
      const double s = std::sin(k * std::sqrt(dx * dx + dy * dy) + phi);
      if (reflective) {
        const double w = std::fabs(s) * amp;
        taps.X[i] = cx + w * ex;
        taps.Y[i] = cy + w * ey;
      } else {
        const double w = s * amp;
        taps.X[i] = cx + ex + w;
        taps.Y[i] = cy + ey + w;
      }
    }
  };
  return Distortion::Resample<Distortion::Cells::Centred>(*this, "水波", prepare, map);
}
