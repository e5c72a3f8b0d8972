#pragma once
// The wand's weights of a row in the 256-bit lanes.
#include <cstdint>

#include "base/simd.h"
#include "image/selection/wand_weights.h"

#ifdef TL_HAVE_LANES
namespace wand {

// The seed's bytes and the table's bounds (255 up to full, 0 from none on).
struct SeedBounds {
  int32_t bytes, b0, g0, r0, a0, full, none;
};

// The front of PixelWeights::Row: the pixels done, a lane set at a time.
TL_LANES256 int32_t RowWide(const PixelWeights& weights, const SeedBounds& seed, const uint8_t* p, int32_t n,
                            uint8_t* out);

}  // namespace wand
#endif
