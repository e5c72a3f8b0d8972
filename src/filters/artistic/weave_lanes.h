#pragma once
// Weave's mix of a run of pixels towards the background.
#include <cstdint>

#include "base/simd.h"

namespace weave {

constexpr int32_t kRun = 64;  // pixels whose pattern is made before they are woven

// Every pixel takes two mixes towards the background, mix(mix(c, First), Second), with
// mix(c, f) the nearest integer to c + (b - c) f: a mix by 0 keeps c and one by 1 gives b,
// so each region of the weave is a pair of fractions.
struct RunPattern {
  double First[kRun], Second[kRun];
};

// The n (<= kRun) pixels from px, bpp bytes each, mixed by p towards the background
// bytes back[0 .. 2] and blended in by the mask (none: all selected); the colour bytes
// only (weave.cpp).
void WeaveRun(uint8_t* px, int32_t bpp, const int32_t* back, const RunPattern& p, int32_t n, const uint8_t* mask);

#ifdef TL_HAVE_LANES
// The wide form, for three and four bytes a pixel.
TL_LANES256 void WeaveRunWide(uint8_t* px, int32_t bpp, const int32_t* back, const RunPattern& p, int32_t n,
                              const uint8_t* mask);
#endif

// The forms that run at one level: Run as WeaveRun, for three and four bytes a pixel
// (grey pictures take the plain level's).
struct WeaveForms {
  void (*Run)(uint8_t* px, int32_t bpp, const int32_t* back, const RunPattern& p, int32_t n, const uint8_t* mask);
};

// The forms that run at `level` (weave.cpp).
WeaveForms WeaveFormsAt(Simd::Level level);

}  // namespace weave
