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
using RowForm = void (*)(const uint8_t* p, ptrdiff_t b, ptrdiff_t s, int32_t from, int32_t to, const int32_t* root,
                         uint8_t* out);

// The form a run takes, once, from RowFormsAt.
template <int Centre>
struct RowForms {
  RowForm<Centre> Magnitude;
};

template <int Centre>
void MagnitudePlain(const uint8_t* p, ptrdiff_t b, ptrdiff_t s, int32_t from, int32_t to, const int32_t* root,
                    uint8_t* out);

#ifdef TL_HAVE_LANES
// The same 32 (64) bytes at a time while as many remain, the rest by the narrower forms.
template <int Centre>
TL_LANES256 void MagnitudeWide256(const uint8_t* p, ptrdiff_t b, ptrdiff_t s, int32_t from, int32_t to,
                                  const int32_t* root, uint8_t* out);
template <int Centre>
TL_LANES512 void MagnitudeWide512(const uint8_t* p, ptrdiff_t b, ptrdiff_t s, int32_t from, int32_t to,
                                  const int32_t* root, uint8_t* out);
#endif

// The widest form that `level` offers.
template <int Centre>
RowForms<Centre> RowFormsAt(Simd::Level level) {
#ifdef TL_HAVE_LANES
  if (level >= Simd::kAvx512) return {MagnitudeWide512<Centre>};
  if (level >= Simd::kAvx2) return {MagnitudeWide256<Centre>};
#endif
  (void)level;
  return {MagnitudePlain<Centre>};
}

// Bytes [0, bytes) of a row.
template <int Centre>
void MagnitudeRow(const RowForms<Centre>& forms, const uint8_t* p, ptrdiff_t b, ptrdiff_t s, int32_t bytes,
                  const int32_t* root, uint8_t* out) {
  forms.Magnitude(p, b, s, 0, bytes, root, out);
}

}  // namespace gradient
