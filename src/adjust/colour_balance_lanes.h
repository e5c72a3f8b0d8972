#pragma once
// The colour balance with preserved lightness in the wide lanes.
#include <cstdint>

#include "adjust/tone_table.h"
#include "base/simd.h"

namespace colourbalance {

// The front of a row of balanced colours with the lightness they had, eight pixels at a
// time in the wide lanes; the number of pixels done.
using KeepLightnessFront = int32_t (*)(const ToneTable& red, const ToneTable& green, const ToneTable& blue,
                                       const uint8_t* in, uint8_t* out, int32_t n, int32_t bpp);

// The form of `level`, filled once where a run starts; null where it offers no lanes.
struct BalanceForms {
  KeepLightnessFront Front = nullptr;
};
BalanceForms BalanceFormsAt(Simd::Level level);

}  // namespace colourbalance
