#pragma once
// The row loop of the blurs that make each pixel on its own from a copy of the pixels:
// a row's results are made in a buffer and blended into the image by the mask, rows in
// bands on the pool.
#include <cstdint>
#include <cstring>
#include <vector>

#include "filters/filter_frame.h"
#include "image/cimage.h"

namespace ResultRows {

// The selected rectangles, or every row of their bounding box (pixels of the box outside
// the selection have mask 0).
enum class Walk { Rectangles, WorkBox };

// Calls fill(y, x0, x1, out) for every row to walk: out holds the row's pixels as they
// are (bpp bytes each), and fill writes its results over them; the first `channels`
// bytes of each pixel are then blended into the image by the mask, so a pixel fill
// leaves alone stays as it was.
template <class Fill>
void Blend(CImage& img, int32_t bpp, int32_t channels, Walk walk, Fill&& fill) {
  auto row = [&](int32_t y, int32_t x0, int32_t x1, const uint8_t* mask) {
    const int32_t count = x1 - x0 + 1;
    uint8_t* dst = img.Pointer() + int64_t(y) * img.Stride() + int64_t(x0) * bpp;
    thread_local std::vector<uint8_t> out;
    out.assign(dst, dst + int64_t(count) * bpp);
    fill(y, x0, x1, out.data());
    BlendRowByMask(dst, out.data(), mask, count, bpp, channels);
  };
  if (walk == Walk::Rectangles) {
    ForEachSelectedRow(img, RowOrder::Bands, row);
    return;
  }
  const platform::Rect box = WorkBoxOf(img);
  ForEachWorkBoxBand(img, box, int64_t(box.Right - box.Left + 1) * bpp, 1,
                     [&](int32_t first, int32_t end, const std::vector<SelectedRow>& rows, const MaskReader& mask) {
                       RunSelectedRows(mask, rows.data(), first, end, row);
                     });
}

}  // namespace ResultRows
