#pragma once
// The quadratic iterations (the Mandelbrot and Julia sets, z' = z^2 + k) of a row's points
// eight at a time in the wide lanes: the same multiplications, sums and escape test as
// the scalar loop, in the same order, so every point ends with the same step and the
// same squared moduli.
#include <cstdint>

#include "filters/render/fractal_iteration.h"

namespace fractal {

// Whether the lanes may serve (the active level offers them).
bool QuadraticLanesAvailable();

// The escapes of the points (xs[j], y), j < n: for the Mandelbrot set k is the point
// itself, for the Julia set (julia) it is (fixR, fixI). Gives the same values as
// IterateMandelbrot / IterateJulia.
void QuadraticEscapes(const double* xs, double y, int32_t n, bool julia, double fixR, double fixI,
                      int32_t maxIterations, Escape* out);

}  // namespace fractal
