#pragma once
// The triangular plane blur: its exact divider, and its steps in the 256-bit lanes.
#include <bit>
#include <cstdint>

#include "base/simd.h"

namespace Utility {

// Exact division by a fixed divisor for numerators below 2^31: a multiply and a shift
// (the divisor is the same for every pixel, and a hardware division per pixel costs
// more than the rest of the step).
class ExactDivider {
 public:
  explicit ExactDivider(uint32_t divisor) {
    const int bits = std::bit_width(divisor - 1);  // 2^bits >= divisor
    shift_ = 31 + bits;
    // Below 2^32 for every divisor, so the product is a widening 32 x 32-bit multiply.
    multiplier_ = uint32_t(((uint64_t(1) << shift_) + divisor - 1) / divisor);
  }
  uint32_t operator()(int32_t n) const { return uint32_t((uint64_t(uint32_t(n)) * multiplier_) >> shift_); }
  uint32_t Multiplier() const { return multiplier_; }
  int Shift() const { return shift_; }

 private:
  uint32_t multiplier_ = 0;
  int shift_ = 0;
};

// The forms of the steps on 32-bit sums that run at one level: each wide one takes the
// leading steps of a row and returns where the plain steps go on (taking none where no
// wide lanes run). Picked once when a walk or a blur starts, by TentFormsAt(Simd::Active()).
struct TentForms {
  // One row step of the columns x = 0, 8, ... eight at a time while eight remain.
  int32_t (*ColumnStep)(const uint8_t* ahead, const uint8_t* behind, const uint8_t* here, uint8_t* out,
                        int32_t* total, int32_t* slope, int32_t width, const ExactDivider& div);
  // Row steps 0, 8, ... of `count` eight at a time.
  int64_t (*MiddleSteps)(const uint8_t* src, uint8_t* dst, int64_t count, int64_t r, int32_t& total, int32_t& slope,
                         const ExactDivider& div);
  // The running totals and slopes of columns 0, 8, ... eight at a time while eight remain.
  int32_t (*WindowStart)(const uint8_t* const* rows, int64_t r, int32_t width, int32_t* total, int32_t* slope);
  // (a[x] + 2 b[x] + c[x]) / 4, 32 bytes at a time.
  int32_t (*TentOne)(const uint8_t* a, const uint8_t* b, const uint8_t* c, uint8_t* out, int32_t n);
};
TentForms TentFormsAt(Simd::Level level);

#ifdef TL_HAVE_LANES
// One row step of the columns x = 0, 8, ... eight at a time while eight remain; returns
// where the plain steps go on.
TL_LANES256 int32_t ColumnLanes(const uint8_t* ahead, const uint8_t* behind, const uint8_t* here, uint8_t* out,
                                int32_t* total, int32_t* slope, int32_t width, const ExactDivider& div);
// Row steps 0, 8, ... of `count` eight at a time; returns where the plain steps go on.
TL_LANES256 int64_t MiddleLanes(const uint8_t* src, uint8_t* dst, int64_t count, int64_t r, int32_t& total,
                                int32_t& slope, const ExactDivider& div);
// The running totals and slopes of columns 0, 8, ... eight at a time while eight remain.
TL_LANES256 int32_t WindowStartLanes(const uint8_t* const* rows, int64_t r, int32_t width, int32_t* total,
                                     int32_t* slope);
// (a[x] + 2 b[x] + c[x]) / 4, 32 bytes at a time; returns where the plain loop goes on.
TL_LANES256 int32_t TentOneLanes(const uint8_t* a, const uint8_t* b, const uint8_t* c, uint8_t* out, int32_t n);
#endif

}  // namespace Utility
