/*
 * Inverts colours through the palette for indexed images and in the pixel bytes otherwise, leaving
 * the fourth byte of four-byte pixels alone.
 */
#include "adjust/tone_walk.h"

namespace {

// A partly selected byte moves by its own rule: v + m - 2vm / 255, which for m = 128
// takes 100 to 128.
inline uint8_t InvertByMask(int32_t v, int32_t m) { return uint8_t(v + m - 2 * v * m / 255); }

void InvertRow(uint8_t* px, int32_t n, int32_t bpp, const uint8_t* mask) {
  const int32_t channels = bpp == 4 ? 3 : bpp;
  for (int32_t i = 0; i < n; ++i, px += bpp) {
    // Without a mask the whole run counts as fully selected.
    const int32_t m = mask ? mask[i] : 255;
    if (m == 0) continue;
    for (int32_t c = 0; c < channels; ++c) px[c] = m == 255 ? uint8_t(255 - px[c]) : InvertByMask(px[c], m);
  }
}

}  // namespace

bool CImage::Invert() {
  return RunOperation(*this, "反相", ChangeKind::Pixels, [&](OperationScope&) {
    const int32_t format = PixelFormat();
    if (IsPaletteImage(format) || format == PixelFormat1bppIndexed) {
      MapPalette(*this, [](uint8_t& r, uint8_t& g, uint8_t& b) {
        r = uint8_t(255 - r);
        g = uint8_t(255 - g);
        b = uint8_t(255 - b);
      });
    } else if (const int32_t bpp = ToneBytesPerPixel(format); bpp > 0 && Pointer()) {
      ForEachSelectedRow(*this, RowOrder::Bands, [&](int32_t y, int32_t x0, int32_t x1, const uint8_t* mask) {
        // Both x0 and x1 belong to the run, hence the + 1: 2 to 5 is four pixels. The offset is
        // widened to 64 bits before multiplying, so tall images cannot overflow it.
        InvertRow(Pointer() + int64_t(y) * Stride() + int64_t(x0) * bpp, x1 - x0 + 1, bpp, mask);
      });
    }
    return true;
  });
}
