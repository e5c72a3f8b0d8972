#pragma once
// The recursive midpoint subdivision of the plasma, written into the pixels of a box in
// place: a seeding pass sets eight points of the box from the random table, then each
// level walks the quarters down to its depth and sets the midpoints of every box there
// from the averages of its corners plus a displacement that shrinks with the level.
// The random table is read through one running index shared by all levels, so the walk
// runs on one thread in its fixed order.
#include <cstdint>
#include <vector>

namespace plasma {

// The pixels the subdivision writes: rows of `stride` bytes, `bpp` bytes a pixel, of
// which the first `channels` (3 blue, green, red; or 1) are set.
struct PlasmaPixels {
  uint8_t* Bits = nullptr;
  int64_t Stride = 0;
  int32_t Bpp = 1, Channels = 1;
  uint8_t* At(int32_t x, int32_t y) const { return Bits + int64_t(y) * Stride + int64_t(x) * Bpp; }
};

struct PlasmaWalk {
  const PlasmaPixels& Pixels;
  const std::vector<int32_t>& Table;  // 10001 values 0 .. 255
  int64_t Turbulence64;                // round(Turbulence x 64), at least 0
  int32_t K = 0;                       // the running index
  // The displacement each table entry gives at the level being set (filled by RunPlasma
  // or on the first box of a level): the level is the same for every box of a pass, so
  // the division and the products are made once a level instead of once a point.
  int32_t Level = 0;
  bool Displaces = false;
  std::vector<int32_t> Displacement{};
};

// One box at `depth` (-1 seeds, 0 sets the midpoints, more recurses into the quarters);
// returns Done: the last box set is at most three pixels across each way. Colour pixels
// (SubdividePlasmaA) and one-channel pixels (SubdividePlasmaB) differ in the channels
// each point takes from the table.
bool SubdividePlasmaA(PlasmaWalk& walk, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t depth, int32_t scale);
bool SubdividePlasmaB(PlasmaWalk& walk, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t depth, int32_t scale);

// The whole subdivision of box (x1, y1)-(x2, y2): the seeding, then levels 1, 2, ...
// until one reports Done. A box one pixel wide or high is left as it is.
void RunPlasma(PlasmaWalk& walk, int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// round(turbulence x 64) with halves to even: 0 for values that are not above 0, and at
// most 2^30, far past the 320 of the dialog's largest value, so the products stay exact.
int64_t TurbulenceSize(double turbulence);

}  // namespace plasma
