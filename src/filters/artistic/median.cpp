// Percentile filter: each channel becomes the u-th smallest value of its window clipped
// to the image, u = ceil(count x Percentile / 100) and at least 1, so 50 % of nine
// values is the fifth and small percentiles give the window's minimum. Three ways to
// the same bytes: a sorting network for whole 3 x 3 windows, the sliding histograms
// for small radii, column histograms carried down the rows for large ones.
#include <vector>

#include "filters/artistic/rank_window.h"
#include "image/cimage.h"

namespace {

// From this radius on the column histograms cost less than sliding the window.
constexpr int32_t kColumnHistogramRadius = 4;
constexpr int64_t kColumnHistogramBytes = int64_t(64) << 20;

struct Rank {
  int64_t Percent;
  int32_t operator()(int64_t samples) const { return int32_t(std::max<int64_t>(1, (samples * Percent + 99) / 100)); }
};

void NetworkMedian(CImage& img, const SourceCopy& src, int32_t bpp, Rank rank);
void ColumnHistogramMedian(CImage& img, const SourceCopy& src, const platform::Rect& box, int32_t bpp, int32_t r,
                           Rank rank);

}  // namespace

bool CImage::Median(int32_t radius, int32_t percentile) {
  return RunPixelFilter(*this, "中间值", [] {}, [&](int32_t bpp, const platform::Rect& box) {
    const int32_t r = std::max(radius, 0), channels = std::min(bpp, 3);
    // Beyond 100 % the rank would exceed the window: the maximum.
    const Rank rank{Clamp(percentile, 0, 100)};
    const SourceCopy src = SourceCopy::Plain(*this);
    // The column counts must fit the 16-bit bins, and the histograms of a band (one per
    // column and channel) a modest block of memory.
    const bool columnsFit = std::min<int64_t>(2 * int64_t(r) + 1, Height()) <= 65535 &&
                            int64_t(Width()) * channels * 272 * 2 <= kColumnHistogramBytes;
    if (r == 1) {
      NetworkMedian(*this, src, bpp, rank);
    } else if (r >= kColumnHistogramRadius && columnsFit) {
      ColumnHistogramMedian(*this, src, box, bpp, r, rank);
    } else {
      ForEachRankWindow(*this, src, box, bpp, r, [&](uint8_t* px, RankHistogram* hist, int32_t samples, int32_t m) {
        if (m == 0) return;
        const int32_t u = rank(samples);
        for (int32_t c = 0; c < channels; ++c) px[c] = BlendByMask(px[c], hist[c].ValueAtRank(u), m);
      });
    }
  });
}

namespace {

// One pixel's value by sorting its clipped window (the border pixels of the network).
void SortedWindowPixel(const SourceCopy& src, int32_t w, int32_t h, int32_t x, int32_t y, int32_t channels,
                       Rank rank, uint8_t* out) {
  for (int32_t c = 0; c < channels; ++c) {
    uint8_t v[9];
    int32_t n = 0;
    for (int32_t yy = std::max(y - 1, 0); yy <= std::min(y + 1, h - 1); ++yy)
      for (int32_t xx = std::max(x - 1, 0); xx <= std::min(x + 1, w - 1); ++xx) v[n++] = src.At(xx, yy)[c];
    for (int32_t i = 1; i < n; ++i)  // at most nine: an insertion sort
      for (int32_t j = i; j > 0 && v[j - 1] > v[j]; --j) std::swap(v[j - 1], v[j]);
    out[c] = v[rank(n) - 1];
  }
}

// Whole 3 x 3 windows sorted by a 25-comparator network, byte lane by byte lane: all
// channels of a strip of pixels at once, so that the compiler runs it on vectors.
void NetworkMedian(CImage& img, const SourceCopy& src, int32_t bpp, Rank rank) {
  static constexpr uint8_t kNet[25][2] = {{0, 1}, {3, 4}, {6, 7}, {1, 2}, {4, 5}, {7, 8}, {0, 1}, {3, 4}, {6, 7},
                                          {0, 3}, {3, 6}, {0, 3}, {1, 4}, {4, 7}, {1, 4}, {2, 5}, {5, 8}, {2, 5},
                                          {1, 3}, {5, 7}, {2, 6}, {4, 6}, {2, 4}, {2, 3}, {5, 6}};
  constexpr int32_t kLanes = 64;
  const int32_t w = img.Width(), h = img.Height(), channels = std::min(bpp, 3), u = rank(9) - 1;
  ForEachSelectedRow(img, RowOrder::Bands, [&](int32_t y, int32_t x0, int32_t x1, const uint8_t* mask) {
    const int32_t count = x1 - x0 + 1;
    thread_local std::vector<uint8_t> out;
    out.resize(size_t(count) * size_t(bpp));
    // Pixels whose window the image clips.
    const bool edgeRow = y == 0 || y == h - 1;
    const int32_t in0 = edgeRow ? x1 + 1 : std::max(x0, 1), in1 = edgeRow ? x1 : std::min(x1, w - 2);
    for (int32_t x = x0; x <= x1; ++x)
      if (x < in0 || x > in1) SortedWindowPixel(src, w, h, x, y, channels, rank, &out[size_t(x - x0) * size_t(bpp)]);
    const int64_t lanes = std::max<int64_t>(int64_t(in1 - in0 + 1) * bpp, 0);
    for (int64_t at = 0; at < lanes; at += kLanes) {
      const uint8_t* rows[3] = {src.At(in0, y - 1), src.At(in0, y), src.At(in0, y + 1)};
      uint8_t* dst = out.data() + int64_t(in0 - x0) * bpp;
      const int32_t n = int32_t(std::min<int64_t>(kLanes, lanes - at));
      alignas(64) uint8_t v[9][kLanes] = {};
      for (int32_t t = 0; t < 9; ++t) std::copy_n(rows[t / 3] + at + (t % 3 - 1) * bpp, n, v[t]);
      for (const auto& cmp : kNet) {
        uint8_t* a = v[cmp[0]];
        uint8_t* b = v[cmp[1]];
        for (int32_t i = 0; i < kLanes; ++i) {
          const uint8_t lo = std::min(a[i], b[i]), hi = std::max(a[i], b[i]);
          a[i] = lo;
          b[i] = hi;
        }
      }
      std::copy_n(v[u], n, dst + at);
    }
    BlendRowByMask(img.Pointer() + int64_t(y) * img.Stride() + int64_t(x0) * bpp, out.data(), mask, count, bpp,
                   channels);
  });
}

// Histograms of every column over the window's rows, carried down a band of rows, and
// the window's histogram slid along each row by whole columns (Perreault and Hebert):
// 16 coarse bins of 16 levels find the bin of the rank, and only that bin's 16 fine
// levels are brought up to the window, lazily, from the columns.
void ColumnHistogramMedian(CImage& img, const SourceCopy& src, const platform::Rect& box, int32_t bpp, int32_t r,
                           Rank rank) {
  const int32_t w = img.Width(), h = img.Height(), channels = std::min(bpp, 3);
  const int32_t first = int32_t(std::max<int64_t>(int64_t(box.Left) - r, 0));
  const int32_t last = int32_t(std::min<int64_t>(int64_t(box.Right) + r, w - 1));
  const int32_t columns = last - first + 1;
  // A band starts its column histograms over up to 2r + 1 rows.
  const int64_t minRows = std::max<int64_t>(64, 4 * std::min<int64_t>(2 * int64_t(r) + 1, h));
  const int64_t rowBytes = int64_t(box.Right - box.Left + 1) * bpp;
  ForEachWorkBoxBand(img, box, rowBytes, minRows, [&](int32_t firstRow, int32_t endRow,
                                                      const std::vector<SelectedRow>& rows, const MaskReader& maskReader) {
    const size_t planes = size_t(channels) * size_t(columns);
    std::vector<uint16_t> fine(planes * 256), coarse(planes * 16);
    auto fineOf = [&](int32_t c, int32_t col) { return &fine[(size_t(c) * size_t(columns) + size_t(col - first)) * 256]; };
    auto coarseOf = [&](int32_t c, int32_t col) {
      return &coarse[(size_t(c) * size_t(columns) + size_t(col - first)) * 16];
    };
    auto addRow = [&](int32_t y, int32_t sign) {
      for (int32_t col = first; col <= last; ++col) {
        const uint8_t* p = src.At(col, y);
        for (int32_t c = 0; c < channels; ++c) {
          fineOf(c, col)[p[c]] = uint16_t(fineOf(c, col)[p[c]] + sign);
          coarseOf(c, col)[p[c] >> 4] = uint16_t(coarseOf(c, col)[p[c] >> 4] + sign);
        }
      }
    };
    int32_t previous = -1;
    std::vector<uint32_t> windowFine(size_t(channels) * 256), windowCoarse(size_t(channels) * 16);
    std::vector<int32_t> segLo(size_t(channels) * 16), segHi(size_t(channels) * 16);
    std::vector<uint8_t> out;
    auto row = [&](int32_t y, int32_t x0, int32_t x1, const uint8_t* mask) {
      const int32_t top = int32_t(std::max<int64_t>(int64_t(y) - r, 0));
      const int32_t bottom = int32_t(std::min<int64_t>(int64_t(y) + r, h - 1));
      if (previous < 0) {
        for (int32_t yy = top; yy <= bottom; ++yy) addRow(yy, 1);
      } else {
        if (int64_t(y) - r - 1 >= 0) addRow(int32_t(y - r - 1), -1);
        if (int64_t(y) + r < h) addRow(int32_t(y + r), 1);
      }
      previous = y;
      const int64_t tall = bottom - top + 1;
      int32_t lo = int32_t(std::max<int64_t>(int64_t(x0) - r, 0));
      int32_t hi = int32_t(std::min<int64_t>(int64_t(x0) + r, w - 1));
      std::fill(windowCoarse.begin(), windowCoarse.end(), 0u);
      for (int32_t c = 0; c < channels; ++c)
        for (int32_t col = lo; col <= hi; ++col) {
          const uint16_t* cc = coarseOf(c, col);
          uint32_t* wc = &windowCoarse[size_t(c) * 16];
          for (int32_t k = 0; k < 16; ++k) wc[k] += cc[k];
        }
      std::fill(segHi.begin(), segHi.end(), -1);  // every fine segment out of date
      std::fill(segLo.begin(), segLo.end(), 0);
      out.assign(img.Pointer() + int64_t(y) * img.Stride() + int64_t(x0) * bpp,
                 img.Pointer() + int64_t(y) * img.Stride() + int64_t(x1 + 1) * bpp);
      for (int32_t x = x0; x <= x1; ++x) {
        if (x > x0) {
          const int32_t newLo = int32_t(std::max<int64_t>(int64_t(x) - r, 0));
          const int32_t newHi = int32_t(std::min<int64_t>(int64_t(x) + r, w - 1));
          for (int32_t c = 0; c < channels; ++c) {
            uint32_t* wc = &windowCoarse[size_t(c) * 16];
            if (newLo > lo) {
              const uint16_t* cc = coarseOf(c, lo);
              for (int32_t k = 0; k < 16; ++k) wc[k] -= cc[k];
            }
            if (newHi > hi) {
              const uint16_t* cc = coarseOf(c, newHi);
              for (int32_t k = 0; k < 16; ++k) wc[k] += cc[k];
            }
          }
          lo = newLo;
          hi = newHi;
        }
        if (mask && mask[x - x0] == 0) continue;
        const uint32_t u = uint32_t(rank(int64_t(hi - lo + 1) * tall));
        uint8_t* px = &out[size_t(x - x0) * size_t(bpp)];
        for (int32_t c = 0; c < channels; ++c) {
          const uint32_t* wc = &windowCoarse[size_t(c) * 16];
          uint32_t below = 0;
          int32_t k = 0;
          while (k < 15 && below + wc[k] < u) below += wc[k++];
          // Bring the fine levels of bin k to the columns lo .. hi.
          uint32_t* wf = &windowFine[size_t(c) * 256 + size_t(k) * 16];
          int32_t& sl = segLo[size_t(c) * 16 + size_t(k)];
          int32_t& sh = segHi[size_t(c) * 16 + size_t(k)];
          if (sh < lo) {
            std::fill_n(wf, 16, 0u);
            sh = lo - 1;
          } else {
            for (int32_t col = sl; col < lo; ++col) {
              const uint16_t* f = fineOf(c, col) + k * 16;
              for (int32_t i = 0; i < 16; ++i) wf[i] -= f[i];
            }
          }
          for (int32_t col = sh + 1; col <= hi; ++col) {
            const uint16_t* f = fineOf(c, col) + k * 16;
            for (int32_t i = 0; i < 16; ++i) wf[i] += f[i];
          }
          sl = lo;
          sh = hi;
          int32_t v = 0;
          while (v < 15 && below + wf[v] < u) below += wf[v++];
          px[c] = uint8_t(k * 16 + v);
        }
      }
      BlendRowByMask(img.Pointer() + int64_t(y) * img.Stride() + int64_t(x0) * bpp, out.data(), mask, x1 - x0 + 1,
                     bpp, channels);
    };
    RunSelectedRows(maskReader, rows.data(), firstRow, endRow, row);
  });
}

}  // namespace
