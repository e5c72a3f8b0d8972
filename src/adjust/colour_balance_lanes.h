#pragma once
// The colour balance with preserved lightness in the wide lanes.
#include <cstdint>

#include "adjust/tone_table.h"

namespace colourbalance {

// The balanced colours with the lightness they had, eight pixels at a time where the
// active level offers the wide lanes; the number of pixels done.
int32_t KeepLightnessInLanes(const ToneTable& red, const ToneTable& green, const ToneTable& blue, const uint8_t* in,
                             uint8_t* out, int32_t n, int32_t bpp);

}  // namespace colourbalance
