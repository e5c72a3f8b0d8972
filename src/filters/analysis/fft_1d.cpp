/*
 * Hands a lone sequence to the lane kernel as a single lane; a count below one returns with
 * nothing touched.
 */
#include "filters/analysis/fft_kernel.h"
#include "image/cimage.h"

void CImage::FFT1D(int32_t count, float* real, float* imag, bool inverse) {
  if (count < 1) return;
  fft::TransformLanes(fft::Twiddles(count, inverse), real, imag, 1, fft::FormsAt(Simd::Active()));
}

int32_t CImage::ReverseBits(int32_t value, uint8_t bitCount) { return fft::ReverseBits(value, bitCount); }
