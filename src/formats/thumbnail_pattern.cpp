/*
 * Fits a picture into a square of kBoxSize, draws it there and reports its size and bits per
 * pixel.
 */
#include "formats/thumbnail_pattern.h"

#include "image/utility_pixel.h"
#include "platform/gp_bitmap.h"
#include "platform/gp_draw_image.h"

namespace ThumbnailPattern {

// Draws nothing, and reports no error, when the target or image is absent or the rectangle is
// empty.
void DrawImageIntoRect(const CImage& image, platform::GpGraphics* graphics, int32_t left, int32_t top,
                       int32_t width, int32_t height) {
  if (!graphics || !graphics->Target() || image.Handle() == 0 || width <= 0 || height <= 0) return;
  // The imaging library's draw with its default smoothing, whatever the pixel format.
  image.Render(*graphics->Target(), left, top, width, height, 0, 0, 0, 0, platform::InterpolationMode::Bilinear,
               graphics->PixelOffset(), 255, 0, true);
}

bool Finish(const CImage& scratch, platform::GpGraphics* graphics, int32_t& width, int32_t& height,
            int32_t& colorBit, bool rawBits) {
  // The caller gets the picture's own size, not the fitted one, even when nothing is drawn.
  width = scratch.Width();
  height = scratch.Height();
  int32_t left = 0, top = 0, w = 0, h = 0;
  Utility::FitRectangle(width, height, kBoxSize, kBoxSize, left, top, w, h);
  DrawImageIntoRect(scratch, graphics, left, top, w, h);
  colorBit = Utility::GetPixelFormatBits(rawBits ? scratch.RawPixelFormat() : scratch.PixelFormat());
  return true;
}

}  // namespace ThumbnailPattern
