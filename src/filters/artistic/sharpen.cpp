// The two fixed sharpening kernels over a copy with a repeated one-pixel border:
// Sharpen (6C - UL - LR) / 4, SharpenMore (8C - UL - UR - LL - LR) / 4.
#include <vector>

#include "filters/filter_frame.h"
#include "image/cimage.h"

namespace {

template <bool kMore>
bool SharpenByKernel(CImage& img, const char* caption) {
  // No guard: the commands refuse an empty selection before they come here.
  OperationScope scope(img, caption, ChangeKind::Pixels);
  const int32_t bpp = FilterBytesPerPixel(img);
  if (bpp == 0 || img.DealRects().empty()) return true;
  const SourceCopy src = SourceCopy::Replicated(img, 1);
  const int32_t channels = std::min(bpp, 3);
  ForEachSelectedRow(img, RowOrder::Bands, [&](int32_t y, int32_t x0, int32_t x1, const uint8_t* mask) {
    const int32_t count = x1 - x0 + 1;
    thread_local std::vector<uint8_t> out;
    out.resize(size_t(count) * size_t(bpp));
    const uint8_t* up = src.At(x0, y - 1);
    const uint8_t* here = src.At(x0, y);
    const uint8_t* down = src.At(x0, y + 1);
    // Every byte of the row through the kernel, alpha too (the blend leaves alpha as it
    // was): one flat loop the compiler turns into vector code.
    const int64_t n = int64_t(count) * bpp;
    uint8_t* o = out.data();
    if constexpr (kMore) {
      for (int64_t j = 0; j < n; ++j)
        o[j] = ClampToByte((8 * here[j] - up[j - bpp] - up[j + bpp] - down[j - bpp] - down[j + bpp]) / 4);
    } else {
      for (int64_t j = 0; j < n; ++j) o[j] = ClampToByte((6 * here[j] - up[j - bpp] - down[j + bpp]) / 4);
    }
    uint8_t* dst = img.Pointer() + int64_t(y) * img.Stride() + int64_t(x0) * bpp;
    BlendRowByMask(dst, out.data(), mask, count, bpp, channels);
  });
  return true;
}

}  // namespace

bool CImage::Sharpen() { return SharpenByKernel<false>(*this, "锐化"); }

bool CImage::SharpenMore() { return SharpenByKernel<true>(*this, "进一步锐化"); }
