// Red-eye removal: on pixels whose red stands more than Tolerence above the other two
// channels and whose saturation passes 100 of 255, red drops to NewSaturation % of the
// luminance.
#include "filters/filter_frame.h"
#include "filters/filter_captions.h"
#include "image/cimage.h"

bool CImage::RemoveRedEye(int32_t& tolerence, int32_t& newSaturation) {
  // Written back before the guard: the dialog reads them back even from a refused call.
  ClampInPlace(tolerence, 0, 100);
  ClampInPlace(newSaturation, 0, 100);
  return RunPixelFilter(*this, FilterCaption("RemoveRedEye", CaptionAt::Operation), [] {}, [&](int32_t bpp, const platform::Rect&) {
    if (bpp == 1) return;
    ForEachSelectedRow(*this, RowOrder::Bands, [&](int32_t y, int32_t x0, int32_t x1, const uint8_t* mask) {
      uint8_t* px = Pointer() + int64_t(y) * Stride() + int64_t(x0) * bpp;
      for (int32_t i = 0; i <= x1 - x0; ++i, px += bpp) {
        const int32_t b = px[0], g = px[1], r = px[2];
        const int32_t hi = std::max({b, g, r}), lo = std::min({b, g, r});
        const int32_t s = hi != 0 && hi != lo ? (hi - lo) * 255 / hi : 0;
        if (r - std::max(g, b) <= tolerence || s <= 100) continue;
        const int32_t lum = (b + 2 * g + r) / 4;
        px[2] = BlendByMask(r, newSaturation * lum / 100, mask ? mask[i] : 255);
      }
    });
  });
}
