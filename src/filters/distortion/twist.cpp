// A whirlpool round a centre: each sample is turned about the centre by an angle that
// is largest there and falls with the cube of the distance to nothing at the circle's
// edge; sine and cosine come from the turn table.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "filters/distortion_resampler.h"
#include "filters/filter_captions.h"
#include "filters/lane_math.h"
#include "filters/distortion/twist_lanes.h"
#include "filters/turn_steps.h"

namespace twist {

void TwistMap::Pixel(int32_t x, int32_t y, double* sx, double* sy) const {
  const Distortion::Offsets& o = Distortion::SupersampleOffsets();
  const Distortion::TurnTable& turn = Distortion::TurnTable::Get();
  for (int32_t i = 0; i < 4; ++i) {
    const double dx = (x - Cx) + o.X[i], dy = (y - Cy) - o.Y[i];
    const double r = std::sqrt(dx * dx + dy * dy), l = 1 - Q * r;
    const double t = l >= 0 ? l * l * l * Strength : 0;
    if (t == 0) {  // no turn: the sample stays where it is, without the table's steps
      sx[i] = Cx + dx;
      sy[i] = Cy + dy;
      continue;
    }
    const int32_t n = Distortion::TurnTable::IndexOf(t + std::atan2(dy, dx));
    sx[i] = Cx + r * turn.Cos[size_t(n)];
    sy[i] = Cy + r * turn.Sin[size_t(n)];
  }
}

TwistForms TwistFormsAt(Simd::Level level) {
#ifdef TL_HAVE_LANES
  if (level >= Simd::kAvx2)
    return {[](const TwistMap& m, int32_t y, int32_t x0, int32_t x1, double* sx, double* sy) {
      m.LaneRow(y, x0, x1, sx, sy);
    }};
#endif
  (void)level;
  return {[](const TwistMap& m, int32_t y, int32_t x0, int32_t x1, double* sx, double* sy) {
    for (int32_t x = x0; x <= x1; ++x, sx += 4, sy += 4) m.Pixel(x, y, sx, sy);
  }};
}

}  // namespace twist

bool CImage::Twist(int32_t amount, int32_t size, int32_t centerX, int32_t centerY) {
  // Radians at the centre, keeping the sign of the amount (in floating point, where the
  // square of any amount fits).
  twist::TwistMap map{double(centerX), double(centerY), double(amount) * std::fabs(double(amount)) / 100};
  twist::TwistForms forms{};
  auto prepare = [&] {
    const double s = std::min(Width(), Height());
    map.Q = (2 / s) * 100 / std::max(size, 1);  // a stored size of 0 would make no circle
    // The angle is the arc tangent plus at most the strength; its error, and the
    // rounding of numbers that large, times the table's steps per radian.
    const double reach = std::fabs(map.Strength) + 4;
    map.StepError = 4 * TurnSteps::kPerRadian * (Lanes::kTrigError + reach * 1e-15);
    forms = twist::TwistFormsAt(reach < 1e6 ? Simd::Active() : Simd::kPlain);
    return true;
  };
  auto mapRow = [&](int32_t y, int32_t x0, int32_t x1, double* sx, double* sy) { forms.Row(map, y, x0, x1, sx, sy); };
  return Distortion::ResampleByRows(*this, FilterCaption("Twist", CaptionAt::Operation), prepare, mapRow);
}
