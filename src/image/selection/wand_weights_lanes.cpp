// The wand's weights of a row in the 256-bit lanes: the bytes of PixelWeights::At for
// every pixel (the plain form, wand_weights.cpp), which decides the pixels between the
// bounds.
#include "image/selection/wand_weights_lanes.h"

#ifdef TL_HAVE_LANES
#include "base/byte_lanes.h"

namespace wand {

namespace {

using namespace ByteLanes;

TL_LANES256 inline __m256i LoadTwo(const uint8_t* low, const uint8_t* high) {
  return _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(low))),
                                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(high)), 1);
}

// The weights of 32 distances in two sets of 16-bit lanes (as unpacked from bytes):
// 255 up to `full`, 0 from `none` on; the bits of the pixels between come back in `between`.
TL_LANES256 inline __m256i Classify(__m256i dlo, __m256i dhi, __m256i fullPlusOne, __m256i noneMinusOne,
                                    uint32_t& between) {
  const __m256i flo = _mm256_cmpgt_epi16(fullPlusOne, dlo), fhi = _mm256_cmpgt_epi16(fullPlusOne, dhi);
  const __m256i nlo = _mm256_cmpgt_epi16(dlo, noneMinusOne), nhi = _mm256_cmpgt_epi16(dhi, noneMinusOne);
  between = ~uint32_t(_mm256_movemask_epi8(_mm256_packs_epi16(_mm256_or_si256(flo, nlo), _mm256_or_si256(fhi, nhi))));
  return _mm256_packs_epi16(flo, fhi);
}

// The two distances of bytes as 16-bit lanes, in the order Classify packs back.
TL_LANES256 inline void Widen(__m256i v, __m256i& lo, __m256i& hi) {
  lo = _mm256_unpacklo_epi8(v, _mm256_setzero_si256());
  hi = _mm256_unpackhi_epi8(v, _mm256_setzero_si256());
}

// Each kernel does the pixels it can a lane set at a time and leaves the pixels between
// the bounds (set in `between` of each set) to the table; it returns the pixels done.
template <class Redo>
TL_LANES256 int32_t Rgb24Wide(const uint8_t* p, int32_t n, uint8_t* out, int32_t b0, int32_t g0, int32_t r0,
                              int32_t full, int32_t none, Redo redo) {
  const __m256i s[3] = {_mm256_set1_epi8(char(b0)), _mm256_set1_epi8(char(g0)), _mm256_set1_epi8(char(r0))};
  const __m256i fullPlusOne = _mm256_set1_epi16(int16_t(full + 1)), noneMinusOne = _mm256_set1_epi16(int16_t(none - 1));
  int32_t i = 0;
  for (; i + 32 <= n; i += 32, p += 96) {
    const __m256i a = LoadTwo(p, p + 48), b = LoadTwo(p + 16, p + 64), c = LoadTwo(p + 32, p + 80);
    __m256i pos = _mm256_setzero_si256(), neg = _mm256_setzero_si256();
    for (int ch = 0; ch < 3; ++ch) {
      // The channel's shuffles of the three loads, the same in both halves.
      const __m128i* m = reinterpret_cast<const __m128i*>(kSplitShuffles.m[ch]);
      const __m256i v = _mm256_or_si256(
          _mm256_or_si256(_mm256_shuffle_epi8(a, _mm256_broadcastsi128_si256(_mm_load_si128(m))),
                          _mm256_shuffle_epi8(b, _mm256_broadcastsi128_si256(_mm_load_si128(m + 1)))),
          _mm256_shuffle_epi8(c, _mm256_broadcastsi128_si256(_mm_load_si128(m + 2))));
      pos = _mm256_max_epu8(pos, _mm256_subs_epu8(v, s[ch]));
      neg = _mm256_max_epu8(neg, _mm256_subs_epu8(s[ch], v));
    }
    __m256i plo, phi, nlo, nhi;
    Widen(pos, plo, phi);
    Widen(neg, nlo, nhi);
    uint32_t between;
    Store(out + i, Classify(_mm256_add_epi16(plo, nlo), _mm256_add_epi16(phi, nhi), fullPlusOne, noneMinusOne, between));
    for (; between; between &= between - 1) redo(i + int32_t(__builtin_ctz(between)));
  }
  return i;
}

template <class Redo>
TL_LANES256 int32_t GreyWide(const uint8_t* p, int32_t n, uint8_t* out, int32_t v0, int32_t full, int32_t none,
                             Redo redo) {
  const __m256i s = _mm256_set1_epi8(char(v0));
  const __m256i fullPlusOne = _mm256_set1_epi16(int16_t(full + 1)), noneMinusOne = _mm256_set1_epi16(int16_t(none - 1));
  int32_t i = 0;
  for (; i + 32 <= n; i += 32) {
    const __m256i v = Load(p + i);
    __m256i lo, hi;
    Widen(_mm256_or_si256(_mm256_subs_epu8(v, s), _mm256_subs_epu8(s, v)), lo, hi);
    uint32_t between;
    Store(out + i, Classify(lo, hi, fullPlusOne, noneMinusOne, between));
    for (; between; between &= between - 1) redo(i + int32_t(__builtin_ctz(between)));
  }
  return i;
}

// The largest of the three low bytes of each 32-bit lane (the top byte 0).
TL_LANES256 inline __m256i LargestColourByte(__m256i v, __m256i low) {
  return _mm256_and_si256(_mm256_max_epu8(v, _mm256_max_epu8(_mm256_srli_epi32(v, 8), _mm256_srli_epi32(v, 16))), low);
}

// Eight 32-bit pixels a set: the colour distance in 32-bit lanes, or the alpha where the
// seed is clear; a clear pixel beside an opaque seed is never taken.
template <class Redo>
TL_LANES256 int32_t Argb32Wide(const uint8_t* p, int32_t n, uint8_t* out, uint32_t seed, int32_t full, int32_t none,
                               Redo redo) {
  const __m256i s = _mm256_set1_epi32(int32_t(seed)), colour = _mm256_set1_epi32(0x00FFFFFF),
                low = _mm256_set1_epi32(0xFF), zero = _mm256_setzero_si256();
  const __m256i fullPlusOne = _mm256_set1_epi32(full + 1), noneMinusOne = _mm256_set1_epi32(none - 1);
  const __m256i gather = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
  const bool clearSeed = (seed >> 24) == 0;
  int32_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i x = Load(p + int64_t(i) * 4);
    const __m256i alpha = _mm256_srli_epi32(x, 24);
    __m256i d, never = zero;
    if (clearSeed) {
      d = alpha;
    } else {
      d = _mm256_add_epi32(LargestColourByte(_mm256_and_si256(_mm256_subs_epu8(x, s), colour), low),
                           LargestColourByte(_mm256_and_si256(_mm256_subs_epu8(s, x), colour), low));
      never = _mm256_cmpeq_epi32(alpha, zero);
    }
    const __m256i f = _mm256_andnot_si256(never, _mm256_cmpgt_epi32(fullPlusOne, d));
    const __m256i o = _mm256_or_si256(never, _mm256_cmpgt_epi32(d, noneMinusOne));
    // Lane k's byte to byte k: packs within each half, then the halves' words together.
    const __m256i packed = _mm256_packs_epi16(_mm256_packs_epi32(f, zero), zero);
    const __m256i joined = _mm256_permutevar8x32_epi32(packed, gather);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm256_castsi256_si128(joined));
    uint32_t between = ~uint32_t(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_or_si256(f, o)))) & 0xFFu;
    for (; between; between &= between - 1) redo(i + int32_t(__builtin_ctz(between)));
  }
  return i;
}

}  // namespace

TL_LANES256 int32_t RowWide(const PixelWeights& weights, const SeedBounds& s, const uint8_t* p, int32_t n,
                            uint8_t* out) {
  auto redo = [&](int32_t k) { out[k] = weights.At(p + int64_t(k) * s.bytes); };
  if (s.bytes == 3) return Rgb24Wide(p, n, out, s.b0, s.g0, s.r0, s.full, s.none, redo);
  if (s.bytes == 1) return GreyWide(p, n, out, s.b0, s.full, s.none, redo);
  return Argb32Wide(p, n, out, uint32_t(s.b0) | uint32_t(s.g0) << 8 | uint32_t(s.r0) << 16 | uint32_t(s.a0) << 24,
                    s.full, s.none, redo);
}

}  // namespace wand
#endif
