#pragma once
// The bilinear samples of the turn by any angle, eight destination pixels at a time in
// the 512-bit lanes. The source positions come in worked out by the turn's own walk;
// the lanes take the same floors, roundings and integer weights as the plain loop, so
// both give the same bytes.
#include <cstdint>

#include "base/simd.h"

namespace TurnLanes {

// Writes n pixels of b bytes (1, 3 or 4) to `out`, pixel i sampled at (xs[i], ys[i]) in
// a source of right x bottom pixels framed by one pixel of the back colour, whose
// framed rows start at `framed` and lie `stride` bytes apart. Positions outside
// -1 <= x < right, -1 <= y < bottom get `back`. Reads go up to 8 bytes past the last
// sampled pair of a row, so the framed block needs a spare row below its frame, and
// it must be smaller than 2 GB.
using Sample = void (*)(int b, const uint8_t* framed, int64_t stride, double right, double bottom,
                       const uint8_t* back, const double* xs, const double* ys, int32_t n, uint8_t* out);

// The positions of four rows along n + 1 columns, each row from (x[i], y[i]) on by
// additions of c and s, one after another as the plain walk adds them: row i's go to
// xs[i * pitch + k] and ys[i * pitch + k], k = 0..n, and up to 7 further columns are
// written past them (pitch >= n + 8).
using Walk = void (*)(const double* x, const double* y, double c, double s, int32_t n, double* xs, double* ys,
                     int32_t pitch);

// The forms of `level`, filled once where a turn starts: both null where it lacks the
// 512-bit lanes.
struct Forms {
  Sample SampleRun = nullptr;
  Walk WalkFourRows = nullptr;
};
Forms FormsAt(Simd::Level level);

}  // namespace TurnLanes
