#include "filters/analysis/fft_kernel.h"

#include <cmath>
#include <cstddef>

#include "base/simd.h"

namespace fft {

int32_t ReverseBits(int32_t value, int bitCount) {
  int32_t result = 0;
  for (int i = 0; i < bitCount; ++i) {
    result = result * 2 + (value & 1);
    value /= 2;
  }
  return result;
}

PaddedSide PadToPowerOfTwo(int32_t side) {
  PaddedSide p;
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

Twiddles::Twiddles(int32_t count, bool inverse)
    : count_(count), inverse_(inverse), re_(size_t(count > 1 ? count - 1 : 0)), im_(re_.size()) {
  const double turn = inverse ? -double(kTurn) : double(kTurn);
  for (int32_t half = 1; half < count; half *= 2) {
    const double theta = turn / double(2 * half);
    const double s = std::sin(theta / 2);
    const double wpr = float(2 * s * s);
    const double wpi = float(std::sin(theta));
    double wr = 1, wi = 0;
    double* outRe = re_.data() + (half - 1);
    double* outIm = im_.data() + (half - 1);
    for (int32_t t = 0; t < half; ++t) {
      outRe[t] = wr;
      outIm[t] = wi;
      const double oldWr = wr;
      wr = wr - (wr * wpr + wi * wpi);
      wi = wi - (wi * wpr - oldWr * wpi);
    }
  }
}

namespace {

// The butterflies of every span over `lanes()` interleaved sequences. Written once and
// compiled for a fixed lane count with and without the wider vector unit: each lane's
// arithmetic is the same multiplications and sums in the same order either way.
template <class Lanes>
inline __attribute__((always_inline)) void Butterflies(const Twiddles& twiddles, float* re, float* im, Lanes lanes) {
  const int32_t count = twiddles.Count();
  const size_t L = lanes();
  for (int32_t half = 1; half < count; half *= 2) {
    const double* wRe = twiddles.Re(half);
    const double* wIm = twiddles.Im(half);
    for (int32_t g = 0; g < count; g += 2 * half) {
      for (int32_t t = 0; t < half; ++t) {
        const double wr = wRe[t], wi = wIm[t];
        float* __restrict ri = re + size_t(g + t) * L;
        float* __restrict ii = im + size_t(g + t) * L;
        float* __restrict rj = re + size_t(g + t + half) * L;
        float* __restrict ij = im + size_t(g + t + half) * L;
        for (size_t l = 0; l < L; ++l) {
          const double xr = rj[l], xi = ij[l];
          const double tr = wr * xr - wi * xi;
          const double ti = wi * xr + wr * xi;
          const double ar = ri[l], ai = ii[l];
          rj[l] = float(ar - tr);
          ij[l] = float(ai - ti);
          ri[l] = float(ar + tr);
          ii[l] = float(ai + ti);
        }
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

void FullBlockButterflies(const Twiddles& t, float* re, float* im) { Butterflies(t, re, im, FullBlock{}); }

#if defined(__x86_64__)
TL_LANES256 void FullBlockButterfliesWide(const Twiddles& t, float* re, float* im) {
  Butterflies(t, re, im, FullBlock{});
}
#endif

}  // namespace

void TransformLanes(const Twiddles& twiddles, float* re, float* im, int32_t lanes) {
  const int32_t count = twiddles.Count();
  const size_t L = size_t(lanes);
  if (L == kBlockLanes) {
#if defined(__x86_64__)
    if (Simd::At(Simd::kAvx2))
      FullBlockButterfliesWide(twiddles, re, im);
    else
#endif
      FullBlockButterflies(twiddles, re, im);
  } else {
    Butterflies(twiddles, re, im, AnyLanes{L});
  }
  if (twiddles.Inverse() && count > 1) {
    const float scale = float(1.0 / count);
    const size_t n = size_t(count) * L;
    for (size_t k = 0; k < n; ++k) {
      re[k] *= scale;
      im[k] *= scale;
    }
  }
}

}  // namespace fft
