#pragma once
#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "base/simd.h"

// Pieces of the running-sum blurs: the start of a window over a line whose samples
// outside 0 .. n - 1 repeat the edge sample, and an exact division of window sums.

namespace WindowSums {

// Radii beyond this behave as this one: the window then covers any image many times
// over, and the 64-bit sums of alpha-weighted pixels stay far from overflowing.
inline constexpr int32_t kMaxRadius = 1 << 18;
inline int32_t ClampRadius(int32_t r) { return r < 0 ? 0 : (r > kMaxRadius ? kMaxRadius : r); }

// One distinct sample of a window: its position on the line and how it weighs.
struct Tap {
  int32_t Pos;
  int64_t Weight;  // its weight in the window sum
  int64_t Step;    // its weight in the tent's first difference
};

// The tent window of radius r around position o (weights r + 1 - |d| for d = -r .. r and
// the sample r + 1 beyond, of weight 0), with the first difference
// sum(d = 1 .. r + 1) - sum(d = -r .. 0); samples that clamp to one position add up.
std::vector<Tap> TentStart(int32_t r, int32_t o, int32_t n);
// The flat window d = -r .. r around o (weights are counts; Step is 0).
std::vector<Tap> BoxStart(int32_t r, int32_t o, int32_t n);

// floor(s / n) for 0 <= s <= 255 n (any quotient of a byte mean), by one multiplication:
// (s + 1/2) / n lies at least 1/(2n) from any integer, far beyond the rounding error.
struct FloorDivider {
  double Inverse;
  explicit FloorDivider(int64_t n) : Inverse(1.0 / double(n)) {}
  int32_t operator()(int64_t s) const { return int32_t((double(s) + 0.5) * Inverse); }
};

// The plain kernels.
// A window sliding freely along a row of pixels of bpp bytes: for i = 0 .. n - 1,
// sums[k] += enter[i bpp + k] - leave[i bpp + k], then byte k of pixel i is byN(sums[k]).
// The samples are column sums or bytes; every sum is a window's, within 0 .. 2^31 - 1.
template <class Sample>
void SlideMeansPlain(const Sample* enter, const Sample* leave, int32_t n, int32_t bpp, int32_t* sums,
                     const FloorDivider& byN, uint8_t* out);
// One row down for `lanes` byte columns: sums[i] += enter[i] - leave[i].
void StepColumnSumsPlain(int32_t* sums, const uint8_t* enter, const uint8_t* leave, int32_t lanes);
// The means of `lanes` window sums, each within 0 .. 2^31 - 1: out[i] = byN(sums[i]).
void MeansOfSumsPlain(const int32_t* sums, int32_t lanes, const FloorDivider& byN, uint8_t* out);

// The forms of the kernels that run at one level: the wide ones take whole registers of
// pixels (or columns) and hand the rest to the plain kernels. Picked once when an
// operation starts, by SumFormsAt(Simd::Active()).
struct SumForms {
  void (*SlideMeans)(const int32_t* enter, const int32_t* leave, int32_t n, int32_t bpp, int32_t* sums,
                     const FloorDivider& byN, uint8_t* out);
  void (*SlideByteMeans)(const uint8_t* enter, const uint8_t* leave, int32_t n, int32_t bpp, int32_t* sums,
                         const FloorDivider& byN, uint8_t* out);
  void (*StepColumnSums)(int32_t* sums, const uint8_t* enter, const uint8_t* leave, int32_t lanes);
  void (*MeansOfSums)(const int32_t* sums, int32_t lanes, const FloorDivider& byN, uint8_t* out);
};
SumForms SumFormsAt(Simd::Level level);

// Index tables of a line: position min(o + ahead, n - 1) and max(o - behind, 0) for o =
// first .. last, each times `scale`, less `base`.
std::vector<int32_t> AheadTable(int32_t first, int32_t last, int64_t ahead, int32_t n, int32_t base, int32_t scale);
std::vector<int32_t> BehindTable(int32_t first, int32_t last, int64_t behind, int32_t base, int32_t scale);

// The value a window sums for byte i of a row: the byte, or with kAlpha (4-byte pixels)
// the colour times its alpha, and the alpha itself.
template <bool kAlpha>
inline int32_t Sample(const uint8_t* px, int32_t i) {
  if constexpr (!kAlpha) {
    return px[i];
  } else {
    const int32_t a = px[i | 3];
    return (i & 3) == 3 ? a : px[i] * a;
  }
}

// One pixel's window means from its sums: sum / n a byte, or with kAlpha colour =
// sum(a c) / sum(a) and alpha = sum(a) / n; where sum(a) is 0 nothing is written.
template <int kBpp, bool kAlpha, class Acc>
inline void EmitPixel(const Acc* s, const FloorDivider& byN, uint8_t* out) {
  if constexpr (!kAlpha) {
    for (int c = 0; c < kBpp; ++c) out[c] = uint8_t(byN(s[c]));
  } else {
    const Acc sa = s[3];
    if (sa <= 0) return;
    for (int c = 0; c < 3; ++c) out[c] = uint8_t(s[c] / sa);
    out[3] = uint8_t(byN(sa));
  }
}

// Running sums down the columns of a row span: Sums[i] is the sum of Sample(i) over
// rows y - r .. y + r (clamped to the image's rows) of the source, for `lanes` bytes a
// row; `base` points at the span of image row `firstRow`, the first the windows reach.
template <class Acc, bool kAlpha>
class ColumnSums {
 public:
  ColumnSums(const uint8_t* base, int64_t stride, int32_t firstRow, int32_t height, int32_t r, int32_t lanes,
             const SumForms& forms)
      : base_(base), stride_(stride), first_(firstRow), height_(height), r_(r), sums_(size_t(lanes), 0),
        forms_(&forms) {}

  // The sums of row y, from nothing.
  void Start(int32_t y) {
    std::fill(sums_.begin(), sums_.end(), Acc(0));
    const int32_t lanes = int32_t(sums_.size());
    for (const Tap& t : BoxStart(r_, y, height_)) {
      const uint8_t* p = Row(t.Pos);
      for (int32_t i = 0; i < lanes; ++i) sums_[size_t(i)] += Acc(t.Weight * Sample<kAlpha>(p, i));
    }
  }
  // From the sums of row y - 1 to those of row y.
  void Advance(int32_t y) {
    const uint8_t* enter = Row(std::min<int64_t>(int64_t(y) + r_, height_ - 1));
    const uint8_t* leave = Row(std::max<int64_t>(int64_t(y) - r_ - 1, 0));
    Acc* s = sums_.data();
    const int32_t lanes = int32_t(sums_.size());
    if constexpr (std::is_same_v<Acc, int32_t> && !kAlpha)
      forms_->StepColumnSums(s, enter, leave, lanes);
    else
      for (int32_t i = 0; i < lanes; ++i) s[i] += Acc(Sample<kAlpha>(enter, i) - Sample<kAlpha>(leave, i));
  }
  const Acc* Sums() const { return sums_.data(); }

 private:
  const uint8_t* Row(int64_t y) const { return base_ + (y - first_) * stride_; }
  const uint8_t* base_;
  int64_t stride_;
  int32_t first_, height_, r_;
  std::vector<Acc> sums_;
  const SumForms* forms_;
};

}  // namespace WindowSums
