#pragma once
// The wide forms of WindowSums::SlideMeans (window_sums.cpp), for enter and leave
// samples of 32-bit sums or of bytes, and of WindowSums::StepColumnSums: each returns how
// many pixels (or columns) it did, whole registers of them, and gives the plain kernel's
// bytes and sums.
#include <cstdint>

#include "base/simd.h"
#include "filters/window_sums.h"

namespace WindowSums {

#ifdef TL_HAVE_LANES
template <class Sample>
TL_LANES256 int32_t SlideMeans256(const Sample* enter, const Sample* leave, int32_t n, int32_t bpp, int32_t* sums,
                                  const FloorDivider& byN, uint8_t* out);
template <class Sample>
TL_LANES512 int32_t SlideMeans512(const Sample* enter, const Sample* leave, int32_t n, int32_t bpp, int32_t* sums,
                                  const FloorDivider& byN, uint8_t* out);
// StepColumnSums (window_sums.cpp), 8 or 16 columns a step.
TL_LANES256 int32_t StepColumnSums256(int32_t* sums, const uint8_t* enter, const uint8_t* leave, int32_t lanes);
TL_LANES512 int32_t StepColumnSums512(int32_t* sums, const uint8_t* enter, const uint8_t* leave, int32_t lanes);
// MeansOfSums (window_sums.cpp), 16 sums a step.
TL_LANES256 int32_t MeansOfSums256(const int32_t* sums, int32_t lanes, const FloorDivider& byN, uint8_t* out);
TL_LANES512 int32_t MeansOfSums512(const int32_t* sums, int32_t lanes, const FloorDivider& byN, uint8_t* out);
#endif

}  // namespace WindowSums
