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
    for (int32_t i = 0; i < count; ++i) {
      const int64_t at = int64_t(i) * bpp;
      for (int32_t c = 0; c < channels; ++c) {
        const int32_t ul = up[at - bpp + c], lr = down[at + bpp + c];
        int32_t v;
        if constexpr (kMore) v = (8 * here[at + c] - ul - up[at + bpp + c] - down[at - bpp + c] - lr) / 4;
        else v = (6 * here[at + c] - ul - lr) / 4;
        out[size_t(at + c)] = ClampToByte(v);
      }
    }
    uint8_t* dst = img.Pointer() + int64_t(y) * img.Stride() + int64_t(x0) * bpp;
    BlendRowByMask(dst, out.data(), mask, count, bpp, channels);
  });
  return true;
}

}  // namespace

bool CImage::Sharpen() { return SharpenByKernel<false>(*this, "锐化"); }

bool CImage::SharpenMore() { return SharpenByKernel<true>(*this, "进一步锐化"); }
