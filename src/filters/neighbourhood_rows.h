#pragma once
// The walk of the 3 x 3 filters: a copy with a repeated one-pixel border, the selected
// rows in bands, and each colour channel's result blended by the mask.
#include <vector>

#include "filters/filter_frame.h"
#include "filters/result_rows.h"

// rowKernel(up, here, down, bytes, out) fills out[0 .. bytes) for the pixels whose bytes
// start at here; up and down are the rows above and below, the neighbours at +-bpp. On
// 32-bit images the alpha bytes it writes are left out of the blend.
template <class RowKernel>
void ForEachNeighbourhoodRowSpan(CImage& img, int32_t bpp, RowKernel&& rowKernel) {
  const SourceCopy src = SourceCopy::Replicated(img, 1);
  const int32_t channels = std::min(bpp, 3);
  ResultRows::ReserveRowBuffers(img, bpp);
  ForEachSelectedRow(img, RowOrder::Bands, [&](int32_t y, int32_t x0, int32_t x1, const uint8_t* mask) {
    const int32_t count = x1 - x0 + 1;
    std::vector<uint8_t>& out = ResultRows::RowBuffer();
    out.resize(size_t(count) * size_t(bpp));
    rowKernel(src.At(x0, y - 1), src.At(x0, y), src.At(x0, y + 1), int64_t(count) * bpp, out.data());
    BlendRowByMask(img.Pointer() + int64_t(y) * img.Stride() + int64_t(x0) * bpp, out.data(), mask, count, bpp,
                   channels);
  });
}
