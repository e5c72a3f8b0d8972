#pragma once
// The frame's gathering and scattering of a full block of rows in the 512-bit lanes: the
// floats of the plain GatherLanes and ScatterLanes of fft_frame.cpp for rows (step 1) of
// fft::kBlockLanes lanes.
#include <cstdint>

#include "base/simd.h"

namespace fft {

#ifdef TL_HAVE_LANES
// Element n of row l into buf at (order ? order[n] : n) * 16 + l, 16 elements of every
// row at a time (a transpose in registers, so that neither the rows read nor the groups
// written need stay in cache); returns how many elements it did, a multiple of 16.
TL_LANES512 int32_t GatherRowBlock512(const float* const* rows, int32_t count, const int32_t* order, float* buf);
// Element n * 16 + l of buf to element n of row l, 16 elements of every row at a time;
// returns how many elements it did, a multiple of 16.
TL_LANES512 int32_t ScatterRowBlock512(const float* buf, int32_t count, float* const* rows);
#endif

}  // namespace fft
