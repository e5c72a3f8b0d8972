#pragma once
#include <cstdint>

#include "base/pixel_math.h"

// A percentage in 1/128 steps, halves to even: 100 is 128, 50 is 64, 33 is 42.
// Percentages are held to +-1000000 (far beyond any dialog) so that the weighted sums
// of three channels and a constant stay inside 32 bits.
inline int32_t PercentSteps(int32_t percent) {
  return RoundHalfEven(double(Clamp(percent, -1000000, 1000000)) * 128.0 / 100.0);
}
