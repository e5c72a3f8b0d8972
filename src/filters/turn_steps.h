#pragma once
// The turn that the filters' sine and cosine tables divide into 32768 steps: 2 pi cut to
// 6.28318530717958, as the tables have always been made, with the steps per radian of an
// index and the turns per radian that find the whole turns of an angle.
#include <cstdint>

namespace TurnSteps {

constexpr int32_t kSteps = 32768;
constexpr double kTurn = 6.28318530717958;
constexpr double kPerRadian = 5215.189175235232;
constexpr double kTurnsPerRadian = 0.1591549430918955;
static_assert(kPerRadian == kSteps / kTurn);

}  // namespace TurnSteps
