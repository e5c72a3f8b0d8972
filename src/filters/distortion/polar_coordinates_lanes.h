#pragma once
// The polar coordinates' map of sample positions; its rows to polar coordinates in the
// lanes (polar_coordinates_lanes.cpp) give the positions of ToPolar (polar_coordinates.cpp).
#include <cstdint>
#include <vector>

#include "base/simd.h"
#include "filters/distortion_resampler.h"

namespace polarcoordinates {

constexpr double kPi = 3.1415926, kInvTurn = 0.159154945806786;

struct PolarMap {
  int32_t L = 0, T = 0, Cx = 0, Cy = 0, Rx = 0, Ry = 0, Ws = 0, M = 0;
  double Theta0 = 0;
  // Unwrapping, the angle of a sample depends on its column alone: its cosine and sine
  // are made once per column and offset, four to a column.
  std::vector<double> ColumnCos, ColumnSin;
  // How far a column position made with the lanes' arc tangent may lie from the
  // library's.
  double Error = 0;

  void ToPolar(int32_t x, int32_t y, double* sx, double* sy) const;

  void ToRectangularRow(int32_t y, int32_t x0, int32_t x1, double* sx, double* sy) const;

#ifdef TL_HAVE_LANES
  // ToPolar four samples at a time; a pixel whose column position could sample
  // differently, or whose angle lies near a whole turn, is made again with the library.
  TL_LANES256 void ToPolarLanes(int32_t y, int32_t x0, int32_t x1, int32_t w, double* sx, double* sy) const;
#endif
};

// The forms of the rows to polar coordinates: ToPolarRow writes the four sample
// positions of each pixel x0 .. x1 of row y of a picture w wide.
struct PolarForms {
  void (*ToPolarRow)(const PolarMap& map, int32_t y, int32_t x0, int32_t x1, int32_t w, double* sx, double* sy);
};

// The forms that run at `level` (polar_coordinates.cpp).
PolarForms PolarFormsAt(Simd::Level level);

}  // namespace polarcoordinates
