// Noise reduction on rank histograms: each channel moves by f (1 - 0.75 L / 255) of its
// distance from its rank value t = 255 x (samples at or below it) / samples, f being
// -0.2 x Strength / 100 and L the pixel's luminance. The negative f moves values away
// from t (a flat area darkens a little); that is how the filter is known to behave.
#include "filters/rank_window.h"
#include "filters/filter_captions.h"
#include "image/cimage.h"

bool CImage::ReduceNoise(int32_t radius, int32_t strength) {
  return RunPixelFilter(*this, FilterCaption("ReduceNoise", CaptionAt::Operation), [] {}, [&](int32_t bpp, const platform::Rect& box) {
    const int32_t channels = std::min(bpp, 3);
    const double f = (strength / 100.0) * -0.2;
    const SourceCopy src = SourceCopy::Plain(*this);
    ForEachRankWindow(*this, src, box, bpp, radius, [&](uint8_t* px, RankHistogram* hist, int32_t samples, int32_t m) {
      if (m == 0) return;
      const int32_t lum = channels == 1 ? px[0] : (px[2] + 2 * px[1] + px[0]) / 4;
      const double w = f * (1 - 0.75 * lum / 255);
      uint8_t out[3];
      for (int32_t c = 0; c < channels; ++c) {
        const int32_t v = px[c];
        const int32_t t = hist[c].CountAtOrBelow(px[c]) * 255 / samples;
        out[c] = ClampToByte((t - v) * w + v);
      }
      for (int32_t c = 0; c < channels; ++c) px[c] = BlendByMask(px[c], out[c], m);
    });
  });
}
