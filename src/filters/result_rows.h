#pragma once
// The row loop of the blurs that make each pixel on its own from a copy of the pixels:
// a row's results are made in a buffer and blended into the image by the mask, rows in
// bands on the pool.
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <vector>

#include "filters/filter_frame.h"
#include "image/cimage.h"
#include "image/ops/thread_pool.h"

namespace ResultRows {

// The selected rectangles, or every row of their bounding box (pixels of the box outside
// the selection have mask 0).
enum class Walk { Rectangles, WorkBox };

// Calls fill(y, x0, x1, out) for every row to walk: out holds the row's pixels as they
// are (bpp bytes each), and fill writes its results over them; the first `channels`
// bytes of each pixel are then blended into the image by the mask, so a pixel fill
// leaves alone stays as it was.
// One row of either walk: the row's pixels copied out, fill(out), the blend back.
// The row buffer of the thread running a band.
inline std::vector<uint8_t>& RowBuffer() {
  thread_local std::vector<uint8_t> out;
  return out;
}

// Grows every thread's row buffer to a row of the image before the rows run, so that
// no band can fail for it after others have written theirs.
inline void ReserveRowBuffers(const CImage& img, int32_t bpp) {
  static ThreadPool::GrownEverywhere grown;
  ThreadPool::GrowOnEachThread(grown, size_t(std::max(img.Width(), 0)) * size_t(bpp),
                               [](size_t bytes) { RowBuffer().reserve(bytes); });
}

template <class Fill>
void BlendRow(CImage& img, int32_t bpp, int32_t channels, int32_t y, int32_t x0, int32_t x1, const uint8_t* mask,
              Fill&& fill) {
  const int32_t count = x1 - x0 + 1;
  uint8_t* dst = img.Pointer() + int64_t(y) * img.Stride() + int64_t(x0) * bpp;
  std::vector<uint8_t>& out = RowBuffer();
  out.assign(dst, dst + int64_t(count) * bpp);
  fill(out.data());
  BlendRowByMask(dst, out.data(), mask, count, bpp, channels);
}

template <class Fill>
void Blend(CImage& img, int32_t bpp, int32_t channels, Walk walk, Fill&& fill) {
  ReserveRowBuffers(img, bpp);
  auto row = [&](int32_t y, int32_t x0, int32_t x1, const uint8_t* mask) {
    BlendRow(img, bpp, channels, y, x0, x1, mask, [&](uint8_t* out) { fill(y, x0, x1, out); });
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

// The selected rectangles as Blend walks them, for fills that read on through a table
// from pixel to pixel of the whole walk (rectangles in order, rows top to bottom):
// fill(y, x0, x1, walked, out) with `walked` the number of pixels walked before the row,
// so rows still run in bands and give the bytes of one walk in order.
template <class Fill>
void BlendCounted(CImage& img, int32_t bpp, Fill&& fill) {
  const std::vector<SelectedRow> rows = SelectedRows(img);
  if (rows.empty()) return;
  std::vector<int64_t> walked(rows.size());
  int64_t n = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    walked[i] = n;
    n += rows[i].X1 - rows[i].X0 + 1;
  }
  const MaskReader mask = MaskReader::Of(img);
  ReserveRowBuffers(img, bpp);
  ForEachRowBand(int32_t(rows.size()), SelectedRowBytes(img, rows), [&](int32_t first, int32_t end) {
    for (int32_t i = first; i < end; ++i) {
      auto row = [&](int32_t y, int32_t x0, int32_t x1, const uint8_t* m) {
        BlendRow(img, bpp, bpp, y, x0, x1, m, [&](uint8_t* out) { fill(y, x0, x1, walked[size_t(i)], out); });
      };
      RunSelectedRows(mask, rows.data(), i, i + 1, row);
    }
  });
}

}  // namespace ResultRows
