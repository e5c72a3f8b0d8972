#pragma once
// Sliding rank histograms: the (2R + 1)^2 window of every pixel of a work box, clipped
// to the image, as one histogram per channel that slides one column a pixel along each
// row. The rank filters (median, the median sharpening, the noise reduction) query it.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "filters/filter_frame.h"

// The histogram of one channel, with a level that follows the queried rank from pixel
// to pixel instead of searching from 0 each time.
struct RankHistogram {
  int32_t Count[256];
  int32_t Level = 0, AtOrBelow = 0;  // AtOrBelow: samples at or below Level

  void Clear() {
    std::fill(std::begin(Count), std::end(Count), 0);
    Level = 0;
    AtOrBelow = 0;
  }
  void Add(uint8_t v) {
    ++Count[v];
    AtOrBelow += v <= Level;
  }
  void Remove(uint8_t v) {
    --Count[v];
    AtOrBelow -= v <= Level;
  }
  // The smallest level at which the samples at or below it reach `rank` (1 .. samples).
  int32_t ValueAtRank(int32_t rank) {
    while (AtOrBelow < rank && Level < 255) AtOrBelow += Count[++Level];
    while (Level > 0 && AtOrBelow - Count[Level] >= rank) AtOrBelow -= Count[Level--];
    return Level;
  }
  // The samples at or below v, the level moved there from where the last query left it
  // (neighbouring pixels ask about nearby values).
  int32_t CountAtOrBelow(uint8_t v) {
    while (Level < v) AtOrBelow += Count[++Level];
    while (Level > v) AtOrBelow -= Count[Level--];
    return AtOrBelow;
  }
};

// Calls pixel(px, hist, samples, m) for every pixel of `box` in row bands: px is the
// image pixel (not yet written by this walk), hist[c] the histogram of channel c of its
// window read from `src`, samples the window's pixel count and m the mask weight.
// Channels are the first min(bpp, 3) bytes of a pixel.
template <class PixelFn>
void ForEachRankWindow(CImage& img, const SourceCopy& src, const platform::Rect& box, int32_t bpp, int32_t radius,
                       PixelFn&& pixel) {
  const int32_t r = std::max(radius, 0);  // a negative window is the pixel alone
  const int32_t w = img.Width(), h = img.Height(), channels = std::min(bpp, 3);
  const int64_t rowBytes = int64_t(box.Right - box.Left + 1) * bpp * (2 * int64_t(r) + 1);
  ForEachWorkBoxBand(img, box, rowBytes, 1, [&](int32_t first, int32_t end, const std::vector<SelectedRow>& rows,
                                               const MaskReader& maskReader) {
    std::vector<RankHistogram> hist(static_cast<size_t>(channels));
    auto row = [&](int32_t y, int32_t x0, int32_t x1, const uint8_t* mask) {
      const int32_t top = int32_t(std::max<int64_t>(int64_t(y) - r, 0));
      const int32_t bottom = int32_t(std::min<int64_t>(int64_t(y) + r, h - 1));
      const int32_t tall = bottom - top + 1;
      int32_t samples = 0;
      auto column = [&](int32_t x, bool add) {
        for (int32_t yy = top; yy <= bottom; ++yy) {
          const uint8_t* p = src.At(x, yy);
          for (int32_t c = 0; c < channels; ++c) add ? hist[size_t(c)].Add(p[c]) : hist[size_t(c)].Remove(p[c]);
        }
        samples += add ? tall : -tall;
      };
      for (RankHistogram& hc : hist) hc.Clear();
      const int32_t from = int32_t(std::max<int64_t>(int64_t(x0) - r, 0));
      const int32_t to = int32_t(std::min<int64_t>(int64_t(x0) + r, w - 1));
      for (int32_t x = from; x <= to; ++x) column(x, true);
      uint8_t* px = img.Pointer() + int64_t(y) * img.Stride() + int64_t(x0) * bpp;
      for (int32_t x = x0; x <= x1; ++x, px += bpp) {
        if (x > x0) {
          if (int64_t(x) - r - 1 >= 0) column(int32_t(x - r - 1), false);
          if (int64_t(x) + r < w) column(int32_t(x + r), true);
        }
        pixel(px, hist.data(), samples, mask ? int32_t(mask[x - x0]) : 255);
      }
    };
    RunSelectedRows(maskReader, rows.data(), first, end, row);
  });
}

// The column-histogram walk of the rank filters (Perreault and Hebert): histograms of
// every column over the window's rows, carried down a band of rows, and the window's
// histogram slid along each row by whole columns. 16 coarse bins of 16 levels find the
// bin of the rank, and only that bin's 16 fine levels are brought up to the window,
// lazily, from the columns. The band is walked in strips of columns whose histograms
// stay in the cache; a column counts at most 255 samples in bytes, a window at most
// 65535 in 16 bits, wider types beyond.
namespace rank_columns {

// Bytes of column histograms a strip keeps (the cache it should stay in).
inline constexpr int64_t kStripHistogramBytes = int64_t(256) << 10;
// Beyond this the histograms of a strip would take too much memory: the sliding walk.
inline constexpr int64_t kMostHistogramBytes = int64_t(64) << 20;

inline int64_t ColumnBytes(int32_t r, int32_t channels) {
  return int64_t(channels) * 272 * (2 * int64_t(r) + 1 <= 255 ? 1 : 2);
}
// The strip's width in pixels of the box.
inline int32_t StripWidth(int32_t r, int32_t channels) {
  const int64_t budget = kStripHistogramBytes / ColumnBytes(r, channels);
  return int32_t(std::min<int64_t>(std::max<int64_t>({budget - 2 * int64_t(r), 2 * int64_t(r), 32}), INT32_MAX / 4));
}
inline bool Fits(const CImage& img, int32_t r, int32_t channels) {
  const int64_t columns = std::min<int64_t>(int64_t(StripWidth(r, channels)) + 2 * int64_t(r), img.Width());
  return std::min<int64_t>(2 * int64_t(r) + 1, img.Height()) <= 65535 &&
         columns * ColumnBytes(r, channels) <= kMostHistogramBytes;
}

// window[i] += column[i] or -= for n bins (byte counts alias anything: the restrict
// lets the compiler run these on vectors).
template <class WinT, class ColT>
inline void AddBins(WinT* __restrict window, const ColT* __restrict column, int32_t n) {
  for (int32_t i = 0; i < n; ++i) window[i] = WinT(window[i] + column[i]);
}
template <class WinT, class ColT>
inline void SubtractBins(WinT* __restrict window, const ColT* __restrict column, int32_t n) {
  for (int32_t i = 0; i < n; ++i) window[i] = WinT(window[i] - column[i]);
}

// value(old, level, c) makes channel c's result from its old byte and the level of rank
// rank(samples) of its window.
template <class ColT, class WinT, class RankFn, class ValueFn>
void Walk(CImage& img, const SourceCopy& src, const platform::Rect& box, int32_t bpp, int32_t r, RankFn& rank,
          ValueFn& value) {
  const int32_t w = img.Width(), h = img.Height(), channels = std::min(bpp, 3);
  const int32_t strip = StripWidth(r, channels), planes = 16 * channels;
  // A band starts its column histograms over up to 2r + 1 rows.
  const int64_t minRows = std::max<int64_t>(64, 4 * std::min<int64_t>(2 * int64_t(r) + 1, h));
  const int64_t rowBytes = int64_t(box.Right - box.Left + 1) * bpp;
  auto band = [&](int32_t firstRow, int32_t endRow, const std::vector<SelectedRow>& rows,
                  const MaskReader& maskReader) {
    std::vector<ColT> fine, coarse;
    std::vector<WinT> windowFine(size_t(channels) * 256), windowCoarse(static_cast<size_t>(planes));
    std::vector<int32_t> segLo(static_cast<size_t>(planes)), segHi(static_cast<size_t>(planes));
    std::vector<uint8_t> out;
    for (int64_t stripLeft = box.Left; stripLeft <= box.Right; stripLeft += strip) {
      const int32_t sx0 = int32_t(stripLeft);
      const int32_t sx1 = int32_t(std::min<int64_t>(int64_t(sx0) + strip - 1, box.Right));
      const int32_t first = int32_t(std::max<int64_t>(int64_t(sx0) - r, 0));
      const int32_t last = int32_t(std::min<int64_t>(int64_t(sx1) + r, w - 1));
      const size_t columns = size_t(last - first + 1);
      fine.assign(columns * size_t(channels) * 256, 0);
      coarse.assign(columns * size_t(planes), 0);
      auto fineOf = [&](int32_t col, int32_t c) {
        return &fine[(size_t(col - first) * size_t(channels) + size_t(c)) * 256];
      };
      auto coarseOf = [&](int32_t col) { return &coarse[size_t(col - first) * size_t(planes)]; };
      auto addRow = [&](int32_t y) {
        const uint8_t* p = src.At(first, y);
        for (int32_t col = first; col <= last; ++col, p += bpp) {
          ColT* cc = coarseOf(col);
          for (int32_t c = 0; c < channels; ++c) {
            ++fineOf(col, c)[p[c]];
            ++cc[16 * c + (p[c] >> 4)];
          }
        }
      };
      auto removeRow = [&](int32_t y) {
        const uint8_t* p = src.At(first, y);
        for (int32_t col = first; col <= last; ++col, p += bpp) {
          ColT* cc = coarseOf(col);
          for (int32_t c = 0; c < channels; ++c) {
            --fineOf(col, c)[p[c]];
            --cc[16 * c + (p[c] >> 4)];
          }
        }
      };
      out.resize(size_t(sx1 - sx0 + 1) * size_t(bpp));
      int32_t previous = -1;
      auto row = [&](int32_t y, int32_t x0, int32_t, const uint8_t* mask) {
        const int32_t top = int32_t(std::max<int64_t>(int64_t(y) - r, 0));
        const int32_t bottom = int32_t(std::min<int64_t>(int64_t(y) + r, h - 1));
        if (previous < 0) {
          for (int32_t yy = top; yy <= bottom; ++yy) addRow(yy);
        } else {
          if (int64_t(y) - r - 1 >= 0) removeRow(int32_t(y - r - 1));
          if (int64_t(y) + r < h) addRow(int32_t(y + r));
        }
        previous = y;
        const int64_t tall = bottom - top + 1;
        int32_t lo = int32_t(std::max<int64_t>(int64_t(sx0) - r, 0));
        int32_t hi = int32_t(std::min<int64_t>(int64_t(sx0) + r, w - 1));
        std::fill(windowCoarse.begin(), windowCoarse.end(), WinT(0));
        for (int32_t col = lo; col <= hi; ++col) AddBins(windowCoarse.data(), coarseOf(col), planes);
        std::fill(segHi.begin(), segHi.end(), -1);  // every fine segment out of date
        std::fill(segLo.begin(), segLo.end(), 0);
        const uint8_t* stripMask = mask ? mask + (sx0 - x0) : nullptr;
        for (int32_t x = sx0; x <= sx1; ++x) {
          if (x > sx0) {
            const int32_t newLo = int32_t(std::max<int64_t>(int64_t(x) - r, 0));
            const int32_t newHi = int32_t(std::min<int64_t>(int64_t(x) + r, w - 1));
            if (newLo > lo) SubtractBins(windowCoarse.data(), coarseOf(lo), planes);
            if (newHi > hi) AddBins(windowCoarse.data(), coarseOf(newHi), planes);
            lo = newLo;
            hi = newHi;
          }
          if (stripMask && stripMask[x - sx0] == 0) continue;
          const uint32_t u = uint32_t(rank(int64_t(hi - lo + 1) * tall));
          const uint8_t* old = src.At(x, y);
          uint8_t* px = &out[size_t(x - sx0) * size_t(bpp)];
          for (int32_t c = 0; c < channels; ++c) {
            const WinT* wc = &windowCoarse[size_t(c) * 16];
            uint32_t below = 0;
            int32_t k = 0;
            while (k < 15 && below + wc[k] < u) below += wc[k++];
            // Bring the fine levels of bin k to the columns lo .. hi.
            WinT* wf = &windowFine[size_t(c) * 256 + size_t(k) * 16];
            int32_t& sl = segLo[size_t(c) * 16 + size_t(k)];
            int32_t& sh = segHi[size_t(c) * 16 + size_t(k)];
            if (sh < lo) {
              std::fill_n(wf, 16, WinT(0));
              sh = lo - 1;
            } else {
              for (int32_t col = sl; col < lo; ++col) SubtractBins(wf, fineOf(col, c) + k * 16, 16);
            }
            for (int32_t col = sh + 1; col <= hi; ++col) AddBins(wf, fineOf(col, c) + k * 16, 16);
            sl = lo;
            sh = hi;
            int32_t v = 0;
            while (v < 15 && below + wf[v] < u) below += wf[v++];
            px[c] = value(old[c], k * 16 + v, c);
          }
        }
        BlendRowByMask(img.Pointer() + int64_t(y) * img.Stride() + int64_t(sx0) * bpp, out.data(), stripMask,
                       sx1 - sx0 + 1, bpp, channels);
      };
      RunSelectedRows(maskReader, rows.data(), firstRow, endRow, row);
    }
  };
  ForEachWorkBoxBand(img, box, rowBytes, minRows, band);
}

}  // namespace rank_columns

// Calls value(old, level, c) for channel c of every pixel of `box` with m > 0, level the
// rank(samples)-th smallest value of the channel over the pixel's clipped (2r + 1)^2
// window of `src`, and blends its result by the mask. False (nothing done) when the
// histograms would not fit.
template <class RankFn, class ValueFn>
bool ForEachColumnHistogramRank(CImage& img, const SourceCopy& src, const platform::Rect& box, int32_t bpp, int32_t r,
                                RankFn rank, ValueFn value) {
  const int32_t channels = std::min(bpp, 3);
  // A window past the image on every side covers it whole: a larger radius is the same.
  r = std::min(r, std::max(img.Width(), img.Height()));
  if (!rank_columns::Fits(img, r, channels)) return false;
  if (2 * int64_t(r) + 1 <= 255) rank_columns::Walk<uint8_t, uint16_t>(img, src, box, bpp, r, rank, value);
  else rank_columns::Walk<uint16_t, uint32_t>(img, src, box, bpp, r, rank, value);
  return true;
}
