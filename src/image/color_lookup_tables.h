#pragma once
#include <array>
#include <cstdint>

// The lookup tables of the RGB to L*a*b* conversions. They are built during static
// initialisation, before any image or window exists, and never written afterwards.
namespace ColorTables {

// Entry i: the linear-light value of the 8-bit sRGB channel value i (0.0 to 1.0).
extern const std::array<double, 256> SrgbToLinearTable;

// Entry i: floor(1024 * cbrt(i / 255)), the cube root in fixed point (1024 = 1.0).
// Readers index it with a weighted channel sum divided by 1024, so only 0 to 255 are
// reached; the upper half keeps the table the documented size.
extern const std::array<int32_t, 512> CubeRootTable;

}  // namespace ColorTables
