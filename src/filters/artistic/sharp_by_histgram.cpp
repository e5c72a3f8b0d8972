// Median sharpening: each channel moves away from the median of its (2R + 1)^2 window
// (clipped to the image) by half their difference.
#include "filters/artistic/rank_window.h"
#include "image/cimage.h"

bool CImage::SharpByHistGram(int32_t radius) {
  return RunPixelFilter(*this, "高级锐化", [] {}, [&](int32_t bpp, const platform::Rect& box) {
    const int32_t channels = std::min(bpp, 3);
    const SourceCopy src = SourceCopy::Plain(*this);
    ForEachRankWindow(*this, src, box, bpp, radius, [&](uint8_t* px, RankHistogram* hist, int32_t samples, int32_t m) {
      // One sample is its own median (half of one, rounded down, would reach at level 0).
      const int32_t half = std::max(samples / 2, 1);
      for (int32_t c = 0; c < channels; ++c) {
        const int32_t median = hist[c].ValueAtRank(half);
        const int32_t old = px[c];
        if (m != 0) px[c] = BlendByMask(old, ClampToByte(old - (median - old) / 2), m);
      }
    });
  });
}
