/*
 * Ties an image to its selection: it turns the selection into rectangles in image coordinates, and
 * cuts out or measures what is selected. UpdateSelectionDealRect fills dealRects_, and
 * GetSelectionRange and GetSelectionImage work from that stored list, so it must be brought up to
 * date before they are called. The two rectangle queries at the end ask the selection directly
 * instead. Stored rectangles include their right and bottom edges, while regions leave them out.
 */
#include <algorithm>
#include <climits>
#include <cstring>

#include "image/cimage.h"
#include "image/selection/cselection.h"
#include "image/ops/operation_frame.h"

// The rectangles are worked out from the selection as it is now; after a later change to its
// region or position they have to be updated again.
void CImage::SetSelection(CSelection* selection) {
  selection_ = selection;
  UpdateSelectionDealRect();
}

// Returns whether any of the image is selected. With no selection, or one that lies wholly off the
// image, the list ends up empty.
bool CImage::UpdateSelectionDealRect() {
  if (!selection_) {
    dealRects_.clear();
    return false;
  }
  if (selection_->UseDefaultSetting()) {
    // In image coordinates, whatever the image's own offset.
    dealRects_.assign(1, platform::Rect{0, 0, width_ - 1, height_ - 1});
    return true;
  }
  // Selection and image each have an offset of their own, so both are brought into the same outer
  // coordinates before they are intersected.
  platform::Region moved = selection_->Region();
  moved.Offset(selection_->Left(), selection_->Top());
  platform::Region onImage;
  onImage.Combine(moved, platform::Region(platform::Rect{left_, top_, left_ + width_, top_ + height_}),
                  platform::RegionCombine::And);
  if (onImage.IsEmpty()) {
    dealRects_.clear();
    return false;
  }
  const std::vector<platform::Rect> rects = onImage.Rects();
  dealRects_.clear();
  dealRects_.reserve(rects.size());
  // With the image at left 10, a region rectangle from 15 to 20 (20 not included) becomes 5 to 9,
  // both included.
  for (const platform::Rect& r : rects)
    dealRects_.push_back({r.Left - left_, r.Top - top_, r.Right - left_ - 1, r.Bottom - top_ - 1});
  return true;
}

void CImage::GetSelectionDealRect() { UpdateSelectionDealRect(); }

namespace {
// The bounding box of the selected rectangles (all inclusive); none must be empty.
platform::Rect BoundsOf(const std::vector<platform::Rect>& rects) {
  // Starts inside out so that the first rectangle replaces all four sides. An empty list would
  // return this box as it stands, which is why callers test for one first.
  platform::Rect box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (const platform::Rect& d : rects) {
    box.Left = std::min(box.Left, d.Left);
    box.Top = std::min(box.Top, d.Top);
    box.Right = std::max(box.Right, d.Right);
    box.Bottom = std::max(box.Bottom, d.Bottom);
  }
  return box;
}
}  // namespace

// Leaves both outputs as they were when nothing is selected.
void CImage::GetSelectionRange(int32_t& width, int32_t& height) const {
  if (dealRects_.empty()) return;
  const platform::Rect box = BoundsOf(dealRects_);
  width = box.Right - box.Left + 1;
  height = box.Bottom - box.Top + 1;
}

// Returns the selection's bounding box as a new image, or null when nothing is selected or memory
// cannot be made. Indexed images keep their format and get the full box, as an index has no room
// for partial cover; other formats become 32-bit with the mask as alpha.
CImagePtr CImage::GetSelectionImage() const {
  if (dealRects_.empty() || !section_) return nullptr;
  const platform::Rect box = BoundsOf(dealRects_);
  const int32_t l = box.Left, t = box.Top, r = box.Right, b = box.Bottom;
  const int32_t w = r - l + 1, h = b - t + 1;
  CImagePtr out = CImage::New();
  if (pixelFormat_ == PixelFormat1bppIndexed || pixelFormat_ == PixelFormat4bppIndexed ||
      pixelFormat_ == PixelFormat8bppIndexed) {
    if (!out->CreateNewImage(w, h, section_->BitCount(), 0)) return nullptr;
    out->CopyPaletteFrom(*this);
    // The section has a colour table of its own beside the palette record, and it is filled before
    // the blit so the copied indexes already have their colours.
    out->section_->SetColorTable(0, int(std::min<uint32_t>(palette_.Count, 256)), palette_.Entries);
    platform::Dc::BitBlt(*out->hdc_, 0, 0, w, h, *hdc_, l, t);
    return out;
  }
  if (!out->CreateNewImage(w, h, 32, 0)) return nullptr;
  const MaskReader mask = MaskReader::Of(*this);
  for (int32_t y = 0; y < h; ++y) {
    const int32_t sy = t + y;
    if (sy < 0 || sy >= height_) continue;
    const uint8_t* src = Pointer() + int64_t(sy) * stride_;
    uint8_t* dst = out->Pointer() + int64_t(y) * out->stride_;
    for (int32_t x = 0; x < w; ++x) {
      const int32_t sx = l + x;
      if (sx < 0 || sx >= width_) continue;
      const uint8_t m = mask.At(sx, sy);
      uint8_t* d = dst + x * 4;
      switch (pixelFormat_) {
        case PixelFormat24bppRGB:
          d[0] = src[sx * 3];
          d[1] = src[sx * 3 + 1];
          d[2] = src[sx * 3 + 2];
          d[3] = m;
          break;
        case PixelFormat8bppGray:
          d[0] = d[1] = d[2] = src[sx];
          d[3] = m;
          break;
        case PixelFormat32bppARGB:
          d[0] = src[sx * 4];
          d[1] = src[sx * 4 + 1];
          d[2] = src[sx * 4 + 2];
          // Mask and the pixel's own alpha multiply: mask 128 on alpha 200 gives 100. The colours
          // are copied unscaled.
          d[3] = uint8_t(m * src[sx * 4 + 3] / 255);
          break;
        default: break;
      }
    }
  }
  return out;
}

void CImage::VirtualExecute(const CImage& img, const std::string& filterName) {
  // Stays open until the method returns, so the pixels and the palette both change within the one
  // operation.
  OperationScope scope(*this, filterName, ChangeKind::Commit);
  // Only a result of this very size and format can be taken over; anything else would
  // be copied past the end of one of the two blocks.
  if (&img != this && section_ && img.section_ && img.stride_ == stride_ && img.height_ == height_ &&
      img.width_ == width_ && img.section_->BitCount() == section_->BitCount())
    std::memcpy(Pointer(), img.Pointer(), size_t(section_->ByteSize()));
  img.GetPalette(palette_);
}

// The result is in the outer coordinates that left_ and top_ use, edges included. If selection and
// image do not meet, a right or bottom edge comes out before its left or top one.
void CImage::GetSelectionMaskRect(platform::Rect& rect) const {
  const platform::Rect image{left_, top_, left_ + width_ - 1, top_ + height_ - 1};
  if (!selection_ || selection_->UseDefaultSetting()) {
    rect = image;
    return;
  }
  rect.Left = std::max(selection_->Left(), image.Left);
  rect.Top = std::max(selection_->Top(), image.Top);
  rect.Right = std::min(selection_->Left() + selection_->Width() - 1, image.Right);
  rect.Bottom = std::min(selection_->Top() + selection_->Height() - 1, image.Bottom);
}

// Unlike GetSelectionMaskRect, this starts from the bounds the selection reports and answers in
// image coordinates, hence the offset taken off at the end.
void CImage::GetSelectionBoundRect(platform::Rect& rect) const {
  if (!selection_ || selection_->UseDefaultSetting()) {
    rect = {0, 0, width_ - 1, height_ - 1};
    return;
  }
  int32_t l, t, r, b;
  selection_->GetSelectionBound(l, t, r, b, 0);
  l += selection_->Left();
  r += selection_->Left();
  t += selection_->Top();
  b += selection_->Top();
  l = std::max(l, left_);
  t = std::max(t, top_);
  r = std::min(r, left_ + width_ - 1);
  b = std::min(b, top_ + height_ - 1);
  rect = {l - left_, t - top_, r - left_, b - top_};
}
