// Median sharpening: each channel moves away from the median of its (2R + 1)^2 window
// (clipped to the image) by half their difference.
#include "filters/rank_window.h"
#include "filters/filter_captions.h"
#include "image/cimage.h"

namespace {
// From this radius on the column histograms cost less than sliding the window.
constexpr int32_t kColumnHistogramRadius = 4;
}  // namespace

bool CImage::SharpByHistGram(int32_t radius) {
  return RunPixelFilter(*this, FilterCaption("SharpByHistGram", CaptionAt::Operation), [] {}, [&](int32_t bpp, const platform::Rect& box) {
    const int32_t channels = std::min(bpp, 3), r = std::max(radius, 0);
    const SourceCopy src = SourceCopy::Plain(*this);
    // One sample is its own median (half of one, rounded down, would reach at level 0).
    auto half = [](int64_t samples) { return int32_t(std::max<int64_t>(samples / 2, 1)); };
    auto sharpened = [](int32_t old, int32_t median) { return ClampToByte(old - (median - old) / 2); };
    if (r >= kColumnHistogramRadius &&
        ForEachColumnHistogramRank(*this, src, box, bpp, r, half,
                                   [&](int32_t old, int32_t median, int32_t) { return sharpened(old, median); }))
      return;
    ForEachRankWindow(*this, src, box, bpp, r, [&](uint8_t* px, RankHistogram* hist, int32_t samples, int32_t m) {
      const int32_t u = half(samples);
      for (int32_t c = 0; c < channels; ++c) {
        const int32_t old = px[c];
        if (m != 0) px[c] = BlendByMask(old, sharpened(old, hist[c].ValueAtRank(u)), m);
      }
    });
  });
}
