#pragma once
// The quadratic iterations (the Mandelbrot and Julia sets, z' = z^2 + k) of a row's points
// eight at a time in the wide lanes: the same multiplications, sums and escape test as
// the scalar loop, in the same order, so every point ends with the same step and the
// same squared moduli.
#include <cstdint>

#include "base/simd.h"
#include "filters/render/fractal_iteration.h"

namespace fractal {

#ifdef TL_HAVE_LANES
// The escapes of the points (xs[j], y), j < n, in the wide lanes: for the Mandelbrot set
// k is the point itself, for the Julia set (julia) it is (fixR, fixI). Gives the same
// values as IterateMandelbrot / IterateJulia.
void QuadraticEscapesWide(const double* xs, double y, int32_t n, bool julia, double fixR, double fixI,
                          int32_t maxIterations, Escape* out);
#endif

// The wide form that runs at one level, null where the level has none (the scalar
// iterations then serve, point by point).
struct FractalForms {
  void (*QuadraticEscapes)(const double* xs, double y, int32_t n, bool julia, double fixR, double fixI,
                           int32_t maxIterations, Escape* out) = nullptr;
};

FractalForms FractalFormsAt(Simd::Level level);

}  // namespace fractal
