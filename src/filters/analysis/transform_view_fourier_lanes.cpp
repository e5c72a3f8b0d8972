// The shown bytes of the Fourier spectrum in the 512-bit lanes; gives the bytes of the
// plain WriteShownLanes of transform_view_fourier.cpp over a full block.
#include "filters/analysis/transform_view_fourier_lanes.h"

#ifdef TL_HAVE_LANES
#include <immintrin.h>

#include <algorithm>
#include <cstddef>

#include "base/lanes512.h"
#include "filters/analysis/fft_kernel.h"

namespace fft {

namespace {

static_assert(kBlockLanes == 16, "a pixel's lanes are one register of floats");

// |re| + |im| of eight lanes, in doubles.
TL_LANES512 inline __m512d Magnitude(__m256 re, __m256 im) {
  const __m256 sign = _mm256_set1_ps(-0.0f);
  return _mm512_add_pd(Lanes512::Widen(_mm256_andnot_ps(sign, re)), Lanes512::Widen(_mm256_andnot_ps(sign, im)));
}

// ForwardByte: back + the magnitude rounded (at most 255 * 255; NaN counts as that)
// divided by 255, at most 255. For n up to 65025, n / 255 is (n * 0x8081) >> 23.
TL_LANES512 inline __m256i ForwardRounded(__m512d m) {
  // The second operand on NaN, as the plain comparison gives.
  return Lanes512::Round(_mm512_maskz_min_pd(__mmask8(0xFF), m, _mm512_set1_pd(65025.0)));
}
TL_LANES512 inline __m128i ForwardBytes(__m256i low, __m256i high, __m512i back) {
  const __m512i n = Lanes512::Join(low, high);
  const __m512i q = Lanes512::ShiftRight32(_mm512_mullo_epi32(n, _mm512_set1_epi32(0x8081)), 23);
  return Lanes512::LowBytes(Lanes512::Min32(_mm512_add_epi32(q, back), _mm512_set1_epi32(255)));
}

// ResultToByte of m * 255: NaN and whatever lies below -0.5 are 0, whatever lies from
// 255.5 on 255, the rest rounded halves to even.
TL_LANES512 inline __m256i InverseRounded(__m512d m) {
  const __m512d v = _mm512_mul_pd(m, _mm512_set1_pd(255.0));
  const __mmask8 above = _mm512_cmp_pd_mask(v, _mm512_set1_pd(-0.5), _CMP_GT_OQ);
  const __mmask8 below = _mm512_cmp_pd_mask(v, _mm512_set1_pd(255.5), _CMP_LT_OQ);
  return Lanes512::Round(_mm512_maskz_mov_pd(above, _mm512_mask_blend_pd(below, _mm512_set1_pd(255.0), v)));
}

// Byte c of v[r] to byte r of v[c]: each round interleaves the bytes of rows i and i + 8,
// which turns the bits of (row, byte) one place to the left; four rounds swap them.
TL_LANES512 inline void TransposeBytes16(__m128i* v) {
  for (int round = 0; round < 4; ++round) {
    __m128i t[16];
    for (int i = 0; i < 8; ++i) {
      t[2 * i] = _mm_unpacklo_epi8(v[i], v[i + 8]);
      t[2 * i + 1] = _mm_unpackhi_epi8(v[i], v[i + 8]);
    }
    for (int i = 0; i < 16; ++i) v[i] = t[i];
  }
}

}  // namespace

TL_LANES512 void WriteShownRows512(const ShownRows& s, const float* re, const float* im) {
  const __m512i back = _mm512_set1_epi32(int32_t(s.Back));
  for (int32_t x0 = 0; x0 < s.Width; x0 += 16) {
    const int32_t n = std::min<int32_t>(16, s.Width - x0);
    // bytes[c]: the 16 lanes of pixel x0 + c; then, transposed, bytes[l]: lane l's pixels.
    __m128i bytes[16];
    for (int32_t c = 0; c < 16; ++c) {
      if (c >= n) {
        bytes[c] = _mm_setzero_si128();
        continue;
      }
      const float* r = re + size_t(s.ColMap[x0 + c]) * kBlockLanes;
      const float* i = im + size_t(s.ColMap[x0 + c]) * kBlockLanes;
      const __m512d low = Magnitude(_mm256_loadu_ps(r), _mm256_loadu_ps(i));
      const __m512d high = Magnitude(_mm256_loadu_ps(r + 8), _mm256_loadu_ps(i + 8));
      if (s.Inverse)
        bytes[c] = Lanes512::LowBytes(Lanes512::Join(InverseRounded(low), InverseRounded(high)));
      else
        bytes[c] = ForwardBytes(ForwardRounded(low), ForwardRounded(high), back);
    }
    TransposeBytes16(bytes);
    uint8_t* out = s.First + int64_t(x0) * s.BytesPerPixel;
    for (size_t l = 0; l < kBlockLanes; ++l, out += s.Stride) {
      if (s.BytesPerPixel == 1) {
        _mm_mask_storeu_epi8(out, __mmask16((1u << n) - 1), bytes[l]);
      } else {
        alignas(16) uint8_t row[16];
        _mm_store_si128(reinterpret_cast<__m128i*>(row), bytes[l]);
        for (int32_t c = 0; c < n; ++c) out[int64_t(c) * s.BytesPerPixel] = row[c];
      }
    }
  }
}

}  // namespace fft

#endif
