#pragma once
#include <cstdint>
#include <vector>

#include "filters/analysis/fft_frame.h"

namespace fft {

// The Walsh-Hadamard transform in dyadic (Paley) order of a real plane, columns
// [0, columns) first, then every stored row; scaled by 1 / (padded width x height).
// The column results are rounded to integers before the rows, as the spectrum has
// always done: coefficients below one half vanish there.
void WalshPlane(Plane& plane, int32_t columns);

}  // namespace fft
