/*
 * Flips and mirrors an image inside its existing pixel memory, so size, palette and format stay as
 * they are. Flips exchange the two halves, while mirrors overwrite one half with the reflection of
 * the other. Each operation returns false without pixel memory and otherwise opens its scope
 * before the first write.
 */
#include <algorithm>
#include <cstring>

#include "image/cimage.h"
#include "image/geometry/geometry_pixels.h"
#include "image/ops/operation_frame.h"
#include "image/ops/row_bands.h"
#include "platform/pixel_access.h"

namespace {

// Copies pixel `from` onto pixel `to` of a row, for every format.
inline void CopyPixel(uint8_t* row, int32_t from, int32_t to, int bits) {
  const int bpp = GeometryPixels::BytesPerPixel(bits);
  if (bpp) std::memcpy(row + int64_t(to) * bpp, row + int64_t(from) * bpp, size_t(bpp));
  else platform::WriteIndex(row, to, bits, platform::ReadIndex(row, from, bits));
}

}  // namespace

bool CImage::FlipVertical() {
  if (!section_) return false;
  OperationScope scope(*this, "垂直翻转", ChangeKind::Pixels);
  // Row pairs change places in bands.
  ForEachRowBand(height_ / 2, 2 * int64_t(stride_), [&](int32_t i0, int32_t i1) {
    // Each index stands for two rows, hence the doubled byte count per step. No two pairs share a
    // row, so bands do not touch each other's data. With height 5 the pairs are 0-4 and 1-3, and
    // row 2 stays.
    for (int32_t i = i0; i < i1; ++i) {
      uint8_t* a = Pointer() + int64_t(i) * stride_;
      std::swap_ranges(a, a + stride_, Pointer() + int64_t(height_ - 1 - i) * stride_);
    }
  });
  return true;
}

bool CImage::FlipHorizontal() {
  if (!section_) return false;
  OperationScope scope(*this, "水平翻转", ChangeKind::Pixels);
  const int bits = section_->BitCount();
  ForEachRowBand(height_, stride_, [&](int32_t y0, int32_t y1) {
    for (int32_t y = y0; y < y1; ++y) GeometryPixels::ReverseRow(Pointer() + int64_t(y) * stride_, width_, bits);
  });
  return true;
}

bool CImage::MirrorX(bool mirroLeftToRight) {
  if (!section_) return false;
  OperationScope scope(*this, "水平镜像", ChangeKind::Pixels);
  const int bits = section_->BitCount();
  // Rounded down, so source and target columns never meet: width 5 copies 0 to 4 and 1 to 3 or the
  // reverse, and column 2 keeps its pixels.
  const int32_t half = width_ / 2;
  for (int32_t y = 0; y < height_; ++y) {
    uint8_t* row = Pointer() + int64_t(y) * stride_;
    for (int32_t x = 0; x < half; ++x) {
      if (mirroLeftToRight) CopyPixel(row, x, width_ - 1 - x, bits);
      else CopyPixel(row, width_ - 1 - x, x, bits);
    }
  }
  return true;
}

bool CImage::MirrorY(bool mirrorTopToBottom) {
  if (!section_) return false;
  OperationScope scope(*this, "垂直镜像", ChangeKind::Pixels);
  for (int32_t i = 0; i < height_ / 2; ++i) {
    uint8_t* top = Pointer() + int64_t(i) * stride_;
    uint8_t* bottom = Pointer() + int64_t(height_ - 1 - i) * stride_;
    // Whole strides are copied, so packed 1-bit and 4-bit rows need no separate path.
    if (mirrorTopToBottom) std::memcpy(bottom, top, size_t(stride_));
    else std::memcpy(top, bottom, size_t(stride_));
  }
  return true;
}
