#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "color/gradient_painter.h"
#include "color/gradient_positions.h"
#include "color/gradient_ramp.h"
#include "image/cimage_fwd.h"
#include "image/ops/operation_frame.h"

// The ramp gradients in the operation frame: build the ramp and walk the selected
// rows, asking the kind (gradient_positions.h) for each pixel's ramp entry.
template <class Kind>
bool RunRampGradient(CImage& img, const std::string& caption, const std::vector<int32_t>& colors,
                     const std::vector<float>& positions, int32_t blendOp, int32_t opacity, bool invert,
                     bool dither, bool useTransparent, const Kind& kind) {
  return RunOperation(img, caption, ChangeKind::Pixels, [&](OperationScope&) {
    if (!img.Pointer() || !IsGradientFormat(img.PixelFormat())) return false;
    const GradientRamp::Ramp ramp =
        GradientRamp::Build(colors, positions, Clamp(opacity, 0, 255), invert, dither, useTransparent);
    GradientPainter painter(img, blendOp, &ramp);
    // A dithered ramp carries its error from row to row.
    ForEachSelectedRow(img, dither ? RowOrder::InOrder : RowOrder::Bands,
                       [&](int32_t y, int32_t x0, int32_t x1, const uint8_t* mask) {
                         thread_local std::vector<int32_t> index;
                         index.resize(size_t(x1 - x0 + 1));
                         GradientPositions::IndexRow(kind, y, x0, x1, index.data());
                         if (dither) painter.PaintDitheredRow(y, x0, x1, mask, index.data());
                         else painter.PaintPlainRow(y, x0, x1, mask, index.data());
                       });
    return false;
  });
}
