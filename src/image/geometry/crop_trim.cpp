/*
 * Cuts an image down to a rectangle, taken either from the selected rectangles or from scans that
 * run inwards until a pixel differs from a base value. Both ways end in one shared step that
 * copies the block into new pixel memory, which the image then adopts. Edges are inclusive, so a
 * width is right - left + 1. An operation scope is open before that step, and its failure is
 * reported as out of memory.
 */
#include <algorithm>
#include <cstring>

#include "image/cimage.h"
#include "image/geometry/geometry_pixels.h"
#include "platform/message_box.h"
#include "image/ops/operation_frame.h"
#include "image/geometry/trim_base_point.h"

// The block must lie inside the image, as nothing here clips it. The image stays unchanged until
// the adoption, so a false return leaves the old picture in place.
bool CImage::KeepBlock(int32_t left, int32_t top, int32_t width, int32_t height) {
  const int bits = section_->BitCount();
  const GeometryPixels::KeptFormat kept(*this);
  CImagePtr cut = CImage::New();
  if (!cut->CreateNewImage(width, height, bits, 0)) return false;
  for (int32_t y = 0; y < height; ++y)
    GeometryPixels::CopyPixels(Pointer() + int64_t(top + y) * stride_, left, cut->Pointer() + int64_t(y) * cut->Stride(),
                               0, width, bits);
  AdoptPixelMemory(*cut, false);
  kept.Restore(*this);
  return true;
}

bool CImage::CropImage() {
  if (!section_) return false;
  // Nothing selected would give no box at all.
  if (RefuseEmptySelection(*this, "裁剪")) return false;
  // Inverted start values let the first rectangle set all four edges. Columns 2..5 and 8..9 give
  // 2..9, so the gap between them is kept too.
  platform::Rect box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (const platform::Rect& r : DealRects()) {
    box.Left = std::min(box.Left, r.Left);
    box.Top = std::min(box.Top, r.Top);
    box.Right = std::max(box.Right, r.Right);
    box.Bottom = std::max(box.Bottom, r.Bottom);
  }
  box.Left = std::max(box.Left, 0);
  box.Top = std::max(box.Top, 0);
  box.Right = std::min(box.Right, width_ - 1);
  box.Bottom = std::min(box.Bottom, height_ - 1);
  if (box.Left > box.Right || box.Top > box.Bottom) {
    // Rectangles left over from another size, none of them on the image.
    MessageBox::ShowMessageBox(EmptySelectionMessage("裁剪"), 0, "", 5, 0, "");
    return false;
  }
  OperationScope scope(*this, "裁剪", ChangeKind::Size);
  if (!KeepBlock(box.Left, box.Top, box.Right - box.Left + 1, box.Bottom - box.Top + 1))
    return scope.RefuseOutOfMemory();
  return true;
}

bool CImage::TrimImage(int32_t basePoint, bool left, bool top, bool right, bool bottom) {
  if (!section_) return false;
  OperationScope scope(*this, "修整", ChangeKind::Size);
  const int bits = section_->BitCount();
  const bool scanned = bits == 8 || bits == 24 || bits == 32;
  const int bpp = bits / 8;
  // Stays zero when no palette entry is transparent, which makes index 0 the base of an 8-bit
  // image.
  uint8_t base[4] = {0, 0, 0, 0};
  if (scanned) {
    if (basePoint == TrimBasePoint::TopLeft) {
      std::memcpy(base, Pointer(), size_t(bpp));
    } else if (basePoint == TrimBasePoint::BottomRight) {
      std::memcpy(base, Pointer() + int64_t(height_ - 1) * stride_ + int64_t(width_ - 1) * bpp, size_t(bpp));
    } else if (basePoint == TrimBasePoint::Transparent && pixelFormat_ == PixelFormat8bppIndexed) {
      const uint32_t count = std::min<uint32_t>(palette_.Count, 256);
      for (uint32_t i = 0; i < count; ++i) {
        if ((palette_.Entries[i] >> 24) == 0) {
          base[0] = uint8_t(i);
          break;
        }
      }
    }
  }
  auto differs = [&](int32_t x, int32_t y) {
    // Alpha takes part in 32-bit images: equal colours with different alpha count as different.
    return std::memcmp(Pointer() + int64_t(y) * stride_ + int64_t(x) * bpp, base, size_t(bpp)) != 0;
  };
  auto rowDiffers = [&](int32_t y) {
    for (int32_t x = 0; x < width_; ++x)
      if (differs(x, y)) return true;
    return false;
  };
  auto columnDiffers = [&](int32_t x) {
    for (int32_t y = 0; y < height_; ++y)
      if (differs(x, y)) return true;
    return false;
  };

  // A differing pixel is met by every scan that runs, so l <= r and t <= b hold. If such pixels
  // span columns 3..6 of 10, trimming left and right keeps 4 columns.
  int32_t l = 0, t = 0, r = width_ - 1, b = height_ - 1;
  if (scanned) {
    // Each side on its own: a side without a differing pixel keeps its full extent.
    if (top) {
      for (int32_t y = 0; y < height_; ++y)
        if (rowDiffers(y)) { t = y; break; }
    }
    if (left) {
      for (int32_t x = 0; x < width_; ++x)
        if (columnDiffers(x)) { l = x; break; }
    }
    if (bottom) {
      for (int32_t y = height_ - 1; y >= 0; --y)
        if (rowDiffers(y)) { b = y; break; }
    }
    if (right) {
      for (int32_t x = width_ - 1; x >= 0; --x)
        if (columnDiffers(x)) { r = x; break; }
    }
  }
  if (!KeepBlock(l, t, r - l + 1, b - t + 1)) return scope.RefuseOutOfMemory();
  return true;
}
