// The edge tracer's row steps in the 256-bit lanes, 16 pixels (64 for the bits) at a
// time: each gives the values of its plain form in canny_edge.cpp (MagnitudePlain,
// SuppressPlain, BitsPlain) and leaves the rest of the row to it.
#include "filters/analysis/canny_edge_rows.h"

#ifdef TL_HAVE_LANES
#include <immintrin.h>

namespace canny {

namespace {

TL_LANES256 inline __m256i Widened(const uint8_t* p) {
  return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}
TL_LANES256 inline __m256i Load(const uint16_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }

// Sixteen 16-bit lanes whose products of pairs need 32 bits: (a0 b0 + a1 b1) of the
// lanes' low and high halves, as two sets of eight 32-bit sums in the order
// unpacklo/unpackhi leave them.
struct Wide {
  __m256i Lo, Hi;
};
TL_LANES256 inline Wide PairProducts(__m256i a0, __m256i a1, __m256i b0, __m256i b1) {
  return {_mm256_madd_epi16(_mm256_unpacklo_epi16(a0, a1), _mm256_unpacklo_epi16(b0, b1)),
          _mm256_madd_epi16(_mm256_unpackhi_epi16(a0, a1), _mm256_unpackhi_epi16(b0, b1))};
}

// yes where `when` is set, no elsewhere.
TL_LANES256 inline __m256i Pick(__m256i when, __m256i yes, __m256i no) { return _mm256_blendv_epi8(no, yes, when); }

// The lanes of 2n - r below zero and at zero, back in 16-bit lanes as masks.
TL_LANES256 inline void Signs(const Wide& n, const Wide& r, __m256i& below, __m256i& tie) {
  const __m256i lo = _mm256_sub_epi32(_mm256_add_epi32(n.Lo, n.Lo), r.Lo);
  const __m256i hi = _mm256_sub_epi32(_mm256_add_epi32(n.Hi, n.Hi), r.Hi);
  const __m256i zero = _mm256_setzero_si256();
  below = _mm256_packs_epi32(_mm256_cmpgt_epi32(zero, lo), _mm256_cmpgt_epi32(zero, hi));
  tie = _mm256_packs_epi32(_mm256_cmpeq_epi32(lo, zero), _mm256_cmpeq_epi32(hi, zero));
}

// Sixteen candidates at or above t as all-ones lanes: max(c, t) == c, unsigned.
TL_LANES256 inline __m256i AtLeast(__m256i c, __m256i t) { return _mm256_cmpeq_epi16(_mm256_max_epu16(c, t), c); }

// 32 lanes of two masks as 32 bits in pixel order.
TL_LANES256 inline uint32_t MaskBits(__m256i first, __m256i second) {
  // The pack takes 64-bit quarters in the order 0 2 1 3 of the pixels.
  const __m256i bytes = _mm256_permute4x64_epi64(_mm256_packs_epi16(first, second), 0xD8);
  return uint32_t(_mm256_movemask_epi8(bytes));
}

}  // namespace

// The sum of squares of the differences from pairs of 16-bit lanes, its square root in
// single precision, plus a half and truncated: the plain form's RoundedSqrtOf.
TL_LANES256 void MagnitudeWide(const uint8_t* up, const uint8_t* here, const uint8_t* down, int32_t from,
                               int32_t to, uint16_t* m) {
  const __m256 half = _mm256_set1_ps(0.5f);
  int32_t x = from;
  for (; x + 16 <= to; x += 16) {
    const __m256i gx = _mm256_sub_epi16(Widened(here + x + 1), Widened(here + x - 1));
    const __m256i gy = _mm256_sub_epi16(Widened(down + x), Widened(up + x));
    const Wide squares = PairProducts(gx, gy, gx, gy);
    auto root = [&](__m256i s) TL_LANES256 {
      return _mm256_cvttps_epi32(_mm256_add_ps(_mm256_sqrt_ps(_mm256_cvtepi32_ps(s)), half));
    };
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(m + x), _mm256_packs_epi32(root(squares.Lo), root(squares.Hi)));
  }
  MagnitudePlain(up, here, down, x, to, m);
}

// The values of sixteen pixels that the plain form's steps take, kept where a few of
// them must go through those steps: the shorter and the longer gradient component, the
// four magnitudes interpolated between and the pixel's own.
struct SuppressInputs {
  alignas(32) int16_t A[16], B[16], G1[16], G2[16], G3[16], G4[16], Mag[16];
};

TL_LANES256 inline __m256d Quarter(const int16_t* v, int32_t q) {
  return _mm256_cvtepi32_pd(_mm_cvtepi16_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(v + 4 * q))));
}

// round((1 - w) g + w g') as the plain form has it: each step rounded in double precision,
// the rounding half to even by the shift through 1.5 x 2^52.
TL_LANES256 inline __m256d Interpolated(__m256d w, __m256d g, __m256d g2) {
  const __m256d shift = _mm256_set1_pd(6755399441055744.0);
  const __m256d v = _mm256_add_pd(_mm256_mul_pd(_mm256_sub_pd(_mm256_set1_pd(1.0), w), g), _mm256_mul_pd(w, g2));
  return _mm256_sub_pd(_mm256_add_pd(v, shift), shift);
}

// Pixels 4q .. 4q + 3 of the sixteen by the plain form's steps, four at a time in double
// precision (a pixel of no gradient, b = 0, gets a weight that no comparison keeps, and
// its magnitude is 0 in any case).
TL_LANES256 inline void PlainQuarter(const SuppressInputs& in, int32_t q, uint16_t* out) {
  const __m256d w = _mm256_div_pd(Quarter(in.A, q), Quarter(in.B, q));
  const __m256d mag = Quarter(in.Mag, q);
  const __m256d t1 = Interpolated(w, Quarter(in.G2, q), Quarter(in.G1, q));
  const __m256d t2 = Interpolated(w, Quarter(in.G4, q), Quarter(in.G3, q));
  const int keep = _mm256_movemask_pd(_mm256_and_pd(_mm256_cmp_pd(mag, t1, _CMP_GE_OQ), _mm256_cmp_pd(mag, t2, _CMP_GE_OQ)));
  for (int32_t j = 0; j < 4; ++j) out[4 * q + j] = (keep >> j) & 1 ? uint16_t(in.Mag[4 * q + j]) : 0;
}

TL_LANES256 inline void Keep(int16_t* to, __m256i v) { _mm256_store_si256(reinterpret_cast<__m256i*>(to), v); }

// The plain form's test without its division: with a = min(|gx|, |gy|) and b = the
// larger, the interpolated magnitude is ((b - a) g + a g') / b, and the magnitude is not
// below its rounding exactly when 2((b - a) g + a g') - (2 mag + 1) b < 0, unless that is
// 0: then it lies on a half, where the double-precision steps of the plain form decide,
// and they run for the four pixels around it. Away from a half the two agree: a multiple
// of 1/b is at least 1/(2b) from it, far beyond the plain form's rounding errors.
TL_LANES256 void SuppressWide(const uint8_t* up, const uint8_t* here, const uint8_t* down, const uint16_t* mUp,
                              const uint16_t* m, const uint16_t* mDown, int32_t from, int32_t to, uint16_t* out) {
  const __m256i zero = _mm256_setzero_si256(), one = _mm256_set1_epi16(1);
  SuppressInputs inputs;
  int32_t x = from;
  for (; x + 16 <= to; x += 16) {
    const __m256i mag = Load(m + x);
    const __m256i gx = _mm256_sub_epi16(Widened(here + x + 1), Widened(here + x - 1));
    const __m256i gy = _mm256_sub_epi16(Widened(down + x), Widened(up + x));
    const __m256i ax = _mm256_abs_epi16(gx), ay = _mm256_abs_epi16(gy);
    const __m256i steep = _mm256_cmpgt_epi16(ay, ax);
    // gx gy > 0: both non-zero with the same sign.
    const __m256i bothSet = _mm256_andnot_si256(_mm256_or_si256(_mm256_cmpeq_epi16(gx, zero), _mm256_cmpeq_epi16(gy, zero)),
                                                _mm256_set1_epi16(-1));
    const __m256i same = _mm256_andnot_si256(_mm256_srai_epi16(_mm256_xor_si256(gx, gy), 15), bothSet);
    const __m256i a = _mm256_min_epi16(ax, ay), b = _mm256_max_epi16(ax, ay);
    const __m256i upLeft = Load(mUp + x - 1), upMid = Load(mUp + x), upRight = Load(mUp + x + 1);
    const __m256i downLeft = Load(mDown + x - 1), downMid = Load(mDown + x), downRight = Load(mDown + x + 1);
    const __m256i left = Load(m + x - 1), right = Load(m + x + 1);
    const __m256i g2 = Pick(steep, upMid, right), g4 = Pick(steep, downMid, left);
    // Of different signs (or one of them 0), the diagonal neighbours are the same in both
    // directions.
    const __m256i g1 = Pick(same, Pick(steep, upLeft, downRight), upRight);
    const __m256i g3 = Pick(same, Pick(steep, downRight, upLeft), downLeft);
    const __m256i rest = _mm256_sub_epi16(b, a);
    const Wide bound = PairProducts(_mm256_add_epi16(_mm256_add_epi16(mag, mag), one), zero, b, zero);
    __m256i below1, tie1, below2, tie2;
    Signs(PairProducts(rest, a, g2, g1), bound, below1, tie1);
    Signs(PairProducts(rest, a, g4, g3), bound, below2, tie2);
    const __m256i present = _mm256_andnot_si256(_mm256_cmpeq_epi16(mag, zero), _mm256_set1_epi16(-1));
    const __m256i keep = _mm256_and_si256(_mm256_and_si256(below1, below2), present);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), _mm256_and_si256(keep, mag));
    // Two mask bits a pixel, eight a quarter.
    uint32_t ties = uint32_t(_mm256_movemask_epi8(_mm256_and_si256(_mm256_or_si256(tie1, tie2), present)));
    if (ties == 0) continue;
    Keep(inputs.A, a), Keep(inputs.B, b), Keep(inputs.Mag, mag);
    Keep(inputs.G1, g1), Keep(inputs.G2, g2), Keep(inputs.G3, g3), Keep(inputs.G4, g4);
    for (int32_t q = 0; q < 4; ++q)
      if ((ties >> (8 * q)) & 0xFF) PlainQuarter(inputs, q, out + x);
  }
  SuppressPlain(up, here, down, mUp, m, mDown, x, to, out);
}

// Each set of 64 candidates compared in four steps of 16 at each threshold.
TL_LANES256 void BitsWide(const uint16_t* c, int32_t w, int32_t fromWord, uint16_t low, uint16_t high, Word* weak,
                          Word* strong) {
  const __m256i lo = _mm256_set1_epi16(int16_t(low)), hi = _mm256_set1_epi16(int16_t(high));
  int32_t k = fromWord;
  for (; int64_t(k) * 64 + 64 <= w; ++k) {
    const uint16_t* p = c + ptrdiff_t(k) * 64;
    Word weakBits = 0, strongBits = 0;
    for (int32_t half = 0; half < 2; ++half) {
      const __m256i a = Load(p + 32 * half), b = Load(p + 32 * half + 16);
      weakBits |= Word(MaskBits(AtLeast(a, lo), AtLeast(b, lo))) << (32 * half);
      strongBits |= Word(MaskBits(AtLeast(a, hi), AtLeast(b, hi))) << (32 * half);
    }
    weak[k] = weakBits;
    strong[k] = strongBits;
  }
  BitsPlain(c, w, k, low, high, weak, strong);
}

}  // namespace canny

#endif
