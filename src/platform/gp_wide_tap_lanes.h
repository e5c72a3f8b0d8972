#pragma once
// The horizontal pass of image drawing for blue-green-red bytes with many taps (a
// strong shrink, whose widened kernel reads dozens of source pixels a destination
// pixel) in the 256-bit lanes.
#include <cstddef>
#include <cstdint>

#include "base/simd.h"

namespace platform::gpfilter {

// The fewest taps the wide-tap lanes take; fewer go through the fixed loops.
inline constexpr int32_t kLeastWideLaneTaps = 7;

#ifdef TL_HAVE_LANES
// The filtering of a row of n destination pixels with `taps` taps each: the pixels done
// from the row's start, each the bytes FilterRowAny gives it. `in` holds `inPixels`
// pixels from source pixel lo on; `coefs` holds n * taps weights.
TL_LANES256 size_t FilterBgrWideRowLanes(const uint8_t* in, int64_t inPixels, const int64_t* starts,
                                         const int16_t* coefs, size_t n, int64_t lo, int32_t taps, uint8_t* out);
#endif

}  // namespace platform::gpfilter
