// The butterflies of a full block of lines in the 256- and 512-bit lanes; each form gives
// the floats of the plain Butterflies of fft_kernel.cpp over a FullBlock.
#include "filters/analysis/fft_kernel_lanes.h"

#ifdef TL_HAVE_LANES
#include <immintrin.h>

#include <algorithm>
#include <cstddef>

#include "base/lanes512.h"

namespace fft {

namespace {

static_assert(kBlockLanes == 16, "the lane forms hold a block in two 512-bit or four 256-bit registers");

// The elements of a sequence whose short spans are finished together: 256 elements of
// 16 lanes, real and imaginary, are 32 KB.
constexpr int32_t kShortBlock = 256;
// How many residues of the short block the long spans take at a time.
constexpr int32_t kResidues = 8;

// Floats to doubles and back (rounded to nearest, as a scalar conversion does).
TL_LANES512 inline __m512d Widen8(const float* p) { return Lanes512::Widen(_mm256_loadu_ps(p)); }
TL_LANES512 inline void Narrow8(float* p, __m512d v) { _mm256_storeu_ps(p, Lanes512::Narrow(v)); }

// Butterflies of one span: pairs (i, i + half) for i = First + k * Step, k < Count, the
// pair k turned by twiddle k * TwiddleStep of W.
struct Run {
  size_t First, Step;
  int32_t Count;
  size_t Half;
  const double* WRe;
  const double* WIm;
  size_t TwiddleStep;
};

// The two elements of butterfly k of a run, and its twiddle.
struct Pair {
  float *Ri, *Ii, *Rj, *Ij;
  double Wr, Wi;
};
inline __attribute__((always_inline)) Pair PairOf(float* re, float* im, const Run& run, int32_t k) {
  const size_t i = run.First + size_t(k) * run.Step, j = i + run.Half, w = size_t(k) * run.TwiddleStep;
  return {re + i * kBlockLanes, im + i * kBlockLanes, re + j * kBlockLanes, im + j * kBlockLanes, run.WRe[w], run.WIm[w]};
}

// The plain butterfly on 16 lanes, eight doubles at a time: element j turned by the
// twiddle, then the sum into element i and the difference into element j.
TL_LANES512 void Run512(float* re, float* im, const Run& run) {
  for (int32_t k = 0; k < run.Count; ++k) {
    const Pair p = PairOf(re, im, run, k);
    const __m512d wr = _mm512_set1_pd(p.Wr), wi = _mm512_set1_pd(p.Wi);
    for (size_t h = 0; h < kBlockLanes; h += 8) {
      const __m512d xr = Widen8(p.Rj + h), xi = Widen8(p.Ij + h);
      const __m512d tr = _mm512_sub_pd(_mm512_mul_pd(wr, xr), _mm512_mul_pd(wi, xi));
      const __m512d ti = _mm512_add_pd(_mm512_mul_pd(wi, xr), _mm512_mul_pd(wr, xi));
      const __m512d ar = Widen8(p.Ri + h), ai = Widen8(p.Ii + h);
      Narrow8(p.Rj + h, _mm512_sub_pd(ar, tr));
      Narrow8(p.Ij + h, _mm512_sub_pd(ai, ti));
      Narrow8(p.Ri + h, _mm512_add_pd(ar, tr));
      Narrow8(p.Ii + h, _mm512_add_pd(ai, ti));
    }
  }
}

// The 256-bit form: the plain butterfly over the 16 lanes, which the compiler puts in
// 256-bit lanes of doubles.
TL_LANES256 void Run256(float* re, float* im, const Run& run) {
  for (int32_t k = 0; k < run.Count; ++k) {
    const Pair p = PairOf(re, im, run, k);
    for (size_t l = 0; l < kBlockLanes; ++l) Butterfly(p.Ri, p.Ii, p.Rj, p.Ij, l, p.Wr, p.Wi);
  }
}

// Every butterfly of the plain form once, in an order that keeps the data in cache. A
// butterfly of span 2 * half reads only what the spans before it wrote to its two
// elements, so any order that keeps the spans in turn for each element gives the same
// floats. The spans up to the short block stay inside one block (a short span's groups
// taken as one run per twiddle); the longer ones pair elements of the same residue
// modulo the block, a few residues at a time.
void BlockedButterflies(const Twiddles& twiddles, float* re, float* im, void (*run)(float*, float*, const Run&)) {
  const int32_t count = twiddles.Count();
  const int32_t block = std::min(count, kShortBlock);
  for (int32_t b0 = 0; b0 < count; b0 += block)
    for (int32_t half = 1; half < block; half *= 2) {
      const double* wRe = twiddles.Re(half);
      const double* wIm = twiddles.Im(half);
      const int32_t groups = block / (2 * half);
      if (half < groups) {
        for (int32_t t = 0; t < half; ++t)
          run(re, im, {size_t(b0 + t), size_t(2 * half), groups, size_t(half), wRe + t, wIm + t, 0});
      } else {
        for (int32_t g = b0; g < b0 + block; g += 2 * half) run(re, im, {size_t(g), 1, half, size_t(half), wRe, wIm, 1});
      }
    }
  const int32_t residues = std::min(block, kResidues);
  for (int32_t r0 = 0; r0 < block; r0 += residues)
    for (int32_t half = block; half < count; half *= 2) {
      const double* wRe = twiddles.Re(half);
      const double* wIm = twiddles.Im(half);
      for (int32_t g = 0; g < count; g += 2 * half)
        for (int32_t q = 0; q < half; q += block)
          run(re, im, {size_t(g + q + r0), 1, residues, size_t(half), wRe + q + r0, wIm + q + r0, 1});
    }
}

}  // namespace

TL_LANES256 void FullBlockButterflies256(const Twiddles& twiddles, float* re, float* im) {
  BlockedButterflies(twiddles, re, im, Run256);
}

TL_LANES512 void FullBlockButterflies512(const Twiddles& twiddles, float* re, float* im) {
  BlockedButterflies(twiddles, re, im, Run512);
}

}  // namespace fft

#endif
