#include "image/color_lookup_tables.h"

#include <cmath>

namespace ColorTables {

namespace {

std::array<double, 256> BuildSrgbToLinear() {
  std::array<double, 256> t{};
  for (int i = 0; i < 256; ++i) {
    const double v = i / 255.0;
    t[size_t(i)] = v > 0.04045 ? std::pow((v + 0.055) / 1.055, 2.4) : v / 12.92;
  }
  return t;
}

std::array<int32_t, 512> BuildCubeRoot() {
  std::array<int32_t, 512> t{};
  // No exact value other than those of 0 and 255 lies close enough to an integer for
  // double precision to land on the wrong side of the floor.
  for (int i = 0; i < 512; ++i) t[size_t(i)] = int32_t(std::floor(1024.0 * std::cbrt(i / 255.0)));
  return t;
}

}  // namespace

const std::array<double, 256> SrgbToLinearTable = BuildSrgbToLinear();
const std::array<int32_t, 512> CubeRootTable = BuildCubeRoot();

}  // namespace ColorTables
