/*
 * Holds one document's selection as an 8-bit mask and answers questions about it: bounds, pixel
 * count, point tests, region. The device context, the bitmap and the graphics object all work on
 * the mask's memory, so they are created after it and released before it. While useDefaultSetting_
 * is set there is no selection and the queries answer without reading the mask. Mask column x lies
 * at image column x + left_, and rows follow top_ likewise. Region() gives what the last
 * UpdateSelectionRegion stored, so a change to the mask needs that call.
 */
#include "image/selection/cselection.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "image/ops/block_copy.h"
#include "image/ops/row_bands.h"
#include "image/selection/mask_runs.h"
#include "image/selection/selection_protocol.h"
#include "platform/message_box.h"
#include "image/utility_pixel.h"

CSelection::CSelection() {
  deselectBrush_ = Utility::PackColor(255, 0, 0, 0);
  selectBrush_ = Utility::PackColor(255, 255, 255, 255);
}

CSelection::~CSelection() { DisposeResource(); }

void CSelection::SetAntiAlias(bool v) {
  antiAlias_ = v;
  if (graphics_)
    graphics_->SetSmoothing(v ? platform::SmoothingMode::AntiAlias : platform::SmoothingMode::None);
}

// Listeners are told even when the value stays the same, unless restrainEvent_ is set.
void CSelection::SetUseDefaultSetting(bool v) {
  useDefaultSetting_ = v;
  if (restrainEvent_) return;
  // The loop walks a copy of the list, so a listener may add or remove listeners from its callback
  // without breaking the iteration.
  for (ISelectionEvents* l : std::vector<ISelectionEvents*>(listeners_)) l->BeforeSelectionChanged(false);
  for (ISelectionEvents* l : std::vector<ISelectionEvents*>(listeners_)) l->SelectionChanged(false);
}

std::unique_ptr<platform::DibSection> CSelection::MakeClearMask(int32_t width, int32_t height) {
  // Sizes beyond the pixel-memory cap are refused like any failed creation. The mask
  // starts clear, cleared on the pool: a resize makes one for every step.
  std::unique_ptr<platform::DibSection> mask = platform::DibSection::CreateUninitialized(width, height, 8);
  if (mask) ClearPixelBlock(mask->Bits(), size_t(mask->ByteSize()));
  return mask;
}

bool CSelection::CreateNewSelection(int32_t width, int32_t height) {
  return CreateNewSelection(MakeClearMask(width, height));
}

bool CSelection::CreateNewSelection(std::unique_ptr<platform::DibSection> mask) {
  // A refused mask returns before DisposeResource, so the previous selection survives a failure.
  if (!mask || mask->BitCount() != 8) return false;
  const int32_t width = mask->Width(), height = mask->Height();
  // Disposing an old mask also sets useDefaultSetting_, so the new selection starts in the state
  // without a selection until SetUseDefaultSetting(false).
  DisposeResource();
  mask_ = std::move(mask);
  ColorPalette grey;
  grey.Flags = 2;
  grey.Count = 256;
  // Entry i is the opaque grey of level i, so drawing the mask as an image shows each byte as its
  // own brightness.
  for (uint32_t i = 0; i < 256; ++i) grey.Entries[i] = Utility::PackColor(255, uint8_t(i), uint8_t(i), uint8_t(i));
  mask_->SetColorTable(0, 256, grey.Entries);
  hdc_ = std::make_unique<platform::Dc>();
  hdc_->Select(mask_.get());
  width_ = width;
  height_ = height;
  stride_ = mask_->Stride();
  // The bitmap is built over the mask's own bits: a write to either is seen in both.
  image_ = std::make_unique<platform::GpBitmap>(width, height, stride_, 0x30803, mask_->Bits());
  image_->SetPalette(grey);
  graphics_ = std::make_unique<platform::GpGraphics>(hdc_.get());
  graphics_->SetPixelOffset(platform::PixelOffsetMode::Half);
  return true;
}

// Users of the mask's memory go first, the mask last. Without a mask nothing changes, not even the
// offset or useDefaultSetting_.
void CSelection::DisposeResource() {
  if (!mask_) return;
  graphics_.reset();
  image_.reset();
  hdc_.reset();
  mask_.reset();
  left_ = top_ = width_ = height_ = 0;
  useDefaultSetting_ = true;
}

using maskruns::RunEnd;

platform::Region CSelection::SelectionToRegion(int32_t threshold) const {
  if (useDefaultSetting_) return platform::Region(platform::Rect{0, 0, width_ - 1, height_ - 1});
  if (!mask_) return platform::Region();
  return maskruns::RegionOfBands(mask_->Bits(), stride_, width_, height_, threshold, [](int32_t, int32_t) {});
}

void CSelection::UpdateSelectionRegion() {
  if (useDefaultSetting_ || !mask_) {
    // Reached without a mask and outside the default state, this stores an empty region.
    region_ = SelectionToRegion(0);
    return;
  }
  // Into the region's own block: a region rebuilt after every change keeps its memory.
  maskruns::AssignRegionOfBands(region_, mask_->Bits(), stride_, width_, height_, 0, [](int32_t, int32_t) {});
}

// With a mask, right and bottom are the last column and row holding a byte above the threshold. If
// no byte is above it, left and top stay at width_ and height_, and right and bottom at -1.
void CSelection::GetSelectionBound(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom,
                                   int32_t threshold) const {
  if (useDefaultSetting_) {
    left = 0;
    top = 0;
    right = width_;
    bottom = height_;
    return;
  }
  left = width_;
  right = -1;
  top = height_;
  bottom = -1;
  if (!mask_) return;
  const uint8_t* bits = mask_->Bits();
  for (int32_t y = 0; y < height_; ++y) {
    const uint8_t* row = bits + int64_t(y) * stride_;
    // Each side only searches beyond the best value found so far.
    for (int32_t x = 0; x < left; ++x)
      if (row[x] > threshold) {
        left = x;
        break;
      }
    for (int32_t x = width_ - 1; x > right; --x)
      if (row[x] > threshold) {
        right = x;
        break;
      }
  }
  if (right < 0) return;
  for (int32_t y = 0; y < height_ && top == height_; ++y) {
    const uint8_t* row = bits + int64_t(y) * stride_;
    for (int32_t x = left; x <= right; ++x)
      if (row[x] > threshold) {
        top = y;
        break;
      }
  }
  for (int32_t y = height_ - 1; y >= top && bottom < 0; --y) {
    const uint8_t* row = bits + int64_t(y) * stride_;
    for (int32_t x = left; x <= right; ++x)
      if (row[x] > threshold) {
        bottom = y;
        break;
      }
  }
}

// Partly selected pixels count as whole ones, and the offset plays no part.
int32_t CSelection::GetSelectedPixelCount() const {
  if (useDefaultSetting_) return width_ * height_;
  if (!mask_) return 0;
  int32_t n = 0;
  for (int32_t y = 0; y < height_; ++y) {
    const uint8_t* row = mask_->Bits() + int64_t(y) * stride_;
    for (int32_t x = 0; x < width_; ++x) n += row[x] != 0;
  }
  return n;
}

bool CSelection::IsSelectionValidToCanvas() const {
  if (useDefaultSetting_ || !mask_) return false;
  // An offset of a full width or height moves the mask off a canvas of its own size; past this
  // test the ranges below hold at least one column and row.
  if (std::abs(left_) >= width_ || std::abs(top_) >= height_) return false;
  // For width 100, left_ = -10 leaves mask columns 10 to 99 on the canvas, and left_ = 10 leaves 0
  // to 89.
  const int32_t x0 = left_ < 0 ? -left_ : 0, x1 = left_ < 0 ? width_ - 1 : width_ - left_ - 1;
  const int32_t y0 = top_ < 0 ? -top_ : 0, y1 = top_ < 0 ? height_ - 1 : height_ - top_ - 1;
  for (int32_t y = y0; y <= y1; ++y) {
    const uint8_t* row = mask_->Bits() + int64_t(y) * stride_;
    for (int32_t x = x0; x <= x1; ++x)
      if (row[x] != 0) return true;
  }
  return false;
}

bool CSelection::IsAllPixelSelected() const {
  if (useDefaultSetting_) return true;
  if (!mask_) return false;
  for (int32_t y = 0; y < height_; ++y) {
    const uint8_t* row = mask_->Bits() + int64_t(y) * stride_;
    for (int32_t x = 0; x < width_; ++x)
      if (row[x] != 255) return false;
  }
  return true;
}

bool CSelection::IsPtInSelection(int32_t x, int32_t y, uint8_t threshold) const {
  if (useDefaultSetting_ || !mask_) return false;
  // Image coordinates become mask coordinates here; a point off the mask is not selected.
  const int32_t mx = x - left_, my = y - top_;
  if (mx < 0 || my < 0 || mx >= width_ || my >= height_) return false;
  return mask_->Bits()[int64_t(my) * stride_ + mx] > threshold;
}

// Expects a finished mask: one without any selected byte is turned back into the state without a
// selection.
void CSelection::CheckSeletion(bool showWarning) {
  if (!mask_) return;
  // Rows up to the first byte above 126; without one, whether any byte is above 0.
  bool overHalf = false, any = false;
  for (int32_t y = 0; y < height_ && !overHalf; ++y) {
    const uint8_t* row = mask_->Bits() + int64_t(y) * stride_;
    overHalf = RunEnd(row, 0, width_, 126, true) < width_;
    any = any || overHalf || RunEnd(row, 0, width_, 0, true) < width_;
  }
  if (!any) {
    if (showWarning) MessageBox::ShowMessageBox("警告，未选择任何像素。", 16, "", 0, 0, "");
    std::memset(mask_->Bits(), 255, size_t(mask_->ByteSize()));
    // The flag is set directly, not through SetUseDefaultSetting, so listeners hear nothing of
    // this fallback.
    useDefaultSetting_ = true;
    left_ = 0;
    top_ = 0;
    visible_ = false;
  } else if (!overHalf) {
    MessageBox::ShowMessageBox("警告，任何像素都不大于50%选择，选区边缘将不可见。", 16, "", 0, 0, "");
  }
}

void CSelection::ClampMaskEdges() {
  if (!mask_) return;
  uint8_t* bits = mask_->Bits();
  const int32_t width = width_, stride = stride_;
  ForEachRowBand(height_, stride, [&](int32_t y0, int32_t y1) {
    for (int32_t y = y0; y < y1; ++y) SelectionSteps::ClampEdgeBytes(bits + int64_t(y) * stride, 0, width);
  });
}

// Moves the mask's content by its offset so that the offset can become zero with the selection in
// the same place on the image. Bytes pushed past the mask's edge are lost.
void CSelection::ResetSelectionPosoition() {
  if ((left_ == 0 && top_ == 0) || !mask_) return;
  const int32_t x0 = std::max(0, left_), y0 = std::max(0, top_);
  // For width 100, left_ = 10 fills columns 10 to 99 from source column 0, and left_ = -10 fills 0
  // to 89 from column 10. An offset beyond the size gives an empty block, and the whole mask is
  // cleared.
  const int32_t x1 = std::min(width_, width_ + left_), y1 = std::min(height_, height_ + top_);
  if (x1 > x0 && y1 > y0) {
    platform::Dc::BitBlt(*hdc_, x0, y0, x1 - x0, y1 - y0, *hdc_, x0 - left_, y0 - top_);
  }
  // Everything outside the moved block is no longer selected.
  platform::Region outside(platform::Rect{0, 0, width_, height_});
  if (x1 > x0 && y1 > y0)
    outside.Combine(outside, platform::Region(platform::Rect{x0, y0, x1, y1}), platform::RegionCombine::Diff);
  for (const platform::Rect& r : outside.Rects()) hdc_->FillRect(r, 0);
  left_ = 0;
  top_ = 0;
}

// Copies the mask, offset, visibility and default state. The region, the listeners and the other
// settings are not copied.
CSelectionPtr CSelection::CloneSelection() const {
  CSelectionPtr clone = std::make_shared<CSelection>();
  if (mask_ && clone->CreateNewSelection(width_, height_))
    platform::Dc::BitBlt(*clone->hdc_, 0, 0, width_, height_, *hdc_, 0, 0);
  clone->left_ = left_;
  clone->top_ = top_;
  clone->SetUseDefaultSetting(useDefaultSetting_);
  clone->visible_ = visible_;
  return clone;
}

// The target must already have a mask for bytes to be copied, as none is created here. In the
// default state only its flag changes and its mask keeps its old bytes.
void CSelection::CloneToSelection(CSelection& sel) const {
  // Keeps the target's SetUseDefaultSetting calls below from notifying its listeners.
  sel.SetRestrainEvent(true);
  if (useDefaultSetting_) {
    sel.SetUseDefaultSetting(true);
  } else {
    if (mask_ && sel.hdc_) platform::Dc::BitBlt(*sel.hdc_, 0, 0, width_, height_, *hdc_, 0, 0);
    sel.left_ = left_;
    sel.top_ = top_;
    sel.SetUseDefaultSetting(false);
    sel.visible_ = visible_;
  }
  sel.SetRestrainEvent(false);
}

// Null and duplicates are ignored, so each listener is called once per event. The pointers are not
// owned: a listener must be removed before it is destroyed.
void CSelection::AddListener(ISelectionEvents* listener) {
  if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
    listeners_.push_back(listener);
}

void CSelection::RemoveListener(ISelectionEvents* listener) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void CSelection::RaiseBeforeSelectionChanged() {
  for (ISelectionEvents* l : std::vector<ISelectionEvents*>(listeners_)) l->BeforeSelectionChanged(innerCall_);
}

void CSelection::RaiseSelectionChanged() {
  for (ISelectionEvents* l : std::vector<ISelectionEvents*>(listeners_)) l->SelectionChanged(innerCall_);
}
