// Selective Gaussian blur: per channel, the plain mean of those neighbours of the square
// window whose value lies within the threshold of the centre's. A window position beyond
// the image takes the centre's own row (or column) instead, so at the edges the window
// is the cut window plus the centre row, the centre column and the centre repeated; the
// cut window slides along the row in histograms, the repeats are added for the one pixel.
#include <type_traits>

#include "filters/filter_captions.h"
#include "filters/result_rows.h"
#include "filters/blur/window_histogram.h"
#include "filters/window_sums.h"
#include "filters/filter_frame.h"
#include "filters/pixel_size.h"
#include "image/cimage.h"

namespace {

constexpr const char* kCaption = FilterCaption("SelectiveGuassBlur", CaptionAt::Operation);

using WindowHistogram::CutSpan;
using WindowHistogram::Histograms;
using WindowHistogram::Source;
using WindowHistogram::Span;

// kTotals: thresholds whose range of accepted values is read as its complement.
template <int kBpp, int kChannels, bool kTotals>
void Blur(CImage& img, const Source& src, int32_t r, int32_t t) {
  const int32_t w = img.Width(), h = img.Height();
  ResultRows::Blend(img, kBpp, kChannels, ResultRows::Walk::Rectangles, [&](int32_t y, int32_t x0, int32_t x1, uint8_t* out) {
    Histograms<kChannels, kTotals> hist;  // cleared by the slide
    const Span rows = CutSpan(y, r, h);
    WindowHistogram::Slide(hist, src, w, rows, r, x0, x1, [&](int32_t x) {
      const Span cols = CutSpan(x, r, w);
      const uint8_t* centre = src.At(x, y);
      // The repeats of the centre's row and column for the positions beyond the image.
      const bool edge = rows.Missing > 0 || cols.Missing > 0;
      if (rows.Missing > 0) hist.AddRow(src, y, cols.First, cols.Last, rows.Missing);
      if (cols.Missing > 0) hist.AddColumn(src, x, rows.First, rows.Last, cols.Missing);
      if (rows.Missing > 0 && cols.Missing > 0) hist.Add(centre, rows.Missing * cols.Missing);
      uint8_t* q = out + int64_t(x - x0) * kBpp;
      for (int c = 0; c < kChannels; ++c) {
        int64_t n, s;
        hist.Range(c, std::max(centre[c] - t, 0), std::min(centre[c] + t, 255), n, s);
        q[c] = uint8_t(s / n);  // the centre always counts
      }
      if (!edge) return;
      if (rows.Missing > 0) hist.AddRow(src, y, cols.First, cols.Last, -rows.Missing);
      if (cols.Missing > 0) hist.AddColumn(src, x, rows.First, rows.Last, -cols.Missing);
      if (rows.Missing > 0 && cols.Missing > 0) hist.Add(centre, -rows.Missing * cols.Missing);
    });
  });
}

}  // namespace

bool CImage::SelectiveGaussianBlur(int32_t radius, int32_t threshold) {
  return RunFilter(*this, kCaption, [&] {
    const int32_t bpp = FilterBytesPerPixel(*this);
    // A threshold below 0 would accept not even the centre; above 255 accepts all.
    const int32_t r = WindowSums::ClampRadius(radius), t = Clamp(threshold, 0, 255);
    if (bpp == 0 || r == 0 || t == 0) return true;  // each leaves every pixel as it was
    const SourceCopy copy = SourceCopy::Plain(*this);
    const Source src{copy.Bytes.data(), copy.Stride, bpp};
    auto run = [&](auto totals) {
      constexpr bool kTotals = decltype(totals)::value;
      ForPixelSize<3, 4, 1>(bpp, [&]<int32_t kBpp>() {
        Blur<kBpp, ColourChannels(kBpp), kTotals>(*this, src, r, t);
      });
    };
    if (2 * t + 1 > 128) run(std::true_type{});
    else run(std::false_type{});
    return true;
  });
}
