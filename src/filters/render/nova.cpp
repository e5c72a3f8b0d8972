// Nova: a core that fades with the distance from the centre and spokes of random
// brightness and hue, painted over every selected pixel of a 24-bit or 32-bit image. The
// spokes are drawn first; each pixel then depends on its own old value only, so the rows
// run in bands in place.
#include <algorithm>

#include "filters/filter_frame.h"
#include "filters/filter_captions.h"
#include "filters/render/nova_spokes.h"
#include "image/cimage.h"

namespace {

// The dialog offers up to 1024 spokes; the tables of many more would only fill memory.
constexpr int32_t kMostSpokes = 65536;

}  // namespace

bool CImage::Nova(COLORREF color, int32_t radius, int32_t spokeAmount, int32_t randomHue, int32_t centerX,
                  int32_t centerY) {
  RunFilter(*this, FilterCaption("Nova", CaptionAt::Operation), [&] {
    const int32_t bpp = FilterBytesPerPixel(*this);
    // Grey pictures have one byte a pixel where the nova writes three.
    if (bpp != 3 && bpp != 4) return false;
    const nova::Spokes spokes = nova::DrawSpokes(color, Clamp(spokeAmount, 1, kMostSpokes), randomHue);
    const double r = std::max(radius, 1);
    const rowlanes::RowForms rows = rowlanes::RowFormsAt(Simd::Active());
    ForEachSelectedRow(*this, RowOrder::Bands, [&](int32_t y, int32_t x0, int32_t x1, const uint8_t* mask) {
      uint8_t* p = Pointer() + int64_t(y) * Stride() + int64_t(x0) * bpp;
      nova::NovaRow(spokes, x0, x1, centerX, r, (double(y) - centerY) / r, mask, p, bpp, rows);
    });
    return false;
  });
  return false;
}
