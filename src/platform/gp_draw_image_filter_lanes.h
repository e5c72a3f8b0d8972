#pragma once
// The horizontal passes of image drawing for blue-green-red bytes in the 256-bit lanes.
#include <cstddef>
#include <cstdint>

#include "base/simd.h"
#include "platform/gp_draw_image_filter.h"

namespace platform::gpfilter {

// The most taps the filtering lanes take.
inline constexpr int32_t kMostBgrLaneTaps = 4;

#ifdef TL_HAVE_LANES
// The halving of a row of n destination pixels: the pixels done from the row's start.
TL_LANES256 int64_t HalveBgrRowLanes(const uint8_t* in, int64_t n, uint8_t* out);

// The filtering of a row with 1 to kMostBgrLaneTaps taps: the pixels done from the
// row's start. `in` holds inBytes bytes from source pixel lo on.
TL_LANES256 size_t FilterBgrRowLanes(const uint8_t* in, int64_t inBytes, const int64_t* starts, const int16_t* coefs,
                                     size_t n, int64_t lo, int32_t taps, uint8_t* out);
#endif

}  // namespace platform::gpfilter
