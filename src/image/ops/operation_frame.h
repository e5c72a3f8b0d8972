#pragma once
#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "image/cimage.h"
#include "base/pixel_math.h"
#include "image/ops/row_bands.h"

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

// The refusal of an operation whose working memory cannot be had, and showing it.
std::string OutOfMemoryMessage(const std::string& caption);
void ShowOutOfMemory(const std::string& caption);

// The change kind an operation ends with when it was refused after its start: its
// listeners record nothing, since the image is as it was.
constexpr int32_t kRefusedChange = -1;

// True (after showing the refusal) when nothing is selected.
bool RefuseEmptySelection(const CImage& img, const std::string& caption);

// Raises ProgressStart now and ProgressEnd when it goes out of scope, so a started
// operation always ends, also on an early return. An operation left by an exception, or
// refused, ends as kRefusedChange.
class OperationScope {
 public:
  OperationScope(CImage& img, std::string caption, int32_t changeKind);
  ~OperationScope();
  OperationScope(const OperationScope&) = delete;
  OperationScope& operator=(const OperationScope&) = delete;
  void SetInfo(std::string info) { info_ = std::move(info); }
  // The operation changed nothing after all (it is being given up).
  void Refuse() { kind_ = kRefusedChange; }
  // The operation is given up, before it changed a pixel, for memory it could not have:
  // the end records nothing and the out-of-memory message follows it. In an inner call
  // the failure goes on to the operation that made the call. Returns false.
  bool RefuseOutOfMemory();

 private:
  CImage& img_;
  std::string caption_;
  int32_t kind_;
  std::string info_;
  int exceptionsAtStart_;
  bool showOutOfMemory_ = false;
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

// Runs body(scope) inside the frame: refusal, start event, body, end event. Working
// memory that cannot be had refuses the operation with the out-of-memory message; the
// operations take their memory before they write a pixel, so the image stays as it was.
// An inner call leaves the refusal to the operation that called it.
template <class Body>
bool RunInScope(CImage& img, const std::string& caption, int32_t changeKind, Body&& body);

template <class Body>
bool RunOperation(CImage& img, const std::string& caption, int32_t changeKind, Body&& body) {
  if (RefuseEmptySelection(img, caption)) return false;
  return RunInScope(img, caption, changeKind, body);
}

// The same for operations that work on the whole picture whatever is selected.
template <class Body>
bool RunInScope(CImage& img, const std::string& caption, int32_t changeKind, Body&& body) {
  const bool inner = img.InnerCall();
  bool result = false, outOfMemory = false;
  {
    OperationScope scope(img, caption, changeKind);
    try {
      result = body(scope);
    } catch (const std::bad_alloc&) {
      if (inner) throw;
      scope.Refuse();
      outOfMemory = true;
    }
  }
  if (outOfMemory) ShowOutOfMemory(caption);
  return result;
}

// One row of a selected rectangle, clipped to the image.
struct SelectedRow {
  int32_t Y, X0, X1;
};

// The rows of the DealRects clipped to the image, in the order of the rectangles.
std::vector<SelectedRow> SelectedRows(const CImage& img);
// The average bytes of a row of `rows`, which sets the size of their bands.
int64_t SelectedRowBytes(const CImage& img, const std::vector<SelectedRow>& rows);

// How an operation's rows may run. Bands: on the thread pool, for rows whose pixels
// depend on nothing outside themselves. InOrder: one after the other on the calling
// thread, for work that carries state from row to row (error diffusion, random numbers
// drawn in order).
enum class RowOrder { InOrder, Bands };

// Calls fn(y, x0, x1, mask) for rows [first, end) of `rows`: mask is null in the default
// state (every pixel fully selected), otherwise mask[i] is m for pixel x0 + i.
template <class RowFn>
void RunSelectedRows(const MaskReader& mask, const SelectedRow* rows, int32_t first, int32_t end, RowFn& fn) {
  std::vector<uint8_t> scratch;
  for (int32_t i = first; i < end; ++i) {
    const SelectedRow& r = rows[i];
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
}

// Calls fn(y, x0, x1, mask) (as above) for every selected row of the image.
template <class RowFn>
void ForEachSelectedRow(const CImage& img, RowOrder order, RowFn&& fn) {
  const std::vector<SelectedRow> rows = SelectedRows(img);
  if (rows.empty()) return;
  const MaskReader mask = MaskReader::Of(img);
  const int32_t count = int32_t(rows.size());
  if (order == RowOrder::InOrder) {
    RunSelectedRows(mask, rows.data(), 0, count, fn);
    return;
  }
  ForEachRowBand(count, SelectedRowBytes(img, rows),
                 [&](int32_t first, int32_t end) { RunSelectedRows(mask, rows.data(), first, end, fn); });
}

// The same with the rows in order on the calling thread.
template <class RowFn>
void ForEachSelectedRow(const CImage& img, RowFn&& fn) {
  ForEachSelectedRow(img, RowOrder::InOrder, fn);
}

// Writes `count` pixels of `result` into `dst` by the mask (null: all selected).
// Only the first `channels` bytes of each `bytesPerPixel`-byte pixel are written, so
// operations that leave alpha alone pass 3 for 32-bit pixels.
void BlendRowByMask(uint8_t* dst, const uint8_t* result, const uint8_t* mask, int32_t count,
                    int bytesPerPixel, int channels);
