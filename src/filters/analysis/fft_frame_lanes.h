#pragma once
// The frame's gathering and scattering of a full block of rows in the 512-bit lanes: the
// floats of the plain GatherLanes and ScatterLanes of fft_frame.cpp for rows (step 1) of
// fft::kBlockLanes lanes and the columns that StoreColumns writes; and the gathering of a
// full block of image columns, the floats of the plain GatherImageColumns there; and the
// bytes of a full block of filtered columns, those of PlainWriteResultColumns.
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
// Element n * 16 + l of buf to dst[n * step + l] for n < count with stores that bypass
// the caches; dst and every step put a row's 16 floats in one whole cache line.
TL_LANES512 void StreamColumnBlock512(const float* buf, int32_t count, float* dst, size_t step);
// Byte l * bpp + ch of row y (src + y * stride) as a float into re at order[y] * 16 + l,
// for l < 16 and y < count, and into im too with fillImag; bpp is 1, 3 or 4, ch below it.
TL_LANES512 void GatherImageBlock512(const uint8_t* src, int64_t stride, int32_t bpp, int32_t ch, int32_t count,
                                     const int32_t* order, bool fillImag, float* re, float* im);
// ResultToByte of element y * 16 + l of re times scale to out[y * stride + l * bpp] for
// y < rows, in floats (the product is the float one, and the clamps and the rounding
// halves to even are exact there); bpp is 1, 3 or 4.
TL_LANES512 void WriteResultColumns512(const float* re, float scale, int32_t rows, uint8_t* out, int64_t stride,
                                       int32_t bpp);
#endif

}  // namespace fft
