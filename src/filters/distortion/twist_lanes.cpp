// The twist's rows in the lanes: TwistMap::Pixel (twist.cpp) four samples at a time.
#include "filters/distortion/twist_lanes.h"

#ifdef TL_HAVE_LANES
#include <algorithm>

#include "filters/lane_math.h"

namespace twist {

// Each pass handles one pixel's four samples and advances sx and sy by four. A pixel with no
// turning sample leaves early, before the arc tangent; one with an unsure sample goes whole to
// Pixel, which fills the same four slots.
TL_LANES256 void TwistMap::LaneRow(int32_t y, int32_t x0, int32_t x1, double* sx, double* sy) const {
  using namespace Lanes;
  const Distortion::Offsets& o = Distortion::SupersampleOffsets();
  const Distortion::TurnTable& turn = Distortion::TurnTable::Get();
  const D4 ox = Load(o.X), oy = Load(o.Y), zero = Splat(0);
  const D4 dy = (y - Cy) - oy, dy2 = dy * dy;
  for (int32_t x = x0; x <= x1; ++x, sx += 4, sy += 4) {
    const D4 dx = (x - Cx) + ox;
    const D4 r = Sqrt(dx * dx + dy2), l = 1 - Q * r;
    const D4 t = Select(l >= zero, l * l * l * Strength, zero);
    const M4 still = t == zero;
    if (!Any(~still)) {
      Store(sx, Cx + dx);
      Store(sy, Cy + dy);
      continue;
    }
    D4 a = t + Atan2(dy, dx);
    const D4 turns = a * TurnSteps::kTurnsPerRadian, whole = Round(turns);
    a -= Floor(turns) * TurnSteps::kTurn;
    a = Select(a < zero, a + TurnSteps::kTurn, a);
    const D4 v = Select(a > 6.3, Splat(6.3), a) * TurnSteps::kPerRadian, n = Round(v);
    // Near a whole turn Floor could fall either way, and near a half step Round could: v = 10.5
    // lies 0.5 from n, giving 0, so the lane is unsure.
    const M4 unsure = ~still & ((Abs(turns - whole) <= StepError) | (Abs(Abs(v - n) - 0.5) <= StepError));
    if (Any(unsure)) {
      Pixel(x, y, sx, sy);
      continue;
    }
    D4 c, s;
    for (int k = 0; k < 4; ++k) {
      // An angle held at 6.3 exceeds one turn and rounds to about step 32856, past the last entry,
      // 32768.
      const size_t at = size_t(std::min(int32_t(n[k]), Distortion::TurnTable::kSteps));
      c[k] = turn.Cos[at];
      s[k] = turn.Sin[at];
    }
    Store(sx, Select(still, Cx + dx, Cx + r * c));
    Store(sy, Select(still, Cy + dy, Cy + r * s));
  }
}

}  // namespace twist
#endif
