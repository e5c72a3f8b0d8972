/*
 * Draws a part of the image onto a device context, scaled and possibly mirrored. Render first
 * settles default and negative sizes, then either hands the job to a plain stretch or, for formats
 * with a palette or alpha and on request, to GpDrawImage with its finer settings.
 */
#include "image/cimage.h"
#include "image/ops/thread_pool.h"
#include "platform/gp_draw_image.h"
#include "platform/stretch_blt.h"

bool CImage::Render(platform::Dc& destDC, int32_t destX, int32_t destY, int32_t destWidth, int32_t destHeight,
                    int32_t srcX, int32_t srcY, int32_t srcWidth, int32_t srcHeight, int32_t interpolation,
                    int32_t pixelOffsetMode, int32_t opacity, int32_t /*clipRegion*/, bool forceToUseGdiplus) const {
  if (Handle() == 0 || !hdc_ || !image_) return false;
  if (destWidth == 0) destWidth = width_;
  if (destHeight == 0) destHeight = height_;
  if (srcX < 0) srcX = 0;
  if (srcY < 0) srcY = 0;
  // A mirrored source becomes a mirrored destination, so both paths see positive
  // source sizes.
  if (srcWidth == 0) {
    srcWidth = width_;
  } else if (srcWidth < 0) {
    // A source width of -50 drawn to width 100 becomes 50 drawn to -100.
    srcWidth = -srcWidth;
    destWidth = -destWidth;
  }
  if (srcHeight == 0) {
    srcHeight = height_;
  } else if (srcHeight < 0) {
    srcHeight = -srcHeight;
    destHeight = -destHeight;
  }

  // This path takes no interpolation, pixel offset or opacity, so those arguments count only on
  // the other one.
  if (!forceToUseGdiplus && pixelFormat_ != PixelFormat4bppIndexed && pixelFormat_ != PixelFormat8bppIndexed &&
      pixelFormat_ != PixelFormat32bppARGB) {
    platform::StretchBlt(destDC, destX, destY, destWidth, destHeight, *hdc_, srcX, srcY, srcWidth, srcHeight,
                         platform::StretchMode::ColorOnColor);
    return false;
  }

  // The palette record, not the section's colour table, gives the colours here, even
  // when the record was changed without SetPalette.
  image_->SetPalette(palette_);
  platform::DrawImageSettings settings;
  settings.Interpolation = interpolation;
  settings.PixelOffset = pixelOffsetMode;
  // Lends the drawing code the shared pool; when the pool is busy the bands run inline on this
  // thread.
  settings.RunBands = ThreadPool::RunBands;
  if (opacity != 255) {
    settings.UseAttributes = true;
    settings.AlphaScale = float(opacity) / 100.0f;
  }
  return platform::GpDrawImage(destDC, *image_, destX, destY, destWidth, destHeight, srcX, srcY, srcWidth,
                               srcHeight, settings);
}
