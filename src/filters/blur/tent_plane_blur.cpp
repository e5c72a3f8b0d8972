#include "filters/blur/tent_plane_blur.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#include "base/prefetch_rows.h"
#include "base/simd.h"
#include "image/ops/row_bands.h"
#include "filters/lane_forms.h"
#include "image/ops/thread_pool.h"

// Each pass keeps, per line, a running total (the weighted window sum) and a running
// slope (the total's next change); one step costs three pixel reads whatever the
// radius. The totals are exact integers, so the result is the triangular filter
// itself. The accumulator is 32-bit while the largest total fits, wider beyond; with
// it the columns advance eight at a time, and the middle of a row eight steps at a
// time, in wide lanes where the processor has them. A plane runs in bands of rows, each
// a walk that blurs a row's columns and then the row while it is in the cache; where
// the window is tall beside the plane, the columns run in strips instead.
namespace Utility {

class PlaneBlurRows::Walk {
 public:
  virtual ~Walk() = default;
  virtual void Next(uint8_t* out) = 0;
};

namespace {

template <class Acc>
class PlainDivider {
 public:
  explicit PlainDivider(Acc divisor) : divisor_(divisor) {}
  uint32_t operator()(Acc n) const { return uint32_t(n / divisor_); }

 private:
  Acc divisor_;
};

int64_t ClampIndex(int64_t i, int64_t n) { return i < 0 ? 0 : (i >= n ? n - 1 : i); }

// The weights of samples 0 .. n - 1 in the running total and slope of a line at
// position p (-1 <= p < n; edges repeated): fn(j, totalWeight, slopeWeight) for each
// sample j that has one, in order. The total at p is the tent sum around p, the slope
// the total at p + 1 less it. The repeats past the ends are counted in closed form, so
// the work is proportional to min(2R + 3, n), not R.
template <class Acc, class Fn>
void ForEachWeight(int64_t n, int64_t p, int64_t r, Fn fn) {
  const int64_t lo = std::max<int64_t>(0, p - r), hi = std::min<int64_t>(n - 1, p + r + 1);
  // Repeats of the first sample (positions below 0) and of the last (n and above).
  const int64_t below = std::max<int64_t>(0, r - p), above = std::max<int64_t>(0, p + r + 1 - (n - 1));
  for (int64_t j = lo; j <= hi; ++j) {
    Acc total = j - p <= r ? Acc(r + 1 - (j > p ? j - p : p - j)) : Acc(0);
    Acc slope = j > p ? Acc(1) : Acc(-1);
    if (j == 0) total += Acc(below) * Acc(below + 1) / 2, slope -= Acc(below);
    if (j == n - 1) total += Acc(above - 1) * Acc(above) / 2, slope += Acc(above);
    fn(j, total, slope);
  }
}

// The running total and slope of a line at position p, sample k read through at(k).
template <class Acc, class At>
void StartSums(At at, int64_t n, int64_t p, int64_t r, Acc& total, Acc& slope) {
  total = 0, slope = 0;
  ForEachWeight<Acc>(n, p, r, [&](int64_t j, Acc t, Acc s) {
    const Acc v = Acc(at(j));
    total += t * v, slope += s * v;
  });
}

// Radius 1, weights 1, 2, 1 over 4: the sum fits 16 bits and the quotient is a shift.
// out[x] = (a[x] + 2 b[x] + c[x]) / 4 for n bytes: three rows for the columns, one line
// read at three offsets for the rows.
void TentOne(const uint8_t* a, const uint8_t* b, const uint8_t* c, uint8_t* out, int32_t n, const TentForms& forms) {
  int32_t x = forms.TentOne(a, b, c, out, n);
  for (; x < n; ++x) out[x] = uint8_t((a[x] + 2 * b[x] + c[x]) >> 2);
}

// The column blur of a strip of columns from any first row on: all the strip's columns
// advance together row by row, so memory is read in order. The sums start at the row
// before the first, so every row takes the same step.
template <class Acc, class Div>
class ColumnSums {
 public:
  ColumnSums(const uint8_t* src, int32_t stride, int32_t width, int32_t height, int64_t r, const Div& div,
             int32_t first, const TentForms& forms)
      : src_(src), stride_(stride), width_(width), height_(height), r_(r), div_(div), y_(first),
        total_(size_t(width), Acc(0)), slope_(size_t(width), Acc(0)), forms_(forms) {
    const int64_t p = int64_t(first) - 1;
    if (r >= height) {  // most of the window repeats the ends: weigh each row once
      Acc* __restrict t = total_.data();
      Acc* __restrict s = slope_.data();
      ForEachWeight<Acc>(height, p, r, [&](int64_t j, Acc wt, Acc ws) {
        const uint8_t* __restrict row = src + j * stride;
        for (int32_t x = 0; x < width; ++x) t[x] += wt * Acc(row[x]), s[x] += ws * Acc(row[x]);
      });
      return;
    }
    // Rows p, p - 1, ..., p - R, then p + 1, ..., p + R, then p + R + 1 (edges repeated).
    std::vector<const uint8_t*> rows(size_t(2 * r + 2));
    for (int64_t k = 0; k <= r; ++k) rows[size_t(k)] = src + ClampIndex(p - k, height) * stride;
    for (int64_t k = 1; k <= r + 1; ++k) rows[size_t(r + k)] = src + ClampIndex(p + k, height) * stride;
    int32_t x = 0;
    if constexpr (std::is_same_v<Acc, int32_t>) x = forms.WindowStart(rows.data(), r, width, total_.data(), slope_.data());
    for (; x < width; ++x) {
      Acc rise = 0, fall = 0, total = 0;
      for (int64_t k = 0; k <= r; ++k) rise += rows[size_t(k)][x], total += rise;
      for (int64_t k = 1; k <= r; ++k) fall += rows[size_t(r + k)][x], total += fall;
      total_[size_t(x)] = total;
      slope_[size_t(x)] = fall + Acc(rows[size_t(2 * r + 1)][x]) - rise;
    }
  }

  // The strip's blurred row, then on to the next.
  void Step(uint8_t* __restrict out) {
    const int64_t y = y_++;
    // Byte stores may alias anything; the pointers say they do not, so the lanes vectorise.
    const uint8_t* __restrict ahead = src_ + ClampIndex(y + r_ + 1, height_) * stride_;
    const uint8_t* __restrict behind = src_ + ClampIndex(y - r_ - 1, height_) * stride_;
    const uint8_t* __restrict here = src_ + y * stride_;
    Acc* __restrict t = total_.data();
    Acc* __restrict s = slope_.data();
    const Div d = div_;  // a local copy: its fields stay in registers
    int32_t x = 0;
    if constexpr (std::is_same_v<Acc, int32_t> && std::is_same_v<Div, ExactDivider>)
      x = forms_.ColumnStep(ahead, behind, here, out, t, s, width_, d);
    for (; x < width_; ++x) {
      t[x] += s[x];
      out[x] = uint8_t(d(t[x]));
      s[x] += Acc(ahead[x]) + Acc(behind[x]) - 2 * Acc(here[x]);
    }
  }

 private:
  const uint8_t* src_;
  int64_t stride_;
  int32_t width_, height_;
  int64_t r_;
  Div div_;
  int64_t y_;
  std::vector<Acc> total_, slope_;
  TentForms forms_;
};

// Row steps 0 .. count - 1, src[i] the sample of step i (src[i - R - 1] and src[i + R +
// 1] lie in the line) and dst[i] its result, from the running total and slope before.
template <class Acc, class Div>
void MiddleSteps(const uint8_t* src, uint8_t* dst, int64_t count, int64_t r, Acc& total, Acc& slope, const Div& div,
                 const TentForms& forms) {
  int64_t i = 0;
  if constexpr (std::is_same_v<Acc, int32_t> && std::is_same_v<Div, ExactDivider>)
    i = forms.MiddleSteps(src, dst, count, r, total, slope, div);
  for (; i < count; ++i) {
    total += slope;
    dst[i] = uint8_t(div(total));
    slope += Acc(src[i + r + 1]) + Acc(src[i - r - 1]) - 2 * Acc(src[i]);
  }
}

// One row, along x. Only the first and last R + 1 pixels need the edge repeats; the
// middle runs without index clamping.
template <class Acc, class Div>
void BlurRow(const uint8_t* src, uint8_t* dst, int32_t width, int64_t r, const Div& div, const TentForms& forms) {
  Acc total, slope;
  StartSums<Acc>([&](int64_t k) { return src[k]; }, width, 0, r, total, slope);
  dst[0] = uint8_t(div(total));
  auto clamped = [&](int64_t x) {
    total += slope;
    dst[x] = uint8_t(div(total));
    slope += Acc(src[ClampIndex(x + r + 1, width)]) + Acc(src[ClampIndex(x - r - 1, width)]) - 2 * Acc(src[x]);
  };
  // The middle: x - R - 1 >= 0 and x + R + 1 <= width - 1.
  const int64_t middleFrom = std::max<int64_t>(r + 1, 1), middleTo = int64_t(width) - r - 2;
  if (middleFrom > middleTo) {
    for (int64_t x = 1; x < width; ++x) clamped(x);
    return;
  }
  for (int64_t x = 1; x < middleFrom; ++x) clamped(x);
  MiddleSteps<Acc>(src + middleFrom, dst + middleFrom, middleTo - middleFrom + 1, r, total, slope, div, forms);
  for (int64_t x = middleTo + 1; x < width; ++x) clamped(x);
}

// A row held with R + 1 repeats of its first and last sample on either side: every
// step is a middle one.
template <class Acc, class Div>
void BlurPaddedRow(const uint8_t* src, uint8_t* dst, int32_t width, int64_t r, const Div& div,
                   const TentForms& forms) {
  const uint8_t* padded = src - (r + 1);
  Acc total, slope;
  // The sums before sample 0, at padded position R, reach no end of the padded line.
  StartSums<Acc>([&](int64_t k) { return padded[k]; }, int64_t(width) + 2 * (r + 1), r, r, total, slope);
  MiddleSteps<Acc>(src, dst, width, r, total, slope, div, forms);
}

// A row at a time: the column blur of the row into a line of its own, then the row blur,
// the line padded with repeats of its ends where the radius is below the width.
template <class Acc, class Div>
class RowWalk final : public PlaneBlurRows::Walk {
 public:
  RowWalk(const uint8_t* src, int32_t stride, int32_t width, int32_t height, int64_t r, const Div& div,
          int32_t first, const TentForms& forms)
      : columns_(src, stride, width, height, r, div, first, forms), pad_(r < width ? r + 1 : 0),
        line_(size_t(width + 2 * pad_)), width_(width), r_(r), div_(div), forms_(forms) {}
  void Next(uint8_t* out) override {
    uint8_t* line = line_.data() + pad_;
    columns_.Step(line);
    if (pad_ == 0) {
      BlurRow<Acc>(line, out, width_, r_, div_, forms_);
      return;
    }
    std::memset(line - pad_, line[0], size_t(pad_));
    std::memset(line + width_, line[width_ - 1], size_t(pad_));
    BlurPaddedRow<Acc>(line, out, width_, r_, div_, forms_);
  }

 private:
  ColumnSums<Acc, Div> columns_;
  int64_t pad_;
  std::vector<uint8_t> line_;
  int32_t width_;
  int64_t r_;
  Div div_;
  TentForms forms_;
};

// The columns alone, a row at a time, the rows of a few steps on asked for first.
template <class Acc, class Div>
class ColumnWalk final : public PlaneBlurRows::Walk {
 public:
  ColumnWalk(const uint8_t* src, int32_t stride, int32_t width, int32_t height, int64_t r, const Div& div,
             int32_t first, const TentForms& forms)
      : columns_(src, stride, width, height, r, div, first, forms), src_(src), stride_(stride), width_(width),
        height_(height), r_(r), y_(first) {}
  void Next(uint8_t* out) override {
    const int64_t ahead = y_++ + kAheadSteps;  // the rows that step reads
    PrefetchWindowRows(src_, stride_, ahead, r_, height_, width_);
    columns_.Step(out);
  }

 private:
  static constexpr int64_t kAheadSteps = 6;
  ColumnSums<Acc, Div> columns_;
  const uint8_t* src_;
  int64_t stride_;
  int32_t width_, height_;
  int64_t r_, y_;
};

// Radius 1 a row at a time: the column sums are the rows above, at and below, and the
// line keeps a repeat of its first and last byte on either side for the row sums.
class TentOneWalk final : public PlaneBlurRows::Walk {
 public:
  TentOneWalk(const uint8_t* src, int32_t stride, int32_t width, int32_t height, int32_t first,
              const TentForms& forms)
      : src_(src), stride_(stride), width_(width), height_(height), y_(first), line_(size_t(width) + 2),
        forms_(forms) {}
  void Next(uint8_t* out) override {
    const int64_t y = y_++;
    uint8_t* line = line_.data() + 1;
    TentOne(src_ + ClampIndex(y - 1, height_) * stride_, src_ + y * stride_, src_ + ClampIndex(y + 1, height_) * stride_,
            line, width_, forms_);
    line[-1] = line[0], line[width_] = line[width_ - 1];
    TentOne(line - 1, line, line + 1, out, width_, forms_);
  }

 private:
  const uint8_t* src_;
  int64_t stride_;
  int32_t width_, height_;
  int64_t y_;
  std::vector<uint8_t> line_;
  TentForms forms_;
};

// Calls fn(divider) with the accumulator type the radius needs as fn's first template
// argument: 32-bit sums with the exact multiply-shift while 255 times the weight sum
// fits, wider sums and plain division beyond.
template <class Fn>
void WithSums(int64_t r, Fn&& fn) {
  const int64_t weightSum = (r + 1) * (r + 1);
  if (weightSum <= INT32_MAX / 255) {
    fn.template operator()<int32_t>(ExactDivider(uint32_t(weightSum)));
  } else if (weightSum <= INT64_MAX / 255) {
    fn.template operator()<int64_t>(PlainDivider<int64_t>(weightSum));
  } else {
    fn.template operator()<__int128>(PlainDivider<__int128>(weightSum));
  }
}

// The least rows of a band of walks.
constexpr int32_t kLeastBandRows = 32;

// Where a window is too tall beside the plane for bands of walks, the columns run in
// strips into the target and the rows in bands through a line each; the bytes do not
// depend on the split.
constexpr int32_t kStripColumns = 256;

template <class Acc, class Div>
void BlurInStrips(const uint8_t* src, uint8_t* dst, int32_t stride, int32_t width, int32_t height, int64_t r,
                  const Div& div) {
  const TentForms forms = TentFormsAt(Simd::Active());
  const int32_t strips = (width + kStripColumns - 1) / kStripColumns;
  ThreadPool::Run(strips, [&](int32_t i) {
    const int32_t x0 = i * kStripColumns, n = std::min(kStripColumns, width - x0);
    ColumnSums<Acc, Div> columns(src + x0, stride, n, height, r, div, 0, forms);
    for (int32_t y = 0; y < height; ++y) columns.Step(dst + int64_t(y) * stride + x0);
  });
  ForEachRowBand(height, width, [&](int32_t first, int32_t end) {
    std::vector<uint8_t> line(static_cast<size_t>(width));
    for (int32_t y = first; y < end; ++y) {
      uint8_t* row = dst + int64_t(y) * stride;
      std::copy_n(row, width, line.data());
      BlurRow<Acc>(line.data(), row, width, r, div, forms);
    }
  });
}

// The checks of every form: true where the plane has its dimensions.
bool Holds(size_t size, int32_t stride, int32_t width, int32_t height, int32_t radius) {
  if (width <= 0 || height <= 0 || stride < width || radius < 0) return false;
  return int64_t(size) >= int64_t(stride) * (height - 1) + width;
}

}  // namespace

PlaneBlurRows::PlaneBlurRows(const uint8_t* plane, int32_t stride, int32_t width, int32_t height, int32_t radius,
                             int32_t first) {
  const TentForms forms = TentFormsAt(Simd::Active());
  if (radius == 1) {
    walk_ = std::make_unique<TentOneWalk>(plane, stride, width, height, first, forms);
    return;
  }
  WithSums(radius, [&]<class Acc>(const auto& div) {
    walk_ = std::make_unique<RowWalk<Acc, std::decay_t<decltype(div)>>>(plane, stride, width, height, radius, div,
                                                                         first, forms);
  });
}

PlaneBlurRows::~PlaneBlurRows() = default;

PlaneBlurColumns::PlaneBlurColumns(const uint8_t* plane, int32_t stride, int32_t width, int32_t height,
                                   int32_t radius, int32_t first) {
  const TentForms forms = TentFormsAt(Simd::Active());
  WithSums(radius, [&]<class Acc>(const auto& div) {
    walk_ = std::make_unique<ColumnWalk<Acc, std::decay_t<decltype(div)>>>(plane, stride, width, height, radius, div,
                                                                            first, forms);
  });
}

PlaneBlurColumns::~PlaneBlurColumns() = default;

void PlaneBlurColumns::Next(uint8_t* out) { walk_->Next(out); }

void BlurPaddedLine(const uint8_t* line, uint8_t* out, int32_t count, int32_t radius, const TentForms& forms) {
  if (count <= 0 || radius < 0) return;
  WithSums(radius, [&]<class Acc>(const auto& div) { BlurPaddedRow<Acc>(line, out, count, radius, div, forms); });
}

TentForms TentFormsAt([[maybe_unused]] Simd::Level level) {
#ifdef TL_HAVE_LANES
  if (level >= Simd::kAvx2) return {ColumnLanes, MiddleLanes, WindowStartLanes, TentOneLanes};
#endif
  return {NoLaneSteps<decltype(TentForms::ColumnStep)>::Run, NoLaneSteps<decltype(TentForms::MiddleSteps)>::Run,
          NoLaneSteps<decltype(TentForms::WindowStart)>::Run, NoLaneSteps<decltype(TentForms::TentOne)>::Run};
}

void PlaneBlurRows::Next(uint8_t* out) { walk_->Next(out); }

int32_t PlaneBlurRows::BandRows(int32_t height, int32_t radius) {
  const int64_t window = std::min<int64_t>(height, 2 * int64_t(radius) + 3);
  if (4 * window > height) return 0;
  return int32_t(std::max<int64_t>(kLeastBandRows, window));
}

void BlurGrayPlane(std::span<const uint8_t> source, std::span<uint8_t> target, int32_t stride, int32_t width,
                   int32_t height, int32_t radius) {
  if (!Holds(source.size(), stride, width, height, radius) || !Holds(target.size(), stride, width, height, radius))
    return;
  const uint8_t* src = source.data();
  uint8_t* dst = target.data();
  if (radius == 0) {  // the weight sum is 1: every pixel stays
    for (int64_t y = 0; y < height; ++y) std::copy_n(src + y * stride, width, dst + y * stride);
    return;
  }
  const int32_t per = PlaneBlurRows::BandRows(height, radius);
  if (per == 0) {
    WithSums(radius, [&]<class Acc>(const auto& div) { BlurInStrips<Acc>(src, dst, stride, width, height, radius, div); });
    return;
  }
  ThreadPool::Run((height + per - 1) / per, [&](int32_t band) {
    const int32_t first = band * per, end = std::min(height, first + per);
    PlaneBlurRows rows(src, stride, width, height, radius, first);
    for (int32_t y = first; y < end; ++y) rows.Next(dst + int64_t(y) * stride);
  });
}

void BlurGrayPlane(std::span<uint8_t> plane, int32_t stride, int32_t width, int32_t height, int32_t radius,
                   std::span<uint8_t> scratch) {
  if (!Holds(plane.size(), stride, width, height, radius) || radius == 0) return;
  const size_t bytes = size_t(int64_t(stride) * (height - 1) + width);
  std::vector<uint8_t> own;
  if (scratch.size() < bytes) {
    own.resize(bytes);
    scratch = own;
  }
  std::copy_n(plane.data(), bytes, scratch.data());
  BlurGrayPlane(std::span<const uint8_t>(scratch.data(), bytes), plane, stride, width, height, radius);
}

void BlurGrayPlane(std::span<uint8_t> plane, int32_t stride, int32_t width, int32_t height, int32_t radius) {
  BlurGrayPlane(plane, stride, width, height, radius, {});
}

}  // namespace Utility
