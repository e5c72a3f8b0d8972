// The wide forms of a window's free run along a row (WindowSums::SlideMeansPlain in
// window_sums.cpp). The running sum of a byte lane is its sum a pixel before plus the
// column that enters less the one that leaves, so within a register the sums are the
// running totals of those differences over lanes bpp apart (added in steps of bpp, 2 bpp,
// 4 bpp ...), plus the last sums of the register before; the 32-bit lanes wrap as the
// plain sums would, and every final sum is a window's. The quotients are the plain
// divider's double steps (a sum plus a half, times the inverse, truncated), lane by lane.
// A step of bpp registers covers whole pixels, so the sums hand over at a pixel's end.
#include "filters/window_sums_lanes.h"

#ifdef TL_HAVE_LANES
#include <immintrin.h>

#include "base/lanes512.h"

namespace WindowSums {

namespace {

// Eight or sixteen samples as 32-bit lanes.
TL_LANES256 inline __m256i Eight(const int32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
TL_LANES256 inline __m256i Eight(const uint8_t* p) {
  return _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
}
TL_LANES512 inline __m512i Sixteen(const int32_t* p) { return _mm512_loadu_si512(p); }
TL_LANES512 inline __m512i Sixteen(const uint8_t* p) {
  return _mm512_maskz_cvtepu8_epi32(__mmask16(0xFFFF), _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}

}  // namespace

template <class Sample>
TL_LANES256 void SlideMeans256(const Sample* enter, const Sample* leave, int32_t n, int32_t bpp, int32_t* sums,
                               const FloorDivider& byN, uint8_t* out) {
  constexpr int32_t kLanes = 8;
  // The shifts of the running totals by s = bpp, 2 bpp, ... lanes, zero below s.
  __m256i shiftIndex[3], shiftKeep[3];
  int32_t shifts = 0;
  for (int32_t s = bpp; s < kLanes; s *= 2, ++shifts) {
    alignas(32) int32_t index[kLanes], keep[kLanes];
    for (int32_t j = 0; j < kLanes; ++j) index[j] = (j - s) & (kLanes - 1), keep[j] = j >= s ? -1 : 0;
    shiftIndex[shifts] = _mm256_load_si256(reinterpret_cast<const __m256i*>(index));
    shiftKeep[shifts] = _mm256_load_si256(reinterpret_cast<const __m256i*>(keep));
  }
  // Lane j continues from the last lane of the register before that lies bpp apart.
  alignas(32) int32_t carryIndex[kLanes], last[kLanes] = {};
  for (int32_t j = 0; j < kLanes; ++j) carryIndex[j] = kLanes - bpp + j % bpp;
  for (int32_t k = 0; k < bpp; ++k) last[kLanes - bpp + k] = sums[k];
  const __m256i carry = _mm256_load_si256(reinterpret_cast<const __m256i*>(carryIndex));
  __m256i before = _mm256_load_si256(reinterpret_cast<const __m256i*>(last));
  const __m256d half = _mm256_set1_pd(0.5), inverse = _mm256_set1_pd(byN.Inverse);
  auto quotients = [&](__m128i s) TL_LANES256 {
    return _mm256_cvttpd_epi32(_mm256_mul_pd(_mm256_add_pd(_mm256_cvtepi32_pd(s), half), inverse));
  };
  int32_t i = 0;
  for (; i + kLanes <= n; i += kLanes)
    for (int32_t v = 0; v < bpp; ++v) {
      const int64_t j = int64_t(i) * bpp + int64_t(v) * kLanes;
      __m256i t = _mm256_sub_epi32(Eight(enter + j), Eight(leave + j));
      for (int32_t k = 0; k < shifts; ++k)
        t = _mm256_add_epi32(t, _mm256_and_si256(_mm256_permutevar8x32_epi32(t, shiftIndex[k]), shiftKeep[k]));
      before = _mm256_add_epi32(t, _mm256_permutevar8x32_epi32(before, carry));
      const __m128i q = _mm_packs_epi32(quotients(_mm256_castsi256_si128(before)),
                                        quotients(_mm256_extracti128_si256(before, 1)));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out + j), _mm_packus_epi16(q, q));
    }
  _mm256_store_si256(reinterpret_cast<__m256i*>(last), before);
  for (int32_t k = 0; k < bpp; ++k) sums[k] = last[kLanes - bpp + k];
  const int64_t done = int64_t(i) * bpp;
  SlideMeansPlain(enter + done, leave + done, n - i, bpp, sums, byN, out + done);
}

template <class Sample>
TL_LANES512 void SlideMeans512(const Sample* enter, const Sample* leave, int32_t n, int32_t bpp, int32_t* sums,
                               const FloorDivider& byN, uint8_t* out) {
  constexpr int32_t kLanes = 16;
  __m512i shiftIndex[4];
  __mmask16 shiftKeep[4];
  int32_t shifts = 0;
  for (int32_t s = bpp; s < kLanes; s *= 2, ++shifts) {
    alignas(64) int32_t index[kLanes];
    for (int32_t j = 0; j < kLanes; ++j) index[j] = (j - s) & (kLanes - 1);
    shiftIndex[shifts] = _mm512_load_si512(index);
    shiftKeep[shifts] = __mmask16(0xFFFFu << s);
  }
  alignas(64) int32_t carryIndex[kLanes], last[kLanes] = {};
  for (int32_t j = 0; j < kLanes; ++j) carryIndex[j] = kLanes - bpp + j % bpp;
  for (int32_t k = 0; k < bpp; ++k) last[kLanes - bpp + k] = sums[k];
  const __m512i carry = _mm512_load_si512(carryIndex);
  __m512i before = _mm512_load_si512(last);
  const __m512d half = _mm512_set1_pd(0.5), inverse = _mm512_set1_pd(byN.Inverse);
  auto quotients = [&](__m256i s) TL_LANES512 {
    return Lanes512::Truncate(_mm512_mul_pd(_mm512_add_pd(_mm512_maskz_cvtepi32_pd(__mmask8(0xFF), s), half), inverse));
  };
  int32_t i = 0;
  for (; i + kLanes <= n; i += kLanes)
    for (int32_t v = 0; v < bpp; ++v) {
      const int64_t j = int64_t(i) * bpp + int64_t(v) * kLanes;
      __m512i t = _mm512_sub_epi32(Sixteen(enter + j), Sixteen(leave + j));
      for (int32_t k = 0; k < shifts; ++k)
        t = _mm512_add_epi32(t, _mm512_maskz_permutexvar_epi32(shiftKeep[k], shiftIndex[k], t));
      before = _mm512_add_epi32(t, Lanes512::Permute32(carry, before));
      const __m512i q = Lanes512::Join(quotients(_mm512_maskz_extracti32x8_epi32(__mmask8(0xFF), before, 0)),
                                       quotients(_mm512_maskz_extracti32x8_epi32(__mmask8(0xFF), before, 1)));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + j), Lanes512::LowBytes(q));
    }
  _mm512_store_si512(last, before);
  for (int32_t k = 0; k < bpp; ++k) sums[k] = last[kLanes - bpp + k];
  const int64_t done = int64_t(i) * bpp;
  SlideMeansPlain(enter + done, leave + done, n - i, bpp, sums, byN, out + done);
}

TL_LANES256 void StepColumnSums256(int32_t* sums, const uint8_t* enter, const uint8_t* leave, int32_t lanes) {
  int32_t i = 0;
  for (; i + 8 <= lanes; i += 8) {
    __m256i* s = reinterpret_cast<__m256i*>(sums + i);
    _mm256_storeu_si256(s, _mm256_add_epi32(_mm256_loadu_si256(s), _mm256_sub_epi32(Eight(enter + i), Eight(leave + i))));
  }
  StepColumnSumsPlain(sums + i, enter + i, leave + i, lanes - i);
}

TL_LANES512 void StepColumnSums512(int32_t* sums, const uint8_t* enter, const uint8_t* leave, int32_t lanes) {
  int32_t i = 0;
  for (; i + 16 <= lanes; i += 16)
    _mm512_storeu_si512(sums + i, _mm512_add_epi32(_mm512_loadu_si512(sums + i),
                                                   _mm512_sub_epi32(Sixteen(enter + i), Sixteen(leave + i))));
  StepColumnSumsPlain(sums + i, enter + i, leave + i, lanes - i);
}

// FloorDivider's steps in double precision, four or eight sums at a time.
TL_LANES256 void MeansOfSums256(const int32_t* sums, int32_t lanes, const FloorDivider& byN, uint8_t* out) {
  const __m256d half = _mm256_set1_pd(0.5), inverse = _mm256_set1_pd(byN.Inverse);
  auto quotients = [&](__m128i s) TL_LANES256 {
    return _mm256_cvttpd_epi32(_mm256_mul_pd(_mm256_add_pd(_mm256_cvtepi32_pd(s), half), inverse));
  };
  auto eight = [&](const int32_t* p) TL_LANES256 {
    const __m256i s = Eight(p);
    return _mm_packs_epi32(quotients(_mm256_castsi256_si128(s)), quotients(_mm256_extracti128_si256(s, 1)));
  };
  int32_t i = 0;
  for (; i + 16 <= lanes; i += 16)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(eight(sums + i), eight(sums + i + 8)));
  MeansOfSumsPlain(sums + i, lanes - i, byN, out + i);
}

TL_LANES512 void MeansOfSums512(const int32_t* sums, int32_t lanes, const FloorDivider& byN, uint8_t* out) {
  // Every lane kept: the zero-masked forms, without the undefined inputs of the plain ones.
  constexpr __mmask8 kAll = 0xFF;
  const __m512d half = _mm512_set1_pd(0.5), inverse = _mm512_set1_pd(byN.Inverse);
  auto eight = [&](const int32_t* p) TL_LANES512 {
    const __m512d d = _mm512_maskz_add_pd(kAll, _mm512_maskz_cvtepi32_pd(kAll, Eight(p)), half);
    return _mm256_maskz_cvtepi32_epi8(kAll, _mm512_maskz_cvttpd_epi32(kAll, _mm512_maskz_mul_pd(kAll, d, inverse)));
  };
  int32_t i = 0;
  for (; i + 16 <= lanes; i += 16)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                     _mm_unpacklo_epi64(eight(sums + i), eight(sums + i + 8)));
  MeansOfSumsPlain(sums + i, lanes - i, byN, out + i);
}

template void SlideMeans256(const int32_t*, const int32_t*, int32_t, int32_t, int32_t*, const FloorDivider&, uint8_t*);
template void SlideMeans256(const uint8_t*, const uint8_t*, int32_t, int32_t, int32_t*, const FloorDivider&, uint8_t*);
template void SlideMeans512(const int32_t*, const int32_t*, int32_t, int32_t, int32_t*, const FloorDivider&, uint8_t*);
template void SlideMeans512(const uint8_t*, const uint8_t*, int32_t, int32_t, int32_t*, const FloorDivider&, uint8_t*);

}  // namespace WindowSums
#endif
