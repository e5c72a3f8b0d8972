/*
 * Turns colours grey by giving all three channels the mean of the largest and smallest, in the
 * palette for indexed images and in the pixels otherwise.
 */
#include <algorithm>

#include "adjust/tone_walk.h"

namespace {
inline uint8_t Lightness(int32_t r, int32_t g, int32_t b) {
  // The middle channel has no say and halves are dropped: 200, 100, 51 gives 125.
  return uint8_t((std::max({r, g, b}) + std::min({r, g, b})) / 2);
}
}  // namespace

bool CImage::Desaturate() {
  return RunOperation(*this, "去色", ChangeKind::Pixels, [&](OperationScope&) {
    const int32_t format = PixelFormat();
    if (IsPaletteImage(format)) {
      MapPalette(*this, [](uint8_t& r, uint8_t& g, uint8_t& b) { r = g = b = Lightness(r, g, b); });
    } else if (IsToneColour(format)) {
      const int32_t bpp = ToneBytesPerPixel(format);
      MapPixels(*this, bpp, false, [&](const uint8_t* in, uint8_t* out, int32_t n) {
        for (int32_t i = 0; i < n; ++i, in += bpp, out += bpp) out[0] = out[1] = out[2] = Lightness(in[2], in[1], in[0]);
      });
    }
    return true;
  });
}
