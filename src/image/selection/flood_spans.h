#pragma once
// The spans a scanline flood looks for on a row: a pixel is free where the mask has not
// taken it yet (byte 0) and its weight selects it (byte not 0). The scans go 32 pixels
// at a time where the wide lanes serve (flood_spans_lanes.h).
#include <cstdint>

#include "base/simd.h"
#include "image/selection/flood_spans_lanes.h"

namespace flood {

// The first x in [x, end) that is free (want true) or not free (want false), or end.
inline int32_t FindPlain(const uint8_t* mask, const uint8_t* weight, int32_t x, int32_t end, bool want) {
  while (x < end && Free(mask, weight, x) != want) ++x;
  return x;
}

// The smallest s >= lo with [s, x) free.
inline int32_t FreeStartAbovePlain(const uint8_t* mask, const uint8_t* weight, int32_t x, int32_t lo) {
  while (x > lo && Free(mask, weight, x - 1)) --x;
  return x;
}

// The start of the free span that ends just before x: the smallest s with [s, x) free.
inline int32_t FreeStartPlain(const uint8_t* mask, const uint8_t* weight, int32_t x) {
  while (x > 0 && Free(mask, weight, x - 1)) --x;
  return x;
}

#ifdef TL_HAVE_LANES
// The same, the lanes first and the plain scan for what they leave.
inline int32_t FindLanes(const uint8_t* mask, const uint8_t* weight, int32_t x, int32_t end, bool want) {
  x = FindWide(mask, weight, x, end, want);
  if (x + 32 <= end) return x;
  return FindPlain(mask, weight, x, end, want);
}

// Where the lanes stop at a taken pixel, the plain scan stops at once.
inline int32_t FreeStartAboveLanes(const uint8_t* mask, const uint8_t* weight, int32_t x, int32_t lo) {
  return FreeStartAbovePlain(mask, weight, FreeStartAboveWide(mask, weight, x, lo), lo);
}

inline int32_t FreeStartLanes(const uint8_t* mask, const uint8_t* weight, int32_t x) {
  const int32_t s = FreeStartWide(mask, weight, x);
  if (s >= 32 || (s > 0 && !Free(mask, weight, s - 1))) return s;
  return FreeStartPlain(mask, weight, s);
}
#endif

// The scans of a run, filled once where the run starts.
struct Forms {
  int32_t (*Find)(const uint8_t* mask, const uint8_t* weight, int32_t x, int32_t end, bool want);
  int32_t (*FreeStartAbove)(const uint8_t* mask, const uint8_t* weight, int32_t x, int32_t lo);
  int32_t (*FreeStart)(const uint8_t* mask, const uint8_t* weight, int32_t x);
};

inline Forms FormsAt(Simd::Level level) {
#ifdef TL_HAVE_LANES
  if (level >= Simd::kAvx2) return {FindLanes, FreeStartAboveLanes, FreeStartLanes};
#endif
  (void)level;
  return {FindPlain, FreeStartAbovePlain, FreeStartPlain};
}

}  // namespace flood
