#pragma once
// The row steps of the edge tracer: the gradients' rounded lengths of a smoothed row,
// the suppression of a row's magnitudes that are below a neighbour along their gradient,
// and a row of candidates as bits at the two thresholds. Each has a plain form
// (canny_edge.cpp) and a 256-bit one (canny_edge_lanes.cpp) with the same results; a run
// takes its forms once, from RowFormsAt.
#include <cstdint>

#include "base/simd.h"

namespace canny {

// The largest rounded length of a central difference pair: round(sqrt(2 x 255^2)).
inline constexpr int32_t kMaxMagnitude = 361;

// A row of bits: pixel x is bit x % 64 of word x / 64.
using Word = uint64_t;
inline constexpr int32_t WordsFor(int32_t pixels) { return (pixels + 63) / 64; }

// The interior pixels x in [from, to) (1 <= from, to <= w - 1) of a row's steps:
//  - Magnitude: row `here` of the smoothed plane between rows `up` and `down`:
//    m[x] = round(sqrt(gx^2 + gy^2)) of the central differences;
//  - Suppress: out[x] = m[x] where the magnitude is not below either neighbour
//    interpolated along the gradient (gradients from the smoothed rows, magnitudes from
//    the magnitude rows mUp, m, mDown), else 0.
using MagnitudeForm = void (*)(const uint8_t* up, const uint8_t* here, const uint8_t* down, int32_t from,
                               int32_t to, uint16_t* m);
using SuppressForm = void (*)(const uint8_t* up, const uint8_t* here, const uint8_t* down, const uint16_t* mUp,
                              const uint16_t* m, const uint16_t* mDown, int32_t from, int32_t to, uint16_t* out);
// The words [fromWord, WordsFor(w)) of the two bit rows of w candidates c: bit x of
// `weak` where c[x] >= low, of `strong` where c[x] >= high; bits from w on are 0.
using BitsForm = void (*)(const uint16_t* c, int32_t w, int32_t fromWord, uint16_t low, uint16_t high, Word* weak,
                          Word* strong);

struct RowForms {
  MagnitudeForm Magnitude;
  SuppressForm Suppress;
  BitsForm Bits;
};

// The forms that run at `level`.
RowForms RowFormsAt(Simd::Level level);

// A whole row of w pixels (the row itself standing for a neighbour beyond the top or
// bottom of the image): m[x] of every pixel, the pixel itself standing for a neighbour
// beyond either end.
void MagnitudeRow(const RowForms& forms, const uint8_t* up, const uint8_t* here, const uint8_t* down, int32_t w,
                  uint16_t* m);
// An interior row: out[x] as above, out[0] and out[w - 1] 0.
void SuppressRow(const RowForms& forms, const uint8_t* up, const uint8_t* here, const uint8_t* down,
                 const uint16_t* mUp, const uint16_t* m, const uint16_t* mDown, int32_t w, uint16_t* out);

// The plain forms.
void MagnitudePlain(const uint8_t* up, const uint8_t* here, const uint8_t* down, int32_t from, int32_t to,
                    uint16_t* m);
void SuppressPlain(const uint8_t* up, const uint8_t* here, const uint8_t* down, const uint16_t* mUp,
                   const uint16_t* m, const uint16_t* mDown, int32_t from, int32_t to, uint16_t* out);
void BitsPlain(const uint16_t* c, int32_t w, int32_t fromWord, uint16_t low, uint16_t high, Word* weak,
               Word* strong);

#ifdef TL_HAVE_LANES
// The 256-bit forms: 16 pixels (64 for the bits) at a time while as many remain, the
// rest by the plain form.
TL_LANES256 void MagnitudeWide(const uint8_t* up, const uint8_t* here, const uint8_t* down, int32_t from,
                               int32_t to, uint16_t* m);
TL_LANES256 void SuppressWide(const uint8_t* up, const uint8_t* here, const uint8_t* down, const uint16_t* mUp,
                              const uint16_t* m, const uint16_t* mDown, int32_t from, int32_t to, uint16_t* out);
TL_LANES256 void BitsWide(const uint16_t* c, int32_t w, int32_t fromWord, uint16_t low, uint16_t high, Word* weak,
                          Word* strong);
#endif

}  // namespace canny
