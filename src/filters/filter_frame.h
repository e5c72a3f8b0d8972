#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "image/cimage.h"
#include "image/ops/operation_frame.h"
#include "image/ops/row_bands.h"
#include "platform/geometry.h"

// The frame of the filter operations, as small steps over the operation frame:
//   RunFilter            refusal of an empty selection, start and end events (pixels)
//   FilterBytesPerPixel  the formats a filter has a path for
//   WorkBoxOf            the bounding box of the selected rectangles
//   ForEachWorkBoxBand   bands of the box's rows with the mask of each row
//   ForEachSelectedRow   the rectangle walk (operation_frame.h)
//   BlendRowByMask       the mask blend (operation_frame.h)
//   InnerCallScope       a composite's inner calls (operation_frame.h)
// Rounding halves to even is RoundHalfEven of base/pixel_math.h.

// Runs body() between the events of a change of pixels, after refusing an empty
// selection; the result is body's (false, with the message, for an empty selection).
template <class Body>
bool RunFilter(CImage& img, const std::string& caption, Body&& body) {
  return RunOperation(img, caption, ChangeKind::Pixels, [&](OperationScope&) { return body(); });
}

// 3 for 24-bit, 4 for 32-bit ARGB, 1 for 8-bit grey; 0 for a format filters leave alone
// (and for an image without pixels).
int32_t FilterBytesPerPixel(const CImage& img);

// The bounding box of the DealRects, clipped to the image (inclusive). Empty (Right <
// Left) when no rectangle lies on the image.
platform::Rect WorkBoxOf(const CImage& img);

// One row for each row of the box, all spanning the box's columns.
std::vector<SelectedRow> WorkBoxRows(const platform::Rect& box);

// Runs fn(first, end, rows, mask) for bands of the box's rows, on the pool: rows[first ..
// end) are rows of the box in order, to be walked with RunSelectedRows(mask, rows.data(),
// first, end, rowFn). A band is at least `minRows` rows tall, so that running sums that
// every band starts afresh over a window of that many rows cost little beside the work.
// The bands depend on the box alone, so the bytes do not depend on the thread count.
template <class Fn>
void ForEachWorkBoxBand(const CImage& img, const platform::Rect& box, int64_t rowBytes, int64_t minRows, Fn&& fn) {
  const std::vector<SelectedRow> rows = WorkBoxRows(box);
  if (rows.empty()) return;
  const MaskReader mask = MaskReader::Of(img);
  // A band of kBandBytes / bytes rows; asking for fewer bytes a row makes bands taller.
  const int64_t bytes = std::max<int64_t>(1, std::min<int64_t>(rowBytes, kBandBytes / std::max<int64_t>(minRows, 1)));
  ForEachRowBand(int32_t(rows.size()), bytes, [&](int32_t first, int32_t end) { fn(first, end, rows, mask); });
}
