#pragma once
// The walk of the 3 x 3 filters: a copy with a repeated one-pixel border, the selected
// rows in bands, and each colour channel's result blended by the mask.
#include <vector>

#include "filters/filter_frame.h"

// kernel(up, here, down, at, c) gives channel c of the pixel whose bytes start at
// here + at; up and down are the rows above and below, the neighbours at +-bpp.
template <class Kernel>
void ForEachNeighbourhoodRow(CImage& img, int32_t bpp, Kernel&& kernel) {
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
      for (int32_t c = 0; c < channels; ++c) out[size_t(at + c)] = kernel(up, here, down, at, c);
    }
    BlendRowByMask(img.Pointer() + int64_t(y) * img.Stride() + int64_t(x0) * bpp, out.data(), mask, count, bpp,
                   channels);
  });
}
