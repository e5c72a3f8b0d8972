#pragma once
#include <array>
#include <cstdint>
#include <vector>

// The three lookup tables of a gradient map, one per channel. Plain entries are
// levels 0..255; dithered ones levels x 1024. Entries no pair of stops encloses are 0.
struct GradientMapTables {
  std::array<int32_t, 256> R{}, G{}, B{};
};

// Samples stops (ARGB colours at positions) at e / 255; the colour order reversed when
// invert is set, the positions kept. Needs at least two stops and as many positions
// as colours (otherwise every entry is 0).
GradientMapTables BuildGradientMapTables(const std::vector<int32_t>& colors, const std::vector<float>& positions,
                                         bool invert, bool fixedPoint);
