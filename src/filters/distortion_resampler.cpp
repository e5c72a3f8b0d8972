#include "filters/distortion_resampler.h"

#include <cmath>

#include "filters/turn_steps.h"

namespace Distortion {

const Offsets& SupersampleOffsets() {
  // For d = 1 .. 4: x = 2d/5 - nearest(2d/5), y = d/5 - 1/2; both sets average to zero.
  static const Offsets offsets = [] {
    Offsets o{};
    for (int k = 0; k < 4; ++k) {
      const double d = k + 1;
      o.X[k] = 2 * d / 5 - std::nearbyint(2 * d / 5);
      o.Y[k] = d / 5 - 0.5;
    }
    return o;
  }();
  return offsets;
}

const TurnTable& TurnTable::Get() {
  static const TurnTable table = [] {
    TurnTable t;
    t.Sin.resize(kSteps + 1);
    t.Cos.resize(kSteps + 1);
    for (int32_t i = 0; i <= kSteps; ++i) {
      const double a = double(i) / kSteps * TurnSteps::kTurn;
      t.Sin[i] = std::sin(a);
      t.Cos[i] = std::cos(a);
    }
    return t;
  }();
  return table;
}

int32_t TurnTable::IndexOf(double a) {
  if (!std::isfinite(a)) return 0;
  const double turns = a * TurnSteps::kTurnsPerRadian;
  a -= (std::fabs(turns) < 1e15 ? FloorSmall(turns) : std::floor(turns)) * TurnSteps::kTurn;
  if (a < 0) a += TurnSteps::kTurn;
  // Far from zero the reduction is inexact: the index is held to the table.
  return Clamp(int32_t(RoundHalfEvenSmall(Clamp(a, 0.0, 6.3) * TurnSteps::kPerRadian)), 0, kSteps);
}

}  // namespace Distortion
