// The gradient magnitudes in the 256-bit and 512-bit lanes: the bytes of
// gradient::MagnitudePlain (edge_neighbourhood.cpp). A row's bytes are taken as 16-bit
// lanes of its even and of its odd bytes, so the nine neighbours are plain loads at
// their offsets and the two halves interleave back with a shift; gx^2 + gy^2 is summed
// in 32 bits, lowered to 255^2, and its square root in single precision plus a half,
// truncated, is the table's entry (RoundedSqrtOf).
#include "filters/analysis/gradient_magnitude_rows.h"

#ifdef TL_HAVE_LANES
#include <immintrin.h>

#include "filters/edge_frame.h"

namespace gradient {

namespace {

// Bytes 0, 2, 4 ... of a load in Even and 1, 3, 5 ... in Odd, each zero-extended to a 16-bit lane
// so that sums and differences have room.
struct Halves256 {
  __m256i Even, Odd;
};
TL_LANES256 inline Halves256 Split(const uint8_t* p) {
  const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  return {_mm256_and_si256(v, _mm256_set1_epi16(0x00FF)), _mm256_srli_epi16(v, 8)};
}

// round(sqrt(min(gx^2 + gy^2, 255^2))) of sixteen lanes.
TL_LANES256 inline __m256i Magnitude(__m256i gx, __m256i gy) {
  // The cap goes on before the root: 65025 gives 255 + 0.5, truncated to 255, so no result exceeds
  // a byte.
  const __m256i cap = _mm256_set1_epi32(kSquares255);
  const __m256 half = _mm256_set1_ps(0.5f);
  auto root = [&](__m256i pairs) TL_LANES256 {
    // Each pair is gx beside gy, so the multiply-add gives gx * gx + gy * gy in one 32-bit lane.
    // With |gx| and |gy| at most 1020 the sum stays below 2^21, which a float holds exactly.
    const __m256i n = _mm256_min_epi32(_mm256_madd_epi16(pairs, pairs), cap);
    // Truncation after adding a half rounds to nearest: gx = 2, gy = 2 gives 8, root 2.828, plus
    // 0.5 is 3.328, so 3. The root of an integer is never exactly halfway, so no tie arises.
    return _mm256_cvttps_epi32(_mm256_add_ps(_mm256_sqrt_ps(_mm256_cvtepi32_ps(n)), half));
  };
  // Unpack and pack both work within 128-bit halves, so the pack undoes the interleaving and the
  // lanes come back in their original order without a permute.
  return _mm256_packus_epi32(root(_mm256_unpacklo_epi16(gx, gy)), root(_mm256_unpackhi_epi16(gx, gy)));
}

// The weight is 2 for Centre == 2 and 1 for any other value.
template <int Centre>
TL_LANES256 inline __m256i Weighted(__m256i v) {
  return Centre == 2 ? _mm256_add_epi16(v, v) : v;
}

template <int Centre>
TL_LANES256 inline __m256i Stencil(__m256i tl, __m256i tm, __m256i tr, __m256i ml, __m256i mr, __m256i bl,
                                   __m256i bm, __m256i br) {
  // Each side sums to at most 4 * 255 = 1020, so the 16-bit difference cannot overflow. Its sign
  // is lost in the squaring.
  const __m256i gx = _mm256_sub_epi16(_mm256_add_epi16(_mm256_add_epi16(tl, Weighted<Centre>(ml)), bl),
                                      _mm256_add_epi16(_mm256_add_epi16(tr, Weighted<Centre>(mr)), br));
  const __m256i gy = _mm256_sub_epi16(_mm256_add_epi16(_mm256_add_epi16(tl, Weighted<Centre>(tm)), tr),
                                      _mm256_add_epi16(_mm256_add_epi16(bl, Weighted<Centre>(bm)), br));
  return Magnitude(gx, gy);
}

struct Halves512 {
  __m512i Even, Odd;
};
TL_LANES512 inline Halves512 Split512(const uint8_t* p) {
  const __m512i v = _mm512_loadu_si512(p);
  return {_mm512_and_si512(v, _mm512_set1_epi16(0x00FF)), _mm512_srli_epi16(v, 8)};
}

// Every lane kept: the zero-masked forms, without the undefined inputs of the plain ones.
constexpr __mmask16 kAll = 0xFFFF;

// The 512-bit twin of Magnitude: the same cap, half and truncation, and the pack again restores
// the order within each 128-bit part.
TL_LANES512 inline __m512i Magnitude512(__m512i gx, __m512i gy) {
  const __m512i cap = _mm512_set1_epi32(kSquares255);
  const __m512 half = _mm512_set1_ps(0.5f);
  auto root = [&](__m512i pairs) TL_LANES512 {
    const __m512i n = _mm512_maskz_min_epi32(kAll, _mm512_madd_epi16(pairs, pairs), cap);
    const __m512 r = _mm512_maskz_sqrt_ps(kAll, _mm512_maskz_cvtepi32_ps(kAll, n));
    return _mm512_maskz_cvttps_epi32(kAll, _mm512_add_ps(r, half));
  };
  return _mm512_packus_epi32(root(_mm512_unpacklo_epi16(gx, gy)), root(_mm512_unpackhi_epi16(gx, gy)));
}

template <int Centre>
TL_LANES512 inline __m512i Weighted512(__m512i v) {
  return Centre == 2 ? _mm512_add_epi16(v, v) : v;
}

template <int Centre>
TL_LANES512 inline __m512i Stencil512(__m512i tl, __m512i tm, __m512i tr, __m512i ml, __m512i mr, __m512i bl,
                                      __m512i bm, __m512i br) {
  const __m512i gx = _mm512_sub_epi16(_mm512_add_epi16(_mm512_add_epi16(tl, Weighted512<Centre>(ml)), bl),
                                      _mm512_add_epi16(_mm512_add_epi16(tr, Weighted512<Centre>(mr)), br));
  const __m512i gy = _mm512_sub_epi16(_mm512_add_epi16(_mm512_add_epi16(tl, Weighted512<Centre>(tm)), tr),
                                      _mm512_add_epi16(_mm512_add_epi16(bl, Weighted512<Centre>(bm)), br));
  return Magnitude512(gx, gy);
}

// Writes whole blocks of 32 bytes and returns the first index not done, or `from` itself when
// fewer than 32 remain. The loads reach one row and one pixel beyond the block on every side, so p
// needs that border, and out must not overlap the rows still to be read.
template <int Centre>
TL_LANES256 int32_t MagnitudeLanes256(const uint8_t* p, ptrdiff_t b, ptrdiff_t s, int32_t from, int32_t to,
                                      uint8_t* out) {
  int32_t j = from;
  for (; j + 32 <= to; j += 32) {
    const uint8_t* q = p + j;
    // Even and odd are counted from each load's own start, so lane i of all eight neighbours
    // belongs to the same output byte even when b is 3.
    const Halves256 tl = Split(q - s - b), tm = Split(q - s), tr = Split(q - s + b);
    const Halves256 ml = Split(q - b), mr = Split(q + b);
    const Halves256 bl = Split(q + s - b), bm = Split(q + s), br = Split(q + s + b);
    const __m256i even = Stencil<Centre>(tl.Even, tm.Even, tr.Even, ml.Even, mr.Even, bl.Even, bm.Even, br.Even);
    const __m256i odd = Stencil<Centre>(tl.Odd, tm.Odd, tr.Odd, ml.Odd, mr.Odd, bl.Odd, bm.Odd, br.Odd);
    // Both halves are at most 255, so the shifted odd results and the even ones share no bits.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + j), _mm256_or_si256(even, _mm256_slli_epi16(odd, 8)));
  }
  return j;
}

// As MagnitudeLanes256, in blocks of 64 bytes; up to 63 bytes are left to the caller.
template <int Centre>
TL_LANES512 int32_t MagnitudeLanes512(const uint8_t* p, ptrdiff_t b, ptrdiff_t s, int32_t from, int32_t to,
                                      uint8_t* out) {
  int32_t j = from;
  for (; j + 64 <= to; j += 64) {
    const uint8_t* q = p + j;
    const Halves512 tl = Split512(q - s - b), tm = Split512(q - s), tr = Split512(q - s + b);
    const Halves512 ml = Split512(q - b), mr = Split512(q + b);
    const Halves512 bl = Split512(q + s - b), bm = Split512(q + s), br = Split512(q + s + b);
    const __m512i even = Stencil512<Centre>(tl.Even, tm.Even, tr.Even, ml.Even, mr.Even, bl.Even, bm.Even, br.Even);
    const __m512i odd = Stencil512<Centre>(tl.Odd, tm.Odd, tr.Odd, ml.Odd, mr.Odd, bl.Odd, bm.Odd, br.Odd);
    _mm512_storeu_si512(out + j, _mm512_or_si512(even, _mm512_slli_epi16(odd, 8)));
  }
  return j;
}

}  // namespace

// The lanes run first, as an argument, and the index they return is where the plain form starts.
// Only that tail reads `root`, so the table must hold the same rounded roots as the lanes compute.
template <int Centre>
TL_LANES256 void MagnitudeWide256(const uint8_t* p, ptrdiff_t b, ptrdiff_t s, int32_t from, int32_t to,
                                  const int32_t* root, uint8_t* out) {
  MagnitudePlain<Centre>(p, b, s, MagnitudeLanes256<Centre>(p, b, s, from, to, out), to, root, out);
}

// The rest in the 256-bit lanes while 32 bytes remain.
template <int Centre>
TL_LANES512 void MagnitudeWide512(const uint8_t* p, ptrdiff_t b, ptrdiff_t s, int32_t from, int32_t to,
                                  const int32_t* root, uint8_t* out) {
  // For from = 0 and to = 100 the 512-bit lanes write bytes 0 to 63, the 256-bit lanes 64 to 95
  // and the plain form 96 to 99.
  MagnitudeWide256<Centre>(p, b, s, MagnitudeLanes512<Centre>(p, b, s, from, to, out), to, root, out);
}

// The header only declares these templates, so the weights RowFormsAt can be used with must be
// instantiated here; another Centre would fail to link.
template void MagnitudeWide256<1>(const uint8_t*, ptrdiff_t, ptrdiff_t, int32_t, int32_t, const int32_t*, uint8_t*);
template void MagnitudeWide256<2>(const uint8_t*, ptrdiff_t, ptrdiff_t, int32_t, int32_t, const int32_t*, uint8_t*);
template void MagnitudeWide512<1>(const uint8_t*, ptrdiff_t, ptrdiff_t, int32_t, int32_t, const int32_t*, uint8_t*);
template void MagnitudeWide512<2>(const uint8_t*, ptrdiff_t, ptrdiff_t, int32_t, int32_t, const int32_t*, uint8_t*);

}  // namespace gradient

#endif
