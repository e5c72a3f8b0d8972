// The two fixed sharpening kernels over a copy with a repeated one-pixel border:
// Sharpen (6C - UL - LR) / 4, SharpenMore (8C - UL - UR - LL - LR) / 4.
#include "filters/filter_captions.h"
#include "filters/neighbourhood_rows.h"
#include "filters/pixel_size.h"
#include "image/cimage.h"

namespace {

// One row's bytes, each channel against the same channel of its neighbours. A negative
// sum divides to zero or below and clamps to 0, so max(v, 0) / 4 is the truncated
// quotient wherever it matters; the plain integer loop vectorises.
template <bool kMore, int kBpp>
void SharpenRow(const uint8_t* __restrict up, const uint8_t* __restrict here, const uint8_t* __restrict down,
                int64_t bytes, uint8_t* __restrict out) {
  for (int64_t j = 0; j < bytes; ++j) {
    int32_t v;
    if constexpr (kMore) v = 8 * here[j] - up[j - kBpp] - up[j + kBpp] - down[j - kBpp] - down[j + kBpp];
    else v = 6 * here[j] - up[j - kBpp] - down[j + kBpp];
    v = v < 0 ? 0 : v >> 2;
    out[j] = uint8_t(v > 255 ? 255 : v);
  }
}

template <bool kMore>
bool SharpenByKernel(CImage& img, const char* caption) {
  // No guard: the commands refuse an empty selection before they come here.
  return RunInScope(img, caption, ChangeKind::Pixels, [&](OperationScope&) {
    const int32_t bpp = FilterBytesPerPixel(img);
    if (bpp == 0 || img.DealRects().empty()) return true;
    ForEachNeighbourhoodRowSpan(img, bpp, [bpp](const uint8_t* up, const uint8_t* here, const uint8_t* down,
                                                int64_t bytes, uint8_t* out) {
      // One loop for each pixel size, so the offsets are constants.
      ForPixelSize<3, 4, 1>(bpp, [&]<int32_t kBpp>() { SharpenRow<kMore, kBpp>(up, here, down, bytes, out); });
    });
    return true;
  });
}

}  // namespace

bool CImage::Sharpen() { return SharpenByKernel<false>(*this, FilterCaption("Sharpen", CaptionAt::Operation)); }

bool CImage::SharpenMore() { return SharpenByKernel<true>(*this, FilterCaption("SharpenMore", CaptionAt::Operation)); }
