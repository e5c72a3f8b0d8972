#pragma once
// The median of each whole 3 x 3 window of a row: its plain kernel lives in median.cpp
// and hands the leading bytes of the row to a wide form (median_lanes.cpp) where the
// active level offers one; a wide form returns how many bytes it did and gives the plain
// kernel's bytes.
#include <cstdint>

#include "base/simd.h"

namespace medianlanes {

// Byte i of out (0 <= i < lanes) is the fifth smallest of the nine bytes at i - bpp, i
// and i + bpp of the rows up, here and down; each row is read from byte -bpp to lanes +
// bpp.
void MedianOfNine(const uint8_t* up, const uint8_t* here, const uint8_t* down, int64_t lanes, int32_t bpp,
                  uint8_t* out);

#ifdef TL_HAVE_LANES
TL_LANES256 int64_t MedianOfNine256(const uint8_t* up, const uint8_t* here, const uint8_t* down, int64_t lanes,
                                    int32_t bpp, uint8_t* out);
TL_LANES512 int64_t MedianOfNine512(const uint8_t* up, const uint8_t* here, const uint8_t* down, int64_t lanes,
                                    int32_t bpp, uint8_t* out);
#endif

}  // namespace medianlanes
