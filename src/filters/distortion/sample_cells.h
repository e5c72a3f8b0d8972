#pragma once
// The bilinear sampler of the distortions split in two steps, for the ones that take
// many samples a pixel: source positions become cells and 10-bit fractions (four at a
// time in wide lanes where the processor has them, tile_lanes.cpp), and the bilinear sums then run over
// the prepared cells. Both steps give exactly the values of Distortion::Source::Add.
#include <cstdint>

#include "filters/distortion_resampler.h"

namespace Distortion {

// Cells and fractions of up to kCount samples, in lanes of their own.
template <int32_t kCount>
struct SampleCells {
  alignas(32) int32_t Ix[kCount], Iy[kCount], Fx[kCount], Fy[kCount];

  // Sample i at (sx, sy): the source clamp, the cell (sx - 1/2 rounded) and the fraction.
  void Put(int32_t i, const Source& src, double sx, double sy) {
    sx = Source::ClampTo(sx, src.W);
    sy = Source::ClampTo(sy, src.H);
    // After the clamp the positions are small, so the rounding needs no library call.
    const double ix = RoundHalfEvenSmall(sx - 0.5), iy = RoundHalfEvenSmall(sy - 0.5);
    Ix[i] = int32_t(ix);
    Iy[i] = int32_t(iy);
    Fx[i] = int32_t(RoundHalfEvenSmall((sx - ix) * 1024));
    Fy[i] = int32_t(RoundHalfEvenSmall((sy - iy) * 1024));
  }

  // Asks for the cache lines of sample i ahead of its use: samples near tile borders and
  // poles land anywhere in the picture.
  void Prefetch(const Source& src, int32_t i) const {
    const uint8_t* p00 = src.Copy.At(0, 0) + Iy[i] * src.Copy.Stride + int64_t(Ix[i]) * src.Copy.Bpp;
    __builtin_prefetch(p00);
    __builtin_prefetch(p00 + src.Copy.Stride);
  }

  // Adds the bilinear values of samples first .. first + n - 1 to acc, channel by channel.
  template <int kBpp>
  void Add(const Source& src, int32_t first, int32_t n, int32_t* acc) const {
    const uint8_t* base = src.Copy.At(0, 0);
    const int64_t stride = src.Copy.Stride;
    for (int32_t i = first; i < first + n; ++i) {
      const uint8_t* p00 = base + Iy[i] * stride + int64_t(Ix[i]) * kBpp;
      const uint8_t* p01 = p00 + stride;
      const int32_t fx = Fx[i], fy = Fy[i];
      for (int c = 0; c < kBpp; ++c) {
        const int32_t top = p00[c] * (1024 - fx) + p00[kBpp + c] * fx;
        const int32_t bottom = p01[c] * (1024 - fx) + p01[kBpp + c] * fx;
        acc[c] += (top * (1024 - fy) + bottom * fy) >> 20;
      }
    }
  }
};

}  // namespace Distortion
