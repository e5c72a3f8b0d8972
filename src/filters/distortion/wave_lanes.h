#pragma once
// The water waves' map of sample positions; its rows in the lanes (wave_lanes.cpp) give
// the positions of Pixel (wave.cpp).
#include <cstdint>

#include "base/simd.h"
#include "filters/distortion_resampler.h"

namespace wave {

struct WaveMap {
  double Cx, Cy, Amp, XScale = 1, YScale = 1, K = 0, Phi = 0;
  bool Reflective;
  // How far a position made with the lanes' sine may lie from the library's.
  double Error = 0;

  // The aspect factors enter the distance only: the displacement applies to the pixel's
  // own offset from the centre, so w = 0 (shift) or w = 1 (scale) leaves it in place.
  void Pixel(int32_t x, int32_t y, double* sx, double* sy) const;

  void Row(int32_t y, int32_t x0, int32_t x1, double* sx, double* sy) const;

#ifdef TL_HAVE_LANES
  // The same arithmetic four samples at a time; a pixel whose positions could sample
  // differently from the library's sine is made again with it.
  TL_LANES256 void LaneRow(int32_t y, int32_t x0, int32_t x1, int32_t w, int32_t h, double* sx, double* sy) const;
#endif
};

// The forms of the waves' rows: Row writes the four sample positions of each pixel
// x0 .. x1 of row y of a picture w x h.
struct WaveForms {
  void (*Row)(const WaveMap& map, int32_t y, int32_t x0, int32_t x1, int32_t w, int32_t h, double* sx, double* sy);
};

// The forms that run at `level` (wave.cpp).
WaveForms WaveFormsAt(Simd::Level level);

}  // namespace wave
