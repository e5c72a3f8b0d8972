#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "base/pixel_math.h"
#include "filters/scratch_bytes.h"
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
//   RunPixelFilter       guard, events, clamps written back, then the formats with a path
//   MaskBlendReal        the mask blend of a real-valued result
//   SourceCopy           plain, replicated-border and zero-border copies of the pixels
// Rounding halves to even is RoundHalfEven and the byte clamp ClampToByte, both of
// base/pixel_math.h. Painters (the generators the texture operations call) walk the
// pixels with these steps and raise no events: the operation calling one wraps it in
// RunPixelFilter.

// Runs body() between the events of a change of pixels, after refusing an empty
// selection; the result is body's (false, with the message, for an empty selection).
template <class Body>
bool RunFilter(CImage& img, const std::string& caption, Body&& body) {
  return RunOperation(img, caption, ChangeKind::Pixels, [&](OperationScope&) { return body(); });
}

// 3 for 24-bit, 4 for 32-bit ARGB, 1 for 8-bit grey; 0 for a format filters leave alone
// (and for an image without pixels).
int32_t FilterBytesPerPixel(const CImage& img);

// 1, 3 or 4 for the operations that choose their pixel loop by the size of a pixel (any
// 8-bit format, 24-bit, 32-bit); 0 for other sizes and for an image without pixels.
int32_t WholeBytesPerPixel(const CImage& img);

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

// Clamps a parameter passed by reference and writes the clamped value back.
inline void ClampInPlace(int32_t& v, int32_t lo, int32_t hi) { v = Clamp(v, lo, hi); }

// The whole frame of an operation that returns True once it passed the guard: the
// refusal of an empty selection; the start event; clamp() (the parameters it clamps,
// written back to the caller, so only once the guard passed); body(bpp, box) when the
// format has a path and the box is not empty (nothing changes otherwise); the end event.
template <class ClampFn, class Body>
bool RunPixelFilter(CImage& img, const std::string& caption, ClampFn&& clamp, Body&& body) {
  return RunFilter(img, caption, [&] {
    clamp();
    const int32_t bpp = FilterBytesPerPixel(img);
    const platform::Rect box = WorkBoxOf(img);
    if (bpp != 0 && box.Left <= box.Right) body(bpp, box);
    return true;
  });
}

// Writes a real result r (clamped to 0 .. 255) over `old` with the mask weight m: at m =
// 255, r rounded; otherwise old + round((r - old) m) / 255, the division truncating
// toward zero. Rounding is to even.
inline uint8_t MaskBlendReal(int32_t old, double r, int32_t m) {
  r = r < 0 ? 0.0 : (r > 255 ? 255.0 : r);
  // Both values stay far below 2^51: the rounding needs no library call.
  if (m >= 255) return uint8_t(RoundHalfEvenSmall(r));
  return uint8_t(old + int32_t(RoundHalfEvenSmall((r - old) * m)) / 255);
}

// A copy of the pixels made before an operation writes them, so that its writes never
// feed back. Pixel (x, y) of the image is At(x, y) for -Border <= x < Width + Border and
// the same for y. Bordered copies have rows of the image's Stride plus the border.
struct SourceCopy {
  ScratchBytes Bytes;  // reused memory: copies come and go at the image's size
  int64_t Stride = 0;
  int32_t Border = 0, Bpp = 0;

  const uint8_t* At(int32_t x, int32_t y) const {
    return Bytes.data() + (int64_t(y) + Border) * Stride + (int64_t(x) + Border) * Bpp;
  }
  // Byte for byte, addressed like the image.
  static SourceCopy Plain(const CImage& img);
  // Border k: the edge pixels repeated outward, the corners the corner pixels.
  static SourceCopy Replicated(const CImage& img, int32_t k);
  // Border k of zero bytes (black, and clear on 32-bit images).
  static SourceCopy ZeroBorder(const CImage& img, int32_t k);
};

// Calls fn(x, y, pixel, m) for every selected pixel of `bpp` bytes with mask byte m > 0
// (255 without a selection), rows in bands: for operations whose pixels each depend on
// their own old value alone and are written in place. Unselected pixels are skipped,
// since the mask blend would leave them as they are.
template <class Fn>
void ForEachSelectedPixel(CImage& img, int32_t bpp, Fn&& fn) {
  ForEachSelectedRow(img, RowOrder::Bands, [&](int32_t y, int32_t x0, int32_t x1, const uint8_t* mask) {
    uint8_t* p = img.Pointer() + int64_t(y) * img.Stride() + int64_t(x0) * bpp;
    for (int32_t x = x0; x <= x1; ++x, p += bpp) {
      const int32_t m = mask ? mask[x - x0] : 255;
      if (m != 0) fn(x, y, p, m);
    }
  });
}
