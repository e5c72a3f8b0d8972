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
// pair k turned by twiddle k * TwiddleStep of W. As a run of two spans: the spans of half
// and 2 * half on the four elements i + n * half (n < 4), pair k turned by twiddle
// k * TwiddleStep of W in the first span and by that of W2 and the one half entries on in
// the second.
struct Run {
  size_t First, Step;
  int32_t Count;
  size_t Half;
  const double* WRe;
  const double* WIm;
  size_t TwiddleStep;
  const double* W2Re = nullptr;
  const double* W2Im = nullptr;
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

// The plain butterfly on 8 lanes of doubles: x turned by the twiddle w, then the sum
// into a and the difference into x, each rounded as a float holds it.
struct Complex8 {
  __m512d Re, Im;
};
TL_LANES512 inline Complex8 Turned(Complex8 x, __m512d wr, __m512d wi) {
  return {_mm512_sub_pd(_mm512_mul_pd(wr, x.Re), _mm512_mul_pd(wi, x.Im)),
          _mm512_add_pd(_mm512_mul_pd(wi, x.Re), _mm512_mul_pd(wr, x.Im))};
}
TL_LANES512 inline __m512d AsFloat(__m512d v) { return Lanes512::Widen(Lanes512::Narrow(v)); }
TL_LANES512 inline void Butterfly8(Complex8& a, Complex8& x, __m512d wr, __m512d wi) {
  const Complex8 t = Turned(x, wr, wi);
  x = {AsFloat(_mm512_sub_pd(a.Re, t.Re)), AsFloat(_mm512_sub_pd(a.Im, t.Im))};
  a = {AsFloat(_mm512_add_pd(a.Re, t.Re)), AsFloat(_mm512_add_pd(a.Im, t.Im))};
}
TL_LANES512 inline Complex8 Load8(const float* re, const float* im) { return {Widen8(re), Widen8(im)}; }
// The last span of a butterfly: a and x turned by w, rounded to floats into memory.
TL_LANES512 inline void StoreButterfly8(const Complex8& a, const Complex8& x, __m512d wr, __m512d wi, float* ri,
                                        float* ii, float* rj, float* ij) {
  const Complex8 t = Turned(x, wr, wi);
  Narrow8(rj, _mm512_sub_pd(a.Re, t.Re));
  Narrow8(ij, _mm512_sub_pd(a.Im, t.Im));
  Narrow8(ri, _mm512_add_pd(a.Re, t.Re));
  Narrow8(ii, _mm512_add_pd(a.Im, t.Im));
}

// The plain butterfly on 16 lanes, eight doubles at a time: element j turned by the
// twiddle, then the sum into element i and the difference into element j.
TL_LANES512 void Run512(float* re, float* im, const Run& run) {
  for (int32_t k = 0; k < run.Count; ++k) {
    const Pair p = PairOf(re, im, run, k);
    const __m512d wr = _mm512_set1_pd(p.Wr), wi = _mm512_set1_pd(p.Wi);
    for (size_t h = 0; h < kBlockLanes; h += 8)
      StoreButterfly8(Load8(p.Ri + h, p.Ii + h), Load8(p.Rj + h, p.Ij + h), wr, wi, p.Ri + h, p.Ii + h, p.Rj + h,
                      p.Ij + h);
  }
}

// Two spans in registers: the first span's results rounded to floats as storing them
// would, then the second span on them.
TL_LANES512 void TwoSpans512(float* re, float* im, const Run& run) {
  const size_t step = run.Half * kBlockLanes;
  for (int32_t k = 0; k < run.Count; ++k) {
    const size_t at = (run.First + size_t(k) * run.Step) * kBlockLanes, w = size_t(k) * run.TwiddleStep;
    const __m512d wr = _mm512_set1_pd(run.WRe[w]), wi = _mm512_set1_pd(run.WIm[w]);
    const __m512d w0r = _mm512_set1_pd(run.W2Re[w]), w0i = _mm512_set1_pd(run.W2Im[w]);
    const __m512d w1r = _mm512_set1_pd(run.W2Re[w + run.Half]), w1i = _mm512_set1_pd(run.W2Im[w + run.Half]);
    float* r = re + at;
    float* i = im + at;
    for (size_t h = 0; h < kBlockLanes; h += 8) {
      Complex8 a = Load8(r + h, i + h), b = Load8(r + step + h, i + step + h);
      Complex8 c = Load8(r + 2 * step + h, i + 2 * step + h), d = Load8(r + 3 * step + h, i + 3 * step + h);
      Butterfly8(a, b, wr, wi);
      Butterfly8(c, d, wr, wi);
      StoreButterfly8(a, c, w0r, w0i, r + h, i + h, r + 2 * step + h, i + 2 * step + h);
      StoreButterfly8(b, d, w1r, w1i, r + step + h, i + step + h, r + 3 * step + h, i + 3 * step + h);
    }
  }
}

// A butterfly whose twiddle is (1, 0), on 16 lanes of floats: the products by 1 and 0 and
// the term's differences with them are exact, and a float sum or difference of floats is
// the double one rounded to float, so the floats are those of the plain butterfly.
struct Complex16 {
  __m512 Re, Im;
};
TL_LANES512 inline void UnitButterfly16(Complex16& a, Complex16& x, __m512 wr, __m512 wi) {
  const __m512 tr = _mm512_sub_ps(_mm512_mul_ps(wr, x.Re), _mm512_mul_ps(wi, x.Im));
  const __m512 ti = _mm512_add_ps(_mm512_mul_ps(wi, x.Re), _mm512_mul_ps(wr, x.Im));
  x = {_mm512_sub_ps(a.Re, tr), _mm512_sub_ps(a.Im, ti)};
  a = {_mm512_add_ps(a.Re, tr), _mm512_add_ps(a.Im, ti)};
}
TL_LANES512 inline Complex16 Load16(const float* re, const float* im) {
  return {_mm512_loadu_ps(re), _mm512_loadu_ps(im)};
}
TL_LANES512 inline void Store16(float* re, float* im, const Complex16& v) {
  _mm512_storeu_ps(re, v.Re);
  _mm512_storeu_ps(im, v.Im);
}
// Lanes h .. h + 7 of v in doubles.
TL_LANES512 inline __m512d WidenPart(__m512 v, size_t h) {
  return Lanes512::Widen(h == 0 ? _mm512_maskz_extractf32x8_ps(__mmask8(0xFF), v, 0)
                                : _mm512_maskz_extractf32x8_ps(__mmask8(0xFF), v, 1));
}

// The spans of 2 and 4 elements on groups of four, as TwoSpans512 with a run of half 1 and
// twiddle step 0. Every twiddle of the first span and the first of the second are the
// (1, 0) the twiddle sequences start from: those butterflies run in floats.
TL_LANES512 void FirstTwoSpans512(float* re, float* im, const Run& run) {
  const __m512 wr = _mm512_set1_ps(float(run.WRe[0])), wi = _mm512_set1_ps(float(run.WIm[0]));
  const __m512 w0r = _mm512_set1_ps(float(run.W2Re[0])), w0i = _mm512_set1_ps(float(run.W2Im[0]));
  const __m512d w1r = _mm512_set1_pd(run.W2Re[1]), w1i = _mm512_set1_pd(run.W2Im[1]);
  constexpr size_t kStep = kBlockLanes;
  for (int32_t k = 0; k < run.Count; ++k) {
    const size_t at = (run.First + size_t(k) * run.Step) * kBlockLanes;
    float* r = re + at;
    float* i = im + at;
    Complex16 a = Load16(r, i), b = Load16(r + kStep, i + kStep);
    Complex16 c = Load16(r + 2 * kStep, i + 2 * kStep), d = Load16(r + 3 * kStep, i + 3 * kStep);
    UnitButterfly16(a, b, wr, wi);
    UnitButterfly16(c, d, wr, wi);
    UnitButterfly16(a, c, w0r, w0i);
    Store16(r, i, a);
    Store16(r + 2 * kStep, i + 2 * kStep, c);
    for (size_t h = 0; h < kBlockLanes; h += 8)
      StoreButterfly8({WidenPart(b.Re, h), WidenPart(b.Im, h)}, {WidenPart(d.Re, h), WidenPart(d.Im, h)}, w1r, w1i,
                      r + kStep + h, i + kStep + h, r + 3 * kStep + h, i + 3 * kStep + h);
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

// Two spans one after the other on each group of four elements, while they are in cache.
TL_LANES256 void TwoSpans256(float* re, float* im, const Run& run) {
  const size_t step = run.Half * kBlockLanes;
  for (int32_t k = 0; k < run.Count; ++k) {
    const size_t at = (run.First + size_t(k) * run.Step) * kBlockLanes, w = size_t(k) * run.TwiddleStep;
    float* r = re + at;
    float* i = im + at;
    for (size_t n = 0; n < 4 * step; n += 2 * step)
      for (size_t l = 0; l < kBlockLanes; ++l) Butterfly(r + n, i + n, r + n + step, i + n + step, l, run.WRe[w], run.WIm[w]);
    for (size_t n = 0; n < 2; ++n)
      for (size_t l = 0; l < kBlockLanes; ++l)
        Butterfly(r + n * step, i + n * step, r + (n + 2) * step, i + (n + 2) * step, l, run.W2Re[w + n * run.Half],
                  run.W2Im[w + n * run.Half]);
  }
}

// The butterflies of one lane width: one span, two spans together, and the first two
// spans (half 1) together.
struct Kernels {
  void (*One)(float*, float*, const Run&);
  void (*Two)(float*, float*, const Run&);
  void (*FirstTwo)(float*, float*, const Run&);
};

// The spans from `half` (doubling) below `end`, two at a time while two are left: calls
// span(half, wRe, wIm, w2Re, w2Im, kernel) with the second span's twiddles (null for a
// lone span).
template <class Span>
void SpansInPairs(const Twiddles& twiddles, int32_t half, int32_t end, const Kernels& kernels, Span&& span) {
  for (; half < end; half *= 4) {
    const bool two = 2 * half < end;
    span(half, twiddles.Re(half), twiddles.Im(half), two ? twiddles.Re(2 * half) : nullptr,
         two ? twiddles.Im(2 * half) : nullptr, two ? (half == 1 ? kernels.FirstTwo : kernels.Two) : kernels.One);
    if (!two) break;
  }
}

// Every butterfly of the plain form once, in an order that keeps the data in cache. A
// butterfly of span 2 * half reads only what the spans before it wrote to its two
// elements, so any order that keeps the spans in turn for each element gives the same
// floats. The spans up to the short block stay inside one block (a short span's groups
// taken as one run per twiddle); the longer ones pair elements of the same residue
// modulo the block, a few residues at a time. Spans are taken two at a time on groups of
// four elements, the first span's results handed to the second in registers.
void BlockedButterflies(const Twiddles& twiddles, float* re, float* im, const Kernels& kernels) {
  const int32_t count = twiddles.Count();
  const int32_t block = std::min(count, kShortBlock);
  for (int32_t b0 = 0; b0 < count; b0 += block)
    SpansInPairs(twiddles, 1, block, kernels,
                 [&](int32_t half, const double* wRe, const double* wIm, const double* w2Re, const double* w2Im,
                     auto kernel) {
                   const int32_t width = w2Re ? 4 * half : 2 * half, groups = block / width;
                   if (half < groups) {
                     for (int32_t t = 0; t < half; ++t)
                       kernel(re, im,
                              {size_t(b0 + t), size_t(width), groups, size_t(half), wRe + t, wIm + t, 0,
                               w2Re ? w2Re + t : nullptr, w2Im ? w2Im + t : nullptr});
                   } else {
                     for (int32_t g = b0; g < b0 + block; g += width)
                       kernel(re, im, {size_t(g), 1, half, size_t(half), wRe, wIm, 1, w2Re, w2Im});
                   }
                 });
  const int32_t residues = std::min(block, kResidues);
  for (int32_t r0 = 0; r0 < block; r0 += residues)
    SpansInPairs(twiddles, block, count, kernels,
                 [&](int32_t half, const double* wRe, const double* wIm, const double* w2Re, const double* w2Im,
                     auto kernel) {
                   const int32_t width = w2Re ? 4 * half : 2 * half;
                   for (int32_t g = 0; g < count; g += width)
                     for (int32_t q = 0; q < half; q += block) {
                       const size_t at = size_t(q + r0);
                       kernel(re, im,
                              {size_t(g) + at, 1, residues, size_t(half), wRe + at, wIm + at, 1,
                               w2Re ? w2Re + at : nullptr, w2Im ? w2Im + at : nullptr});
                     }
                 });
}

}  // namespace

TL_LANES256 void FullBlockButterflies256(const Twiddles& twiddles, float* re, float* im) {
  BlockedButterflies(twiddles, re, im, {Run256, TwoSpans256, TwoSpans256});
}

TL_LANES512 void FullBlockButterflies512(const Twiddles& twiddles, float* re, float* im) {
  BlockedButterflies(twiddles, re, im, {Run512, TwoSpans512, FirstTwoSpans512});
}

}  // namespace fft

#endif
