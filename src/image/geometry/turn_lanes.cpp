// The turn by any angle in the 512-bit lanes: the bytes of the plain sampling loop of
// rotate_any_angle.cpp, and its walk's positions.
#include "image/geometry/turn_lanes.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "base/simd.h"
#include "base/lanes512.h"

namespace TurnLanes {

#ifdef TL_HAVE_LANES
namespace {

using namespace Lanes512;

constexpr char Z = char(0x80);  // a zero byte in a shuffle

// Eight positions as the offsets of their top-left framed pixels, their 10-bit
// fractions and which of them lie inside.
struct Corners {
  __m256i Offset, Fx, Fy;
  __mmask8 Inside;
};

template <int B>
TL_LANES512 inline Corners CornersOf(const double* xs, const double* ys, __mmask8 lanes, __m512d right,
                                       __m512d bottom, __m256i stride) {
  const __m512d x = _mm512_maskz_loadu_pd(lanes, xs), y = _mm512_maskz_loadu_pd(lanes, ys);
  const __m512d low = _mm512_set1_pd(-1.0);
  __mmask8 in = _mm512_mask_cmp_pd_mask(lanes, x, low, _CMP_GE_OQ);
  in = _mm512_mask_cmp_pd_mask(in, x, right, _CMP_LT_OQ);
  in = _mm512_mask_cmp_pd_mask(in, y, low, _CMP_GE_OQ);
  in = _mm512_mask_cmp_pd_mask(in, y, bottom, _CMP_LT_OQ);
  // From -1 on, the truncation lowered below zero that the plain loop takes is the floor.
  const __m512d ix = Floor(x);
  const __m512d iy = Floor(y);
  const __m512d scale = _mm512_set1_pd(1024.0);
  Corners k;
  // Converted in the current rounding, halves to even: the same as adding 2^52 gives
  // for 0 to 1024.
  k.Fx = Round(_mm512_mul_pd(_mm512_sub_pd(x, ix), scale));
  k.Fy = Round(_mm512_mul_pd(_mm512_sub_pd(y, iy), scale));
  const __m256i one = _mm256_set1_epi32(1);
  const __m256i col = _mm256_add_epi32(Truncate(ix), one);
  const __m256i row = _mm256_add_epi32(Truncate(iy), one);
  __m256i colBytes = col;
  if (B == 3) colBytes = _mm256_add_epi32(col, _mm256_add_epi32(col, col));
  if (B == 4) colBytes = _mm256_slli_epi32(col, 2);
  // Lanes outside may hold any offset: their reads are masked off.
  k.Offset = _mm256_add_epi32(_mm256_mullo_epi32(row, stride), colBytes);
  k.Inside = in;
  return k;
}

// (1024 - f) in the low word and f in the high one, the weights of a pair of pixels.
TL_LANES512 inline __m256i PairWeights(__m256i f) {
  return _mm256_or_si256(_mm256_sub_epi32(_mm256_set1_epi32(1024), f), _mm256_slli_epi32(f, 16));
}

// The bits of four pixels, each spread over the four doublewords of its channels.
struct NibbleSpread {
  uint16_t m[16];
};
constexpr NibbleSpread MakeNibbleSpread() {
  NibbleSpread s{};
  for (int v = 0; v < 16; ++v)
    for (int p = 0; p < 4; ++p)
      if (v & (1 << p)) s.m[v] = uint16_t(s.m[v] | (0xF << (4 * p)));
  return s;
}
constexpr NibbleSpread kNibbleSpread = MakeNibbleSpread();

// Four pixels of B = 3 or 4 bytes, one to each 128-bit lane with a doubleword per channel.
template <int B>
struct FourPixels {
  __m512i Pairs, Drop, Back;
  TL_LANES512 explicit FourPixels(const uint8_t* back) {
    // Channel k: its byte in the pixel and in the one to its right, as two words.
    const char c3 = B == 4 ? 3 : Z, r3 = B == 4 ? 7 : Z;
    Pairs = Broadcast128(_mm_setr_epi8(0, Z, B, Z, 1, Z, B + 1, Z, 2, Z, B + 2, Z, c3, Z, r3, Z));
    Back = Broadcast128(_mm_setr_epi32(back[0], back[1], back[2], B == 4 ? back[3] : 0));
  }
  // pick: the pixels' 64-bit words, each twice; spread: their doublewords, each four times.
  TL_LANES512 void Blend(__m512i top, __m512i under, __m512i wx, __m512i gy, __m512i fy, __m512i pick,
                           __m512i spread, unsigned inside, uint8_t* out, int32_t bytes) const {
    const __m512i w = Permute32(spread, wx);
    const __m512i t = _mm512_madd_epi16(_mm512_shuffle_epi8(Permute64(pick, top), Pairs), w);
    const __m512i u = _mm512_madd_epi16(_mm512_shuffle_epi8(Permute64(pick, under), Pairs), w);
    const __m512i sum = _mm512_add_epi32(_mm512_mullo_epi32(t, Permute32(spread, gy)),
                                         _mm512_mullo_epi32(u, Permute32(spread, fy)));
    const __m512i v = _mm512_mask_mov_epi32(Back, kNibbleSpread.m[inside], ShiftRight32(sum, 20));
    __m128i bytesOut = LowBytes(v);
    if (B == 3) bytesOut = _mm_shuffle_epi8(bytesOut, _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, Z, Z, Z, Z));
    _mm_mask_storeu_epi8(out, __mmask16((1u << bytes) - 1), bytesOut);
  }
};

// The words of two rows at eight offsets, read one by one into the lanes (a gather
// takes longer on the processors at hand). Lanes outside read the block's first word,
// which the back colour replaces.
TL_LANES512 inline __m128i TwoWords(const uint8_t* a, const uint8_t* b) {
  long long va, vb;
  std::memcpy(&va, a, 8);
  std::memcpy(&vb, b, 8);
  return _mm_insert_epi64(_mm_cvtsi64_si128(va), vb, 1);
}
TL_LANES512 inline __m512i EightWords(const uint8_t* p, const int32_t* o) {
  const __m256i low = _mm256_inserti128_si256(_mm256_castsi128_si256(TwoWords(p + o[0], p + o[1])),
                                              TwoWords(p + o[2], p + o[3]), 1);
  const __m256i high = _mm256_inserti128_si256(_mm256_castsi128_si256(TwoWords(p + o[4], p + o[5])),
                                               TwoWords(p + o[6], p + o[7]), 1);
  return Join(low, high);
}
TL_LANES512 inline __m128i FourHalves(const uint8_t* p, const int32_t* o) {
  int32_t v[4];
  for (int i = 0; i < 4; ++i) std::memcpy(&v[i], p + o[i], 4);
  return _mm_insert_epi32(_mm_insert_epi32(_mm_insert_epi32(_mm_cvtsi32_si128(v[0]), v[1], 1), v[2], 2), v[3], 3);
}
TL_LANES512 inline __m256i EightHalves(const uint8_t* p, const int32_t* o) {
  return _mm256_inserti128_si256(_mm256_castsi128_si256(FourHalves(p, o)), FourHalves(p, o + 4), 1);
}
// The offsets with those of lanes outside set to 0, into eight words on a 32-byte
// boundary.
TL_LANES512 inline void OffsetsOf(__m256i offset, __mmask8 inside, int32_t* o) {
  assert(Simd::AlignedTo(o, 32));
  _mm256_store_si256(reinterpret_cast<__m256i*>(o), _mm256_maskz_mov_epi32(inside, offset));
}

// Three and four bytes a pixel: both pixels of a row pair come in one 64-bit read.
template <int B>
TL_LANES512 void SampleColour(const uint8_t* framed, int64_t stride, double right, double bottom,
                                const uint8_t* back, const double* xs, const double* ys, int32_t n, uint8_t* out) {
  const __m512d r = _mm512_set1_pd(right), b = _mm512_set1_pd(bottom);
  const __m256i strideLanes = _mm256_set1_epi32(int32_t(stride));
  const FourPixels<B> four(back);
  const __m512i firstPick = _mm512_setr_epi64(0, 0, 1, 1, 2, 2, 3, 3), lastPick = _mm512_setr_epi64(4, 4, 5, 5, 6, 6, 7, 7);
  const __m512i firstSpread = _mm512_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3);
  const __m512i lastSpread = _mm512_add_epi32(firstSpread, _mm512_set1_epi32(4));
  const __m256i full = _mm256_set1_epi32(1024);
  const uint8_t* below = framed + stride;
  for (int32_t i = 0; i < n; i += 8, out += 8 * B) {
    const int32_t m = std::min(8, n - i);
    const Corners k = CornersOf<B>(xs + i, ys + i, __mmask8((1u << m) - 1), r, b, strideLanes);
    alignas(32) int32_t o[8];
    OffsetsOf(k.Offset, k.Inside, o);
    const __m512i top = EightWords(framed, o), under = EightWords(below, o);
    const __m512i wx = _mm512_castsi256_si512(PairWeights(k.Fx));
    const __m512i fy = _mm512_castsi256_si512(k.Fy), gy = _mm512_castsi256_si512(_mm256_sub_epi32(full, k.Fy));
    four.Blend(top, under, wx, gy, fy, firstPick, firstSpread, k.Inside & 0xFu, out, std::min(m, 4) * B);
    if (m > 4) four.Blend(top, under, wx, gy, fy, lastPick, lastSpread, unsigned(k.Inside) >> 4, out + 4 * B, (m - 4) * B);
  }
}

// One byte a pixel: the pair comes in one 32-bit read, a pixel to a lane.
TL_LANES512 void SampleGrey(const uint8_t* framed, int64_t stride, double right, double bottom, uint8_t back,
                              const double* xs, const double* ys, int32_t n, uint8_t* out) {
  const __m512d r = _mm512_set1_pd(right), b = _mm512_set1_pd(bottom);
  const __m256i strideLanes = _mm256_set1_epi32(int32_t(stride));
  const __m256i pairs = _mm256_broadcastsi128_si256(_mm_setr_epi8(0, Z, 1, Z, 4, Z, 5, Z, 8, Z, 9, Z, 12, Z, 13, Z));
  const __m256i backLanes = _mm256_set1_epi32(back), full = _mm256_set1_epi32(1024);
  const uint8_t* below = framed + stride;
  for (int32_t i = 0; i < n; i += 8, out += 8) {
    const int32_t m = std::min(8, n - i);
    const __mmask8 lanes = __mmask8((1u << m) - 1);
    const Corners k = CornersOf<1>(xs + i, ys + i, lanes, r, b, strideLanes);
    alignas(32) int32_t o[8];
    OffsetsOf(k.Offset, k.Inside, o);
    const __m256i top = EightHalves(framed, o), under = EightHalves(below, o);
    const __m256i wx = PairWeights(k.Fx);
    const __m256i t = _mm256_madd_epi16(_mm256_shuffle_epi8(top, pairs), wx);
    const __m256i u = _mm256_madd_epi16(_mm256_shuffle_epi8(under, pairs), wx);
    const __m256i sum = _mm256_add_epi32(_mm256_mullo_epi32(t, _mm256_sub_epi32(full, k.Fy)), _mm256_mullo_epi32(u, k.Fy));
    const __m256i v = _mm256_mask_mov_epi32(backLanes, k.Inside, _mm256_srli_epi32(sum, 20));
    _mm_mask_storeu_epi8(out, __mmask16(lanes), LowBytes(v));
  }
}

TL_LANES512 void WalkFour(const double* x, const double* y, double c, double s, int32_t n, double* xs, double* ys,
                            int32_t pitch) {
  // One lane a coordinate: the x of the four rows, then their y.
  __m512d v = _mm512_setr_pd(x[0], x[1], x[2], x[3], y[0], y[1], y[2], y[3]);
  const __m512d step = _mm512_setr_pd(c, c, c, c, s, s, s, s);
  for (int32_t k = 0; k <= n; k += 8) {
    __m512d column[8];
    for (int j = 0; j < 8; ++j) {
      column[j] = v;
      v = _mm512_add_pd(v, step);
    }
    Transpose8(column);
    for (int i = 0; i < 4; ++i) {
      _mm512_storeu_pd(xs + i * pitch + k, column[i]);
      _mm512_storeu_pd(ys + i * pitch + k, column[4 + i]);
    }
  }
}

void SampleRun(int b, const uint8_t* framed, int64_t stride, double right, double bottom, const uint8_t* back,
               const double* xs, const double* ys, int32_t n, uint8_t* out) {
  switch (b) {
    case 1: SampleGrey(framed, stride, right, bottom, back[0], xs, ys, n, out); break;
    case 3: SampleColour<3>(framed, stride, right, bottom, back, xs, ys, n, out); break;
    case 4: SampleColour<4>(framed, stride, right, bottom, back, xs, ys, n, out); break;
    default: break;
  }
}

}  // namespace
#endif

Forms FormsAt(Simd::Level level) {
#ifdef TL_HAVE_LANES
  if (level >= Simd::kAvx512) return {SampleRun, WalkFour};
#endif
  (void)level;
  return {};
}

}  // namespace TurnLanes
