// The rows to polar coordinates in the lanes: PolarMap::ToPolar (polar_coordinates.cpp)
// four samples at a time.
#include "filters/distortion/polar_coordinates_lanes.h"

#ifdef TL_HAVE_LANES
#include <algorithm>

#include "filters/distortion/distortion_resampler_lanes.h"

namespace polarcoordinates {

TL_LANES256 void PolarMap::ToPolarLanes(int32_t y, int32_t x0, int32_t x1, int32_t w, double* sx, double* sy) const {
  using namespace Lanes;
  const Distortion::Offsets& o = Distortion::SupersampleOffsets();
  const D4 ox = Load(o.X), oy = Load(o.Y);
  const D4 dy = (y - Cy) - oy;
  const D4 dyCx = dy * Cx, dyCx2 = dyCx * dyCx;
  // Error is in columns; dividing by columns per radian, then multiplying by turns per radian,
  // gives it in turns. With Ws 1 this is infinite, so each pixel off row Cy goes to ToPolar.
  const double turnError = Error / ((Ws - 1) * kInvTurn) * kInvTurn;
  for (int32_t x = x0; x <= x1; ++x, sx += 4, sy += 4) {
    const D4 dx = (x - Cx) + ox;
    D4 a;
    if (y == Cy)
      a = Splat(x >= Cx ? kPi / 2 : 4.7123889);
    else if (x >= Cx)
      a = y > Cy ? kPi - AtanOf(dx, dy) : AtanOf(-dx, dy);
    else
      a = y < Cy ? 6.2831852 - AtanOf(dx, dy) : AtanOf(-dx, dy) + kPi;
    a += Theta0;
    const D4 turns = a * kInvTurn;
    // Floor lifts negative angles too: -1 is about -0.16 turns, floored to -1, so it becomes 5.28.
    a -= 2 * kPi * Floor(turns);
    const D4 px = L + (Ws - 1) * kInvTurn * a;
    const D4 dxCy = dx * Cy;
    Store(sx, px);
    Store(sy, T + 2 * Sqrt(dxCy * dxCy + dyCx2) / M);
    // Near a whole turn a tiny error can flip Floor and throw px to the box's other side. Row Cy
    // took constants instead of AtanOf, so it skips the check.
    if (y != Cy && Any(Distortion::MaySampleDifferently(px, w, Error) | (Abs(turns - Round(turns)) <= turnError)))
      ToPolar(x, y, sx, sy);
  }
}

}  // namespace polarcoordinates
#endif
