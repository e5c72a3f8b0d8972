#pragma once
// Box sums of small windows in 16-bit lanes: up to radius 7 a (2r + 1)^2 window of
// bytes sums to at most 225 x 255 = 57375, so the column sums, the window sums along a
// row and their exact quotients all fit 16-bit lanes, twice as many to a register as
// the 32-bit running sums. Along a row each window sum is added up afresh from its 2r + 1
// column sums, which needs no running sum from pixel to pixel. The plain kernels here are
// what the wide forms (narrow_window_sums_lanes.cpp) must equal.
#include <cstdint>

#include "base/simd.h"

namespace narrowsums {

inline constexpr int32_t kMostRadius = 7;

// floor(s / n) for every 16-bit s, by the multiplication of s with a 17-bit constant
// (its low 16 bits Low, the top bit taken as s itself) and a shift, the quotient taken
// in 16 bits: t = (s Low) >> 16, floor(s / n) = (t + ((s - t) >> 1)) >> Shift.
struct Divider {
  uint16_t Low = 0;
  int32_t Shift = 0;
  explicit Divider(int32_t n);  // 2 <= n < 2^15
  uint16_t operator()(uint16_t s) const {
    const uint32_t t = (uint32_t(s) * Low) >> 16;
    return uint16_t((t + ((s - t) >> 1)) >> Shift);
  }
};

// The plain kernels, of lanes [begin, end):
// one row down: sums[i] += enter[i] - leave[i];
void StepColumnSumsPlain(uint16_t* sums, const uint8_t* enter, const uint8_t* leave, int64_t begin, int64_t end);
// out[i] = by(sum of centre[i + d bpp] for d = -r .. r) (the window's column sums read
// from byte begin - r bpp to end + r bpp).
void WindowMeansPlain(const uint16_t* centre, int64_t begin, int64_t end, int32_t bpp, int32_t r, const Divider& by,
                      uint8_t* out);

// The forms of the kernels that run at one level: the wide ones take whole steps of
// their lanes and hand the rest to the narrower forms. Picked once when an operation
// starts, by NarrowFormsAt(Simd::Active()).
struct NarrowForms {
  void (*StepColumnSums)(uint16_t* sums, const uint8_t* enter, const uint8_t* leave, int64_t begin, int64_t end);
  void (*WindowMeans)(const uint16_t* centre, int64_t begin, int64_t end, int32_t bpp, int32_t r, const Divider& by,
                      uint8_t* out);
  bool Wide;  // whether wide lanes run them
};
NarrowForms NarrowFormsAt(Simd::Level level);

}  // namespace narrowsums
