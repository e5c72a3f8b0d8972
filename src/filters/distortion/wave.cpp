// Concentric water waves round a centre: the distance from the centre, scaled to the
// image's shape, sets the phase of a sine that either shifts each sample along the
// diagonal or scales its offset from the centre.
#include <algorithm>
#include <cmath>

#include "filters/distortion_resampler.h"
#include "filters/filter_captions.h"
#include "filters/lane_math.h"
#include "filters/distortion/wave_lanes.h"

namespace wave {

// The aspect factors enter the distance only: the displacement applies to the pixel's
// own offset from the centre, so w = 0 (shift) or w = 1 (scale) leaves it in place.
void WaveMap::Pixel(int32_t x, int32_t y, double* sx, double* sy) const {
  const Distortion::Offsets& o = Distortion::SupersampleOffsets();
  const double ux = x - Cx, uy = y - Cy, rx = ux * XScale, ry = uy * YScale;
  for (int32_t i = 0; i < 4; ++i) {
    const double dx = rx + o.X[i], dy = ry + o.Y[i], ex = ux + o.X[i], ey = uy + o.Y[i];
    const double s = std::sin(K * std::sqrt(dx * dx + dy * dy) + Phi);
    if (Reflective) {
      const double w = std::fabs(s) * Amp;
      sx[i] = Cx + w * ex;
      sy[i] = Cy + w * ey;
    } else {
      const double w = s * Amp;
      sx[i] = Cx + ex + w;
      sy[i] = Cy + ey + w;
    }
  }
}

void WaveMap::Row(int32_t y, int32_t x0, int32_t x1, double* sx, double* sy) const {
  for (int32_t x = x0; x <= x1; ++x, sx += 4, sy += 4) Pixel(x, y, sx, sy);
}

WaveForms WaveFormsAt(Simd::Level level) {
#ifdef TL_HAVE_LANES
  if (level >= Simd::kAvx2)
    return {[](const WaveMap& m, int32_t y, int32_t x0, int32_t x1, int32_t w, int32_t h, double* sx, double* sy) {
      m.LaneRow(y, x0, x1, w, h, sx, sy);
    }};
#endif
  (void)level;
  return {[](const WaveMap& m, int32_t y, int32_t x0, int32_t x1, int32_t, int32_t, double* sx, double* sy) {
    m.Row(y, x0, x1, sx, sy);
  }};
}

}  // namespace wave

bool CImage::Wave(int32_t amplitude, int32_t waveLength, int32_t phase, bool reflective, int32_t centerX,
                  int32_t centerY) {
  wave::WaveMap map{double(centerX), double(centerY), double(amplitude), 1, 1, 0, 0, reflective, 0};
  wave::WaveForms forms{};
  auto prepare = [&] {
    const double hw = Width() / 2.0, hh = Height() / 2.0;
    if (hw < hh) map.XScale = hw / hh;
    if (hw > hh) map.YScale = hh / hw;
    // A stored length below one pixel would divide by zero.
    map.K = 6.2831852 / (2.0 * std::max(waveLength, 1));
    map.Phi = phase * 3.141592653589793 / 180.0;
    // The lanes' sine serves where its arguments stay in its range and the positions'
    // error is far below the sampler's steps: the farthest offset from the centre, the
    // amplitude and the size of the numbers bound it.
    const double reach = std::fabs(map.Cx) + std::fabs(map.Cy) + Width() + Height() + 2;
    map.Error = 4 * (std::fabs(map.Amp) * (reach + 1) * (Lanes::kTrigError + 1e-15) +
                     (reach + std::fabs(map.Amp) * reach) * 1e-15);
    const bool lanesServe = map.K * reach + std::fabs(map.Phi) <= Lanes::kSinRange && map.Error < 1e-4;
    forms = wave::WaveFormsAt(lanesServe ? Simd::Active() : Simd::kPlain);
    return true;
  };
  auto mapRow = [&](int32_t y, int32_t x0, int32_t x1, double* sx, double* sy) {
    forms.Row(map, y, x0, x1, Width(), Height(), sx, sy);
  };
  return Distortion::ResampleByRows(*this, FilterCaption("Wave", CaptionAt::Operation), prepare, mapRow);
}
