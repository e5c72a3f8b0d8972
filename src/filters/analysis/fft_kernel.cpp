/*
 * Computes radix-2 transforms of interleaved sequences in place. Twiddles holds the factors of
 * every span, ButterflyLanes applies them to input already put in ReversalTable order, and
 * TransformLanes adds the scaling of an inverse. The point count must be a power of two, which
 * PadToPowerOfTwo supplies.
 */
#include "filters/analysis/fft_kernel.h"

#include <cmath>
#include <cstddef>


namespace fft {

int32_t ReverseBits(int32_t value, int bitCount) {
  int32_t result = 0;
  for (int i = 0; i < bitCount; ++i) {
    // The lowest bit left in value is pushed onto the low end of result: 6 (110) in 3 bits gives
    // 0, 1, then 3 (011).
    result = result * 2 + (value & 1);
    value /= 2;
  }
  return result;
}

PaddedSide PadToPowerOfTwo(int32_t side) {
  PaddedSide p;
  // A side of 5 gives Size 8 and Bits 3, one of 1 or less keeps Size 1. The bound of 2^30 stops
  // the doubling before it overflows int32_t.
  while (p.Size < side && p.Size < (int32_t(1) << 30)) {
    p.Size *= 2;
    ++p.Bits;
  }
  return p;
}

std::vector<int32_t> ReversalTable(int bits) {
  std::vector<int32_t> table(size_t(1) << bits);
  for (size_t k = 0; k < table.size(); ++k) table[k] = ReverseBits(int32_t(k), bits);
  return table;
}

namespace {
// The full turn as the nearest 32-bit float, not 2 pi to full precision.
constexpr float kTurn = 6.283185f;
}  // namespace

// The spans need 1 + 2 + 4 + ... = count - 1 entries, 7 for 8 points. im_ takes its size from re_,
// so re_ must stay declared first.
Twiddles::Twiddles(int32_t count, bool inverse)
    : count_(count), inverse_(inverse), re_(size_t(count > 1 ? count - 1 : 0)), im_(re_.size()) {
  const double turn = inverse ? -double(kTurn) : double(kTurn);
  for (int32_t half = 1; half < count; half *= 2) {
    const double theta = turn / double(2 * half);
    const double s = std::sin(theta / 2);
    // This is 1 - cos(theta), formed without subtracting nearly equal numbers. Both step terms are
    // rounded to float before the recurrence, so dropping the casts would change the results.
    const double wpr = float(2 * s * s);
    const double wpi = float(std::sin(theta));
    double wr = 1, wi = 0;
    double* outRe = re_.data() + (half - 1);
    double* outIm = im_.data() + (half - 1);
    for (int32_t t = 0; t < half; ++t) {
      outRe[t] = wr;
      outIm[t] = wi;
      // The new wi needs wr from before this step.
      const double oldWr = wr;
      wr = wr - (wr * wpr + wi * wpi);
      wi = wi - (wi * wpr - oldWr * wpi);
    }
  }
}

namespace {

// The butterflies of every span over `lanes()` interleaved sequences, compiled for any
// lane count and for the fixed count of a full block, whose lane forms
// (fft_kernel_lanes.cpp) must give the same floats.
template <class Lanes>
inline __attribute__((always_inline)) void Butterflies(const Twiddles& twiddles, float* re, float* im, Lanes lanes) {
  const int32_t count = twiddles.Count();
  const size_t L = lanes();
  // Spans must run from short to long, as each reads what the last one wrote. For 4 points the
  // pairs are (0,1) and (2,3), then (0,2) and (1,3).
  for (int32_t half = 1; half < count; half *= 2) {
    const double* wRe = twiddles.Re(half);
    const double* wIm = twiddles.Im(half);
    for (int32_t g = 0; g < count; g += 2 * half) {
      for (int32_t t = 0; t < half; ++t) {
        const double wr = wRe[t], wi = wIm[t];
        float* ri = re + size_t(g + t) * L;
        float* ii = im + size_t(g + t) * L;
        float* rj = re + size_t(g + t + half) * L;
        float* ij = im + size_t(g + t + half) * L;
        for (size_t l = 0; l < L; ++l) Butterfly(ri, ii, rj, ij, l, wr, wi);
      }
    }
  }
}

struct AnyLanes {
  size_t n;
  size_t operator()() const { return n; }
};
struct FullBlock {
  constexpr size_t operator()() const { return kBlockLanes; }
};

}  // namespace

void PlainBlockButterflies(const Twiddles& t, float* re, float* im) { Butterflies(t, re, im, FullBlock{}); }

void ButterflyLanes(const Twiddles& twiddles, float* re, float* im, int32_t lanes, const Forms& forms) {
  // Buffers are packed by the actual lane count, so a narrower block cannot use the fixed-width
  // form.
  if (size_t(lanes) == kBlockLanes) {
    forms.BlockButterflies(twiddles, re, im);
  } else {
    Butterflies(twiddles, re, im, AnyLanes{size_t(lanes)});
  }
}

float InverseScale(const Twiddles& twiddles) {
  return twiddles.Inverse() && twiddles.Count() > 1 ? float(1.0 / twiddles.Count()) : 1.0f;
}

void TransformLanes(const Twiddles& twiddles, float* re, float* im, int32_t lanes, const Forms& forms) {
  ButterflyLanes(twiddles, re, im, lanes, forms);
  if (twiddles.Inverse() && twiddles.Count() > 1) {
    const float scale = InverseScale(twiddles);
    // The buffers hold exactly Count * lanes floats, with no padding for absent lanes.
    const size_t n = size_t(twiddles.Count()) * size_t(lanes);
    for (size_t k = 0; k < n; ++k) {
      re[k] *= scale;
      im[k] *= scale;
    }
  }
}

}  // namespace fft
