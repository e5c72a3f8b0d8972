#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "filters/analysis/fft_forms.h"

// The radix-2 transform every frequency-domain operation runs on. Sequences are
// transformed in place in 32-bit floats; twiddles and butterfly terms are carried in
// doubles. The forward direction uses the positive exponent and no scaling, the inverse
// the negative exponent and 1/Count.
namespace fft {

// The low `bitCount` bits of `value` in reverse order (0 bits give 0).
int32_t ReverseBits(int32_t value, int bitCount);

// A side padded to a power of two: the smallest power of two not below it.
struct PaddedSide {
  int32_t Size = 1;
  int Bits = 0;  // log2(Size)
};
PaddedSide PadToPowerOfTwo(int32_t side);

// ReverseBits(k, bits) for every k below 2^bits.
std::vector<int32_t> ReversalTable(int bits);

// The twiddles of every span of a transform of `count` points. Each span's sequence
// turns by the same recurrence from (1, 0) and is the same in every group of the span,
// so it is computed once here instead of once per group.
class Twiddles {
 public:
  Twiddles(int32_t count, bool inverse);
  int32_t Count() const { return count_; }
  bool Inverse() const { return inverse_; }
  // Span 2 * half starts at entry half - 1.
  const double* Re(int32_t half) const { return re_.data() + (half - 1); }
  const double* Im(int32_t half) const { return im_.data() + (half - 1); }

 private:
  int32_t count_;
  bool inverse_;
  std::vector<double> re_, im_;
};

// One butterfly of lane l: element j (at rj, ij) turned by the twiddle w, then the sum
// into element i and the difference into element j, in doubles, each rounded to float.
inline __attribute__((always_inline)) void Butterfly(float* __restrict ri, float* __restrict ii,
                                                     float* __restrict rj, float* __restrict ij, size_t l,
                                                     double wr, double wi) {
  const double xr = rj[l], xi = ij[l];
  const double tr = wr * xr - wi * xi;
  const double ti = wi * xr + wr * xi;
  const double ar = ri[l], ai = ii[l];
  rj[l] = float(ar - tr);
  ij[l] = float(ai - ti);
  ri[l] = float(ar + tr);
  ii[l] = float(ai + ti);
}

// The lane count of a full block of lines, the case the transform is tuned for.
inline constexpr size_t kBlockLanes = 16;

// Transforms `lanes` sequences at once, stored interleaved (element n of lane l at index
// n * lanes + l), each input in bit-reversed order and each output in natural order.
// Every lane sees exactly the arithmetic of a lone sequence, so grouping never changes
// a result. A full block runs the butterflies of `forms`.
void TransformLanes(const Twiddles& twiddles, float* re, float* im, int32_t lanes, const Forms& forms);

// TransformLanes without the inverse's last step, for a caller that scales each result
// by InverseScale as it takes it.
void ButterflyLanes(const Twiddles& twiddles, float* re, float* im, int32_t lanes, const Forms& forms);
// The factor TransformLanes scales the results by: 1 / Count as a float for an inverse of
// more than one point, else 1.
float InverseScale(const Twiddles& twiddles);

}  // namespace fft
