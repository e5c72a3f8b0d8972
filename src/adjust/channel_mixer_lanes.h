#pragma once
// The channel mixer's rows in the wide lanes.
#include <cstdint>

#include "base/pixel_math.h"
#include "base/simd.h"

namespace channelmixer {

// One output channel: weights of red, green and blue and the constant, in 1/128 steps.
struct MixRow {
  int32_t R, G, B, Constant;
  uint8_t Of(int32_t r, int32_t g, int32_t b) const { return ClampToByte((R * r + G * g + B * b + Constant) / 128); }
};

// The front of a row a step of pixels at a time (8 or 16) in the wide integer lanes,
// where every weight (and the constant over 255) fits 16 bits, as any the dialog sets
// does; the number of pixels done (0 elsewhere). Each pixel gets what MixRow::Of gives
// it: the lanes make the same 32-bit sums from 16-bit products, and a negative sum gives
// 0 whether its division truncates or floors.
using MixFront = int32_t (*)(const MixRow& toRed, const MixRow& toGreen, const MixRow& toBlue, const uint8_t* in,
                             uint8_t* out, int32_t n, int32_t bpp);

// The form of `level`, filled once where a run starts; null where it offers no lanes.
struct MixForms {
  MixFront Front = nullptr;
};
MixForms MixFormsAt(Simd::Level level);

}  // namespace channelmixer
