/*
 * Carries an edit from the selection to the pixels: it lists the selected rows clipped to the
 * image, supplies mask bytes for them, blends a computed row into the old one, and brackets the
 * edit with progress events. MaskReader::Of takes the selection's pointer, size and position once,
 * so a reader must not outlive that mask memory. Rectangles and spans include both ends.
 * OperationScope settles in its destructor how the edit is reported, after the body could refuse
 * or throw.
 */
#include "image/ops/operation_frame.h"

#include <cstring>
#include <exception>

#include "image/selection/cselection.h"
#include "platform/message_box.h"

MaskReader MaskReader::Of(const CImage& img) {
  MaskReader m;
  const CSelection* sel = img.Selection();
  if (!sel || sel->UseDefaultSetting()) return m;
  m.UseDefault = false;
  m.Bits = sel->Pointer();
  m.Stride = sel->Stride();
  // A selection without memory gets size 0, so every pixel reads as not selected and Bits is never
  // dereferenced.
  m.Width = m.Bits ? sel->Width() : 0;
  m.Height = m.Bits ? sel->Height() : 0;
  // Mask column c lies on image column c + sel.Left; image pixel x sits at image-space
  // column x + img.Left.
  m.OffsetX = sel->Left() - img.Left();
  // With sel.Top 30 and img.Top 10 the offset is 20, and image row 25 reads mask row 5.
  m.OffsetY = sel->Top() - img.Top();
  return m;
}

uint8_t MaskReader::At(int32_t x, int32_t y) const {
  if (UseDefault) return 255;
  const int64_t mx = int64_t(x) - OffsetX, my = int64_t(y) - OffsetY;
  if (mx < 0 || my < 0 || mx >= Width || my >= Height) return 0;
  return Bits[my * Stride + mx];
}

void MaskReader::Row(int32_t y, int32_t x0, int32_t x1, uint8_t* out) const {
  const int32_t n = x1 - x0 + 1;
  if (UseDefault) {
    std::memset(out, 255, size_t(n));
    return;
  }
  std::memset(out, 0, size_t(n));
  const int64_t my = int64_t(y) - OffsetY;
  if (my < 0 || my >= Height) return;
  // Clip the span to the mask. For x0 10, x1 19, offset 15 and a mask 3 wide, columns 0..2 are
  // copied to out[5..7] and the rest keeps its 0.
  const int64_t first = std::max<int64_t>(int64_t(x0) - OffsetX, 0);
  const int64_t last = std::min<int64_t>(int64_t(x1) - OffsetX, int64_t(Width) - 1);
  if (first > last) return;
  std::memcpy(out + (first + OffsetX - x0), Bits + my * Stride + first, size_t(last - first + 1));
}

const uint8_t* MaskReader::DirectRow(int32_t y, int32_t x0, int32_t x1) const {
  // Null also stands for the default state, so callers test UseDefault before they fall back on
  // Row.
  if (UseDefault || !Bits) return nullptr;
  const int64_t my = int64_t(y) - OffsetY;
  const int64_t mx0 = int64_t(x0) - OffsetX, mx1 = int64_t(x1) - OffsetX;
  if (my < 0 || my >= Height || mx0 < 0 || mx1 >= Width) return nullptr;
  return Bits + my * Stride + mx0;
}

std::string EmptySelectionMessage(const std::string& caption) {
  return "不能完成\"\"" + caption + "\"\"命令,因为所选区域是空的.";
}

std::string OutOfMemoryMessage(const std::string& caption) {
  return "不能完成\"\"" + caption + "\"\"命令,因为内存不足.";
}

void ShowOutOfMemory(const std::string& caption) {
  MessageBox::ShowMessageBox(OutOfMemoryMessage(caption), 0, "", 5, 0, "");
}

bool RefuseEmptySelection(const CImage& img, const std::string& caption) {
  if (!img.IsSelectionEmpty()) return false;
  MessageBox::ShowMessageBox(EmptySelectionMessage(caption), 0, "", 5, 0, "");
  return true;
}

OperationScope::OperationScope(CImage& img, std::string caption, int32_t changeKind)
    : img_(img), caption_(std::move(caption)), kind_(changeKind), exceptionsAtStart_(std::uncaught_exceptions()) {
  img_.RaiseProgressStart(caption_, kind_);
}

OperationScope::~OperationScope() {
  // The count is compared with the one at the start, because a scope may itself be made while
  // another exception unwinds the stack.
  if (std::uncaught_exceptions() > exceptionsAtStart_) kind_ = kRefusedChange;
  img_.RaiseProgressEnd(caption_, kind_, info_);
  if (showOutOfMemory_) ShowOutOfMemory(caption_);
}

bool OperationScope::RefuseOutOfMemory() {
  kind_ = kRefusedChange;
  // An inner call throws before the flag is set, so this scope shows no message of its own.
  if (img_.InnerCall()) throw std::bad_alloc();
  showOutOfMemory_ = true;
  return false;
}

namespace {

// Blends `bytes` bytes with one mask value for all of them.
void BlendRun(uint8_t* dst, const uint8_t* result, uint8_t m, size_t bytes) {
  if (m == 0) return;
  if (m == 255) {
    std::memcpy(dst, result, bytes);
    return;
  }
  for (size_t j = 0; j < bytes; ++j) dst[j] = BlendByMaskFast(dst[j], result[j], m);
}

// The mask of 4-byte pixels spread over their bytes: one multiply a pixel.
void SpreadMask4(const uint8_t* mask, int32_t count, uint32_t pattern, uint8_t* out) {
  for (int32_t i = 0; i < count; ++i) {
    // The value lands in each byte where the pattern has a 1, with no carry: 0x80 times 0x00010101
    // is 0x00808080, stored little-endian as 80 80 80 00.
    const uint32_t v = uint32_t(mask[i]) * pattern;
    std::memcpy(out + size_t(i) * 4, &v, 4);
  }
}

}  // namespace

void BlendRowByMask(uint8_t* dst, const uint8_t* result, const uint8_t* mask, int32_t count,
                    int bytesPerPixel, int channels) {
  if (!mask) {
    if (channels == bytesPerPixel) {
      std::memcpy(dst, result, size_t(count) * size_t(bytesPerPixel));
      return;
    }
    for (int32_t i = 0; i < count; ++i)
      for (int c = 0; c < channels; ++c) dst[i * bytesPerPixel + c] = result[i * bytesPerPixel + c];
    return;
  }
  if (bytesPerPixel == 1) {
    for (int32_t i = 0; i < count; ++i) dst[i] = BlendByMaskFast(dst[i], result[i], mask[i]);
    return;
  }
  if (bytesPerPixel == channels && bytesPerPixel == 3) {
    // Masks are mostly long runs of one value (inside, outside, a constant opacity);
    // each run is blended as one block of bytes.
    int32_t i = 0;
    // Mask 0 0 255 255 255 90 makes three runs: 6 bytes skipped, 9 copied, 3 blended.
    while (i < count) {
      int32_t j = i + 1;
      while (j < count && mask[j] == mask[i]) ++j;
      BlendRun(dst + size_t(i) * 3, result + size_t(i) * 3, mask[i], size_t(j - i) * 3);
      i = j;
    }
    return;
  }
  // Spread the mask over the bytes of each pixel (0 for bytes left alone), then blend
  // byte by byte in one branch-free loop.
  thread_local std::vector<uint8_t> spread;
  const size_t n = size_t(count) * size_t(bytesPerPixel);
  // The buffer only grows and keeps old values past n; each branch below fills the first n bytes.
  // One per thread lets bands blend at the same time.
  if (spread.size() < n) spread.resize(n);
  uint8_t* m = spread.data();
  if (bytesPerPixel == 4 && channels == 3) SpreadMask4(mask, count, 0x00010101u, m);
  else if (bytesPerPixel == 4 && channels == 4) SpreadMask4(mask, count, 0x01010101u, m);
  else {
    for (int32_t i = 0; i < count; ++i) {
      for (int c = 0; c < channels; ++c) m[i * bytesPerPixel + c] = mask[i];
      for (int c = channels; c < bytesPerPixel; ++c) m[i * bytesPerPixel + c] = 0;
    }
  }
  for (size_t j = 0; j < n; ++j) dst[j] = BlendByMaskFast(dst[j], result[j], m[j]);
}

std::vector<SelectedRow> SelectedRows(const CImage& img) {
  std::vector<SelectedRow> rows;
  for (const platform::Rect& r : img.DealRects()) {
    const int32_t x0 = std::max(r.Left, 0), x1 = std::min(r.Right, img.Width() - 1);
    const int32_t y0 = std::max(r.Top, 0), y1 = std::min(r.Bottom, img.Height() - 1);
    // A rectangle beside the image ends here; one above or below it gives y0 > y1 and adds no
    // rows.
    if (x0 > x1) continue;
    for (int32_t y = y0; y <= y1; ++y) rows.push_back({y, x0, x1});
  }
  return rows;
}

int64_t SelectedRowBytes(const CImage& img, const std::vector<SelectedRow>& rows) {
  if (rows.empty() || img.Width() <= 0) return 0;
  int64_t pixels = 0;
  for (const SelectedRow& r : rows) pixels += int64_t(r.X1) - r.X0 + 1;
  // Rows of 100 and 300 pixels average 200; in an image 400 wide with a stride of 1200 that is 600
  // bytes.
  return pixels / int64_t(rows.size()) * img.Stride() / img.Width();
}
