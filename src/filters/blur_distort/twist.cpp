// A whirlpool round a centre: each sample is turned about the centre by an angle that
// is largest there and falls with the cube of the distance to nothing at the circle's
// edge; sine and cosine come from the turn table.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "filters/blur_distort/distortion_resampler.h"

bool CImage::Twist(int32_t amount, int32_t size, int32_t centerX, int32_t centerY) {
  const Distortion::Offsets& o = Distortion::SupersampleOffsets();
  const Distortion::TurnTable& turn = Distortion::TurnTable::Get();
  const double cx = centerX, cy = centerY;
  // Radians at the centre, keeping the sign of the amount (in floating point, where the
  // square of any amount fits).
  const double strength = double(amount) * std::fabs(double(amount)) / 100;
  double q = 0;
  auto prepare = [&] {
    const double s = std::min(Width(), Height());
    q = (2 / s) * 100 / std::max(size, 1);  // a stored size of 0 would make no circle
    return true;
  };
  auto map = [&](int32_t x, int32_t y, Distortion::Taps& taps) {
    taps.Count = 4;
    for (int32_t i = 0; i < 4; ++i) {
      const double dx = (x - cx) + o.X[i], dy = (y - cy) - o.Y[i];
      const double r = std::sqrt(dx * dx + dy * dy), l = 1 - q * r;
      const double t = l >= 0 ? l * l * l * strength : 0;
      if (t == 0) {  // no turn: the sample stays where it is, without the table's steps
        taps.X[i] = cx + dx;
        taps.Y[i] = cy + dy;
        continue;
      }
      const int32_t n = Distortion::TurnTable::IndexOf(t + std::atan2(dy, dx));
      taps.X[i] = cx + r * turn.Cos[size_t(n)];
      taps.Y[i] = cy + r * turn.Sin[size_t(n)];
    }
  };
  return Distortion::Resample<Distortion::Cells::Centred>(*this, "扭曲", prepare, map);
}
