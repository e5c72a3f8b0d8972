#pragma once
#include <cstdint>

// Where emboss and relief sample: a whole column offset with a 10-bit weight toward the
// next column, and a whole row offset. Computed once per call.
struct EmbossOffset {
  double Dx = 0;      // radius x cos a
  int64_t Ix = 0;     // whole columns, dx rounded down
  int64_t Iy = 0;     // whole rows, radius x sin a rounded down
  int32_t F = 0;      // weight of the next column, 0..1024
};

// The angle in degrees is limited to -180..180 first.
EmbossOffset EmbossOffsetOf(int32_t angle, int32_t radius);
