#pragma once
// The twist's map of sample positions; its rows in the lanes (twist_lanes.cpp) give the
// positions of Pixel (twist.cpp).
#include <cstdint>

#include "base/simd.h"
#include "filters/distortion_resampler.h"

namespace twist {

struct TwistMap {
  double Cx, Cy, Strength, Q = 0;
  // How far an angle made with the lanes' arc tangent may lie from the library's, in
  // turn-table steps.
  double StepError = 0;

  void Pixel(int32_t x, int32_t y, double* sx, double* sy) const;

#ifdef TL_HAVE_LANES
  // The same arithmetic four samples at a time, the table index as TurnTable::IndexOf
  // makes it; a pixel whose angle lies near a step of the table or of the reduction to
  // one turn is made again with the library's arc tangent.
  TL_LANES256 void LaneRow(int32_t y, int32_t x0, int32_t x1, double* sx, double* sy) const;
#endif
};

// The forms of the twist's rows: Row writes the four sample positions of each pixel
// x0 .. x1 of row y.
struct TwistForms {
  void (*Row)(const TwistMap& map, int32_t y, int32_t x0, int32_t x1, double* sx, double* sy);
};

// The forms that run at `level` (twist.cpp).
TwistForms TwistFormsAt(Simd::Level level);

}  // namespace twist
