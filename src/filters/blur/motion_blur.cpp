// Motion blur: every pixel becomes the mean of itself and the next points of a line
// leaving it. The pixels are produced in walks along the line: a walk starts at a pixel
// no walk has reached, sums its window once and then slides it one line point at a time,
// producing each pixel it crosses, so a pixel costs the same at any distance. The walks
// keep to the work box and to the order of the scan (upstream of the line first), which
// decides which walk reaches a pixel first: they run on one thread.
// Along a row or a column one walk crosses the whole work box, so every pixel gets its
// own window's mean: there the rows (or bands of rows) slide a running sum on their own,
// in parallel, to the same bytes.
#include <algorithm>
#include <cmath>
#include <vector>

#include "base/pixel_math.h"
#include "filters/filter_captions.h"
#include "filters/window_sums.h"
#include "filters/filter_frame.h"
#include "filters/pixel_size.h"
#include "image/cimage.h"
#include "image/ops/thread_pool.h"

namespace {

constexpr const char* kCaption = FilterCaption("MotionBlur", CaptionAt::Operation);

// Longer lines behave as this one: it outruns any image many times over, and the path
// it needs stays a few megabytes.
constexpr int32_t kMaxDistance = 1 << 20;

template <int kBpp, bool kAlpha>
class Walks {
 public:
  Walks(CImage& img, const SourceCopy& src, const platform::Rect& box, const std::vector<int32_t>& x,
        const std::vector<int32_t>& y, int32_t n)
      : img_(img), src_(src), mask_(MaskReader::Of(img)), box_(box), X(x), Y(y), n_(n), last_(int32_t(x.size()) - 1),
        byN_(int64_t(n) + 1),
        visited_(size_t(box.Right - box.Left + 1) * size_t(box.Bottom - box.Top + 1), 0) {}

  void Run() {
    const bool leftward = X[size_t(last_)] < X[0], upward = Y[size_t(last_)] < Y[0];
    const int32_t w = box_.Right - box_.Left + 1, h = box_.Bottom - box_.Top + 1;
    for (int32_t j = 0; j < h; ++j) {
      const int32_t y = upward ? box_.Bottom - j : box_.Top + j;
      for (int32_t i = 0; i < w; ++i) {
        const int32_t x = leftward ? box_.Right - i : box_.Left + i;
        if (!Visited(x, y)) Walk(x, y);
      }
    }
  }

 private:
  uint8_t& Visited(int32_t x, int32_t y) {
    return visited_[size_t(y - box_.Top) * size_t(box_.Right - box_.Left + 1) + size_t(x - box_.Left)];
  }
  bool InBox(int64_t x, int64_t y) const { return x >= box_.Left && x <= box_.Right && y >= box_.Top && y <= box_.Bottom; }

  // The copy's pixel at line point k of the walk from (x, y), clamped into the image.
  const uint8_t* Point(int32_t x, int32_t y, int32_t k) const {
    const int64_t px = Clamp<int64_t>(int64_t(x) + X[size_t(k)], 0, img_.Width() - 1);
    const int64_t py = Clamp<int64_t>(int64_t(y) + Y[size_t(k)], 0, img_.Height() - 1);
    return src_.At(int32_t(px), int32_t(py));
  }
  void Add(const uint8_t* p, int64_t times) {
    const int64_t a = kAlpha ? p[3] : 1;
    for (int c = 0; c < (kAlpha ? 3 : kBpp); ++c) sum_[c] += times * a * p[c];
    if (kAlpha) sum_[3] += times * a;
  }

  void Walk(int32_t x, int32_t y) {
    std::fill(std::begin(sum_), std::end(sum_), int64_t(0));
    const int32_t sx = X[size_t(last_)] != 0, sy = Y[size_t(last_)] != 0;
    for (int32_t k = 0; k <= n_; ++k) {
      const uint8_t* p = Point(x, y, k);
      // Once the line has left the image on every axis it moves along, the rest of the
      // window repeats one edge pixel.
      const int64_t px = int64_t(x) + X[size_t(k)], py = int64_t(y) + Y[size_t(k)];
      if ((!sx || px < 0 || px >= img_.Width()) && (!sy || py < 0 || py >= img_.Height())) {
        Add(p, int64_t(n_) - k + 1);
        break;
      }
      Add(p, 1);
    }
    Visited(x, y) = 1;
    Emit(x, y);
    // The window slides along the walk but stays anchored at its first pixel.
    for (int32_t k = 1; k + n_ <= last_; ++k) {
      const int64_t px = int64_t(x) + X[size_t(k)], py = int64_t(y) + Y[size_t(k)];
      if (!InBox(px, py)) break;
      Visited(int32_t(px), int32_t(py)) = 1;
      Add(Point(x, y, k + n_), 1);
      Add(Point(x, y, k - 1), -1);
      Emit(int32_t(px), int32_t(py));
    }
  }

  // Blends the window's mean into pixel (x, y) by its mask byte, against the pixel as it
  // was before the operation: a later walk that crosses a pixel again writes it anew.
  void Emit(int32_t x, int32_t y) {
    const int32_t m = mask_.At(x, y);
    if (m == 0) return;
    uint8_t q[kBpp];
    if constexpr (kAlpha) {
      if (sum_[3] <= 0) return;  // all clear: nothing to bleed in
      for (int c = 0; c < 3; ++c) q[c] = uint8_t(sum_[c] / sum_[3]);
      q[3] = uint8_t(byN_(sum_[3]));
    } else {
      for (int c = 0; c < kBpp; ++c) q[c] = uint8_t(byN_(sum_[c]));
    }
    const uint8_t* old = src_.At(x, y);
    uint8_t* dst = img_.Pointer() + int64_t(y) * img_.Stride() + int64_t(x) * kBpp;
    for (int c = 0; c < kBpp; ++c) dst[c] = m == 255 ? q[c] : BlendByMask(old[c], q[c], m);
  }

  CImage& img_;
  const SourceCopy& src_;
  const MaskReader mask_;
  const platform::Rect box_;
  const std::vector<int32_t>& X;
  const std::vector<int32_t>& Y;
  const int32_t n_, last_;
  const WindowSums::FloorDivider byN_;
  std::vector<uint8_t> visited_;
  int64_t sum_[kBpp] = {};
};

// The step of a line of n + 1 points along one axis (its points s * k on that axis, 0
// on the other), or 0 when the line is no such line.
int32_t AxisStep(const std::vector<int32_t>& along, const std::vector<int32_t>& across, int32_t n) {
  if (n <= 0 || along.size() < size_t(n) + 1) return 0;
  const int32_t s = along[1];
  if (s != 1 && s != -1) return 0;
  for (int32_t k = 0; k <= n; ++k)
    if (along[size_t(k)] != s * k || across[size_t(k)] != 0) return 0;
  return s;
}

// The window of a pixel at t on an axis of `size` pixels spans t + Lo .. t + Hi, clamped.
struct AxisWindow {
  int32_t Lo, Hi, Size;
  int32_t At(int64_t t) const { return int32_t(Clamp<int64_t>(t, 0, Size - 1)); }
  // Calls add(position, times) over the window of t: the points beyond either end come
  // at once, as the edge pixel times their count, so a window far longer than the
  // axis costs no more than the axis.
  template <class Add>
  void Start(int64_t t, Add&& add) const {
    const int64_t a = t + Lo, b = t + Hi;
    if (a < 0) add(0, std::min<int64_t>(b, -1) - a + 1);
    for (int64_t u = std::max<int64_t>(a, 0); u <= std::min<int64_t>(b, Size - 1); ++u) add(int32_t(u), 1);
    if (b > Size - 1) add(Size - 1, b - std::max<int64_t>(a, Size) + 1);
  }
};

// The window's mean of a sum of bytes: the floor division, from a table of every sum
// the window can reach where that table is small.
class WindowMean {
 public:
  explicit WindowMean(int32_t n) : byN_(int64_t(n) + 1) {
    const int64_t most = 255 * (int64_t(n) + 1);
    if (most < (int64_t(1) << 16)) {
      table_.resize(size_t(most) + 1);
      for (int64_t s = 0; s <= most; ++s) table_[size_t(s)] = uint8_t(byN_(s));
    }
  }
  uint8_t operator()(int64_t s) const { return table_.empty() ? uint8_t(byN_(s)) : table_[size_t(s)]; }

 private:
  WindowSums::FloorDivider byN_;
  std::vector<uint8_t> table_;
};

// What a walk writes at one pixel from its window's sums (the walks' Emit).
template <int kBpp, bool kAlpha>
inline void EmitSums(const int64_t* sum, const WindowMean& byN, const uint8_t* old, uint8_t* dst, int32_t m) {
  if (m == 0) return;
  uint8_t q[kBpp];
  if constexpr (kAlpha) {
    if (sum[3] <= 0) return;
    for (int c = 0; c < 3; ++c) q[c] = uint8_t(sum[c] / sum[3]);
    q[3] = byN(sum[3]);
  } else {
    for (int c = 0; c < kBpp; ++c) q[c] = byN(sum[c]);
  }
  for (int c = 0; c < kBpp; ++c) dst[c] = m == 255 ? q[c] : BlendByMask(old[c], q[c], m);
}

template <int kBpp, bool kAlpha>
inline void AddPixel(int64_t* sum, const uint8_t* p, int64_t times) {
  const int64_t a = kAlpha ? p[3] : 1;
  for (int c = 0; c < (kAlpha ? 3 : kBpp); ++c) sum[c] += times * a * p[c];
  if (kAlpha) sum[3] += times * a;
}

// A row's pixels Left .. Right, each the mean of its window along the row.
template <int kBpp, bool kAlpha>
void BlurAlongRows(CImage& img, const SourceCopy& src, const platform::Rect& box, AxisWindow win,
                   const WindowMean& byN) {
  const MaskReader mask = MaskReader::Of(img);
  const int32_t rows = box.Bottom - box.Top + 1, w = box.Right - box.Left + 1;
  ThreadPool::Run(rows, [&](int32_t r) {
    const int32_t y = box.Top + r;
    thread_local std::vector<uint8_t> m;
    m.resize(size_t(w));
    mask.Row(y, box.Left, box.Right, m.data());
    const uint8_t* row = src.At(0, y);
    const uint8_t* old = row + int64_t(box.Left) * kBpp;
    auto at = [&](int64_t t) { return row + int64_t(win.At(t)) * kBpp; };
    int64_t sum[kBpp] = {};
    win.Start(box.Left, [&](int32_t u, int64_t times) { AddPixel<kBpp, kAlpha>(sum, row + int64_t(u) * kBpp, times); });
    uint8_t* dst = img.Pointer() + int64_t(y) * img.Stride() + int64_t(box.Left) * kBpp;
    for (int32_t i = 0;; ++i, dst += kBpp, old += kBpp) {
      EmitSums<kBpp, kAlpha>(sum, byN, old, dst, m[size_t(i)]);
      if (i == w - 1) break;
      const int64_t x = int64_t(box.Left) + i;
      AddPixel<kBpp, kAlpha>(sum, at(x + 1 + win.Hi), 1);
      AddPixel<kBpp, kAlpha>(sum, at(x + win.Lo), -1);
    }
  });
}

// The same for pixels of plain bytes: each row's means first, the window sliding freely
// (WindowSums::SumForms::SlideByteMeans) where it repeats no edge pixel, then blended by the mask.
// The sums stay below 2^31: at most 255 times a window of 2^20 + 1 points.
template <int kBpp>
void MeansAlongRows(CImage& img, const SourceCopy& src, const platform::Rect& box, AxisWindow win, int32_t n) {
  const MaskReader mask = MaskReader::Of(img);
  const WindowSums::FloorDivider byN(int64_t(n) + 1);
  const WindowSums::SumForms forms = WindowSums::SumFormsAt(Simd::Active());
  const int32_t rows = box.Bottom - box.Top + 1, w = box.Right - box.Left + 1, left = box.Left;
  // Pixel i > 0 lets point left + i - 1 + Lo leave and left + i + Hi enter: both on the row
  // for from <= i < to.
  const int32_t from = int32_t(std::clamp<int64_t>(int64_t(1) - win.Lo - left, 1, w));
  const int32_t to = int32_t(std::clamp<int64_t>(int64_t(win.Size) - win.Hi - left, from, w));
  ThreadPool::Run(rows, [&](int32_t r) {
    const int32_t y = box.Top + r;
    thread_local std::vector<uint8_t> means, m;
    means.resize(size_t(w) * kBpp);
    const uint8_t* row = src.At(0, y);
    int32_t sum[kBpp] = {};
    win.Start(left, [&](int32_t u, int64_t times) {
      for (int c = 0; c < kBpp; ++c) sum[c] += int32_t(times) * row[int64_t(u) * kBpp + c];
    });
    auto emit = [&](int32_t i) {
      for (int c = 0; c < kBpp; ++c) means[size_t(i) * kBpp + size_t(c)] = uint8_t(byN(sum[c]));
    };
    auto step = [&](int32_t i) {
      const int64_t x = int64_t(left) + i - 1;
      const uint8_t* enter = row + int64_t(win.At(x + 1 + win.Hi)) * kBpp;
      const uint8_t* leave = row + int64_t(win.At(x + win.Lo)) * kBpp;
      for (int c = 0; c < kBpp; ++c) sum[c] += enter[c] - leave[c];
      emit(i);
    };
    emit(0);
    for (int32_t i = 1; i < from; ++i) step(i);
    if (to > from)
      forms.SlideByteMeans(row + (int64_t(left) + from + win.Hi) * kBpp, row + (int64_t(left) + from - 1 + win.Lo) * kBpp,
                           to - from, kBpp, sum, byN, &means[size_t(from) * kBpp]);
    for (int32_t i = to; i < w; ++i) step(i);
    const uint8_t* mr = nullptr;
    if (!mask.UseDefault) {
      m.resize(size_t(w));
      mask.Row(y, box.Left, box.Right, m.data());
      mr = m.data();
    }
    // The row is still as the copy holds it: the blend's old bytes.
    BlendRowByMask(img.Pointer() + int64_t(y) * img.Stride() + int64_t(left) * kBpp, means.data(), mr, w, kBpp, kBpp);
  });
}

// A column's pixels Top .. Bottom, each the mean of its window along the column: bands
// of rows carry one sum per byte of the row down the band.
template <int kBpp, bool kAlpha>
void BlurAlongColumns(CImage& img, const SourceCopy& src, const platform::Rect& box, AxisWindow win,
                      const WindowMean& byN) {
  constexpr int32_t kBandRows = 64;
  const MaskReader mask = MaskReader::Of(img);
  const int32_t w = box.Right - box.Left + 1, rows = box.Bottom - box.Top + 1;
  constexpr int kSums = kAlpha ? 4 : kBpp;
  ThreadPool::Run((rows + kBandRows - 1) / kBandRows, [&](int32_t band) {
    const int32_t y0 = box.Top + band * kBandRows, y1 = std::min(box.Bottom, y0 + kBandRows - 1);
    thread_local std::vector<int64_t> sums;
    thread_local std::vector<uint8_t> m;
    sums.assign(size_t(w) * kSums, 0);
    m.resize(size_t(w));
    auto addRow = [&](int64_t t, int64_t times) {
      const uint8_t* p = src.At(box.Left, win.At(t));
      int64_t* sum = sums.data();
      for (int32_t i = 0; i < w; ++i, p += kBpp, sum += kSums) AddPixel<kBpp, kAlpha>(sum, p, times);
    };
    win.Start(y0, addRow);
    for (int32_t y = y0;; ++y) {
      mask.Row(y, box.Left, box.Right, m.data());
      uint8_t* dst = img.Pointer() + int64_t(y) * img.Stride() + int64_t(box.Left) * kBpp;
      const uint8_t* old = src.At(box.Left, y);
      for (int32_t i = 0; i < w; ++i, dst += kBpp, old += kBpp)
        EmitSums<kBpp, kAlpha>(&sums[size_t(i) * kSums], byN, old, dst, m[size_t(i)]);
      if (y == y1) break;
      addRow(int64_t(y) + 1 + win.Hi, 1);
      addRow(int64_t(y) + win.Lo, -1);
    }
  });
}

// The same for pixels of plain bytes: one 32-bit sum a byte of the row, stepped down the
// band by SumForms::StepColumnSums, each row's means (SumForms::MeansOfSums) then
// blended by the mask. The sums stay below 2^31 as along the rows.
template <int kBpp>
void MeansAlongColumns(CImage& img, const SourceCopy& src, const platform::Rect& box, AxisWindow win, int32_t n) {
  const WindowSums::FloorDivider byN(int64_t(n) + 1);
  const WindowSums::SumForms forms = WindowSums::SumFormsAt(Simd::Active());
  constexpr int32_t kBandRows = 64;
  const MaskReader mask = MaskReader::Of(img);
  const int32_t w = box.Right - box.Left + 1, rows = box.Bottom - box.Top + 1, lanes = w * kBpp;
  ThreadPool::Run((rows + kBandRows - 1) / kBandRows, [&](int32_t band) {
    const int32_t y0 = box.Top + band * kBandRows, y1 = std::min(box.Bottom, y0 + kBandRows - 1);
    thread_local std::vector<int32_t> sums;
    thread_local std::vector<uint8_t> means, m;
    sums.assign(size_t(lanes), 0);
    means.resize(size_t(lanes));
    // Plain pointers: the byte stores could otherwise stand for the vectors' own fields.
    int32_t* const sum = sums.data();
    uint8_t* const mean = means.data();
    win.Start(y0, [&](int32_t u, int64_t times) {
      const uint8_t* p = src.At(box.Left, u);
      for (int32_t i = 0; i < lanes; ++i) sum[i] += int32_t(times) * p[i];
    });
    for (int32_t y = y0;; ++y) {
      forms.MeansOfSums(sum, lanes, byN, mean);
      const uint8_t* mr = nullptr;
      if (!mask.UseDefault) {
        m.resize(size_t(w));
        mask.Row(y, box.Left, box.Right, m.data());
        mr = m.data();
      }
      // The row is still as the copy holds it: the blend's old bytes.
      BlendRowByMask(img.Pointer() + int64_t(y) * img.Stride() + int64_t(box.Left) * kBpp, mean, mr, w, kBpp, kBpp);
      if (y == y1) break;
      forms.StepColumnSums(sum, src.At(box.Left, win.At(int64_t(y) + 1 + win.Hi)),
                           src.At(box.Left, win.At(int64_t(y) + win.Lo)), lanes);
    }
  });
}

template <int kBpp, bool kAlpha>
void BlurAlongAxis(CImage& img, const SourceCopy& src, const platform::Rect& box, bool rows, int32_t step,
                   int32_t n) {
  const AxisWindow win{step < 0 ? -n : 0, step < 0 ? 0 : n, rows ? img.Width() : img.Height()};
  if constexpr (!kAlpha) {
    if (rows) MeansAlongRows<kBpp>(img, src, box, win, n);
    else MeansAlongColumns<kBpp>(img, src, box, win, n);
  } else {
    const WindowMean byN(n);
    if (rows) BlurAlongRows<kBpp, kAlpha>(img, src, box, win, byN);
    else BlurAlongColumns<kBpp, kAlpha>(img, src, box, win, byN);
  }
}

}  // namespace

bool CImage::MotionBlur(int32_t angle, int32_t distance) {
  return RunFilter(*this, kCaption, [&] {
    const int32_t bpp = FilterBytesPerPixel(*this);
    const platform::Rect box = WorkBoxOf(*this);
    // A negative distance would make the walks' path shorter than the window.
    const int32_t length = Clamp(distance, 0, kMaxDistance);
    if (bpp == 0 || box.Left > box.Right || length == 0) return true;  // distance 0: the pixel alone
    std::vector<int32_t> x, y;
    GetMotionLineEnd(angle, length, x, y);
    const int32_t n = int32_t(x.size()) - 1;
    const int32_t rowStep = AxisStep(x, y, n), columnStep = rowStep ? 0 : AxisStep(y, x, n);
    if (rowStep || columnStep) {
      const SourceCopy src = SourceCopy::Plain(*this);
      const bool rows = rowStep != 0;
      const int32_t step = rows ? rowStep : columnStep;
      ForPixelSize<3, 4, 1>(bpp, [&]<int32_t kBpp>() { BlurAlongAxis<kBpp, kBpp == 4>(*this, src, box, rows, step, n); });
      return true;
    }
    // The walks' path: long enough that a window starting inside the image never runs
    // past its end. The squares in 64 bits: they pass 2^31 from about 46341 pixels on.
    const double diagonal = std::sqrt(double(int64_t(Width()) * Width() + int64_t(Height()) * Height()));
    GetMotionLineEnd(angle, int32_t(std::min<int64_t>(RoundHalfEven64(diagonal + length), INT32_MAX)), x, y);
    const SourceCopy src = SourceCopy::Plain(*this);
    ForPixelSize<3, 4, 1>(bpp, [&]<int32_t kBpp>() { Walks<kBpp, kBpp == 4>(*this, src, box, x, y, n).Run(); });
    return true;
  });
}
