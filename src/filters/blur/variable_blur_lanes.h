#pragma once
// What the plain and the wide passes of the variable blur share, and the wide passes.
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "base/simd.h"
#include "filters/map_picture.h"
#include "filters/window_sums.h"

namespace variableblur {

using WindowSums::FloorDivider;

// The radius of each grey level for a percentage, and the divider of its window. A
// negative percentage (only a damaged store can give one) blurs nothing.
struct Radii {
  std::array<int64_t, 256> R{};
  std::vector<FloorDivider> Divide;
  explicit Radii(int32_t percent) {
    for (int32_t g = 0; g < 256; ++g) {
      R[size_t(g)] = std::max<int64_t>(0, int64_t(g) * percent / 100);
      Divide.emplace_back(2 * R[size_t(g)] + 1);
    }
  }
};

// One window of a line: its ends a .. b cut to the line and the positions beyond each
// end, which repeat the edge sample.
struct Cut {
  int64_t A, B, Below, Above;
};
inline Cut CutWindow(int64_t o, int64_t r, int64_t n) {
  const int64_t lo = o - r, hi = o + r, a = std::max<int64_t>(lo, 0), b = std::min<int64_t>(hi, n - 1);
  return {a, b, a - lo, hi - b};
}

// The float inverses of the windows of each level, for the lanes.
struct Inverses {
  std::array<float, 256> Of{};
  explicit Inverses(const Radii& radii) {
    for (size_t g = 0; g < 256; ++g) Of[g] = float(1.0 / double(2 * radii.R[g] + 1));
  }
};

#ifdef TL_HAVE_LANES
// Row y of a strip of the vertical pass (columns c0 .. c0 + columns - 1, pixels of 3 or
// 4 bytes) into dst: sums[i * lanesPerRow + k] holds byte k of the strip's rows 0 .. i - 1.
TL_LANES256 void VerticalRowWide(const int32_t* sums, int64_t lanesPerRow, const uint8_t* g, const MapPicture& map,
                                 int32_t c0, int32_t columns, int32_t y, int32_t h, int32_t bpp, const Radii& radii,
                                 const Inverses& inverse, uint8_t* dst);
// The means of row pixels x0 .. x1 from the row's prefix sums (w + 1 pixels of bpp, one
// spare lane after them) into out.
TL_LANES256 void HorizontalRowWide(const int32_t* sums, const uint8_t* g, const MapPicture& map, int32_t x0, int32_t x1,
                                   int32_t w, int32_t bpp, const Radii& radii, const Inverses& inverse, uint8_t* out);
#endif

// The wide passes' rows that run at one level; none where no wide lanes run, and the
// plain walks serve. Picked once when an operation starts, by
// VariableFormsAt(Simd::Active()).
struct VariableForms {
  void (*VerticalRow)(const int32_t* sums, int64_t lanesPerRow, const uint8_t* g, const MapPicture& map, int32_t c0,
                      int32_t columns, int32_t y, int32_t h, int32_t bpp, const Radii& radii, const Inverses& inverse,
                      uint8_t* dst) = nullptr;
  void (*HorizontalRow)(const int32_t* sums, const uint8_t* g, const MapPicture& map, int32_t x0, int32_t x1,
                        int32_t w, int32_t bpp, const Radii& radii, const Inverses& inverse, uint8_t* out) = nullptr;
};
VariableForms VariableFormsAt(Simd::Level level);

}  // namespace variableblur
