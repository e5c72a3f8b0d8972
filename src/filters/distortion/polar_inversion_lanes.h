#pragma once
// What the plain and the wide rows of polar inversion share, and the wide row.
#include <cstdint>

#include "base/simd.h"
#include "filters/filter_frame.h"

namespace polarinversion {

// The highest quality the dialog offers: quality squared samples a pixel.
constexpr int32_t kMaxQuality = 5;

struct Inversion {
  double Cx, Cy, R2, F;
  int32_t N;
  bool Wrap;
  double Ox[kMaxQuality * kMaxQuality], Oy[kMaxQuality * kMaxQuality];
};

// Pixels of a row whose samples are prepared together.
constexpr int32_t kChunk = 64;
// How many pixels ahead the source pixels are asked for.
constexpr int32_t kAhead = 4;

// The source position of sample i at dx, dy from the centre, before rounding.
inline void InversionSource(const Inversion& inv, double dx, double dy, double& sx, double& sy) {
  const double f = (inv.R2 / (dx * dx + dy * dy + 0.0001) - 1) * inv.F + 1;
  sx = dx * f + inv.Cx;
  sy = dy * f + inv.Cy;
}

// The average of a pixel's kN samples, pixel(i) the source pixel of sample i; kN is known
// to the compiler, so that the division is a multiplication.
template <int kBpp, int32_t kN, class Pixel>
inline void AverageInto(uint8_t* out, Pixel&& pixel) {
  int32_t sum[kBpp] = {};
  for (int32_t i = 0; i < kN; ++i) {
    const uint8_t* p = pixel(i);
    for (int c = 0; c < kBpp; ++c) sum[c] += p[c];
  }
  for (int c = 0; c < kBpp; ++c) out[c] = uint8_t(sum[c] / kN);
}

#ifdef TL_HAVE_LANES
// Pixels x0 .. x1 of row y, kN samples each, into out: the bytes of InversionPixels
// (polar_inversion.cpp). For copies below 2^31 bytes and sizes below 2^22.
template <int kBpp, int32_t kN>
TL_LANES256 void InversionRowWide(const SourceCopy& src, const Inversion& inv, int32_t w, int32_t h, int32_t y,
                                  int32_t x0, int32_t x1, uint8_t* out);
#endif

}  // namespace polarinversion
