#pragma once
// The wide forms of the 16-bit box sums (narrow_window_sums.h) for lanes [begin, end):
// whole steps of 16 or 32 lanes, the narrower forms doing the rest.
#include <cstdint>

#include "base/simd.h"
#include "filters/narrow_window_sums.h"

#ifdef TL_HAVE_LANES
namespace narrowsums {

TL_LANES256 void StepColumnSums256(uint16_t* sums, const uint8_t* enter, const uint8_t* leave, int64_t begin,
                                   int64_t end);
TL_LANES512 void StepColumnSums512(uint16_t* sums, const uint8_t* enter, const uint8_t* leave, int64_t begin,
                                   int64_t end);
TL_LANES256 void WindowMeans256(const uint16_t* centre, int64_t begin, int64_t end, int32_t bpp, int32_t r,
                                const Divider& by, uint8_t* out);
TL_LANES512 void WindowMeans512(const uint16_t* centre, int64_t begin, int64_t end, int32_t bpp, int32_t r,
                                const Divider& by, uint8_t* out);

}  // namespace narrowsums
#endif
