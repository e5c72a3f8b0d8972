#pragma once
// Where a run of mask bytes ends: the bytes above a threshold form the selected runs
// of a row, the others the gaps between them. Mask rows are mostly long runs of 0 and
// 255, so the search compares 64 bytes at a time and finds the first change from the
// bits of the comparison.
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace maskruns {

// The first x in [x, end) whose byte is above (want true) or at most (want false) the
// threshold; end if there is none.
inline int32_t RunEnd(const uint8_t* row, int32_t x, int32_t end, int32_t threshold, bool want) {
  if (threshold >= 255) return want ? end : x < end ? x : end;
  if (threshold < 0) return want ? (x < end ? x : end) : end;
#if defined(__SSE2__)
  // v > threshold exactly where max(v, threshold + 1) == v.
  const __m128i above = _mm_set1_epi8(char(threshold + 1));
  auto bits = [&](int32_t at) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + at));
    return uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(v, above), v))));
  };
  for (; x + 64 <= end; x += 64) {
    uint64_t m = bits(x) | bits(x + 16) << 16 | bits(x + 32) << 32 | bits(x + 48) << 48;
    if (!want) m = ~m;
    if (m) return x + __builtin_ctzll(m);
  }
  for (; x + 16 <= end; x += 16) {
    uint32_t m = uint32_t(bits(x));
    if (!want) m = ~m & 0xFFFFu;
    if (m) return x + __builtin_ctz(m);
  }
#endif
  while (x < end && (row[x] > threshold) != want) ++x;
  return x;
}

}  // namespace maskruns
