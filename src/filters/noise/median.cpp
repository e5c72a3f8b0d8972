// Percentile filter: each channel becomes the u-th smallest value of its window clipped
// to the image, u = ceil(count x Percentile / 100) and at least 1, so 50 % of nine
// values is the fifth and small percentiles give the window's minimum. Four ways to
// the same bytes: a sorting network for whole 3 x 3 windows, windows up to 15 x 15
// counted lane by lane where wide lanes run, the sliding histograms for other small
// radii, column histograms carried down the rows for large ones.
#include <algorithm>
#include <cstring>
#include <vector>

#include "filters/noise/median_lanes.h"
#include "filters/filter_captions.h"
#include "filters/rank_window.h"
#include "filters/window_rank_rows.h"
#include "image/cimage.h"
#include "image/ops/operation_frame.h"
#include "image/ops/row_bands.h"
#include "image/ops/thread_pool.h"

namespace {

// From this radius on the column histograms cost less than sliding the window.
constexpr int32_t kColumnHistogramRadius = 4;

struct Rank {
  int64_t Percent;
  int32_t operator()(int64_t samples) const { return int32_t(std::max<int64_t>(1, (samples * Percent + 99) / 100)); }
};

void NetworkMedian(CImage& img, const SourceCopy& src, int32_t bpp, Rank rank, medianlanes::NineKernel nine);
bool WholeImageIsSelected(const CImage& img);
void NetworkMedianInPlace(CImage& img, int32_t bpp, Rank rank, medianlanes::NineKernel nine);
void CountedMedian(CImage& img, const SourceCopy& src, const platform::Rect& box, int32_t bpp, int32_t r, Rank rank,
                   const windowrank::RankForms& forms);

}  // namespace

bool CImage::Median(int32_t radius, int32_t percentile) {
  return RunPixelFilter(*this, FilterCaption("Median", CaptionAt::Operation), [] {}, [&](int32_t bpp, const platform::Rect& box) {
    const int32_t r = std::max(radius, 0), channels = std::min(bpp, 3);
    // Beyond 100 % the rank would exceed the window: the maximum.
    const Rank rank{Clamp(percentile, 0, 100)};
    const medianlanes::NineKernel nine = medianlanes::MedianFormsAt(Simd::Active()).MedianOfNine;
    const windowrank::RankForms forms = windowrank::RankFormsAt(Simd::Active());
    if (r == 1 && WholeImageIsSelected(*this)) {
      NetworkMedianInPlace(*this, bpp, rank, nine);
      return;
    }
    const SourceCopy src = SourceCopy::Plain(*this);
    auto level = [](int32_t, int32_t value, int32_t) { return uint8_t(value); };
    if (r == 1) {
      NetworkMedian(*this, src, bpp, rank, nine);
    } else if (windowrank::LanesServe(forms, r)) {
      CountedMedian(*this, src, box, bpp, r, rank, forms);
    } else if (r < kColumnHistogramRadius || !ForEachColumnHistogramRank(*this, src, box, bpp, r, rank, level)) {
      ForEachRankWindow(*this, src, box, bpp, r, [&](uint8_t* px, RankHistogram* hist, int32_t samples, int32_t m) {
        if (m == 0) return;
        const int32_t u = rank(samples);
        for (int32_t c = 0; c < channels; ++c) px[c] = BlendByMask(px[c], hist[c].ValueAtRank(u), m);
      });
    }
  });
}

namespace {

inline uint8_t Middle(uint8_t a, uint8_t b, uint8_t c) { return std::max(std::min(a, b), std::min(std::max(a, b), c)); }

void SortColumns(const uint8_t* __restrict a, const uint8_t* __restrict b, const uint8_t* __restrict c, int64_t n,
                 uint8_t* __restrict lo, uint8_t* __restrict mid, uint8_t* __restrict hi) {
  for (int64_t i = 0; i < n; ++i) {
    const uint8_t l = std::min(a[i], b[i]), h = std::max(a[i], b[i]);
    lo[i] = std::min(l, c[i]);
    hi[i] = std::max(h, c[i]);
    mid[i] = std::max(l, std::min(h, c[i]));
  }
}

// lo, mid and hi of lane i at i - bpp, i and i + bpp.
void MiddleOfColumns(const uint8_t* __restrict lo, const uint8_t* __restrict mid, const uint8_t* __restrict hi,
                     int64_t lanes, int32_t bpp, uint8_t* __restrict out) {
  for (int64_t i = 0; i < lanes; ++i) {
    const uint8_t low = std::max({lo[i - bpp], lo[i], lo[i + bpp]});
    const uint8_t high = std::min({hi[i - bpp], hi[i], hi[i + bpp]});
    out[i] = Middle(low, Middle(mid[i - bpp], mid[i], mid[i + bpp]), high);
  }
}

// The rows a row's windows read: the image's rows above it, its own and below it (null
// beyond the image), each from its first pixel.
struct WindowRows {
  const uint8_t* Up;
  const uint8_t* Here;
  const uint8_t* Down;
};

// One pixel's value by sorting its clipped window (the border pixels of the network).
void SortedWindowPixel(const WindowRows& rows, int32_t w, int32_t x, int32_t bpp, int32_t channels, Rank rank,
                       uint8_t* out) {
  const uint8_t* const at[3] = {rows.Up, rows.Here, rows.Down};
  for (int32_t c = 0; c < channels; ++c) {
    uint8_t v[9];
    int32_t n = 0;
    for (const uint8_t* row : at) {
      if (!row) continue;
      for (int32_t xx = std::max(x - 1, 0); xx <= std::min(x + 1, w - 1); ++xx) v[n++] = row[int64_t(xx) * bpp + c];
    }
    for (int32_t i = 1; i < n; ++i)  // at most nine: an insertion sort
      for (int32_t j = i; j > 0 && v[j - 1] > v[j]; --j) std::swap(v[j - 1], v[j]);
    out[c] = v[rank(n) - 1];
  }
}

// Pixels x0..x1 of one row into out (a pixel of bpp bytes each, the first channels of
// them written): whole 3 x 3 windows sorted by a 25-comparator network, byte lane by byte
// lane (all channels of a strip of pixels at once, so that the compiler runs it on
// vectors), or for the median by its own lane kernel; the windows the image clips sorted
// one by one.
void MedianRow(const WindowRows& rows, int32_t w, int32_t x0, int32_t x1, int32_t bpp, Rank rank,
               medianlanes::NineKernel nine, uint8_t* out) {
  static constexpr uint8_t kNet[25][2] = {{0, 1}, {3, 4}, {6, 7}, {1, 2}, {4, 5}, {7, 8}, {0, 1}, {3, 4}, {6, 7},
                                          {0, 3}, {3, 6}, {0, 3}, {1, 4}, {4, 7}, {1, 4}, {2, 5}, {5, 8}, {2, 5},
                                          {1, 3}, {5, 7}, {2, 6}, {4, 6}, {2, 4}, {2, 3}, {5, 6}};
  constexpr int32_t kLanes = 64;
  const int32_t channels = std::min(bpp, 3), u = rank(9) - 1;
  const bool edgeRow = !rows.Up || !rows.Down;
  const int32_t in0 = edgeRow ? x1 + 1 : std::max(x0, 1), in1 = edgeRow ? x1 : std::min(x1, w - 2);
  auto sorted = [&](int32_t from, int32_t to) {
    for (int32_t x = from; x <= to; ++x)
      SortedWindowPixel(rows, w, x, bpp, channels, rank, out + size_t(x - x0) * size_t(bpp));
  };
  sorted(x0, std::min(in0 - 1, x1));
  sorted(std::max(in1 + 1, in0), x1);
  int64_t lanes = std::max<int64_t>(int64_t(in1 - in0 + 1) * bpp, 0);
  if (lanes == 0) return;
  const uint8_t* const at[3] = {rows.Up + int64_t(in0) * bpp, rows.Here + int64_t(in0) * bpp,
                                rows.Down + int64_t(in0) * bpp};
  uint8_t* dst = out + int64_t(in0 - x0) * bpp;
  if (u == 4) {
    nine(at[0], at[1], at[2], lanes, bpp, dst);
    return;
  }
  for (int64_t from = 0; from < lanes; from += kLanes) {
    const int32_t n = int32_t(std::min<int64_t>(kLanes, lanes - from));
    alignas(64) uint8_t v[9][kLanes] = {};
    for (int32_t t = 0; t < 9; ++t) std::copy_n(at[t / 3] + from + (t % 3 - 1) * bpp, n, v[t]);
    for (const auto& cmp : kNet) {
      uint8_t* a = v[cmp[0]];
      uint8_t* b = v[cmp[1]];
      for (int32_t i = 0; i < kLanes; ++i) {
        const uint8_t lo = std::min(a[i], b[i]), hi = std::max(a[i], b[i]);
        a[i] = lo;
        b[i] = hi;
      }
    }
    std::copy_n(v[u], n, dst + from);
  }
}

// The 3 x 3 windows read from a copy of the image, for every selected row.
void NetworkMedian(CImage& img, const SourceCopy& src, int32_t bpp, Rank rank, medianlanes::NineKernel nine) {
  const int32_t w = img.Width(), h = img.Height(), channels = std::min(bpp, 3);
  ForEachSelectedRow(img, RowOrder::Bands, [&](int32_t y, int32_t x0, int32_t x1, const uint8_t* mask) {
    const int32_t count = x1 - x0 + 1;
    // Reads come from the copy, so a row that keeps no byte of its own is written in place.
    uint8_t* row = img.Pointer() + int64_t(y) * img.Stride() + int64_t(x0) * bpp;
    const bool inPlace = mask == nullptr && channels == bpp;
    thread_local std::vector<uint8_t> buffer;
    if (!inPlace) buffer.resize(size_t(count) * size_t(bpp));
    uint8_t* out = inPlace ? row : buffer.data();
    const WindowRows rows{y > 0 ? src.At(0, y - 1) : nullptr, src.At(0, y), y < h - 1 ? src.At(0, y + 1) : nullptr};
    MedianRow(rows, w, x0, x1, bpp, rank, nine, out);
    if (!inPlace) BlendRowByMask(row, out, mask, count, bpp, channels);
  });
}

// Whether every pixel is selected fully (no mask, the whole image): then nothing is
// blended and each row may be worked on in place.
bool WholeImageIsSelected(const CImage& img) {
  if (!MaskReader::Of(img).UseDefault) return false;
  const std::vector<SelectedRow> rows = SelectedRows(img);
  if (int64_t(rows.size()) != img.Height()) return false;
  return std::all_of(rows.begin(), rows.end(),
                     [&](const SelectedRow& r) { return r.X0 == 0 && r.X1 == img.Width() - 1; });
}

// The same windows of the whole image without a copy of it: bands of rows on the pool,
// each keeping the old bytes of its row and of the row above while it writes them, and
// taking the rows beside it that other bands write from copies made before any band
// starts.
void NetworkMedianInPlace(CImage& img, int32_t bpp, Rank rank, medianlanes::NineKernel nine) {
  constexpr int32_t kLeastBandRows = 32;
  const int32_t w = img.Width(), h = img.Height(), channels = std::min(bpp, 3);
  const int64_t stride = img.Stride();
  const size_t rowBytes = size_t(w) * size_t(bpp);
  uint8_t* const bits = img.Pointer();
  const EvenBands bands = EvenBandsOf(h, kLeastBandRows);
  // Band b's row above at 2b, its row below at 2b + 1.
  std::vector<uint8_t> beside(size_t(bands.Count) * 2 * rowBytes);
  for (int32_t b = 0; b < bands.Count; ++b) {
    const int32_t first = bands.First(b), end = bands.End(b);
    if (first > 0) std::memcpy(beside.data() + size_t(2 * b) * rowBytes, bits + (first - 1) * stride, rowBytes);
    if (end < h) std::memcpy(beside.data() + size_t(2 * b + 1) * rowBytes, bits + end * stride, rowBytes);
  }
  const bool inPlace = channels == bpp;
  ThreadPool::Run(bands.Count, [&](int32_t b) {
    thread_local std::vector<uint8_t> kept;
    kept.resize(3 * rowBytes);
    uint8_t* above = kept.data();
    uint8_t* here = above + rowBytes;
    uint8_t* result = here + rowBytes;
    const int32_t first = bands.First(b), end = bands.End(b);
    for (int32_t y = first; y < end; ++y) {
      uint8_t* row = bits + y * stride;
      std::memcpy(here, row, rowBytes);
      const uint8_t* up = y == 0 ? nullptr : y == first ? beside.data() + size_t(2 * b) * rowBytes : above;
      const uint8_t* down = y == h - 1 ? nullptr : y + 1 == end ? beside.data() + size_t(2 * b + 1) * rowBytes
                                                                 : row + stride;
      MedianRow({up, here, down}, w, 0, w - 1, bpp, rank, nine, inPlace ? row : result);
      if (!inPlace) BlendRowByMask(row, result, nullptr, w, bpp, channels);
      std::swap(above, here);
    }
  });
}

// Each channel's value of rank u straight from its window's samples.
void CountedMedian(CImage& img, const SourceCopy& src, const platform::Rect& box, int32_t bpp, int32_t r, Rank rank,
                   const windowrank::RankForms& forms) {
  const int32_t w = img.Width(), h = img.Height(), channels = std::min(bpp, 3);
  windowrank::ForEachRankedRow(
      img, src, box, bpp, r, channels,
      [&](const windowrank::Window& win, int64_t lanes, uint8_t* out, int32_t, int32_t, std::vector<uint8_t>&) {
        forms.ValueAtRank(win, 0, lanes, rank(win.Samples()), out);
      },
      [&](int32_t x, int32_t y, uint8_t* out) {
        uint8_t v[windowrank::kMostSamples];
        for (int32_t c = 0; c < channels; ++c) {
          const int32_t n = windowrank::ClippedWindow(src, w, h, x, y, r, c, v), u = rank(n);
          std::nth_element(v, v + u - 1, v + n);
          out[c] = v[u - 1];
        }
      });
}

}  // namespace

// The fifth of nine without sorting them: with each column of three sorted, it is the
// middle of the largest low, the middle middle and the smallest high of the three
// columns. A column serves three windows, so it is sorted once, for the whole row.
void medianlanes::MedianOfNinePlain(const uint8_t* up, const uint8_t* here, const uint8_t* down, int64_t lanes,
                                    int32_t bpp, uint8_t* out) {
  if (lanes == 0) return;
  thread_local std::vector<uint8_t> sorted;
  const int64_t n = lanes + 2 * int64_t(bpp);
  sorted.resize(size_t(3 * n));
  SortColumns(up - bpp, here - bpp, down - bpp, n, sorted.data(), sorted.data() + n, sorted.data() + 2 * n);
  const uint8_t* lo = sorted.data() + bpp;
  MiddleOfColumns(lo, lo + n, lo + 2 * n, lanes, bpp, out);
}

medianlanes::MedianForms medianlanes::MedianFormsAt([[maybe_unused]] Simd::Level level) {
#ifdef TL_HAVE_LANES
  if (level >= Simd::kAvx512) return {MedianOfNine512};
  if (level >= Simd::kAvx2) return {MedianOfNine256};
#endif
  return {MedianOfNinePlain};
}
