#pragma once
// Colour halftone's snap of a row's pixels to the centres of their screen cells.
#include <cstdint>

#include "base/simd.h"

namespace halftone {

// The snapped centres, on one screen axis, of the count (<= 4) pixels from x of a row:
// t = c x + rowTerm snapped to the grid g wide, half = g / 2 (color_halftone.cpp). With
// `wide` (the 256-bit level, asked once a row) four pixels go in the lanes.
void SnapPixels(bool wide, double c, int32_t x, double rowTerm, double half, double g, double inverseG, int32_t count,
                double* out);

#ifdef TL_HAVE_LANES
// SnapPixels of four pixels.
TL_LANES256 void SnapFour(double c, int32_t x, double rowTerm, double half, double g, double inverseG, double* out);
#endif

}  // namespace halftone
