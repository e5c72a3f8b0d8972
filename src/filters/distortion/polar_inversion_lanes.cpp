// The 256-bit form of a row of polar inversion: the bytes of InversionPixels
// (polar_inversion.cpp), the source positions four at a time, the sums of eight pixels
// from gathered words.
#include "filters/distortion/polar_inversion_lanes.h"

#ifdef TL_HAVE_LANES
#include <immintrin.h>

#include <algorithm>
#include <cmath>

#include "filters/distortion/polar_inversion.h"

namespace polarinversion {

namespace {

// Whole positions below this wrap in single precision; the rest are left to InversionIndex.
constexpr double kNearWrap = 4194304.0;  // 2^22

// The source columns and rows of InversionIndex for four positions each, columns in the
// low half, rows in the high half; `slow` is set where a lane is left to InversionIndex.
//
// The wrap in one step: with mod the true modulo, a position r >= 0 becomes mod(r) and a
// negative one r + (1 - r / size, truncated) size - 1 = size - 1 - mod(-r), which is
// mod(r - 1). Whole numbers below 2^22 and their products with sizes below 2^22 are
// exact in single precision, so both axes take one pass of eight lanes; the quotient,
// from the reciprocal, is at most one off, which one correction each way mends.
TL_LANES256 inline __m256i WrappedIndices(__m256d sx, __m256d sy, __m256 size, __m256 reciprocal, bool& slow) {
  constexpr int kNearest = _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC;
  const __m256d rx = _mm256_round_pd(sx, kNearest), ry = _mm256_round_pd(sy, kNearest);
  const __m256d absMask = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7FFFFFFFFFFFFFFF)), near = _mm256_set1_pd(kNearWrap);
  const __m256d nearBoth = _mm256_and_pd(_mm256_cmp_pd(_mm256_and_pd(rx, absMask), near, _CMP_LT_OQ),
                                         _mm256_cmp_pd(_mm256_and_pd(ry, absMask), near, _CMP_LT_OQ));
  slow = _mm256_movemask_pd(nearBoth) != 15;
  const __m256 zero = _mm256_setzero_ps();
  // Far lanes give anything here; they are replaced.
  __m256 r = _mm256_set_m128(_mm256_cvtpd_ps(ry), _mm256_cvtpd_ps(rx));
  r = _mm256_sub_ps(r, _mm256_and_ps(_mm256_set1_ps(1), _mm256_cmp_ps(r, zero, _CMP_LT_OQ)));
  const __m256 q = _mm256_round_ps(_mm256_mul_ps(r, reciprocal), _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
  __m256 m = _mm256_sub_ps(r, _mm256_mul_ps(q, size));
  m = _mm256_add_ps(m, _mm256_and_ps(size, _mm256_cmp_ps(m, zero, _CMP_LT_OQ)));
  m = _mm256_sub_ps(m, _mm256_and_ps(size, _mm256_cmp_ps(m, size, _CMP_GE_OQ)));
  return _mm256_cvtps_epi32(m);
}

// The source indices of InversionIndex with the edge repeated, laid out the same way.
TL_LANES256 inline __m256i HeldIndices(__m256d sx, __m256d sy, int32_t w, int32_t h) {
  auto held = [](__m256d s, int32_t size) TL_LANES256 {
    __m256d r = _mm256_round_pd(s, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    // NaN is taken as 0 like InversionIndex does; the clamp holds every other position.
    r = _mm256_and_pd(r, _mm256_cmp_pd(r, r, _CMP_ORD_Q));
    return _mm256_cvtpd_epi32(_mm256_max_pd(_mm256_min_pd(r, _mm256_set1_pd(size - 1)), _mm256_setzero_pd()));
  };
  return _mm256_set_m128i(held(sy, h), held(sx, w));
}

// The copy's byte offsets of the source pixels of the samples of up to kChunk pixels,
// sample i of pixel j at i * n + j (the copy is below 2^31 bytes).
struct InversionOffsets {
  alignas(32) int32_t At[kMaxQuality * kMaxQuality * kChunk];
};

// The constants of the lanes: the sizes and their reciprocals for the wrap, columns in
// the low half and rows in the high half, and the bytes a column and a row step.
struct LaneSizes {
  __m256 Size, Reciprocal;
  __m256i Step;
};

// The lanes of cells (columns low, rows high) whose positions are too far for
// WrappedIndices, taken from InversionIndex.
__attribute__((noinline)) TL_LANES256 __m256i FixFarLanes(__m256i cells, __m256d sx, __m256d sy, int32_t w, int32_t h) {
  alignas(32) double px[4], py[4];
  alignas(32) int32_t c[8];
  _mm256_store_pd(px, sx);
  _mm256_store_pd(py, sy);
  _mm256_store_si256(reinterpret_cast<__m256i*>(c), cells);
  for (int32_t l = 0; l < 4; ++l) {
    if (!(std::fabs(std::nearbyint(px[l])) < kNearWrap)) c[l] = Distortion::InversionIndex(px[l], w, true);
    if (!(std::fabs(std::nearbyint(py[l])) < kNearWrap)) c[4 + l] = Distortion::InversionIndex(py[l], h, true);
  }
  return _mm256_load_si256(reinterpret_cast<const __m256i*>(c));
}

// The constants of sample i of a row.
struct SampleConstants {
  __m256d Cx, Cy, R2, F, Ox, Dy, Dy2;
};

// Offsets of one sample of four pixels at d = x - cx (exact: whole numbers and halves),
// also returned.
TL_LANES256 inline __attribute__((always_inline)) __m128i PutFour(int32_t* at, const SampleConstants& k,
                                                                  const LaneSizes& z, bool wrap, int32_t w, int32_t h,
                                                                  __m256d d) {
  const __m256d one = _mm256_set1_pd(1);
  const __m256d dx = _mm256_add_pd(d, k.Ox);
  const __m256d q = _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(dx, dx), k.Dy2), _mm256_set1_pd(0.0001));
  const __m256d f = _mm256_add_pd(_mm256_mul_pd(_mm256_sub_pd(_mm256_div_pd(k.R2, q), one), k.F), one);
  const __m256d sx = _mm256_add_pd(_mm256_mul_pd(dx, f), k.Cx);
  const __m256d sy = _mm256_add_pd(_mm256_mul_pd(k.Dy, f), k.Cy);
  __m256i cells;
  if (wrap) {
    bool slow;
    cells = WrappedIndices(sx, sy, z.Size, z.Reciprocal, slow);
    if (slow) cells = FixFarLanes(cells, sx, sy, w, h);
  } else {
    cells = HeldIndices(sx, sy, w, h);
  }
  const __m256i bytes = _mm256_mullo_epi32(cells, z.Step);
  const __m128i offsets = _mm_add_epi32(_mm256_castsi256_si128(bytes), _mm256_extracti128_si256(bytes, 1));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(at), offsets);
  return offsets;
}

// Eight pixels j .. j + 7 of a chunk of n: each sample's source pixels are gathered as
// words (none of them past the copy's end), blue and red summed in the halves of one
// lane, green and alpha in another (kN x 255 < 2^16), then divided like AverageInto.
template <int kBpp, int32_t kN>
TL_LANES256 void SumEight(const uint8_t* base, const int32_t* at, int32_t n, uint8_t* out) {
  const __m256i low = _mm256_set1_epi32(kBpp == 1 ? 0xFF : 0x00FF00FF);
  __m256i first = _mm256_setzero_si256(), second = _mm256_setzero_si256();
  for (int32_t i = 0; i < kN; ++i) {
    const __m256i offsets = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + i * n));
    const __m256i words = _mm256_i32gather_epi32(reinterpret_cast<const int*>(base), offsets, 1);
    first = _mm256_add_epi32(first, _mm256_and_si256(words, low));
    if (kBpp > 1) second = _mm256_add_epi32(second, _mm256_and_si256(_mm256_srli_epi32(words, 8), low));
  }
  alignas(32) uint32_t a[8], b[8];
  _mm256_store_si256(reinterpret_cast<__m256i*>(a), first);
  _mm256_store_si256(reinterpret_cast<__m256i*>(b), second);
  for (int32_t p = 0; p < 8; ++p, out += kBpp) {
    if (kBpp == 1) {
      out[0] = uint8_t(a[p] / kN);
      continue;
    }
    out[0] = uint8_t((a[p] & 0xFFFF) / kN);
    out[1] = uint8_t((b[p] & 0xFFFF) / kN);
    out[2] = uint8_t((a[p] >> 16) / kN);
    if (kBpp == 4) out[3] = uint8_t((b[p] >> 16) / kN);
  }
}

}  // namespace

template <int kBpp, int32_t kN>
TL_LANES256 void InversionRowWide(const SourceCopy& src, const Inversion& inv, int32_t w, int32_t h, int32_t y,
                                  int32_t x0, int32_t x1, uint8_t* out) {
  thread_local InversionOffsets cells;
  const uint8_t* base = src.At(0, 0);
  const int32_t stride = int32_t(src.Stride);
  // A word read at a pixel past this offset would run off the copy.
  const int32_t lastWord = int32_t(src.Stride * h - 4);
  const __m128 sizeX = _mm_set1_ps(float(w)), sizeY = _mm_set1_ps(float(h));
  const LaneSizes z{_mm256_set_m128(sizeY, sizeX), _mm256_set_m128(_mm_set1_ps(1.0f / h), _mm_set1_ps(1.0f / w)),
                    _mm256_set_m128i(_mm_set1_epi32(stride), _mm_set1_epi32(kBpp))};
  for (int32_t first = x0; first <= x1; first += kChunk) {
    const int32_t n = std::min(kChunk, x1 - first + 1);
    __m128i highest = _mm_setzero_si128();
    for (int32_t i = 0; i < kN; ++i) {
      const double dy = (y - inv.Cy) - inv.Oy[i];
      const SampleConstants k{_mm256_set1_pd(inv.Cx), _mm256_set1_pd(inv.Cy),    _mm256_set1_pd(inv.R2),
                              _mm256_set1_pd(inv.F),  _mm256_set1_pd(inv.Ox[i]), _mm256_set1_pd(dy),
                              _mm256_set1_pd(dy * dy)};
      // x - cx of four pixels, stepped by four (exact, like the subtraction).
      __m256d d = _mm256_sub_pd(_mm256_add_pd(_mm256_set1_pd(first), _mm256_set_pd(3, 2, 1, 0)), k.Cx);
      const __m256d four = _mm256_set1_pd(4);
      int32_t j = 0;
      for (; j + 4 <= n; j += 4, d = _mm256_add_pd(d, four))
        highest = _mm_max_epi32(highest, PutFour(cells.At + i * n + j, k, z, inv.Wrap, w, h, d));
      for (; j < n; ++j) {
        double sx, sy;
        InversionSource(inv, (first + j - inv.Cx) + inv.Ox[i], dy, sx, sy);
        cells.At[i * n + j] =
            Distortion::InversionIndex(sy, h, inv.Wrap) * stride + Distortion::InversionIndex(sx, w, inv.Wrap) * kBpp;
        highest = _mm_max_epi32(highest, _mm_set1_epi32(cells.At[i * n + j]));
      }
    }
    highest = _mm_max_epi32(highest, _mm_shuffle_epi32(highest, 0x4E));
    highest = _mm_max_epi32(highest, _mm_shuffle_epi32(highest, 0xB1));
    int32_t j = 0;
    if (_mm_cvtsi128_si32(highest) <= lastWord)
      for (; j + 8 <= n; j += 8, out += 8 * kBpp) SumEight<kBpp, kN>(base, cells.At + j, n, out);
    for (; j < n; ++j, out += kBpp) AverageInto<kBpp, kN>(out, [&](int32_t i) { return base + cells.At[i * n + j]; });
  }
}

// Every bytes a pixel and count of samples the operation takes.
template void InversionRowWide<1, 1>(const SourceCopy&, const Inversion&, int32_t, int32_t, int32_t, int32_t, int32_t,
                                     uint8_t*);
template void InversionRowWide<1, 4>(const SourceCopy&, const Inversion&, int32_t, int32_t, int32_t, int32_t, int32_t,
                                     uint8_t*);
template void InversionRowWide<1, 9>(const SourceCopy&, const Inversion&, int32_t, int32_t, int32_t, int32_t, int32_t,
                                     uint8_t*);
template void InversionRowWide<1, 16>(const SourceCopy&, const Inversion&, int32_t, int32_t, int32_t, int32_t, int32_t,
                                      uint8_t*);
template void InversionRowWide<1, 25>(const SourceCopy&, const Inversion&, int32_t, int32_t, int32_t, int32_t, int32_t,
                                      uint8_t*);
template void InversionRowWide<3, 1>(const SourceCopy&, const Inversion&, int32_t, int32_t, int32_t, int32_t, int32_t,
                                     uint8_t*);
template void InversionRowWide<3, 4>(const SourceCopy&, const Inversion&, int32_t, int32_t, int32_t, int32_t, int32_t,
                                     uint8_t*);
template void InversionRowWide<3, 9>(const SourceCopy&, const Inversion&, int32_t, int32_t, int32_t, int32_t, int32_t,
                                     uint8_t*);
template void InversionRowWide<3, 16>(const SourceCopy&, const Inversion&, int32_t, int32_t, int32_t, int32_t, int32_t,
                                      uint8_t*);
template void InversionRowWide<3, 25>(const SourceCopy&, const Inversion&, int32_t, int32_t, int32_t, int32_t, int32_t,
                                      uint8_t*);
template void InversionRowWide<4, 1>(const SourceCopy&, const Inversion&, int32_t, int32_t, int32_t, int32_t, int32_t,
                                     uint8_t*);
template void InversionRowWide<4, 4>(const SourceCopy&, const Inversion&, int32_t, int32_t, int32_t, int32_t, int32_t,
                                     uint8_t*);
template void InversionRowWide<4, 9>(const SourceCopy&, const Inversion&, int32_t, int32_t, int32_t, int32_t, int32_t,
                                     uint8_t*);
template void InversionRowWide<4, 16>(const SourceCopy&, const Inversion&, int32_t, int32_t, int32_t, int32_t, int32_t,
                                      uint8_t*);
template void InversionRowWide<4, 25>(const SourceCopy&, const Inversion&, int32_t, int32_t, int32_t, int32_t, int32_t,
                                      uint8_t*);

}  // namespace polarinversion
#endif
