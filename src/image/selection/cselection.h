#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "image/image_events.h"
#include "platform/dc.h"
#include "platform/dib_section.h"
#include "platform/geometry.h"
#include "platform/gp_bitmap.h"
#include "platform/region.h"

class CSelection;
using CSelectionPtr = std::shared_ptr<CSelection>;

// The selection of one document: an 8-bit mask (0 not selected, 255 fully selected,
// values between partly), its offset against the image, the region of its selected
// bytes and the state without any selection (UseDefaultSetting).
class CSelection {
 public:
  CSelection();
  ~CSelection();
  CSelection(const CSelection&) = delete;
  CSelection& operator=(const CSelection&) = delete;

  // ---- Properties ----
  int32_t Left() const { return left_; }
  void SetLeft(int32_t v) { left_ = v; }
  int32_t Top() const { return top_; }
  void SetTop(int32_t v) { top_ = v; }
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  platform::Dc* Hdc() const { return hdc_.get(); }
  uint8_t* Pointer() const { return mask_ ? mask_->Bits() : nullptr; }
  int32_t Stride() const { return stride_; }
  const platform::Region& Region() const { return region_; }
  bool RestrainEvent() const { return restrainEvent_; }
  void SetRestrainEvent(bool v) { restrainEvent_ = v; }
  int32_t SelectionMode() const { return selectionMode_; }
  void SetSelectionMode(int32_t v) { selectionMode_ = v; }
  bool AntiAlias() const { return antiAlias_; }
  void SetAntiAlias(bool v);
  bool Visible() const { return visible_; }
  void SetVisible(bool v) { visible_ = v; }
  int32_t FeatherRadius() const { return featherRadius_; }
  void SetFeatherRadius(int32_t v) { featherRadius_ = v; }
  platform::GpGraphics* Graphics() const { return graphics_.get(); }
  bool UseDefaultSetting() const { return useDefaultSetting_; }
  void SetUseDefaultSetting(bool v);
  platform::GpBitmap* Image() const { return image_.get(); }

  // ---- Mask ----
  bool CreateNewSelection(int32_t width, int32_t height);
  // The clear mask CreateNewSelection(width, height) would make, made ahead of time
  // (null where it would fail), and the same selection made from it: the mask of a
  // resized image is cleared while the pool's threads are still up from the resize.
  static std::unique_ptr<platform::DibSection> MakeClearMask(int32_t width, int32_t height);
  bool CreateNewSelection(std::unique_ptr<platform::DibSection> clearMask);
  void DisposeResource();

  // ---- Rendering ----
#include "image/selection/cselection_members/rendering.inc"

  // ---- Shapes and combining ----
#include "image/selection/cselection_members/shapes.inc"

  // ---- Queries ----
  bool IsAllPixelSelected() const;

  // ---- Refinement ----
#include "image/selection/cselection_members/refinement.inc"

  // ---- Queries and region ----
  int32_t GetSelectedPixelCount() const;
  bool IsSelectionValidToCanvas() const;
  platform::Region SelectionToRegion(int32_t threshold) const;
  void UpdateSelectionRegion();
  void GetSelectionBound(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom,
                         int32_t threshold) const;
  CSelectionPtr CloneSelection() const;
  void CloneToSelection(CSelection& sel) const;

  // ---- Selection files ----
#include "image/selection/cselection_members/files.inc"

  // ---- Other sources and position ----
  void ResetSelectionPosoition();
  bool IsPtInSelection(int32_t x, int32_t y, uint8_t threshold) const;
  void ClampMaskEdges();
  void CheckSeletion(bool showWarning);

  // ---- Colour range ----
#include "image/selection/cselection_members/colour_range.inc"

  // ---- Events ----
  void AddListener(ISelectionEvents* listener);
  void RemoveListener(ISelectionEvents* listener);
  void RaiseBeforeSelectionChanged();
  void RaiseSelectionChanged();
  bool InnerCall() const { return innerCall_; }
  void SetInnerCall(bool v) { innerCall_ = v; }

  // ---- Internal ----
#include "image/selection/cselection_members/internal.inc"
  platform::DibSection* Section() const { return mask_.get(); }
  // Brushes of the shape operations (opaque black and white, ARGB).
  uint32_t DeselectBrush() const { return deselectBrush_; }
  uint32_t SelectBrush() const { return selectBrush_; }

 private:
  int32_t left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool visible_ = true;
  bool antiAlias_ = true;
  int32_t featherRadius_ = 0;
  bool useDefaultSetting_ = true;
  int32_t selectionMode_ = 0;
  int32_t stride_ = 0;
  std::unique_ptr<platform::Dc> hdc_;
  std::unique_ptr<platform::DibSection> mask_;
  std::unique_ptr<platform::GpBitmap> image_;
  std::unique_ptr<platform::GpGraphics> graphics_;
  platform::Region region_;
  uint32_t deselectBrush_ = 0;
  uint32_t selectBrush_ = 0;
  bool innerCall_ = false;
  bool restrainEvent_ = false;
  std::vector<ISelectionEvents*> listeners_;
};
