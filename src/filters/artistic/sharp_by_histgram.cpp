// Median sharpening: each channel moves away from the median of its (2R + 1)^2 window
// (clipped to the image) by half their difference. The window's histograms slide one
// column a pixel; the median is followed from pixel to pixel instead of searched anew.
#include <vector>

#include "filters/filter_frame.h"
#include "image/cimage.h"

namespace {

constexpr const char* kCaption = "高级锐化";

// The histogram of one channel with its lower median: the smallest level at which the
// count of samples at or below it reaches half the samples.
struct Histogram {
  int32_t Count[256];
  int32_t Median = 0, AtOrBelow = 0;  // AtOrBelow: samples at or below Median

  void Clear() {
    std::fill(std::begin(Count), std::end(Count), 0);
    Median = 0;
    AtOrBelow = 0;
  }
  void Add(uint8_t v) {
    ++Count[v];
    AtOrBelow += v <= Median;
  }
  void Remove(uint8_t v) {
    --Count[v];
    AtOrBelow -= v <= Median;
  }
  int32_t MedianFor(int32_t samples) {
    // One sample is its own median (half of one, rounded down, would reach at level 0).
    const int32_t half = std::max(samples / 2, 1);
    while (AtOrBelow < half && Median < 255) AtOrBelow += Count[++Median];
    while (Median > 0 && AtOrBelow - Count[Median] >= half) AtOrBelow -= Count[Median--];
    return Median;
  }
};

}  // namespace

bool CImage::SharpByHistGram(int32_t radius) {
  return RunPixelFilter(*this, kCaption, [] {}, [&](int32_t bpp, const platform::Rect& box) {
    const int32_t r = std::max(radius, 0);  // a negative window is the pixel alone
    const int32_t w = Width(), h = Height(), channels = std::min(bpp, 3);
    const SourceCopy src = SourceCopy::Plain(*this);
    const int64_t rowBytes = int64_t(box.Right - box.Left + 1) * bpp * (2 * int64_t(r) + 1);
    ForEachWorkBoxBand(*this, box, rowBytes, 1, [&](int32_t first, int32_t end, const std::vector<SelectedRow>& rows,
                                                    const MaskReader& maskReader) {
      std::vector<Histogram> hist(static_cast<size_t>(channels));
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
        for (Histogram& hc : hist) hc.Clear();
        const int32_t from = int32_t(std::max<int64_t>(int64_t(x0) - r, 0));
        const int32_t to = int32_t(std::min<int64_t>(int64_t(x0) + r, w - 1));
        for (int32_t x = from; x <= to; ++x) column(x, true);
        uint8_t* px = Pointer() + int64_t(y) * Stride() + int64_t(x0) * bpp;
        for (int32_t x = x0; x <= x1; ++x, px += bpp) {
          if (x > x0) {
            if (int64_t(x) - r - 1 >= 0) column(int32_t(x - r - 1), false);
            if (int64_t(x) + r < w) column(int32_t(x + r), true);
          }
          const int32_t m = mask ? mask[x - x0] : 255;
          for (int32_t c = 0; c < channels; ++c) {
            const int32_t median = hist[size_t(c)].MedianFor(samples);
            const int32_t old = px[c];
            if (m != 0) px[c] = BlendByMask(old, ClampToByte(old - (median - old) / 2), m);
          }
        }
      };
      RunSelectedRows(maskReader, rows.data(), first, end, row);
    });
  });
}
