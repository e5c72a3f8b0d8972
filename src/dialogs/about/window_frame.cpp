/*
 * Copies finished frames into the window image, clipped to the smaller of the two sizes. Both
 * functions write four bytes per pixel, so the window image must have 32-bit pixels.
 */
#include "dialogs/about/window_frame.h"

#include <QImage>
#include <algorithm>

#include "image/cimage.h"

namespace AboutFrame {

void ShowBottomUp(const std::vector<uint32_t>& frame, int32_t width, int32_t height, QImage& window) {
  const int32_t w = std::min(width, int32_t(window.width()));
  const int32_t h = std::min(height, int32_t(window.height()));
  for (int32_t r = 0; r < height; ++r) {
    const int32_t shown = height - 1 - r;
    // Frame rows that fall below a shorter window are skipped; the first stored row is the lowest
    // one.
    if (shown >= h) continue;
    const uint32_t* src = frame.data() + size_t(r) * size_t(width);
    auto* dst = reinterpret_cast<uint32_t*>(window.scanLine(shown));
    // The frame's top byte is unused; setting it to 0xFF makes the pixel opaque.
    for (int32_t x = 0; x < w; ++x) dst[x] = src[x] | 0xFF000000u;
  }
}

void ShowImage(const CImage& image, QImage& window) {
  // Filled first, so that the early return below leaves a black window.
  window.fill(Qt::black);
  const uint8_t* bits = image.Pointer();
  const platform::DibSection* section = image.Hdc() ? image.Hdc()->Section() : nullptr;
  const int32_t bpp = section ? section->BitCount() / 8 : 0;
  if (!bits || (bpp != 3 && bpp != 4)) return;
  const int32_t w = std::min(image.Width(), int32_t(window.width()));
  const int32_t h = std::min(image.Height(), int32_t(window.height()));
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* src = bits + int64_t(y) * image.Stride();
    auto* dst = reinterpret_cast<uint32_t*>(window.scanLine(y));
    // The source bytes run blue, green, red; a fourth one is skipped.
    for (int32_t x = 0; x < w; ++x, src += bpp)
      dst[x] = 0xFF000000u | uint32_t(src[2]) << 16 | uint32_t(src[1]) << 8 | src[0];
  }
}

}  // namespace AboutFrame
