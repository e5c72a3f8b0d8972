#include "image/cimage.h"
#include "image/ops/operation_frame.h"

namespace {
constexpr const char* kPaletteCaption = "调色板";
}  // namespace

bool CImage::ReplacePalette(const ColorPalette& palette) {
  OperationScope scope(*this, kPaletteCaption, ChangeKind::Pixels);
  // The record, the section's colour table and the bitmap's palette together.
  SetPalette(palette);
  return true;
}
