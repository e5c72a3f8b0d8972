#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "color/gradient_painter.h"
#include "color/gradient_positions.h"
#include "image/ops/parallel_rows.h"
#include "color/gradient_ramp.h"
#include "image/cimage.h"
#include "image/ops/operation_frame.h"

// The frame of the ramp gradients: refuse a selection off the image, announce the
// step, build the ramp and walk the selected rows, asking the kind (gradient_positions.h)
// for each pixel's ramp entry.
template <class Kind>
bool RunRampGradient(CImage& img, const std::string& caption, const std::vector<int32_t>& colors,
                     const std::vector<float>& positions, int32_t blendOp, int32_t opacity, bool invert,
                     bool dither, bool useTransparent, const Kind& kind) {
  if (RefuseEmptySelection(img, caption)) return false;
  OperationScope scope(img, caption, ChangeKind::Pixels);
  if (!img.Pointer() || !IsGradientFormat(img.PixelFormat())) return false;
  const GradientRamp::Ramp ramp =
      GradientRamp::Build(colors, positions, Clamp(opacity, 0, 255), invert, dither, useTransparent);
  GradientPainter painter(img, blendOp, &ramp);
  if (dither) {
    std::vector<int32_t> index;
    ForEachSelectedRow(img, [&](int32_t y, int32_t x0, int32_t x1, const uint8_t* mask) {
      index.resize(size_t(x1 - x0 + 1));
      GradientPositions::IndexRow(kind, y, x0, x1, index.data());
      painter.PaintDitheredRow(y, x0, x1, mask, index.data());
    });
    return false;
  }
  const int32_t bpp = img.PixelFormat() == PixelFormat8bppGray ? 1 : 4;
  ForEachSelectedRowInBands(img, bpp, [&](int32_t y, int32_t x0, int32_t x1, const uint8_t* mask) {
    thread_local std::vector<int32_t> index;
    index.resize(size_t(x1 - x0 + 1));
    GradientPositions::IndexRow(kind, y, x0, x1, index.data());
    painter.PaintPlainRow(y, x0, x1, mask, index.data());
  });
  return false;
}
