#include "adjust/tone_walk.h"

namespace {

// White when the luminance (R + 2G + B) \ 4 lies above the value, else black. The
// same test holds for every mask byte, so pixels of one colour never part ways by how
// strongly they are selected.
inline bool AboveThreshold(int32_t r, int32_t g, int32_t b, int32_t value) { return (r + 2 * g + b) / 4 > value; }

// Grey bytes: a partly selected byte keeps its own rule, v - vm / 255 (+ m above the
// value).
void ThresholdGreyRow(uint8_t* px, int32_t n, int32_t value, const uint8_t* mask) {
  for (int32_t i = 0; i < n; ++i) {
    const int32_t m = mask ? mask[i] : 255, v = px[i];
    if (m == 255) px[i] = v > value ? 255 : 0;
    else px[i] = uint8_t(v - v * m / 255 + (v > value ? m : 0));
  }
}

}  // namespace

bool CImage::Threshold(int32_t value) {
  return RunOperation(*this, "阈值", ChangeKind::Pixels, [&](OperationScope&) {
    const int32_t format = PixelFormat();
    if (IsPaletteImage(format)) {
      MapPalette(*this, [&](uint8_t& r, uint8_t& g, uint8_t& b) { r = g = b = AboveThreshold(r, g, b, value) ? 255 : 0; });
    } else if (format == PixelFormat8bppGray && Pointer()) {
      ForEachSelectedRow(*this, RowOrder::Bands, [&](int32_t y, int32_t x0, int32_t x1, const uint8_t* mask) {
        ThresholdGreyRow(Pointer() + int64_t(y) * Stride() + x0, x1 - x0 + 1, value, mask);
      });
    } else if (IsToneColour(format)) {
      const int32_t bpp = ToneBytesPerPixel(format);
      MapPixels(*this, bpp, false, [&](const uint8_t* in, uint8_t* out, int32_t n) {
        for (int32_t i = 0; i < n; ++i, in += bpp, out += bpp)
          out[0] = out[1] = out[2] = AboveThreshold(in[2], in[1], in[0], value) ? 255 : 0;
      });
    }
    return true;
  });
}
