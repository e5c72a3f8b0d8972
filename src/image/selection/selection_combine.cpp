// Combining masks: the combine rules, the paint-bucket restriction, loading another
// selection's mask and taking an image's alpha channel.
#include <algorithm>
#include <cstring>

#include "image/cimage.h"
#include "image/ops/row_bands.h"
#include "image/selection/cselection.h"
#include "image/selection/selection_codes.h"
#include "image/selection/selection_protocol.h"

using namespace SelectionSteps;

namespace {

// Each row of the combine stands alone, so the rows go to the pool in bands.
template <class Op>
void CombineRows(CSelection& mask, const CSelection& shape, int32_t w, int32_t h, Op op) {
  ForEachRowBand(h, int64_t(mask.Stride()) + shape.Stride(), [&](int32_t y0, int32_t y1) {
    for (int32_t y = y0; y < y1; ++y) op(MaskRow(mask, y), MaskRow(shape, y), w);
  });
}

}  // namespace

void CSelection::CombineMask(const CSelection& shape, int32_t mode) {
  if (!Pointer() || !shape.Pointer()) return;
  const int32_t w = std::min(Width(), shape.Width()), h = std::min(Height(), shape.Height());
  switch (mode) {
    case SelectionCombineMode::New:
      CombineRows(*this, shape, w, h, [](uint8_t* m, const uint8_t* s, int32_t n) { std::memcpy(m, s, size_t(n)); });
      break;
    case SelectionCombineMode::Add:
      CombineRows(*this, shape, w, h, [](uint8_t* m, const uint8_t* s, int32_t n) {
        for (int32_t x = 0; x < n; ++x) m[x] = std::max(m[x], s[x]);
      });
      break;
    case SelectionCombineMode::Subtract:
      CombineRows(*this, shape, w, h, [](uint8_t* m, const uint8_t* s, int32_t n) {
        for (int32_t x = 0; x < n; ++x) m[x] = uint8_t(m[x] > s[x] ? m[x] - s[x] : 0);
      });
      break;
    case SelectionCombineMode::Intersect:
      CombineRows(*this, shape, w, h, [](uint8_t* m, const uint8_t* s, int32_t n) {
        for (int32_t x = 0; x < n; ++x) m[x] = std::min(m[x], s[x]);
      });
      break;
    default: break;
  }
}

void CSelection::PaintBucketSelection(const CSelection& selection) {
  if (!selection.Pointer()) return;
  if (UseDefaultSetting() || !Pointer()) {
    if (!CreateNewSelection(selection.Width(), selection.Height())) return;
    platform::Dc::BitBlt(*Hdc(), 0, 0, Width(), Height(), *selection.Hdc(), 0, 0);
  } else {
    ResetSelectionPosoition();
    // Only what lies inside the bucket's area stays selected.
    for (int32_t y = 0; y < Height(); ++y) {
      uint8_t* m = MaskRow(*this, y);
      const bool inside = y < selection.Height();
      const uint8_t* s = inside ? MaskRow(selection, y) : nullptr;
      const int32_t w = inside ? std::min(Width(), selection.Width()) : 0;
      for (int32_t x = 0; x < w; ++x)
        if (s[x] == 0) m[x] = 0;
      std::memset(m + w, 0, size_t(Width() - w));
    }
  }
  StoreUseDefaultSetting(*this, false);
  UpdateSelectionRegion();
}

void CSelection::LoadSeletionFromSelection(const CSelection& selection, int32_t mode, bool& result) {
  result = false;
  if (!Pointer()) return;
  RaiseBeforeSelectionChanged();
  // Whatever goes wrong, the change that was announced is also closed.
  if (!selection.Pointer()) {
    RaiseSelectionChanged();
    return;
  }
  const CSelection* source = &selection;
  CSelection scratch;
  if (selection.Width() != Width() || selection.Height() != Height()) {
    if (!scratch.CreateNewSelection(Width(), Height())) {
      RaiseSelectionChanged();
      return;
    }
    selection.Render(*scratch.Hdc(), 0, 0, Width(), Height(), 0, 0, 0, 0);
    source = &scratch;
  }
  // Without a selection there is nothing to combine with: the loaded mask replaces it.
  if (UseDefaultSetting()) mode = SelectionCombineMode::New;
  ResetSelectionPosoition();
  if (mode == SelectionCombineMode::New)
    std::memcpy(Pointer(), source->Pointer(), size_t(Stride()) * size_t(Height()));
  else
    CombineMask(*source, mode);
  StoreUseDefaultSetting(*this, false);
  CheckSeletion(true);
  UpdateSelectionRegion();
  scratch.DisposeResource();
  RaiseSelectionChanged();
}

void CSelection::GetSelectionFromAlphaChannel(const CImage& img) {
  if (!Pointer()) return;
  if (img.PixelFormat() != PixelFormat32bppARGB || !img.Pointer()) {
    SelectAll();
  } else {
    // Only the part of the mask that lies on the image takes alpha; the rest is not selected.
    const int32_t w = std::min(Width(), img.Width()), h = std::min(Height(), img.Height());
    FillMask(*this, 0);
    for (int32_t y = 0; y < h; ++y) {
      uint8_t* m = MaskRow(*this, y);
      const uint8_t* p = img.Pointer() + int64_t(y) * img.Stride();
      for (int32_t x = 0; x < w; ++x) m[x] = p[x * 4 + 3];
    }
    SetLeft(0);
    SetTop(0);
    StoreUseDefaultSetting(*this, false);
    // The image's working area follows the region, so it must match the new mask.
    UpdateSelectionRegion();
  }
  const bool inner = InnerCall();
  SetInnerCall(false);
  RaiseSelectionChanged();
  SetInnerCall(inner);
}
