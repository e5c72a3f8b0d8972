#pragma once
// The frequency filters' factor step for a full block of rows in the 512-bit lanes, and
// the laying out of its factors: the floats of the plain loops of FactorLanesToReversed
// and PlainInterleaveFactors in frequency_filters.cpp.
#include <cstdint>

#include "base/simd.h"

namespace fft {

#ifdef TL_HAVE_LANES
// Element m of the 16 lanes of re and im, each times its factor f[min(m, count - m) * 16 + l]
// in doubles, rounded to float at element order[m], in place (order is a bit reversal).
TL_LANES512 void FactorToReversed512(float* re, float* im, const double* f, const int32_t* order, int32_t count);
// Element m of row l to out[m * 16 + l] for m < count and l < 16, eight elements of
// eight rows at a time.
TL_LANES512 void InterleaveFactors512(const double* const* rows, int32_t count, double* out);
#endif

}  // namespace fft
