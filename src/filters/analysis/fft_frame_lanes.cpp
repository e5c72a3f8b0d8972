// The frame's gathering and scattering of a full block of rows, and the gathering of a
// full block of image columns, in the 512-bit lanes; they give the floats of the plain
// GatherLanes, ScatterLanes and GatherImageColumns of fft_frame.cpp.
#include "filters/analysis/fft_frame_lanes.h"

#ifdef TL_HAVE_LANES
#include <immintrin.h>

#include <cstddef>

#include "base/lanes512.h"
#include "filters/analysis/fft_kernel.h"

namespace fft {

static_assert(kBlockLanes == 16, "a tile is 16 rows of 16 floats, one register each");

TL_LANES512 int32_t GatherRowBlock512(const float* const* rows, int32_t count, const int32_t* order, float* buf) {
  int32_t n0 = 0;
  for (; n0 + 16 <= count; n0 += 16) {
    __m512 v[16];
    for (size_t l = 0; l < kBlockLanes; ++l) v[l] = _mm512_loadu_ps(rows[l] + n0);
    Lanes512::Transpose16(v);
    for (int32_t c = 0; c < 16; ++c) {
      const size_t at = order ? size_t(order[n0 + c]) : size_t(n0 + c);
      _mm512_storeu_ps(buf + at * kBlockLanes, v[c]);
    }
  }
  return n0;
}

TL_LANES512 int32_t ScatterRowBlock512(const float* buf, int32_t count, float* const* rows) {
  int32_t n0 = 0;
  for (; n0 + 16 <= count; n0 += 16) {
    __m512 v[16];
    for (int32_t c = 0; c < 16; ++c) v[c] = _mm512_loadu_ps(buf + size_t(n0 + c) * kBlockLanes);
    Lanes512::Transpose16(v);
    for (size_t l = 0; l < kBlockLanes; ++l) _mm512_storeu_ps(rows[l] + n0, v[l]);
  }
  return n0;
}

TL_LANES512 void StreamColumnBlock512(const float* buf, int32_t count, float* dst, size_t step) {
  for (int32_t n = 0; n < count; ++n) _mm512_stream_ps(dst + size_t(n) * step, _mm512_loadu_ps(buf + size_t(n) * kBlockLanes));
  _mm_sfence();
}

TL_LANES512 void GatherImageBlock512(const uint8_t* src, int64_t stride, int32_t bpp, int32_t ch, int32_t count,
                                     const int32_t* order, bool fillImag, float* re, float* im) {
  // The 16 bytes of a row are picked from the block's 16 * bpp bytes (never past them) a
  // 128-bit piece at a time: byte l of piece j's shuffle is byte l * bpp + ch - 16 j of
  // the piece where that lies in it.
  __m128i pick[4];
  for (int32_t j = 0; j < bpp; ++j) {
    alignas(16) int8_t at[16];
    for (int32_t l = 0; l < 16; ++l) {
      const int32_t p = l * bpp + ch - 16 * j;
      at[l] = int8_t(p >= 0 && p < 16 ? p : -1);
    }
    pick[j] = _mm_load_si128(reinterpret_cast<const __m128i*>(at));
  }
  constexpr int32_t kRowsAhead = 8;
  for (int32_t y = 0; y < count; ++y) {
    const uint8_t* row = src + int64_t(y) * stride;
    if (y + kRowsAhead < count) __builtin_prefetch(row + int64_t(kRowsAhead) * stride);
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row));
    if (bpp != 1) {
      bytes = _mm_shuffle_epi8(bytes, pick[0]);  // a shuffle byte of -1 gives 0
      for (int32_t j = 1; j < bpp; ++j)
        bytes = _mm_or_si128(bytes, _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 16 * j)), pick[j]));
    }
    const __m512 v = _mm512_maskz_cvtepi32_ps(__mmask16(0xFFFF), _mm512_maskz_cvtepu8_epi32(__mmask16(0xFFFF), bytes));
    const size_t to = size_t(order[y]) * kBlockLanes;
    _mm512_storeu_ps(re + to, v);
    if (fillImag) _mm512_storeu_ps(im + to, v);
  }
}

TL_LANES512 void WriteResultColumns512(const float* re, float scale, int32_t rows, uint8_t* out, int64_t stride,
                                       int32_t bpp) {
  // Byte p of the 16 pixels' bytes is lane p / bpp's where p is a multiple of bpp: the
  // lanes' bytes in every 128-bit piece, each piece picking its own.
  alignas(64) int8_t at[64];
  uint64_t mask = 0;
  for (int32_t p = 0; p < 64; ++p) {
    const bool mine = p % bpp == 0 && p / bpp < 16;
    at[p] = int8_t(mine ? p / bpp : -1);
    if (mine) mask |= uint64_t(1) << p;
  }
  const __m512i pick = _mm512_load_si512(at);
  const __m512 low = _mm512_set1_ps(-0.5f), high = _mm512_set1_ps(255.5f), top = _mm512_set1_ps(255.0f);
  const __m512 factor = _mm512_set1_ps(scale);
  constexpr int32_t kRowsAhead = 8;
  for (int32_t y = 0; y < rows; ++y, out += stride) {
    // Each row lies a stride from the one before: its lines are asked for ahead.
    if (y + kRowsAhead < rows) __builtin_prefetch(out + kRowsAhead * stride, 1);
    const __m512 v = _mm512_mul_ps(_mm512_loadu_ps(re + size_t(y) * kBlockLanes), factor);
    // NaN and whatever lies below -0.5 give 0, whatever lies from 255.5 on 255.
    const __mmask16 above = _mm512_cmp_ps_mask(v, low, _CMP_GT_OQ), below = _mm512_cmp_ps_mask(v, high, _CMP_LT_OQ);
    const __m512 clamped = _mm512_maskz_mov_ps(above, _mm512_mask_blend_ps(below, top, v));
    const __m128i bytes = Lanes512::LowBytes(_mm512_maskz_cvtps_epi32(__mmask16(0xFFFF), clamped));
    if (bpp == 1)
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
    else
      _mm512_mask_storeu_epi8(out, __mmask64(mask), _mm512_shuffle_epi8(Lanes512::Broadcast128(bytes), pick));
  }
}

}  // namespace fft

#endif
