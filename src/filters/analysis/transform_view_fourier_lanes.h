#pragma once
// The bytes of the Fourier spectrum shown from a full block of rows (fft::kBlockLanes
// lanes) in the 512-bit lanes: the bytes of the plain WriteShownLanes over a full block
// in transform_view_fourier.cpp.
#include <cstdint>

#include "base/simd.h"
#include "filters/analysis/transform_view_display.h"

namespace fft {

#ifdef TL_HAVE_LANES
// The shown bytes of the 16 lanes of re and im, sixteen pixels of every lane at a time.
TL_LANES512 void WriteShownRows512(const ShownRows& s, const float* re, const float* im);
#endif

}  // namespace fft
