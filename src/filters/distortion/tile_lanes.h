#pragma once
// What the plain and the wide samples of glass tiles share, and the wide samples.
#include <cmath>
#include <cstdint>
#include <vector>

#include "base/simd.h"
#include "filters/distortion/sample_cells.h"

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

// The tangents the lanes build a sample's two tangents from, by the addition formula:
// W * CosA * b and W * -SinA * b of every tap's column offset b, for tap k and column x
// at k * Width + x, and how far the sum of a column's and a row's argument may lie from
// the argument of the sample itself.
struct TapTangents {
  std::vector<double> U, V;
  int32_t Width = 0;
  double ArgError = 0;
};

#ifdef TL_HAVE_LANES
// The samples of pixels x .. x + 3 at offset (ox, d) into cells i .. i + 3, as
// TileMap::Source and SampleCells::Put make them; colU and colV point at the column
// tangents of pixel x's tap, rowU and rowV are the tangents of W * SinA * d and
// W * CosA * d.
TL_LANES256 void PutFourWide(Cells& cells, int32_t i, const Distortion::Source& src, const TileMap& m, int32_t x,
                             double ox, double d, const double* colU, const double* colV, double rowU, double rowV,
                             double argError);

// PutFourWide on eight pixels x .. x + 7, in 512-bit lanes.
TL_LANES512 void PutEightWide(Cells& cells, int32_t i, const Distortion::Source& src, const TileMap& m, int32_t x,
                              double ox, double d, const double* colU, const double* colV, double rowU, double rowV,
                              double argError);

// Adds to acc the nine bilinear samples of pixel j (tap k at k * n + j) of 3- or 4-byte
// pixels, channel by channel, as SampleCells::Add does.
template <int kBpp>
TL_LANES256 void AddNineWide(const Cells& cells, const Distortion::Source& src, int32_t j, int32_t n, int32_t* acc);
#endif

// The wide forms of the samples of kBpp-byte pixels that run at one level, each null
// where the level has none (the plain loops then serve).
template <int kBpp>
struct TileForms {
  using PutFn = void (*)(Cells& cells, int32_t i, const Distortion::Source& src, const TileMap& m, int32_t x,
                         double ox, double d, const double* colU, const double* colV, double rowU, double rowV,
                         double argError);
  PutFn PutEight = nullptr, PutFour = nullptr;
  void (*AddNine)(const Cells& cells, const Distortion::Source& src, int32_t j, int32_t n, int32_t* acc) = nullptr;
};

template <int kBpp>
TileForms<kBpp> TileFormsAt(Simd::Level level) {
  TileForms<kBpp> forms;
#ifdef TL_HAVE_LANES
  if (level >= Simd::kAvx2) {
    forms.PutFour = PutFourWide;
    if constexpr (kBpp > 1) forms.AddNine = AddNineWide<kBpp>;
  }
  if (level >= Simd::kAvx512) forms.PutEight = PutEightWide;
#else
  (void)level;
#endif
  return forms;
}

}  // namespace glasstile
