// The 256- and 512-bit forms of glass tiles' samples: PutChunk's cells (tile.cpp) of four
// or eight pixels at a time from tangents by the addition formula, the lanes it cannot settle made again
// with the library tangent, so the cells are those of the library tangent everywhere.
#include "filters/distortion/tile_lanes.h"

#ifdef TL_HAVE_LANES
#include <immintrin.h>

#include <cstring>

namespace glasstile {

namespace {

// SampleCells::Put of samples i .. i + 3 at the positions of the lanes; NaN is taken as
// 0 like Put does.
TL_LANES256 inline void PutCells(Cells& cells, int32_t i, __m256d w, __m256d h, __m256d sx, __m256d sy) {
  const __m256d zero = _mm256_setzero_pd(), half = _mm256_set1_pd(0.5), scale = _mm256_set1_pd(1024);
  const __m256d one = _mm256_set1_pd(1);
  sx = _mm256_blendv_pd(zero, sx, _mm256_cmp_pd(sx, zero, _CMP_GE_OQ));
  sx = _mm256_blendv_pd(sx, _mm256_sub_pd(w, one), _mm256_cmp_pd(sx, w, _CMP_GE_OQ));
  sy = _mm256_blendv_pd(zero, sy, _mm256_cmp_pd(sy, zero, _CMP_GE_OQ));
  sy = _mm256_blendv_pd(sy, _mm256_sub_pd(h, one), _mm256_cmp_pd(sy, h, _CMP_GE_OQ));
  constexpr int kNearest = _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC;
  const __m256d ix = _mm256_round_pd(_mm256_sub_pd(sx, half), kNearest);
  const __m256d iy = _mm256_round_pd(_mm256_sub_pd(sy, half), kNearest);
  const __m256d fx = _mm256_round_pd(_mm256_mul_pd(_mm256_sub_pd(sx, ix), scale), kNearest);
  const __m256d fy = _mm256_round_pd(_mm256_mul_pd(_mm256_sub_pd(sy, iy), scale), kNearest);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(cells.Ix + i), _mm256_cvtpd_epi32(ix));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(cells.Iy + i), _mm256_cvtpd_epi32(iy));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(cells.Fx + i), _mm256_cvtpd_epi32(fx));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(cells.Fy + i), _mm256_cvtpd_epi32(fy));
}

// tan(A + B) of four lanes from ta = tan A and tb = tan B, and a bound on its distance
// from the library tangent of an argument within argError of A + B. The bound takes the
// roundings of the sum, the product and the quotient (each within |T| 1e-15, or |T| |p| /
// |1 - p| 1e-15 where the denominator cancels), those of the two tangents (their share
// is at most (1 + T^2) 1.2e-16 each) and the argument's error through the derivative
// 1 + T^2, doubled as the derivative varies over so short a stretch. `outside` marks
// lanes whose tangent is so large that the stretch could reach a pole, and the quotients
// that overflowed.
TL_LANES256 inline __m256d TanOfSum(__m256d ta, __m256d tb, __m256d argError, __m256d& bound, __m256d& outside) {
  const __m256d absMask = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7FFFFFFFFFFFFFFF));
  const __m256d one = _mm256_set1_pd(1);
  const __m256d p = _mm256_mul_pd(ta, tb);
  const __m256d inv = _mm256_div_pd(one, _mm256_sub_pd(one, p));
  const __m256d tan = _mm256_mul_pd(_mm256_add_pd(ta, tb), inv);
  const __m256d at = _mm256_and_pd(tan, absMask);
  const __m256d cancel = _mm256_mul_pd(_mm256_and_pd(p, absMask), _mm256_and_pd(inv, absMask));
  const __m256d slope = _mm256_add_pd(one, _mm256_mul_pd(at, at));
  bound = _mm256_add_pd(
      _mm256_mul_pd(at, _mm256_add_pd(_mm256_set1_pd(1e-14), _mm256_mul_pd(cancel, _mm256_set1_pd(1e-15)))),
      _mm256_mul_pd(slope, _mm256_add_pd(_mm256_add_pd(argError, argError), _mm256_set1_pd(1e-15))));
  outside = _mm256_cmp_pd(_mm256_mul_pd(at, argError), _mm256_set1_pd(1e-3), _CMP_NLT_UQ);
  return tan;
}

// Lanes whose position s, off by at most e from the library's, could take another cell,
// fraction or clamp: within e of a multiple of 1/2048 (the boundaries of all three)
// while inside the clamp's reach.
TL_LANES256 inline __m256d NearABoundary(__m256d s, __m256d e, __m256d size) {
  const __m256d absMask = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7FFFFFFFFFFFFFFF));
  const __m256d inReach = _mm256_and_pd(_mm256_cmp_pd(s, _mm256_sub_pd(_mm256_setzero_pd(), e), _CMP_GE_OQ),
                                        _mm256_cmp_pd(s, _mm256_add_pd(size, e), _CMP_LT_OQ));
  const __m256d q = _mm256_mul_pd(s, _mm256_set1_pd(2048));
  const __m256d off =
      _mm256_and_pd(_mm256_sub_pd(q, _mm256_round_pd(q, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC)), absMask);
  return _mm256_and_pd(inReach, _mm256_cmp_pd(off, _mm256_mul_pd(e, _mm256_set1_pd(2048)), _CMP_NGT_UQ));
}

// The two neighbouring pixels at p, in the low bytes.
template <int kBpp>
TL_LANES256 inline __m128i LoadPixelPair(const uint8_t* p) {
  if constexpr (kBpp == 4) {
    uint64_t both;
    std::memcpy(&both, p, 8);
    return _mm_cvtsi64_si128(int64_t(both));
  } else {
    uint32_t low;
    uint16_t high;
    std::memcpy(&low, p, 4);
    std::memcpy(&high, p + 4, 2);
    return _mm_cvtsi64_si128(int64_t(low | uint64_t(high) << 32));
  }
}

}  // namespace

// Each sample's top row in the low half, its bottom row in the high half: every channel
// and its right neighbour side by side as 16-bit pairs, weighted by 1024 - fx and fx in
// one multiply-add, the two rows by 1024 - fy and fy, then summed and shifted as Add does.
template <int kBpp>
TL_LANES256 void AddNineWide(const Cells& cells, const Distortion::Source& src, int32_t j, int32_t n, int32_t* acc) {
  static_assert(kBpp == 3 || kBpp == 4);
  constexpr char z = char(0x80);
  const __m128i lanePairs = kBpp == 4 ? _mm_setr_epi8(0, z, 4, z, 1, z, 5, z, 2, z, 6, z, 3, z, 7, z)
                                      : _mm_setr_epi8(0, z, 3, z, 1, z, 4, z, 2, z, 5, z, z, z, z, z);
  const __m256i pairs = _mm256_broadcastsi128_si256(lanePairs);
  const uint8_t* base = src.Copy.At(0, 0);
  const int64_t stride = src.Copy.Stride;
  __m128i sum = _mm_setzero_si128();
  for (int32_t k = 0; k < kTaps; ++k) {
    const int32_t i = k * n + j;
    const uint8_t* p00 = base + cells.Iy[i] * stride + int64_t(cells.Ix[i]) * kBpp;
    const __m256i px =
        _mm256_inserti128_si256(_mm256_castsi128_si256(LoadPixelPair<kBpp>(p00)), LoadPixelPair<kBpp>(p00 + stride), 1);
    const int32_t fx = cells.Fx[i], fy = cells.Fy[i];
    const __m256i wx = _mm256_set1_epi32(int32_t(uint32_t(fx) << 16 | uint32_t(1024 - fx)));
    const __m256i rows = _mm256_madd_epi16(_mm256_shuffle_epi8(px, pairs), wx);
    const __m256i wy = _mm256_inserti128_si256(_mm256_set1_epi32(1024 - fy), _mm_set1_epi32(fy), 1);
    const __m256i both = _mm256_mullo_epi32(rows, wy);
    sum = _mm_add_epi32(
        sum, _mm_srai_epi32(_mm_add_epi32(_mm256_castsi256_si128(both), _mm256_extracti128_si256(both, 1)), 20));
  }
  alignas(16) int32_t out[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(out), sum);
  for (int c = 0; c < kBpp; ++c) acc[c] += out[c];
}

template void AddNineWide<3>(const Cells&, const Distortion::Source&, int32_t, int32_t, int32_t*);
template void AddNineWide<4>(const Cells&, const Distortion::Source&, int32_t, int32_t, int32_t*);

// Samples of four pixels x .. x + 3 at offset (ox, d0 - oy): the cells from the summed
// tangents, then the lanes it cannot settle made again with the library tangent.
TL_LANES256 void PutFourWide(Cells& cells, int32_t i, const Distortion::Source& src, const TileMap& m, int32_t x,
                             double ox, double d, const double* colU, const double* colV, double rowU, double rowV,
                             double argError) {
  const __m256d absMask = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7FFFFFFFFFFFFFFF));
  const __m256d cosA = _mm256_set1_pd(m.CosA), sinA = _mm256_set1_pd(m.SinA), nsinA = _mm256_set1_pd(-m.SinA);
  const __m256d c = _mm256_set1_pd(m.C), cx = _mm256_set1_pd(m.Cx), cy = _mm256_set1_pd(m.Cy);
  const __m256d vd = _mm256_set1_pd(d);
  const __m256d xs = _mm256_add_pd(_mm256_set1_pd(x), _mm256_set_pd(3, 2, 1, 0));
  const __m256d b = _mm256_add_pd(_mm256_sub_pd(xs, cx), _mm256_set1_pd(ox));
  const __m256d u = _mm256_add_pd(_mm256_mul_pd(cosA, b), _mm256_mul_pd(sinA, vd));
  const __m256d v = _mm256_add_pd(_mm256_mul_pd(nsinA, b), _mm256_mul_pd(cosA, vd));
  __m256d eu, ev, outU, outV;
  const __m256d error = _mm256_set1_pd(argError);
  const __m256d tu = TanOfSum(_mm256_loadu_pd(colU), _mm256_set1_pd(rowU), error, eu, outU);
  const __m256d tv = TanOfSum(_mm256_loadu_pd(colV), _mm256_set1_pd(rowV), error, ev, outV);
  const __m256d bu = _mm256_add_pd(u, _mm256_mul_pd(c, tu)), bv = _mm256_add_pd(v, _mm256_mul_pd(c, tv));
  const __m256d sx = _mm256_sub_pd(_mm256_add_pd(cx, _mm256_mul_pd(cosA, bu)), _mm256_mul_pd(sinA, bv));
  const __m256d sy = _mm256_add_pd(_mm256_add_pd(cy, _mm256_mul_pd(sinA, bu)), _mm256_mul_pd(cosA, bv));
  // How far the library's position can lie: the tangents' bounds through the bend, and a
  // few units of the last place of every term for the roundings that follow.
  const __m256d terms =
      _mm256_add_pd(_mm256_add_pd(_mm256_and_pd(cx, absMask), _mm256_and_pd(cy, absMask)),
                    _mm256_add_pd(_mm256_add_pd(_mm256_and_pd(bu, absMask), _mm256_and_pd(bv, absMask)),
                                  _mm256_add_pd(_mm256_and_pd(u, absMask), _mm256_and_pd(v, absMask))));
  const __m256d e = _mm256_add_pd(_mm256_mul_pd(_mm256_and_pd(c, absMask), _mm256_add_pd(eu, ev)),
                                  _mm256_mul_pd(_mm256_add_pd(terms, _mm256_set1_pd(1)), _mm256_set1_pd(4e-15)));
  const __m256d width = _mm256_set1_pd(src.W), height = _mm256_set1_pd(src.H);
  PutCells(cells, i, width, height, sx, sy);
  const __m256d redo =
      _mm256_or_pd(_mm256_or_pd(outU, outV), _mm256_or_pd(NearABoundary(sx, e, width), NearABoundary(sy, e, height)));
  const int bits = _mm256_movemask_pd(redo);
  if (bits == 0) return;
  for (int32_t l = 0; l < 4; ++l)
    if (bits & (1 << l)) {
      double ex, ey;
      m.Source((x + l - m.Cx) + ox, d, ex, ey);
      cells.Put(i + l, src, ex, ey);
    }
}

namespace {

// The 512-bit forms of PutCells, TanOfSum and NearABoundary: the same operations on
// eight lanes, in the same order; the zero-masked forms of every lane, without the
// undefined inputs of the plain ones.
constexpr __mmask8 kAll = 0xFF;

TL_LANES512 inline void PutCells8(Cells& cells, int32_t i, __m512d w, __m512d h, __m512d sx, __m512d sy) {
  const __m512d zero = _mm512_setzero_pd(), half = _mm512_set1_pd(0.5), scale = _mm512_set1_pd(1024);
  const __m512d one = _mm512_set1_pd(1);
  sx = _mm512_mask_blend_pd(_mm512_cmp_pd_mask(sx, zero, _CMP_GE_OQ), zero, sx);
  sx = _mm512_mask_blend_pd(_mm512_cmp_pd_mask(sx, w, _CMP_GE_OQ), sx, _mm512_sub_pd(w, one));
  sy = _mm512_mask_blend_pd(_mm512_cmp_pd_mask(sy, zero, _CMP_GE_OQ), zero, sy);
  sy = _mm512_mask_blend_pd(_mm512_cmp_pd_mask(sy, h, _CMP_GE_OQ), sy, _mm512_sub_pd(h, one));
  constexpr int kNearest = _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC;
  const __m512d ix = _mm512_maskz_roundscale_pd(kAll, _mm512_sub_pd(sx, half), kNearest);
  const __m512d iy = _mm512_maskz_roundscale_pd(kAll, _mm512_sub_pd(sy, half), kNearest);
  const __m512d fx = _mm512_maskz_roundscale_pd(kAll, _mm512_mul_pd(_mm512_sub_pd(sx, ix), scale), kNearest);
  const __m512d fy = _mm512_maskz_roundscale_pd(kAll, _mm512_mul_pd(_mm512_sub_pd(sy, iy), scale), kNearest);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(cells.Ix + i), _mm512_maskz_cvtpd_epi32(kAll, ix));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(cells.Iy + i), _mm512_maskz_cvtpd_epi32(kAll, iy));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(cells.Fx + i), _mm512_maskz_cvtpd_epi32(kAll, fx));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(cells.Fy + i), _mm512_maskz_cvtpd_epi32(kAll, fy));
}

TL_LANES512 inline __m512d TanOfSum8(__m512d ta, __m512d tb, __m512d argError, __m512d& bound, __mmask8& outside) {
  const __m512d absMask = _mm512_castsi512_pd(_mm512_set1_epi64(0x7FFFFFFFFFFFFFFF));
  const __m512d one = _mm512_set1_pd(1);
  const __m512d p = _mm512_mul_pd(ta, tb);
  const __m512d inv = _mm512_div_pd(one, _mm512_sub_pd(one, p));
  const __m512d tan = _mm512_mul_pd(_mm512_add_pd(ta, tb), inv);
  const __m512d at = _mm512_and_pd(tan, absMask);
  const __m512d cancel = _mm512_mul_pd(_mm512_and_pd(p, absMask), _mm512_and_pd(inv, absMask));
  const __m512d slope = _mm512_add_pd(one, _mm512_mul_pd(at, at));
  bound = _mm512_add_pd(
      _mm512_mul_pd(at, _mm512_add_pd(_mm512_set1_pd(1e-14), _mm512_mul_pd(cancel, _mm512_set1_pd(1e-15)))),
      _mm512_mul_pd(slope, _mm512_add_pd(_mm512_add_pd(argError, argError), _mm512_set1_pd(1e-15))));
  outside = _mm512_cmp_pd_mask(_mm512_mul_pd(at, argError), _mm512_set1_pd(1e-3), _CMP_NLT_UQ);
  return tan;
}

TL_LANES512 inline __mmask8 NearABoundary8(__m512d s, __m512d e, __m512d size) {
  const __m512d absMask = _mm512_castsi512_pd(_mm512_set1_epi64(0x7FFFFFFFFFFFFFFF));
  const __mmask8 inReach = _mm512_cmp_pd_mask(s, _mm512_sub_pd(_mm512_setzero_pd(), e), _CMP_GE_OQ) &
                           _mm512_cmp_pd_mask(s, _mm512_add_pd(size, e), _CMP_LT_OQ);
  const __m512d q = _mm512_mul_pd(s, _mm512_set1_pd(2048));
  const __m512d off =
      _mm512_and_pd(_mm512_sub_pd(q, _mm512_maskz_roundscale_pd(kAll, q, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC)), absMask);
  return inReach & _mm512_cmp_pd_mask(off, _mm512_mul_pd(e, _mm512_set1_pd(2048)), _CMP_NGT_UQ);
}

}  // namespace

// PutFourWide on eight pixels x .. x + 7.
TL_LANES512 void PutEightWide(Cells& cells, int32_t i, const Distortion::Source& src, const TileMap& m, int32_t x,
                              double ox, double d, const double* colU, const double* colV, double rowU, double rowV,
                              double argError) {
  const __m512d absMask = _mm512_castsi512_pd(_mm512_set1_epi64(0x7FFFFFFFFFFFFFFF));
  const __m512d cosA = _mm512_set1_pd(m.CosA), sinA = _mm512_set1_pd(m.SinA), nsinA = _mm512_set1_pd(-m.SinA);
  const __m512d c = _mm512_set1_pd(m.C), cx = _mm512_set1_pd(m.Cx), cy = _mm512_set1_pd(m.Cy);
  const __m512d vd = _mm512_set1_pd(d);
  const __m512d xs = _mm512_add_pd(_mm512_set1_pd(x), _mm512_set_pd(7, 6, 5, 4, 3, 2, 1, 0));
  const __m512d b = _mm512_add_pd(_mm512_sub_pd(xs, cx), _mm512_set1_pd(ox));
  const __m512d u = _mm512_add_pd(_mm512_mul_pd(cosA, b), _mm512_mul_pd(sinA, vd));
  const __m512d v = _mm512_add_pd(_mm512_mul_pd(nsinA, b), _mm512_mul_pd(cosA, vd));
  __m512d eu, ev;
  __mmask8 outU, outV;
  const __m512d error = _mm512_set1_pd(argError);
  const __m512d tu = TanOfSum8(_mm512_loadu_pd(colU), _mm512_set1_pd(rowU), error, eu, outU);
  const __m512d tv = TanOfSum8(_mm512_loadu_pd(colV), _mm512_set1_pd(rowV), error, ev, outV);
  const __m512d bu = _mm512_add_pd(u, _mm512_mul_pd(c, tu)), bv = _mm512_add_pd(v, _mm512_mul_pd(c, tv));
  const __m512d sx = _mm512_sub_pd(_mm512_add_pd(cx, _mm512_mul_pd(cosA, bu)), _mm512_mul_pd(sinA, bv));
  const __m512d sy = _mm512_add_pd(_mm512_add_pd(cy, _mm512_mul_pd(sinA, bu)), _mm512_mul_pd(cosA, bv));
  const __m512d terms =
      _mm512_add_pd(_mm512_add_pd(_mm512_and_pd(cx, absMask), _mm512_and_pd(cy, absMask)),
                    _mm512_add_pd(_mm512_add_pd(_mm512_and_pd(bu, absMask), _mm512_and_pd(bv, absMask)),
                                  _mm512_add_pd(_mm512_and_pd(u, absMask), _mm512_and_pd(v, absMask))));
  const __m512d e = _mm512_add_pd(_mm512_mul_pd(_mm512_and_pd(c, absMask), _mm512_add_pd(eu, ev)),
                                  _mm512_mul_pd(_mm512_add_pd(terms, _mm512_set1_pd(1)), _mm512_set1_pd(4e-15)));
  const __m512d width = _mm512_set1_pd(src.W), height = _mm512_set1_pd(src.H);
  PutCells8(cells, i, width, height, sx, sy);
  const unsigned bits = unsigned(outU | outV | NearABoundary8(sx, e, width) | NearABoundary8(sy, e, height));
  if (bits == 0) return;
  for (int32_t l = 0; l < 8; ++l)
    if (bits & (1u << l)) {
      double ex, ey;
      m.Source((x + l - m.Cx) + ox, d, ex, ey);
      cells.Put(i + l, src, ex, ey);
    }
}

}  // namespace glasstile
#endif
