// Blinds: stripes Width pixels wide across the picture (down it when Vertical), each
// starting in the background colour; the picture's weight grows along the stripe up to
// Blend percent of just under 255 at its last row. Alpha stays as it is.
#include <algorithm>
#include <vector>

#include "filters/filter_frame.h"
#include "filters/filter_captions.h"
#include "image/cimage.h"

namespace {

// The picture's weight at position p of the stripes, 0 at each stripe's first pixel.
// A Blend beyond 0..100 takes the result past a byte; past +-65536 every channel that
// differs from the background clamps alike, so the weight stops there and the products
// stay inside 32 bits.
int32_t PictureWeight(int32_t p, int64_t width, int64_t blend) {
  return int32_t(Clamp<int64_t>((p % width) * blend * 255 / (width * 100 - 1), -65536, 65536));
}

}  // namespace

bool CImage::Blinds(int32_t& width, int32_t& blend, bool& vertical, COLORREF& backColor) {
  return RunPixelFilter(*this, FilterCaption("Blinds", CaptionAt::Operation), [] {}, [&](int32_t bpp, const platform::Rect& box) {
    const int64_t stripe = std::max(width, 1), percent = blend;
    const int32_t channels = std::min(bpp, 3);
    // Bytes in pixel order: blue, green, red; a grey picture takes the blue component.
    const int32_t back[3] = {int32_t(backColor >> 16 & 255), int32_t(backColor >> 8 & 255), int32_t(backColor & 255)};
    std::vector<int32_t> columnWeights;
    if (vertical)
      for (int32_t x = box.Left; x <= box.Right; ++x) columnWeights.push_back(PictureWeight(x, stripe, percent));
    ForEachSelectedRow(*this, RowOrder::Bands, [&](int32_t y, int32_t x0, int32_t x1, const uint8_t* mask) {
      const int32_t rowWeight = vertical ? 0 : PictureWeight(y, stripe, percent);
      uint8_t* dst = Pointer() + int64_t(y) * Stride() + int64_t(x0) * bpp;
      thread_local std::vector<uint8_t> out;
      out.assign(dst, dst + int64_t(x1 - x0 + 1) * bpp);
      uint8_t* px = out.data();
      for (int32_t x = x0; x <= x1; ++x, px += bpp) {
        const int32_t w = vertical ? columnWeights[size_t(x - box.Left)] : rowWeight;
        for (int32_t c = 0; c < channels; ++c) px[c] = ClampToByte(((255 - w) * back[c] + w * px[c]) / 255);
      }
      BlendRowByMask(dst, out.data(), mask, x1 - x0 + 1, bpp, channels);
    });
  });
}
