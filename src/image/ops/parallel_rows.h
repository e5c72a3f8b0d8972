#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "image/cimage.h"
#include "image/modes/mode_row_bands.h"
#include "image/ops/operation_frame.h"

// The selected rows of an image (the rows of its DealRects, clipped to the image, in
// walking order), run in bands on several threads. Only for work whose pixels are
// independent of one another, so the result is the same however the rows are split.
// fn(y, x0, x1, mask) has the meaning of ForEachSelectedRow's.
template <class RowFn>
void ForEachSelectedRowInBands(const CImage& img, int32_t bytesPerPixel, RowFn&& fn) {
  struct Row {
    int32_t Y, X0, X1;
  };
  std::vector<Row> rows;
  int64_t pixels = 0;
  for (const platform::Rect& r : img.DealRects()) {
    const int32_t x0 = std::max(r.Left, 0), x1 = std::min(r.Right, img.Width() - 1);
    const int32_t y0 = std::max(r.Top, 0), y1 = std::min(r.Bottom, img.Height() - 1);
    if (x0 > x1) continue;
    for (int32_t y = y0; y <= y1; ++y) rows.push_back({y, x0, x1});
    pixels += int64_t(x1 - x0 + 1) * std::max(0, y1 - y0 + 1);
  }
  if (rows.empty()) return;
  const MaskReader mask = MaskReader::Of(img);
  const int64_t bytesPerRow = pixels / int64_t(rows.size()) * bytesPerPixel;
  ModePixels::ForEachRowBand(int32_t(rows.size()), bytesPerRow, [&](int32_t first, int32_t end) {
    std::vector<uint8_t> scratch;
    for (int32_t i = first; i < end; ++i) {
      const Row& r = rows[size_t(i)];
      if (mask.UseDefault) {
        fn(r.Y, r.X0, r.X1, static_cast<const uint8_t*>(nullptr));
        continue;
      }
      const uint8_t* m = mask.DirectRow(r.Y, r.X0, r.X1);
      if (!m) {
        scratch.resize(size_t(r.X1 - r.X0 + 1));
        mask.Row(r.Y, r.X0, r.X1, scratch.data());
        m = scratch.data();
      }
      fn(r.Y, r.X0, r.X1, m);
    }
  });
}
