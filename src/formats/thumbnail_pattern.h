#pragma once
#include <cstdint>

#include "image/cimage.h"

namespace platform {
class GpGraphics;
}

// The open dialog's preview that every format class shares: the file is loaded into
// a scratch image, whose size and bit depth are reported and which is drawn shrunk
// (never enlarged) and centred into a 128 x 128 box on the dialog's graphics.
namespace ThumbnailPattern {

constexpr int32_t kBoxSize = 128;

// Draws the image's pixels into a rectangle of the graphics' device, smoothed.
// Nothing happens for an empty image or a graphics without a device. The fitted
// rectangle is whole pixels, so integer positions lose nothing.
void DrawImageIntoRect(const CImage& image, platform::GpGraphics* graphics, int32_t left, int32_t top,
                       int32_t width, int32_t height);

// Reports and draws a loaded scratch image. colorBit: the bits of its pixel format,
// or of its raw pixel format (the depth of the file) when rawBits is set. Always True.
bool Finish(const CImage& scratch, platform::GpGraphics* graphics, int32_t& width, int32_t& height,
            int32_t& colorBit, bool rawBits = false);

// load(CImage&) fills the scratch image; its result does not matter (a file that fails
// is previewed as a 0 x 0 image).
template <class Load>
bool Run(Load&& load, platform::GpGraphics* graphics, int32_t& width, int32_t& height, int32_t& colorBit,
         bool rawBits = false) {
  CImage scratch;
  load(scratch);
  return Finish(scratch, graphics, width, height, colorBit, rawBits);
}

}  // namespace ThumbnailPattern
