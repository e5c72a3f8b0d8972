#pragma once
// The rows of the grey table of every colour in the 256-bit lanes.
#include <cstdint>

#include "base/simd.h"

#ifdef TL_HAVE_LANES
namespace ModeGray {

// The front of a row of 24- or 32-bit pixels; each returns the first pixel left to the
// plain loop. Row32Wide sets `opaque` to whether every pixel it did is opaque.
TL_LANES256 int32_t Row24Wide(const uint8_t* table, const uint8_t* src, int32_t width, uint8_t* dst);
TL_LANES256 int32_t Row32Wide(const uint8_t* table, const uint8_t* src, int32_t width, uint8_t* dst, bool& opaque);

}  // namespace ModeGray
#endif
