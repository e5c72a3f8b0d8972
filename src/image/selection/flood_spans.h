#pragma once
// The spans a scanline flood looks for on a row: a pixel is free where the mask has not
// taken it yet (byte 0) and its weight selects it (byte not 0). The scans go 32 pixels
// at a time where the wide lanes serve (flood_spans_lanes.h).
#include <cstdint>

#include "image/selection/flood_spans_lanes.h"

namespace flood {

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
  // Where the lanes stop at a taken pixel, the plain scan stops at once.
  if (Simd::At(Simd::kAvx2)) x = FreeStartAboveWide(mask, weight, x, lo);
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
