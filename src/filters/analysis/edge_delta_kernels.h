#pragma once
#include <cstdint>
#include <vector>

// Kernels sampled from g(j) = exp(-j^2 / (2 t^2)) sin(s j) / (s j), times 1024 and
// rounded, for j = -radius..radius (index j + radius).

// 1024 g'(j): odd, 0 at the centre.
std::vector<int32_t> DeltaDerivativeKernel(double s, double t, int32_t radius);
// 1024 g(j): 1024 at the centre.
std::vector<int32_t> DeltaSmoothingKernel(double s, double t, int32_t radius);
