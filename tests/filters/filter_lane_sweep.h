#pragma once
// The sweep of a filter kernel whose widest form is `top`: the levels above it would
// run the same form again, so the sweep stops there.
#include "support/lane_sweep.h"

namespace filtersweep {

using lanesweep::Rows;
using lanesweep::Shape;

template <class Kernel>
void SweepUpTo(Simd::Level top, const Shape& shape, Kernel kernel) {
  const Simd::ScopedCap cap(top);
  lanesweep::Sweep(shape, kernel);
}

// The kernels with a 256-bit form only.
template <class Kernel>
void Sweep256(const Shape& shape, Kernel kernel) {
  SweepUpTo(Simd::kAvx2, shape, kernel);
}

}  // namespace filtersweep
