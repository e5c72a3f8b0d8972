#pragma once
// The wide forms of WindowSums::SlideMeansPlain (window_sums.cpp), for enter and leave
// samples of 32-bit sums or of bytes, of StepColumnSumsPlain and of MeansOfSumsPlain:
// each does whole registers of pixels (or columns), hands the rest to the plain kernel
// and gives its bytes and sums.
#include <cstdint>

#include "base/simd.h"
#include "filters/window_sums.h"

namespace WindowSums {

#ifdef TL_HAVE_LANES
template <class Sample>
TL_LANES256 void SlideMeans256(const Sample* enter, const Sample* leave, int32_t n, int32_t bpp, int32_t* sums,
                               const FloorDivider& byN, uint8_t* out);
template <class Sample>
TL_LANES512 void SlideMeans512(const Sample* enter, const Sample* leave, int32_t n, int32_t bpp, int32_t* sums,
                               const FloorDivider& byN, uint8_t* out);
// StepColumnSumsPlain, 8 or 16 columns a step.
TL_LANES256 void StepColumnSums256(int32_t* sums, const uint8_t* enter, const uint8_t* leave, int32_t lanes);
TL_LANES512 void StepColumnSums512(int32_t* sums, const uint8_t* enter, const uint8_t* leave, int32_t lanes);
// MeansOfSumsPlain, 16 sums a step.
TL_LANES256 void MeansOfSums256(const int32_t* sums, int32_t lanes, const FloorDivider& byN, uint8_t* out);
TL_LANES512 void MeansOfSums512(const int32_t* sums, int32_t lanes, const FloorDivider& byN, uint8_t* out);
#endif

}  // namespace WindowSums
