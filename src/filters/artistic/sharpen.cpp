// The two fixed sharpening kernels over a copy with a repeated one-pixel border:
// Sharpen (6C - UL - LR) / 4, SharpenMore (8C - UL - UR - LL - LR) / 4.
#include "filters/artistic/neighbourhood_rows.h"
#include "image/cimage.h"

namespace {

template <bool kMore>
bool SharpenByKernel(CImage& img, const char* caption) {
  // No guard: the commands refuse an empty selection before they come here.
  OperationScope scope(img, caption, ChangeKind::Pixels);
  const int32_t bpp = FilterBytesPerPixel(img);
  if (bpp == 0 || img.DealRects().empty()) return true;
  ForEachNeighbourhoodRow(img, bpp, [bpp](const uint8_t* up, const uint8_t* here, const uint8_t* down, int64_t at,
                                           int32_t c) {
    const int32_t ul = up[at - bpp + c], lr = down[at + bpp + c];
    int32_t v;
    if constexpr (kMore) v = (8 * here[at + c] - ul - up[at + bpp + c] - down[at - bpp + c] - lr) / 4;
    else v = (6 * here[at + c] - ul - lr) / 4;
    return ClampToByte(v);
  });
  return true;
}

}  // namespace

bool CImage::Sharpen() { return SharpenByKernel<false>(*this, "锐化"); }

bool CImage::SharpenMore() { return SharpenByKernel<true>(*this, "进一步锐化"); }
