#pragma once
// The row kernel of the two 3 x 3 gradient magnitudes: Sobel (centre weight 2) and
// Prewitt (centre weight 1). Byte j of a row of the padded copy gets
//   gx = (tl + w ml + bl) - (tr + w mr + br),  gy = (tl + w tm + tr) - (bl + w bm + br)
// of the same channel byte in its eight neighbours, and its magnitude is the magnitude
// table's entry min(gx^2 + gy^2, 255^2). The plain form is in edge_neighbourhood.cpp,
// the wide ones in gradient_magnitude_lanes.cpp give the same bytes.
#include <cstddef>
#include <cstdint>

#include "base/simd.h"

namespace gradient {

// Bytes [from, to) of the row at p (p[j] is byte j of a pixel row inside the copy's
// border; b bytes a pixel, s bytes a row of the copy), through the magnitude table.
template <int Centre>
void MagnitudePlain(const uint8_t* p, ptrdiff_t b, ptrdiff_t s, int32_t from, int32_t to, const int32_t* root,
                    uint8_t* out);

#ifdef TL_HAVE_LANES
// The same from j = from on, 32 (64) bytes at a time while as many remain before `to`;
// each returns where the plain form goes on.
template <int Centre>
TL_LANES256 int32_t MagnitudeLanes256(const uint8_t* p, ptrdiff_t b, ptrdiff_t s, int32_t from, int32_t to,
                                      uint8_t* out);
template <int Centre>
TL_LANES512 int32_t MagnitudeLanes512(const uint8_t* p, ptrdiff_t b, ptrdiff_t s, int32_t from, int32_t to,
                                      uint8_t* out);
#endif

// Bytes [0, bytes) by the widest form the active level offers.
template <int Centre>
void MagnitudeRow(const uint8_t* p, ptrdiff_t b, ptrdiff_t s, int32_t bytes, const int32_t* root, uint8_t* out) {
  int32_t j = 0;
#ifdef TL_HAVE_LANES
  if (Simd::At(Simd::kAvx512)) j = MagnitudeLanes512<Centre>(p, b, s, j, bytes, out);
  else if (Simd::At(Simd::kAvx2)) j = MagnitudeLanes256<Centre>(p, b, s, j, bytes, out);
#endif
  MagnitudePlain<Centre>(p, b, s, j, bytes, root, out);
}

}  // namespace gradient
