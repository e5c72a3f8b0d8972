#pragma once
#include <array>
#include <cstdint>

// The 3 x 3 weights of the directional edge kernel for an angle in degrees, rows top to
// bottom, each left to right; every weight is -1, 0 or 1, the centre 0.
std::array<int32_t, 9> EdgeEnhanceKernel(int32_t angle);
