#pragma once
// The median of each whole 3 x 3 window of a row: its plain kernel lives in median.cpp,
// its wide forms (median_lanes.cpp) take whole steps of 32 or 64 bytes and hand the rest
// of the row to the narrower forms, giving the plain kernel's bytes.
#include <cstdint>

#include "base/simd.h"

namespace medianlanes {

// Byte i of out (0 <= i < lanes) is the fifth smallest of the nine bytes at i - bpp, i
// and i + bpp of the rows up, here and down; each row is read from byte -bpp to lanes +
// bpp.
using NineKernel = void (*)(const uint8_t* up, const uint8_t* here, const uint8_t* down, int64_t lanes, int32_t bpp,
                            uint8_t* out);

void MedianOfNinePlain(const uint8_t* up, const uint8_t* here, const uint8_t* down, int64_t lanes, int32_t bpp,
                       uint8_t* out);
#ifdef TL_HAVE_LANES
TL_LANES256 void MedianOfNine256(const uint8_t* up, const uint8_t* here, const uint8_t* down, int64_t lanes,
                                 int32_t bpp, uint8_t* out);
TL_LANES512 void MedianOfNine512(const uint8_t* up, const uint8_t* here, const uint8_t* down, int64_t lanes,
                                 int32_t bpp, uint8_t* out);
#endif

// The form that runs at one level, picked once when an operation starts, by
// MedianFormsAt(Simd::Active()).
struct MedianForms {
  NineKernel MedianOfNine;
};
MedianForms MedianFormsAt(Simd::Level level);

}  // namespace medianlanes
