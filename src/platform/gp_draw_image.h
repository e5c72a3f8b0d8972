#pragma once
#include <cstdint>

#include "platform/dc.h"
#include "platform/gp_bitmap.h"

namespace platform {

// Interpolation codes of the imaging library's image drawing.
namespace InterpolationMode {
constexpr int32_t Default = 0;
constexpr int32_t LowQuality = 1;
constexpr int32_t HighQuality = 2;
constexpr int32_t Bilinear = 3;
constexpr int32_t Bicubic = 4;
constexpr int32_t NearestNeighbor = 5;
constexpr int32_t HighQualityBilinear = 6;
constexpr int32_t HighQualityBicubic = 7;
}  // namespace InterpolationMode

// The pixel-offset codes beyond those gp_bitmap.h names.
namespace PixelOffsetMode {
constexpr int32_t HighSpeed = 1;
constexpr int32_t HighQuality = 2;
constexpr int32_t None = 3;
}  // namespace PixelOffsetMode

// How one image is drawn. A colour matrix that is the identity except for its alpha
// scale is all the editor ever sets, so that scale is all that is kept of it.
struct DrawImageSettings {
  int32_t Interpolation = InterpolationMode::Bilinear;
  int32_t PixelOffset = PixelOffsetMode::Default;
  bool UseAttributes = false;
  float AlphaScale = 1.0f;  // alpha of every source pixel is multiplied by it (clamped)
  // Runs band(context, i) for every i in [0, count), on as many threads as the caller
  // likes; null runs them in order on the caller's thread. Destination rows are cut
  // into bands and every row is drawn on its own, so the bytes never depend on it.
  void (*RunBands)(int32_t count, void (*band)(void* context, int32_t index), void* context) = nullptr;
};

// Draws the (sx, sy, sw, sh) block of the bitmap into the (x, y, w, h) block of a
// device context, source over what is there.
//
// Sampling: with pixel offset HighQuality or Half the source position of destination
// pixel dx is (dx + 0.5) * sw / w - 0.5, otherwise dx * sw / w (pixel centres on whole
// numbers). Interpolation 5 takes the nearest pixel; 3 (and 0, 1) bilinear and 4
// bicubic weigh a fixed neighbourhood; 6, 7 (and 2) widen their kernels by the
// reduction when shrinking, so every source pixel counts. Filter taps never leave the
// part of the source block that lies on the bitmap; destination pixels whose centre
// falls off the bitmap are not drawn. Negative extents mirror; a negative destination
// width covers the pixels left of x.
//
// Colours: palette bitmaps take their colours and alpha from their own palette record;
// 32-bit ARGB pixels are straight alpha, filtered premultiplied. On a 32-bit
// destination alpha is composed as well (a transparent destination takes the source
// as it is); 24-bit and 16-bit destinations are blended by the source alpha; palette
// destinations receive the nearest colour-table entry of the blended colour, except
// that a nearest-neighbour draw without attributes between palettes of the same
// depth and colours copies the indices themselves (alpha lives in the entries there).
//
// Returns false when the context has no section or the bitmap no pixels.
bool GpDrawImage(Dc& dst, const GpBitmap& image, int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx,
                 int32_t sy, int32_t sw, int32_t sh, const DrawImageSettings& settings);

}  // namespace platform
