#pragma once
#include <cstdint>

#include "filters/analysis/fft_frame.h"

namespace fft {

// The orthonormal DCT-II of a real plane (inverse: the orthonormal DCT-III, its exact
// inverse), columns [0, columns) first, then every stored row, each through the FFT of
// twice the padded length. Stored rows beyond plane.Rows count as zeros and are not
// computed.
void DctPlane(Plane& plane, int32_t columns, bool inverse);

}  // namespace fft
