#pragma once
#include <cstdint>
#include <vector>

#include "base/byte_lanes.h"
#include "color/gradient_ramp.h"
#include "image/cimage_fwd.h"

// Lays gradient colours over the pixels of one image, row by row: the blend with each
// pixel, the weighting by mask and gradient alpha, and the error diffusion of dithered
// ramps. A top colour travels packed as blue (or grey on grey images) in byte 0, green
// in byte 1, red in byte 2 and the gradient alpha in byte 3.
class GradientPainter {
 public:
  // The image must be gray, 24-bit or 32-bit with pixel memory. ramp may be null for
  // a painter that only takes ready colours (PaintRow).
  GradientPainter(CImage& img, int32_t blendOp, const GradientRamp::Ramp* ramp);

  // Ramp entries (0..4095, or one of the two ends) of pixels x0..x1. Plain ramps may be
  // painted from several threads at once, row by row in any order.
  void PaintPlainRow(int32_t y, int32_t x0, int32_t x1, const uint8_t* mask, const int32_t* index) const;
  // Dithered ramps carry their error from pixel to pixel and row to row, so rows must
  // come one at a time in the walking order.
  void PaintDitheredRow(int32_t y, int32_t x0, int32_t x1, const uint8_t* mask, const int32_t* index);

  // Ready packed colours for pixels x0..x1. Thread-safe like PaintPlainRow.
  void PaintRow(int32_t y, int32_t x0, int32_t x1, const uint8_t* mask, const uint32_t* tops) const;

  // The packed colour of a top with levels 0..255.
  static uint32_t Pack(int32_t blueOrGray, int32_t g, int32_t r, int32_t a) {
    return uint32_t(blueOrGray) | uint32_t(g) << 8 | uint32_t(r) << 16 | uint32_t(a) << 24;
  }

 private:
  CImage& img_;
  int32_t bpp_;
  int32_t code_;
  bool whole_;
  std::vector<int32_t> table_;
  const GradientRamp::Ramp* ramp_;
  std::vector<uint32_t> packed_;  // the plain ramp, packed
  ByteLanes::Forms lanes_;        // the byte forms of the painting, picked when it starts
  // Error rows of the dither (blue or grey, green, red, alpha) over columns -1..Width.
  std::vector<int32_t> error_[4];
  std::vector<uint32_t> dithered_;
};

bool IsGradientFormat(int32_t pixelFormat);
