#pragma once
// The butterflies of a full block of lines (fft::kBlockLanes interleaved sequences) in
// the 256- and 512-bit lanes. Each gives the floats of the plain butterflies in
// fft_kernel.cpp (Butterflies over a FullBlock): every lane sees the same products and
// sums in the same order, in doubles, rounded to float after each span (the 256-bit form
// is the plain Butterfly itself, compiled for those lanes). Only the order
// in which independent butterflies run differs: the short spans are finished one block
// of the sequence at a time while it is in the first-level cache, the long spans a few
// residues at a time.
#include "base/simd.h"
#include "filters/analysis/fft_kernel.h"

namespace fft {

#ifdef TL_HAVE_LANES
TL_LANES256 void FullBlockButterflies256(const Twiddles& twiddles, float* re, float* im);
TL_LANES512 void FullBlockButterflies512(const Twiddles& twiddles, float* re, float* im);
#endif

}  // namespace fft
