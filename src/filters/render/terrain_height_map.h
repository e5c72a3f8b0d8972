#pragma once
// The height map and colour bands of the terrain render. The map is a square grid of
// N + 1 points a side, N the smallest power of two above the box size, set by random
// midpoint displacement level by level; every random number is drawn in a fixed order
// on the calling thread.
#include <cstdint>
#include <memory>

namespace terrain {

struct GridSize {
  int32_t N = 0, Levels = 0;  // N = 2^Levels
};
// The grid for a box of `size` pixels: N > size; Levels 0 when no N up to 2^20 fits.
GridSize GridSizeFor(int64_t size);

struct HeightMap {
  GridSize Size;
  std::unique_ptr<float[]> H;  // H[row * (N + 1) + column]
  float At(int32_t row, int32_t column) const { return H[size_t(row) * size_t(Size.N + 1) + size_t(column)]; }
};

// The most bytes a height map may take: the cap of an image's pixel memory.
constexpr int64_t kMostMapBytes = 0x7FFFFFFF;

// A zeroed map of `size`, or an empty one (null H) when it would pass kMostMapBytes.
// Memory that is not there throws std::bad_alloc, which refuses the operation.
HeightMap AllocateHeightMap(GridSize size);

// The corners, then every level's displacements and points, drawing from the process
// generator; slope is 1 .. 25.
void DisplaceHeights(HeightMap& map, int32_t slope);

struct Rgb {
  int32_t R = 0, G = 0, B = 0;
};
struct Bands {
  Rgb Band[9];
};
// The fixed terrain colours, or nine colours drawn between back and fore (three numbers
// a band: red, green, blue).
Bands TerrainBands(bool useRealColor, const Rgb& back, const Rgb& fore);

// The colour of height h: between the two bands its threshold interval joins.
Rgb BandColour(const Bands& bands, float h);

}  // namespace terrain
