#pragma once
// Tilt-shift's mix of the fully selected pixels near the focus line.
#include <cstdint>

#include "base/simd.h"

namespace tiltshift {

// The wide form of the mix that runs at one level: bytes [0, returned) of MixNearBytes
// (none where no wide lanes run). Picked once when an operation starts, by
// TiltFormsAt(Simd::Active()).
struct TiltForms {
  int64_t (*MixNear)(uint8_t* px, const uint8_t* q, const double* dist, int64_t n, double t);
};
TiltForms TiltFormsAt(Simd::Level level);

// Bytes [0, n) of px moved toward the blurred q by the share dist[k] / t, all the way
// from t on (tilt_shift.cpp); the wide form of `forms` first.
void MixNearBytes(const TiltForms& forms, uint8_t* px, const uint8_t* q, const double* dist, int64_t n, double t);

#ifdef TL_HAVE_LANES
TL_LANES256 int64_t MixNearBytesWide(uint8_t* px, const uint8_t* q, const double* dist, int64_t n, double t);
#endif

}  // namespace tiltshift
