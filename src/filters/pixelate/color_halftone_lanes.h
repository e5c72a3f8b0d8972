#pragma once
// Colour halftone's snap of a row's pixels to the centres of their screen cells.
#include <cstdint>

#include "base/simd.h"

namespace halftone {

#ifdef TL_HAVE_LANES
// The snap of four pixels (SnapPixels below).
TL_LANES256 void SnapFour(double c, int32_t x, double rowTerm, double half, double g, double inverseG, double* out);
#endif

// The wide form that runs at one level, null where the level has none.
struct HalftoneForms {
  void (*SnapFour)(double c, int32_t x, double rowTerm, double half, double g, double inverseG, double* out) = nullptr;
};

// The forms that run at `level` (color_halftone.cpp).
HalftoneForms HalftoneFormsAt(Simd::Level level);

// The snapped centres, on one screen axis, of the count (<= 4) pixels from x of a row:
// t = c x + rowTerm snapped to the grid g wide, half = g / 2 (color_halftone.cpp); four
// pixels go through the wide form where there is one.
void SnapPixels(const HalftoneForms& forms, double c, int32_t x, double rowTerm, double half, double g,
                double inverseG, int32_t count, double* out);

}  // namespace halftone
