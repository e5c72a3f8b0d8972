/*
 * Fills a square grid with random midpoint heights and turns a height into a colour. The grid from
 * GridSizeFor sizes the zeroed storage, DisplaceHeights sets its points from coarse to fine, and
 * BandColour looks a height up in the bands of TerrainBands. DisplaceHeights and TerrainBands draw
 * from the same process generator, so another order of calls or one more draw changes the picture.
 */
#include "filters/render/terrain_height_map.h"

#include <new>
#include <vector>

#include "base/pixel_math.h"
#include "platform/rnd.h"

namespace terrain {

namespace {

// Must stay strictly ascending: BandColour stops at the first threshold not below h and divides by
// the gap between neighbours.
constexpr float kThresholds[8] = {-10, 0, 15, 25, 30, 35, 40, 45};
constexpr Bands kRealColours = {{{20, 14, 171},
                                 {23, 15, 199},
                                 {15, 85, 9},
                                 {20, 113, 11},
                                 {136, 136, 56},
                                 {145, 88, 41},
                                 {91, 55, 26},
                                 {88, 88, 88},
                                 {142, 142, 142}}};

int32_t Between(int32_t back, int32_t fore, double r) { return RoundHalfEven((fore - back) * r + back); }

}  // namespace

GridSize GridSizeFor(int64_t size) {
  for (int32_t l = 1; l <= 20; ++l)
    if ((int64_t(1) << l) > size) return {int32_t(1) << l, l};
  return {};
}

HeightMap AllocateHeightMap(GridSize size) {
  HeightMap map;
  map.Size = size;
  if (size.Levels == 0) return map;
  const int64_t side = int64_t(size.N) + 1;
  // With four-byte floats, 16385 points a side pass and 32769 do not, so 14 levels are the most
  // that get a map.
  if (side * side > kMostMapBytes / int64_t(sizeof(float))) return map;
  // A map the memory cannot give refuses the operation (the frame says so).
  map.H.reset(new float[size_t(side * side)]());
  return map;
}

void DisplaceHeights(HeightMap& map, int32_t slope) {
  const int32_t n = map.Size.N, levels = map.Size.Levels;
  const size_t side = size_t(n) + 1;
  auto h = [&](int32_t row, int32_t column) -> float& { return map.H[size_t(row) * side + size_t(column)]; };
  auto next = [] { return platform::Rnd::Next(); };
  const int32_t half = RoundHalfEven(slope / 2.0);
  // The corners in the order (0, 0), (N, 0), (0, N), (N, N) of row and column.
  const int32_t corners[4][2] = {{0, 0}, {n, 0}, {0, n}, {n, n}};
  for (const auto& c : corners) h(c[0], c[1]) = float(next() * -10.0);

  // A row reads at most n + 1 entries in sequence from a start no higher than n, so the last index
  // is 2n.
  std::vector<double> displacement(size_t(2 * int64_t(n) + 1));
  std::vector<int32_t> flag(side);
  for (int32_t i = 0; i < levels; ++i) {
    const int32_t step = n >> (i + 1);
    const double factor = double(levels - i) / double(i + 1);
    for (double& d : displacement) d = (next() * slope - half) * factor;
    // At multiples of step, 0 marks lines that coarser levels have set and 1 the new lines halfway
    // between them.
    for (int32_t d = 0; d <= n; ++d) flag[size_t(d)] = (d / step) & 1;
    for (int32_t d = 0; d <= n; d += step) {
      size_t e = size_t(Clamp(RoundHalfEven(next() * n), 0, n));
      if (flag[size_t(d)] == 0) {
        for (int32_t f = step; f < n; f += 2 * step) {
          const float sum = h(d, f - step) + h(d, f + step);
          h(d, f) = float(double(sum) * 0.5 + displacement[e++]);
        }
        continue;
      }
      for (int32_t f = 0; f <= n; f += step) {
        if (flag[size_t(f)] == 0) {
          const float sum = h(d - step, f) + h(d + step, f);
          // This case halves in integers: a sum of 7.2 becomes 7, then 3, before the displacement
          // is added.
          h(d, f) = float(double(RoundHalfEven(double(sum)) / 2) + displacement[e++]);
        } else {
          const float sum =
              h(d - step, f - step) + h(d + step, f - step) + h(d - step, f + step) + h(d + step, f + step);
          h(d, f) = float(double(sum) * 0.25 + displacement[e++]);
        }
      }
    }
  }
}

Bands TerrainBands(bool useRealColor, const Rgb& back, const Rgb& fore) {
  if (useRealColor) return kRealColours;
  Bands bands;
  for (Rgb& b : bands.Band) {
    b.R = Between(back.R, fore.R, platform::Rnd::Next());
    b.G = Between(back.G, fore.G, platform::Rnd::Next());
    b.B = Between(back.B, fore.B, platform::Rnd::Next());
  }
  return bands;
}

Rgb BandColour(const Bands& bands, float h) {
  int32_t j = 0;
  while (j < 8 && !(h <= kThresholds[j])) ++j;
  if (j == 0 || j == 8) return bands.Band[j];
  // A height of 7.5 is halfway from 0 to 15, so j is 2 and the fixed colours give the middle of
  // bands 2 and 3: (18, 99, 10).
  const double t = (double(h) - kThresholds[j - 1]) / (double(kThresholds[j]) - kThresholds[j - 1]);
  const Rgb& lo = bands.Band[j];
  const Rgb& hi = bands.Band[j + 1];
  return {RoundHalfEven((hi.R - lo.R) * t + lo.R), RoundHalfEven((hi.G - lo.G) * t + lo.G),
          RoundHalfEven((hi.B - lo.B) * t + lo.B)};
}

}  // namespace terrain
