// Surface blur: every neighbour of the square window, cut at the image's edges, weighs
// by a linear fall-off of its difference to the centre value, 255 for none down to 0 at
// the threshold. The window slides along each row of the work box in histograms, and a
// pixel reads only the bins that can weigh.
#include <array>

#include "filters/filter_captions.h"
#include "filters/result_rows.h"
#include "filters/blur/surface_blur_lanes.h"
#include "filters/blur/window_histogram.h"
#include "filters/window_sums.h"
#include "filters/filter_frame.h"
#include "filters/pixel_size.h"
#include "filters/scratch_bytes.h"
#include "image/cimage.h"
#include "image/utility_pixel.h"

namespace {

constexpr const char* kCaption = FilterCaption("SurfaceBlur", CaptionAt::Operation);

using WindowHistogram::Histograms;
using WindowHistogram::Source;

struct Weights {
  std::array<int64_t, 256> Of{};
  int32_t Reach = 0;  // the largest difference of a weight above 0
};

Weights WeightTable(int32_t threshold) {
  Weights w;
  const double q = 255.0 / double(threshold);
  for (int32_t k = 0; k < 256; ++k) {
    w.Of[size_t(k)] = std::max<int64_t>(0, int64_t(255.0 - k * q));
    if (w.Of[size_t(k)] > 0) w.Reach = k;
  }
  return w;
}

template <int kBpp, int kChannels>
void Blur(CImage& img, const Source& src, int32_t r, const Weights& weights) {
  const int32_t w = img.Width(), h = img.Height();
  ResultRows::Blend(img, kBpp, kChannels, ResultRows::Walk::WorkBox, [&](int32_t y, int32_t x0, int32_t x1, uint8_t* out) {
    Histograms<kChannels, false> hist;  // cleared by the slide
    WindowHistogram::Slide(hist, src, w, WindowHistogram::CutSpan(y, r, h), r, x0, x1, [&](int32_t x) {
      const uint8_t* centre = src.At(x, y);
      uint8_t* q = out + int64_t(x - x0) * kBpp;
      for (int c = 0; c < kChannels; ++c) {
        const int32_t v = centre[c];
        const int64_t* counts = hist.Counts(c);
        int64_t sw = 0, sv = 0;
        const int32_t hi = std::min(v + weights.Reach, 255);
        for (int32_t g = std::max(v - weights.Reach, 0); g <= hi; ++g) {
          const int64_t cw = counts[g] * weights.Of[size_t(std::abs(g - v))];
          sw += cw;
          sv += cw * g;
        }
        q[c] = sw > 0 ? uint8_t(sv / sw) : uint8_t(v);
      }
    });
  });
}

}  // namespace

bool CImage::SurfaceBlur(int32_t radius, int32_t threshold) {
  return RunFilter(*this, kCaption, [&] {
    // Chosen by bytes per pixel: 8-bit indexed images blur their indices as values.
    const int32_t bpp = Utility::GetPixelFormatBits(PixelFormat()) / 8;
    const platform::Rect box = WorkBoxOf(*this);
    if (!Pointer() || box.Left > box.Right || (bpp != 1 && bpp != 3 && bpp != 4)) return true;
    // The cut window stops growing once it spans the image; a threshold below 1 keeps
    // only equal values, as 1 does.
    const int32_t r = int32_t(std::clamp<int64_t>(radius, 0, std::max(Width(), Height())));
    const Weights weights = WeightTable(std::max(threshold, 1));
    ScratchBytes copy;  // pages that stay mapped from run to run
    copy.Assign(Pointer(), Pointer() + int64_t(Stride()) * Height());
    const Source src{copy.data(), Stride(), bpp};
    SurfaceLanes::Weights lanes;
    const bool fits = SurfaceLanes::Prepare(weights.Of, weights.Reach, r, lanes);
    ForPixelSize<3, 4, 1>(bpp, [&]<int32_t kBpp>() {
      constexpr int kChannels = ColourChannels(kBpp);
      const auto wide = fits ? SurfaceLanes::SurfaceFormsAt<kBpp, kChannels>(Simd::Active())
                             : SurfaceLanes::SurfaceForms<kBpp, kChannels>{};
      if (wide.Blur) wide.Blur(*this, src, r, lanes);
      else Blur<kBpp, kChannels>(*this, src, r, weights);
    });
    return true;
  });
}
