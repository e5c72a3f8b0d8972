#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "image/cimage.h"
#include "base/pixel_math.h"

// The frame every undoable operation runs in: refuse an empty selection, announce
// the start and the end, walk the selected rectangles row by row, and blend each
// result into the old pixels by the selection mask.

// The selection mask as the image sees it. Reads are bounds-checked: a byte outside
// the mask counts as not selected, so a mask that was re-made since can never be read
// past its end.
struct MaskReader {
  const uint8_t* Bits = nullptr;
  int32_t Stride = 0, Width = 0, Height = 0;
  int32_t OffsetX = 0, OffsetY = 0;  // image coordinate = mask coordinate + offset
  bool UseDefault = true;

  static MaskReader Of(const CImage& img);
  // m for the pixel at image coordinates (x, y): 255 in the default state.
  uint8_t At(int32_t x, int32_t y) const;
  // Mask bytes for image pixels x0..x1 of row y, written to out[0 .. x1 - x0].
  void Row(int32_t y, int32_t x0, int32_t x1, uint8_t* out) const;
  // The same, without a copy when the whole span lies on the mask; null otherwise.
  const uint8_t* DirectRow(int32_t y, int32_t x0, int32_t x1) const;
};

// The refusal text for an empty selection.
std::string EmptySelectionMessage(const std::string& caption);

// True (after showing the refusal) when nothing is selected.
bool RefuseEmptySelection(const CImage& img, const std::string& caption);

// Raises ProgressStart now and ProgressEnd when it goes out of scope, so a started
// operation always ends, also on an early return.
class OperationScope {
 public:
  OperationScope(CImage& img, std::string caption, int32_t changeKind);
  ~OperationScope();
  OperationScope(const OperationScope&) = delete;
  OperationScope& operator=(const OperationScope&) = delete;
  void SetInfo(std::string info) { info_ = std::move(info); }

 private:
  CImage& img_;
  std::string caption_;
  int32_t kind_;
  std::string info_;
};

// Keeps InnerCall, sets it for the inner operations and puts it back.
class InnerCallScope {
 public:
  explicit InnerCallScope(CImage& img) : img_(img), saved_(img.InnerCall()) { img.SetInnerCall(true); }
  ~InnerCallScope() { img_.SetInnerCall(saved_); }
  InnerCallScope(const InnerCallScope&) = delete;
  InnerCallScope& operator=(const InnerCallScope&) = delete;

 private:
  CImage& img_;
  bool saved_;
};

// Runs body(scope) inside the frame: refusal, start event, body, end event.
template <class Body>
bool RunOperation(CImage& img, const std::string& caption, int32_t changeKind, Body&& body) {
  if (RefuseEmptySelection(img, caption)) return false;
  OperationScope scope(img, caption, changeKind);
  return body(scope);
}

// Calls fn(y, x0, x1, mask) for every row of every selected rectangle, in the order
// of the rectangles. mask is null in the default state (every pixel fully selected);
// otherwise mask[i] is m for pixel x0 + i.
template <class RowFn>
void ForEachSelectedRow(const CImage& img, RowFn&& fn) {
  const MaskReader mask = MaskReader::Of(img);
  std::vector<uint8_t> scratch;
  for (const platform::Rect& r : img.DealRects()) {
    const int32_t x0 = std::max(r.Left, 0), x1 = std::min(r.Right, img.Width() - 1);
    const int32_t y0 = std::max(r.Top, 0), y1 = std::min(r.Bottom, img.Height() - 1);
    if (x0 > x1) continue;
    for (int32_t y = y0; y <= y1; ++y) {
      if (mask.UseDefault) {
        fn(y, x0, x1, static_cast<const uint8_t*>(nullptr));
        continue;
      }
      const uint8_t* m = mask.DirectRow(y, x0, x1);
      if (!m) {
        scratch.resize(size_t(x1 - x0 + 1));
        mask.Row(y, x0, x1, scratch.data());
        m = scratch.data();
      }
      fn(y, x0, x1, m);
    }
  }
}

// Writes `count` pixels of `result` into `dst` by the mask (null: all selected).
// Only the first `channels` bytes of each `bytesPerPixel`-byte pixel are written, so
// operations that leave alpha alone pass 3 for 32-bit pixels.
void BlendRowByMask(uint8_t* dst, const uint8_t* result, const uint8_t* mask, int32_t count,
                    int bytesPerPixel, int channels);
