#pragma once
// The focus line of the tilt-shift: a line through a centre point that `offset` (in
// percent of the sides) moves from the image's middle, turned by `angle` degrees, with
// the transition distance `range` percent of the image's shorter side (at least one
// pixel). Its normal and constant are whole numbers, so a pixel's distance from it is
// one multiply-add whose row part is formed once per row.
#include <cmath>
#include <cstdint>

struct FocusLine {
  double Cx = 0, Cy = 0;   // centre
  double Px = 0, Py = 0;   // the point one transition length along the normal
  int64_t Nx = 0, Ny = 0;  // normal, rounded
  int64_t C = 0;           // line constant, rounded
  double U = 0;            // 1 / |normal|, plus a ten-thousandth
  double T = 0;            // transition distance

  // Distance of pixel (x, y); rowPart is RowPart(y).
  int64_t RowPart(int32_t y) const { return int64_t(y) * Ny + C; }
  double Distance(int32_t x, int64_t rowPart) const {
    return std::fabs(double(x) * (double(Nx) * U) + double(rowPart) * U);
  }
};

FocusLine MakeFocusLine(int32_t width, int32_t height, int32_t angle, int32_t range, int32_t offset);
