#pragma once
// The scans of flood_spans.h 32 pixels at a time in the 256-bit lanes: each gives the
// position of the plain scan beside its call there (Find, FreeStartAbove, FreeStart).
#include <cstdint>

#include "base/byte_lanes.h"

namespace flood {

inline bool Free(const uint8_t* mask, const uint8_t* weight, int32_t x) { return mask[x] == 0 && weight[x] != 0; }

#ifdef TL_HAVE_LANES
// Bit k set where pixel x + k is free.
TL_LANES256 inline uint32_t FreeBits(const uint8_t* mask, const uint8_t* weight, int32_t x) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i untaken = _mm256_cmpeq_epi8(ByteLanes::Load(mask + x), zero);
  const __m256i unselected = _mm256_cmpeq_epi8(ByteLanes::Load(weight + x), zero);
  return uint32_t(_mm256_movemask_epi8(_mm256_andnot_si256(unselected, untaken)));
}

// The first x in [x, end) whose freedom is `free`, 32 at a time; end when there is none
// among the whole sets of 32.
TL_LANES256 inline int32_t FindWide(const uint8_t* mask, const uint8_t* weight, int32_t x, int32_t end, bool free) {
  for (; x + 32 <= end; x += 32) {
    const uint32_t bits = free ? FreeBits(mask, weight, x) : ~FreeBits(mask, weight, x);
    if (bits) return x + int32_t(__builtin_ctz(bits));
  }
  return x;
}

// The smallest s <= x with [s, x) free, 32 at a time from the right; x itself when
// there is no whole set of 32 left of it.
TL_LANES256 inline int32_t FreeStartWide(const uint8_t* mask, const uint8_t* weight, int32_t x) {
  for (; x >= 32; x -= 32) {
    const uint32_t taken = ~FreeBits(mask, weight, x - 32);
    if (taken) return x - 32 + 31 - int32_t(__builtin_clz(taken)) + 1;
  }
  return x;
}

// The smallest s >= lo with [s, x) free, 32 at a time from the right while a whole set
// lies above lo: s where a set holds a taken pixel (pixel s - 1), else where the sets
// stop.
TL_LANES256 inline int32_t FreeStartAboveWide(const uint8_t* mask, const uint8_t* weight, int32_t x, int32_t lo) {
  for (; x - 32 >= lo; x -= 32) {
    const uint32_t taken = ~FreeBits(mask, weight, x - 32);
    if (taken) return x - 32 + 31 - int32_t(__builtin_clz(taken)) + 1;
  }
  return x;
}
#endif

}  // namespace flood
