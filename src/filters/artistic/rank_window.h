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
  // The samples at or below v.
  int32_t CountAtOrBelow(uint8_t v) const {
    int32_t s = 0;
    for (int32_t i = 0; i <= v; ++i) s += Count[i];
    return s;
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
