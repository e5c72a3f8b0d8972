// The 256- and 512-bit forms of glass tiles' samples: PutChunk's cells (tile.cpp) of four
// or eight pixels at a time from tangents by the addition formula, the lanes it cannot
// settle made again with the library tangent, so the cells are those of the library
// tangent everywhere. One body (tile_put_lanes.inc) serves both widths, each over its own
// set of lane operations; the nine bilinear sums have a 256-bit form only.
#include "filters/distortion/tile_lanes.h"

#ifdef TL_HAVE_LANES
#include <immintrin.h>

#include <cstring>

namespace glasstile {

namespace {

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

namespace {

// The lane operations the body of the samples takes, at each width: the same
// operations in the same order, so both widths give the same values lane by lane.
constexpr int kNearest = _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC;

struct Lanes4 {
  using V = __m256d;
  using Mask = __m256d;
  static constexpr int32_t kCount = 4;
  TL_LANES256 static V Set(double v) { return _mm256_set1_pd(v); }
  TL_LANES256 static V Load(const double* p) { return _mm256_loadu_pd(p); }
  TL_LANES256 static V FirstCounts() { return _mm256_set_pd(3, 2, 1, 0); }
  TL_LANES256 static V Add(V a, V b) { return _mm256_add_pd(a, b); }
  TL_LANES256 static V Sub(V a, V b) { return _mm256_sub_pd(a, b); }
  TL_LANES256 static V Mul(V a, V b) { return _mm256_mul_pd(a, b); }
  TL_LANES256 static V Div(V a, V b) { return _mm256_div_pd(a, b); }
  TL_LANES256 static V Abs(V a) { return _mm256_and_pd(a, _mm256_castsi256_pd(_mm256_set1_epi64x(0x7FFFFFFFFFFFFFFF))); }
  TL_LANES256 static V Nearest(V a) { return _mm256_round_pd(a, kNearest); }
  template <int kPredicate>
  TL_LANES256 static Mask Compare(V a, V b) {
    return _mm256_cmp_pd(a, b, kPredicate);
  }
  // b where m holds, a elsewhere.
  TL_LANES256 static V Blend(Mask m, V a, V b) { return _mm256_blendv_pd(a, b, m); }
  TL_LANES256 static Mask Both(Mask a, Mask b) { return _mm256_and_pd(a, b); }
  TL_LANES256 static Mask Either(Mask a, Mask b) { return _mm256_or_pd(a, b); }
  TL_LANES256 static unsigned Bits(Mask m) { return unsigned(_mm256_movemask_pd(m)); }
  TL_LANES256 static void StoreInts(int32_t* p, V v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm256_cvtpd_epi32(v));
  }
};

// The zero-masked forms of every lane, without the undefined inputs of the plain ones.
struct Lanes8 {
  using V = __m512d;
  using Mask = __mmask8;
  static constexpr int32_t kCount = 8;
  static constexpr __mmask8 kAll = 0xFF;
  TL_LANES512 static V Set(double v) { return _mm512_set1_pd(v); }
  TL_LANES512 static V Load(const double* p) { return _mm512_loadu_pd(p); }
  TL_LANES512 static V FirstCounts() { return _mm512_set_pd(7, 6, 5, 4, 3, 2, 1, 0); }
  TL_LANES512 static V Add(V a, V b) { return _mm512_add_pd(a, b); }
  TL_LANES512 static V Sub(V a, V b) { return _mm512_sub_pd(a, b); }
  TL_LANES512 static V Mul(V a, V b) { return _mm512_mul_pd(a, b); }
  TL_LANES512 static V Div(V a, V b) { return _mm512_div_pd(a, b); }
  TL_LANES512 static V Abs(V a) { return _mm512_and_pd(a, _mm512_castsi512_pd(_mm512_set1_epi64(0x7FFFFFFFFFFFFFFF))); }
  TL_LANES512 static V Nearest(V a) { return _mm512_maskz_roundscale_pd(kAll, a, kNearest); }
  template <int kPredicate>
  TL_LANES512 static Mask Compare(V a, V b) {
    return _mm512_cmp_pd_mask(a, b, kPredicate);
  }
  TL_LANES512 static V Blend(Mask m, V a, V b) { return _mm512_mask_blend_pd(m, a, b); }
  TL_LANES512 static Mask Both(Mask a, Mask b) { return Mask(a & b); }
  TL_LANES512 static Mask Either(Mask a, Mask b) { return Mask(a | b); }
  TL_LANES512 static unsigned Bits(Mask m) { return unsigned(m); }
  TL_LANES512 static void StoreInts(int32_t* p, V v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), _mm512_maskz_cvtpd_epi32(kAll, v));
  }
};

namespace wide256 {
using L = Lanes4;
#define TL_TILE_FORM TL_LANES256
#include "filters/distortion/tile_put_lanes.inc"
#undef TL_TILE_FORM
}  // namespace wide256

namespace wide512 {
using L = Lanes8;
#define TL_TILE_FORM TL_LANES512
#include "filters/distortion/tile_put_lanes.inc"
#undef TL_TILE_FORM
}  // namespace wide512

}  // namespace

TL_LANES256 void PutFourWide(Cells& cells, int32_t i, const Distortion::Source& src, const TileMap& m, int32_t x,
                             double ox, double d, const double* colU, const double* colV, double rowU, double rowV,
                             double argError) {
  wide256::PutWide(cells, i, src, m, x, ox, d, colU, colV, rowU, rowV, argError);
}

TL_LANES512 void PutEightWide(Cells& cells, int32_t i, const Distortion::Source& src, const TileMap& m, int32_t x,
                              double ox, double d, const double* colU, const double* colV, double rowU, double rowV,
                              double argError) {
  wide512::PutWide(cells, i, src, m, x, ox, d, colU, colV, rowU, rowV, argError);
}

}  // namespace glasstile
#endif
