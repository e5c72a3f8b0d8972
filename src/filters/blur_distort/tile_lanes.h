#pragma once
// What the plain and the wide samples of glass tiles share, and the wide samples.
#include <cmath>
#include <cstdint>

#include "base/simd.h"
#include "filters/blur_distort/sample_cells.h"

namespace glasstile {

constexpr int32_t kTaps = 9;
// Pixels of a row whose samples are prepared together.
constexpr int32_t kChunk = 64;

struct TileMap {
  double Cx, Cy, SinA, CosA, W, C;

  // The source position of the sample at (b, d) from the centre.
  void Source(double b, double d, double& sx, double& sy) const {
    const double u = CosA * b + SinA * d, v = -SinA * b + CosA * d;
    const double bu = u + C * std::tan(W * u), bv = v + C * std::tan(W * v);
    sx = Cx + CosA * bu - SinA * bv;
    sy = Cy + SinA * bu + CosA * bv;
  }
};

using Cells = Distortion::SampleCells<kTaps * kChunk>;

#ifdef TL_HAVE_LANES
// The samples of pixels x .. x + 3 at offset (ox, d) into cells i .. i + 3, as
// TileMap::Source and SampleCells::Put make them.
TL_LANES256 void PutFourWide(Cells& cells, int32_t i, const Distortion::Source& src, const TileMap& m, int32_t x,
                             double ox, double d);
#endif

}  // namespace glasstile
