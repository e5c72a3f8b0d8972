#pragma once
// The row steps of the edge tracer, between the smoothing and the hysteresis: the
// gradients' rounded lengths of a smoothed row, and the suppression of a row's
// magnitudes that are below a neighbour along their gradient. Each has a plain form
// (canny_edge.cpp) and a 256-bit one (canny_edge_lanes.cpp) with the same results.
#include <cstdint>

#include "base/simd.h"

namespace canny {

// The largest rounded length of a central difference pair: round(sqrt(2 x 255^2)).
inline constexpr int32_t kMaxMagnitude = 361;

// Row `here` of the smoothed plane between rows `up` and `down` (the row itself at
// the top or bottom of the image): m[x] = round(sqrt(gx^2 + gy^2)) of the central
// differences, the pixel itself standing for a neighbour beyond either end.
void MagnitudeRow(const uint8_t* up, const uint8_t* here, const uint8_t* down, int32_t w, uint16_t* m);

// An interior row: out[x] = m[x] where the magnitude is not below either neighbour
// interpolated along the gradient (gradients from the smoothed rows, magnitudes from
// the magnitude rows mUp, m, mDown), else 0; out[0] and out[w - 1] are 0.
void SuppressRow(const uint8_t* up, const uint8_t* here, const uint8_t* down, const uint16_t* mUp,
                 const uint16_t* m, const uint16_t* mDown, int32_t w, uint16_t* out);

// The plain forms of the interior pixels x in [from, to) (1 <= from, to <= w - 1).
void MagnitudePlain(const uint8_t* up, const uint8_t* here, const uint8_t* down, int32_t from, int32_t to,
                    uint16_t* m);
void SuppressPlain(const uint8_t* up, const uint8_t* here, const uint8_t* down, const uint16_t* mUp,
                   const uint16_t* m, const uint16_t* mDown, int32_t from, int32_t to, uint16_t* out);

#ifdef TL_HAVE_LANES
// The same from x = from on, 16 pixels at a time while 16 remain before `to`; each
// returns where the plain form goes on.
TL_LANES256 int32_t MagnitudeLanes(const uint8_t* up, const uint8_t* here, const uint8_t* down, int32_t from,
                                   int32_t to, uint16_t* m);
TL_LANES256 int32_t SuppressLanes(const uint8_t* up, const uint8_t* here, const uint8_t* down, const uint16_t* mUp,
                                  const uint16_t* m, const uint16_t* mDown, int32_t from, int32_t to,
                                  uint16_t* out);
#endif

}  // namespace canny
