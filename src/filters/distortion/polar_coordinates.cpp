// Rectangular to polar coordinates and back, over the bounding box of the selection:
// wrapping, a column becomes the angle round the box's centre and a row the distance
// from it; unwrapping, an output column is an angle and an output row a radius.
#include <algorithm>
#include <cmath>
#include <vector>

#include "filters/distortion_resampler.h"
#include "filters/filter_captions.h"
#include "filters/lane_math.h"
#include "filters/distortion/polar_coordinates_lanes.h"

namespace {

using namespace polarcoordinates;

// Clockwise from straight up, chosen by the integer position against the centre (the
// samples of one pixel fall in one quadrant).
double AngleFromUp(int32_t x, int32_t y, int32_t cx, int32_t cy, double dx, double dy) {
  if (x >= cx) {
    if (y > cy) return kPi - std::atan(dx / dy);
    if (y < cy) return std::atan(-dx / dy);
    return kPi / 2;
  }
  if (y < cy) return 6.2831852 - std::atan(dx / dy);
  if (y > cy) return std::atan(-dx / dy) + kPi;
  return 4.7123889;
}

}  // namespace

namespace polarcoordinates {

void PolarMap::ToPolar(int32_t x, int32_t y, double* sx, double* sy) const {
  const Distortion::Offsets& o = Distortion::SupersampleOffsets();
  for (int32_t i = 0; i < 4; ++i) {
    const double dx = (x - Cx) + o.X[i], dy = (y - Cy) - o.Y[i];
    double a = AngleFromUp(x, y, Cx, Cy, dx, dy) + Theta0;
    a -= 2 * kPi * std::floor(a * kInvTurn);
    sx[i] = L + (Ws - 1) * kInvTurn * a;
    sy[i] = T + 2 * std::sqrt((dx * Cy) * (dx * Cy) + (dy * Cx) * (dy * Cx)) / M;
  }
}

void PolarMap::ToRectangularRow(int32_t y, int32_t x0, int32_t x1, double* sx, double* sy) const {
  const Distortion::Offsets& o = Distortion::SupersampleOffsets();
  for (int32_t x = x0; x <= x1; ++x, sx += 4, sy += 4) {
    const double* c = &ColumnCos[size_t(x - L) * 4];
    const double* s = &ColumnSin[size_t(x - L) * 4];
    for (int32_t i = 0; i < 4; ++i) {
      const double v = y - o.Y[i];
      sx[i] = L + Rx + 0.5 * v * c[i];
      sy[i] = T + Ry - 0.5 * v * s[i];
    }
  }
}

PolarForms PolarFormsAt(Simd::Level level) {
#ifdef TL_HAVE_LANES
  if (level >= Simd::kAvx2)
    return {[](const PolarMap& m, int32_t y, int32_t x0, int32_t x1, int32_t w, double* sx, double* sy) {
      m.ToPolarLanes(y, x0, x1, w, sx, sy);
    }};
#endif
  (void)level;
  return {[](const PolarMap& m, int32_t y, int32_t x0, int32_t x1, int32_t, double* sx, double* sy) {
    for (int32_t x = x0; x <= x1; ++x, sx += 4, sy += 4) m.ToPolar(x, y, sx, sy);
  }};
}

}  // namespace polarcoordinates

bool CImage::Polar(int32_t angle, bool rectangularToPolar) {
  PolarMap map;
  PolarForms forms{};
  map.Theta0 = (double(angle) + 270) / 180 * kPi;
  auto prepare = [&] {
    const platform::Rect box = WorkBoxOf(*this);
    map.L = box.Left, map.T = box.Top;
    map.Cx = RoundHalfEven((box.Left + box.Right) / 2.0);
    map.Cy = RoundHalfEven((box.Top + box.Bottom) / 2.0);
    map.Rx = (box.Right - box.Left) / 2;
    map.Ry = (box.Bottom - box.Top) / 2;
    map.Ws = box.Right - box.Left;
    map.M = std::max(map.Cx, map.Cy);
    // A box one pixel wide has no angle to spread, one at the origin no radius to
    // normalise: both leave the picture as it is.
    if (map.Ws == 0 || map.M == 0) return false;
    if (!rectangularToPolar) {
      const Distortion::Offsets& o = Distortion::SupersampleOffsets();
      map.ColumnCos.resize(size_t(map.Ws + 1) * 4);
      map.ColumnSin.resize(size_t(map.Ws + 1) * 4);
      for (int32_t x = map.L; x <= box.Right; ++x)
        for (int32_t i = 0; i < 4; ++i) {
          const double phi = (x + o.X[i] - map.L) * 6.28318530717959 / map.Ws + map.Theta0;
          map.ColumnCos[size_t(x - map.L) * 4 + size_t(i)] = std::cos(phi);
          map.ColumnSin[size_t(x - map.L) * 4 + size_t(i)] = std::sin(phi);
        }
    }
    // The angle is within a few radians plus the start angle; its error, and the
    // rounding of numbers that large, spread over the box's width.
    const double reach = std::fabs(map.Theta0) + 8;
    map.Error = 4 * ((map.Ws + 1) * kInvTurn * (Lanes::kTrigError + reach * 1e-15) + (map.L + map.Ws + 2) * 1e-15);
    forms = PolarFormsAt(reach < 1e6 ? Simd::Active() : Simd::kPlain);
    return true;
  };
  auto mapRow = [&](int32_t y, int32_t x0, int32_t x1, double* sx, double* sy) {
    if (!rectangularToPolar) return map.ToRectangularRow(y, x0, x1, sx, sy);
    forms.ToPolarRow(map, y, x0, x1, Width(), sx, sy);
  };
  return Distortion::ResampleByRows(*this, FilterCaption("Polar", CaptionAt::Operation), prepare, mapRow);
}
