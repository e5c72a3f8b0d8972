#pragma once
// Tilt-shift's mix of the fully selected pixels near the focus line.
#include <cstdint>

#include "base/simd.h"

namespace tiltshift {

// Bytes [0, n) of px moved toward the blurred q by the share dist[k] / t, all the way
// from t on (tilt_shift.cpp); the wide form first where the level offers it.
void MixNearBytes(uint8_t* px, const uint8_t* q, const double* dist, int64_t n, double t);

#ifdef TL_HAVE_LANES
// Bytes [0, returned) of MixNearBytes.
TL_LANES256 int64_t MixNearBytesWide(uint8_t* px, const uint8_t* q, const double* dist, int64_t n, double t);
#endif

}  // namespace tiltshift
