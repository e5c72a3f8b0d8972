// Noise reduction on rank histograms: each channel moves by f (1 - 0.75 L / 255) of its
// distance from its rank value t = 255 x (samples at or below it) / samples, f being
// -0.2 x Strength / 100 and L the pixel's luminance. The negative f moves values away
// from t (a flat area darkens a little); that is how the filter is known to behave.
// Where wide lanes run, windows up to 15 x 15 are counted lane by lane instead.
#include "filters/rank_window.h"
#include "filters/filter_captions.h"
#include "filters/window_rank_rows.h"
#include "image/cimage.h"

namespace {

// The pixel's channels from their counts at or below themselves in a window of
// `samples` pixels.
inline void ReducedPixel(const uint8_t* px, const int32_t* atOrBelow, int32_t samples, int32_t channels, double f,
                         uint8_t* out) {
  const int32_t lum = channels == 1 ? px[0] : (px[2] + 2 * px[1] + px[0]) / 4;
  const double w = f * (1 - 0.75 * lum / 255);
  for (int32_t c = 0; c < channels; ++c) {
    const int32_t v = px[c];
    const int32_t t = atOrBelow[c] * 255 / samples;
    out[c] = ClampToByte((t - v) * w + v);
  }
}

void CountedReduceNoise(CImage& img, const SourceCopy& src, const platform::Rect& box, int32_t bpp, int32_t r,
                        double f, const windowrank::RankForms& forms) {
  const int32_t w = img.Width(), h = img.Height(), channels = std::min(bpp, 3);
  windowrank::ForEachRankedRow(
      img, src, box, bpp, r, channels,
      [&](const windowrank::Window& win, int64_t lanes, uint8_t* out, int32_t x, int32_t y,
          std::vector<uint8_t>& counts) {
        const uint8_t* old = src.At(x, y);
        counts.resize(size_t(lanes));
        forms.CountAtOrBelow(win, 0, lanes, old, counts.data());
        const int32_t samples = win.Samples();
        for (int64_t i = 0; i < lanes; i += bpp) {
          const int32_t n[3] = {counts[size_t(i)], counts[size_t(i) + (channels > 1)],
                                counts[size_t(i) + 2 * (channels > 1)]};
          ReducedPixel(old + i, n, samples, channels, f, out + i);
        }
      },
      [&](int32_t x, int32_t y, uint8_t* out) {
        const uint8_t* old = src.At(x, y);
        uint8_t v[windowrank::kMostSamples];
        int32_t n[3] = {}, samples = 0;
        for (int32_t c = 0; c < channels; ++c) {
          samples = windowrank::ClippedWindow(src, w, h, x, y, r, c, v);
          n[c] = int32_t(std::count_if(v, v + samples, [&](uint8_t s) { return s <= old[c]; }));
        }
        ReducedPixel(old, n, samples, channels, f, out);
      });
}

}  // namespace

bool CImage::ReduceNoise(int32_t radius, int32_t strength) {
  return RunPixelFilter(*this, FilterCaption("ReduceNoise", CaptionAt::Operation), [] {}, [&](int32_t bpp, const platform::Rect& box) {
    const int32_t channels = std::min(bpp, 3);
    const double f = (strength / 100.0) * -0.2;
    const SourceCopy src = SourceCopy::Plain(*this);
    const windowrank::RankForms forms = windowrank::RankFormsAt(Simd::Active());
    if (windowrank::LanesServe(forms, radius)) return CountedReduceNoise(*this, src, box, bpp, radius, f, forms);
    ForEachRankWindow(*this, src, box, bpp, radius, [&](uint8_t* px, RankHistogram* hist, int32_t samples, int32_t m) {
      if (m == 0) return;
      int32_t n[3] = {};
      for (int32_t c = 0; c < channels; ++c) n[c] = hist[c].CountAtOrBelow(px[c]);
      uint8_t out[3];
      ReducedPixel(px, n, samples, channels, f, out);
      for (int32_t c = 0; c < channels; ++c) px[c] = BlendByMask(px[c], out[c], m);
    });
  });
}
