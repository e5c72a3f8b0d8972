#pragma once
// The spans a scanline flood looks for on a row: a pixel is free where the mask has not
// taken it yet (byte 0) and its weight selects it (byte not 0). The scans go 32 pixels
// at a time where the wide lanes serve.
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

// The smallest s <= x with [s, x) free, 32 at a time from the right.
TL_LANES256 inline int32_t FreeStartWide(const uint8_t* mask, const uint8_t* weight, int32_t x) {
  for (; x >= 32; x -= 32) {
    const uint32_t taken = ~FreeBits(mask, weight, x - 32);
    if (taken) return x - 32 + 31 - int32_t(__builtin_clz(taken)) + 1;
  }
  return x;
}
#endif

// The first x in [x, end) that is free (want true) or not free (want false), or end.
inline int32_t Find(const uint8_t* mask, const uint8_t* weight, int32_t x, int32_t end, bool want) {
#ifdef TL_HAVE_LANES
  if (Simd::At(Simd::kAvx2)) {
    x = FindWide(mask, weight, x, end, want);
    if (x + 32 <= end) return x;
  }
#endif
  while (x < end && Free(mask, weight, x) != want) ++x;
  return x;
}

// The smallest s >= lo with [s, x) free.
inline int32_t FreeStartAbove(const uint8_t* mask, const uint8_t* weight, int32_t x, int32_t lo) {
#ifdef TL_HAVE_LANES
  if (Simd::At(Simd::kAvx2)) {
    for (; x - 32 >= lo; x -= 32) {
      const uint32_t taken = ~FreeBits(mask, weight, x - 32);
      if (taken) return x - 32 + 31 - int32_t(__builtin_clz(taken)) + 1;
    }
  }
#endif
  while (x > lo && Free(mask, weight, x - 1)) --x;
  return x;
}

// The start of the free span that ends just before x: the smallest s with [s, x) free.
inline int32_t FreeStart(const uint8_t* mask, const uint8_t* weight, int32_t x) {
#ifdef TL_HAVE_LANES
  if (Simd::At(Simd::kAvx2)) {
    const int32_t s = FreeStartWide(mask, weight, x);
    if (s >= 32 || (s > 0 && !Free(mask, weight, s - 1))) return s;
    x = s;
  }
#endif
  while (x > 0 && Free(mask, weight, x - 1)) --x;
  return x;
}

}  // namespace flood
