#pragma once
// The sweeps of filter kernels whose widest form is `top`: the levels above it would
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

// The operations on pictures whose wide forms are 256-bit ones only.
inline void SweepImage256(std::initializer_list<golden::Fmt> formats, const Shape& shape,
                          const std::function<void(CImage&)>& operation) {
  const Simd::ScopedCap cap(Simd::kAvx2);
  lanesweep::SweepImage(formats, shape, operation);
}

}  // namespace filtersweep
