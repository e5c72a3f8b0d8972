#pragma once
// Byte rows 32 at a time in the wide integer lanes, where the level offers them, and byte
// by byte elsewhere. A lane takes the same integer steps as the plain loop, so both give
// the same bytes; FormsAt picks the forms of a level.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/simd.h"
#include "base/pixel_math.h"

#ifdef TL_HAVE_LANES
#include <immintrin.h>
#endif

namespace ByteLanes {

#ifdef TL_HAVE_LANES
TL_LANES256 inline __m256i Load(const uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
TL_LANES256 inline void Store(uint8_t* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }

// d x w / 255 in 16-bit lanes, as (p + 1 + (p >> 8)) >> 8 for p = d x w up to 65025.
TL_LANES256 inline __m256i StepOf(__m256i d, __m256i w) {
  const __m256i p = _mm256_mullo_epi16(d, w);
  return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(p, _mm256_set1_epi16(1)), _mm256_srli_epi16(p, 8)), 8);
}

// BlendByMaskFast of 32 bytes: old moves toward new by |new - old| x m / 255.
TL_LANES256 inline __m256i BlendByMask(__m256i old, __m256i now, __m256i m) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i diff = _mm256_or_si256(_mm256_subs_epu8(now, old), _mm256_subs_epu8(old, now));
  const __m256i up = _mm256_cmpeq_epi8(_mm256_max_epu8(now, old), now);
  const __m256i qlo = StepOf(_mm256_unpacklo_epi8(diff, zero), _mm256_unpacklo_epi8(m, zero));
  const __m256i qhi = StepOf(_mm256_unpackhi_epi8(diff, zero), _mm256_unpackhi_epi8(m, zero));
  const __m256i q = _mm256_packus_epi16(qlo, qhi);
  return _mm256_blendv_epi8(_mm256_subs_epu8(old, q), _mm256_adds_epu8(old, q), up);
}

// Byte j of 32 bytes k of the spread of 32 pixels over three bytes each: the index of
// its pixel in the 16 bytes its lane is given (the low half, both halves, the high half).
struct SpreadShuffles {
  alignas(32) uint8_t m[3][32];
};
constexpr SpreadShuffles MakeSpreadShuffles() {
  SpreadShuffles s{};
  for (int k = 0; k < 3; ++k)
    for (int j = 0; j < 32; ++j) {
      const int pixel = (32 * k + j) / 3;
      const bool high = k == 2 || (k == 1 && j >= 16);
      s.m[k][j] = uint8_t(high ? pixel - 16 : pixel);
    }
  return s;
}
inline constexpr SpreadShuffles kSpreadShuffles = MakeSpreadShuffles();

TL_LANES256 inline int32_t SpreadThreeWide(const uint8_t* one, int32_t n, uint8_t* out) {
  const __m256i* m = reinterpret_cast<const __m256i*>(kSpreadShuffles.m);
  int32_t i = 0;
  for (; i + 32 <= n; i += 32, out += 96) {
    const __m256i v = Load(one + i);
    const __m256i low = _mm256_permute2x128_si256(v, v, 0x00), high = _mm256_permute2x128_si256(v, v, 0x11);
    Store(out, _mm256_shuffle_epi8(low, _mm256_load_si256(m)));
    Store(out + 32, _mm256_shuffle_epi8(v, _mm256_load_si256(m + 1)));
    Store(out + 64, _mm256_shuffle_epi8(high, _mm256_load_si256(m + 2)));
  }
  return i;
}

TL_LANES256 inline int32_t SpreadFourWide(const uint8_t* one, int32_t n, uint32_t pattern, uint8_t* out) {
  const __m256i times = _mm256_set1_epi32(int32_t(pattern));
  int32_t i = 0;
  for (; i + 8 <= n; i += 8, out += 32) {
    const __m256i v = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(one + i)));
    Store(out, _mm256_mullo_epi32(v, times));
  }
  return i;
}

// Shuffles of 16 pixels of three bytes (48 bytes in three loads) into the 16 bytes of
// each channel: table [c][k] picks channel c's bytes of load k (-1 elsewhere).
struct ThreeShuffles {
  alignas(16) int8_t m[3][3][16];
};
constexpr ThreeShuffles MakeThreeShuffles() {
  ThreeShuffles s{};
  for (int c = 0; c < 3; ++c)
    for (int k = 0; k < 3; ++k)
      for (int j = 0; j < 16; ++j) {
        const int from = 3 * j + c - 16 * k;  // byte of load k holding pixel j's channel c
        s.m[c][k][j] = int8_t(from >= 0 && from < 16 ? from : -1);
      }
  return s;
}
inline constexpr ThreeShuffles kSplitShuffles = MakeThreeShuffles();

// The inverse: table [k][c] puts channel c's bytes in their places of output k.
constexpr ThreeShuffles MakeJoinShuffles() {
  ThreeShuffles s{};
  for (int k = 0; k < 3; ++k)
    for (int c = 0; c < 3; ++c)
      for (int j = 0; j < 16; ++j) {
        const int b = 16 * k + j;  // output byte b is channel b % 3 of pixel b / 3
        s.m[k][c][j] = int8_t(b % 3 == c ? b / 3 : -1);
      }
  return s;
}
inline constexpr ThreeShuffles kJoinShuffles = MakeJoinShuffles();

TL_LANES256 inline int32_t SplitThreeWide(const uint8_t* px, int32_t n, uint8_t* c0, uint8_t* c1, uint8_t* c2) {
  const __m128i* m = reinterpret_cast<const __m128i*>(kSplitShuffles.m);
  uint8_t* out[3] = {c0, c1, c2};
  int32_t i = 0;
  for (; i + 16 <= n; i += 16, px += 48) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px + 16));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px + 32));
    for (int c = 0; c < 3; ++c) {
      const __m128i v = _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(a, _mm_load_si128(m + 3 * c)),
                                                  _mm_shuffle_epi8(b, _mm_load_si128(m + 3 * c + 1))),
                                     _mm_shuffle_epi8(d, _mm_load_si128(m + 3 * c + 2)));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out[c] + i), v);
    }
  }
  return i;
}

TL_LANES256 inline int32_t JoinThreeWide(const uint8_t* c0, const uint8_t* c1, const uint8_t* c2, int32_t n,
                                         uint8_t* px) {
  const __m128i* m = reinterpret_cast<const __m128i*>(kJoinShuffles.m);
  int32_t i = 0;
  for (; i + 16 <= n; i += 16, px += 48) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c0 + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c1 + i));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c2 + i));
    for (int k = 0; k < 3; ++k) {
      const __m128i v = _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(a, _mm_load_si128(m + 3 * k)),
                                                  _mm_shuffle_epi8(b, _mm_load_si128(m + 3 * k + 1))),
                                     _mm_shuffle_epi8(d, _mm_load_si128(m + 3 * k + 2)));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(px + 16 * k), v);
    }
  }
  return i;
}

TL_LANES256 inline size_t BlendBytesWide(uint8_t* dst, const uint8_t* blended, const uint8_t* w, size_t n) {
  size_t j = 0;
  for (; j + 32 <= n; j += 32) Store(dst + j, BlendByMask(Load(dst + j), Load(blended + j), Load(w + j)));
  return j;
}
#endif

// The wide forms of a run: each does the front of its row and returns how much of it
// it did; null where the level offers none. FormsAt is filled once, where a run starts.
struct Forms {
  size_t (*Blend)(uint8_t* dst, const uint8_t* blended, const uint8_t* w, size_t n) = nullptr;
  int32_t (*SpreadThree)(const uint8_t* one, int32_t n, uint8_t* out) = nullptr;
  int32_t (*SplitThree)(const uint8_t* px, int32_t n, uint8_t* c0, uint8_t* c1, uint8_t* c2) = nullptr;
  int32_t (*JoinThree)(const uint8_t* c0, const uint8_t* c1, const uint8_t* c2, int32_t n, uint8_t* px) = nullptr;
  int32_t (*SpreadFour)(const uint8_t* one, int32_t n, uint32_t pattern, uint8_t* out) = nullptr;
};

inline Forms FormsAt(Simd::Level level) {
#ifdef TL_HAVE_LANES
  if (level >= Simd::kAvx2) return {BlendBytesWide, SpreadThreeWide, SplitThreeWide, JoinThreeWide, SpreadFourWide};
#endif
  (void)level;
  return {};
}

// dst[j] = BlendByMaskFast(dst[j], blended[j], w[j]) for j < n.
inline void BlendBytes(const Forms& f, uint8_t* dst, const uint8_t* blended, const uint8_t* w, size_t n) {
  size_t j = f.Blend ? f.Blend(dst, blended, w, n) : 0;
  for (; j < n; ++j) dst[j] = BlendByMaskFast(dst[j], blended[j], w[j]);
}

// One byte a pixel spread over the three bytes of each of n pixels.
inline void SpreadThree(const Forms& f, const uint8_t* one, int32_t n, uint8_t* out) {
  int32_t i = f.SpreadThree ? f.SpreadThree(one, n, out) : 0;
  for (; i < n; ++i) out[3 * i] = out[3 * i + 1] = out[3 * i + 2] = one[i];
}

// The three bytes of each of n pixels apart, byte c of pixel i to channel c's [i].
inline void SplitThree(const Forms& f, const uint8_t* px, int32_t n, uint8_t* c0, uint8_t* c1, uint8_t* c2) {
  int32_t i = f.SplitThree ? f.SplitThree(px, n, c0, c1, c2) : 0;
  for (; i < n; ++i) c0[i] = px[3 * i], c1[i] = px[3 * i + 1], c2[i] = px[3 * i + 2];
}

// Three channels of n bytes together as n pixels of three bytes.
inline void JoinThree(const Forms& f, const uint8_t* c0, const uint8_t* c1, const uint8_t* c2, int32_t n,
                      uint8_t* px) {
  int32_t i = f.JoinThree ? f.JoinThree(c0, c1, c2, n, px) : 0;
  for (; i < n; ++i) px[3 * i] = c0[i], px[3 * i + 1] = c1[i], px[3 * i + 2] = c2[i];
}

// One byte a pixel times `pattern` (0x00010101: the colour bytes, 0x01010101: all four)
// over the four bytes of each of n pixels.
inline void SpreadFour(const Forms& f, const uint8_t* one, int32_t n, uint32_t pattern, uint8_t* out) {
  int32_t i = f.SpreadFour ? f.SpreadFour(one, n, pattern, out) : 0;
  for (; i < n; ++i) {
    const uint32_t v = uint32_t(one[i]) * pattern;
    std::memcpy(out + size_t(i) * 4, &v, 4);
  }
}

}  // namespace ByteLanes
