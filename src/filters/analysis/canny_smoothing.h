#pragma once
#include <cstddef>
#include <cstdint>

// The triangle smoothing of the edge tracer: weights radius + 1 - |k| for k in
// -radius..radius, summing to (radius + 1)^2, rows and columns outside the image
// replaced by the nearest edge one. A vertical pass into `buffer` (h rows of `stride`
// bytes) then a horizontal pass back into `pixels`, each divided with truncation. Both
// passes keep a running sum and a running difference, so the cost does not grow with
// the radius. A negative radius counts as 0.
void TriangleSmooth(uint8_t* pixels, int32_t w, int32_t h, ptrdiff_t stride, int32_t radius, uint8_t* buffer);
