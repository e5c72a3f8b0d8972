#pragma once
// The bilinear sampler over a run of pixels that all read their cells at one offset with
// one pair of fractions, as when a row is moved sideways as a whole: byte i of the run
// weighs bytes i and i + bpp of two copy rows, whatever channel it belongs to, so the
// run is one blend along its bytes, sixteen at a time in the wide lanes. Every value is
// the one Distortion::Source::AddCell gives.
#include <cstdint>

#include "base/simd.h"

namespace Distortion {

// The forms of the sampler that run at one level.
struct ShiftedRunForms {
  // Adds to acc[0 .. n) the bilinear values of bytes top[i], top[i + bpp] (row iy) and
  // bottom[i], bottom[i + bpp] (row iy + 1) with fractions fx, fy (0 .. 1024).
  // `readable` bytes may be read from top and from bottom on.
  void (*AddRun)(const uint8_t* top, const uint8_t* bottom, int32_t bpp, int32_t fx, int32_t fy, int32_t n,
                 int32_t readable, uint16_t* acc);
  // out[i] = acc[i] / 4 for i < n: the average of four samples.
  void (*Quarter)(const uint16_t* acc, int32_t n, uint8_t* out);
};

// The forms that run at `level`.
ShiftedRunForms ShiftedRunFormsAt(Simd::Level level);

}  // namespace Distortion
