// Lens flare: rings around the light point and reflections along the line through the
// image's middle brighten every selected pixel of a 24-bit or 32-bit image. Each pixel
// depends on its own old value only, so the rows run in bands in place.
#include <algorithm>
#include <cmath>

#include "filters/filter_frame.h"
#include "filters/filter_captions.h"
#include "filters/render/flare_elements.h"
#include "image/cimage.h"

using namespace flare;

bool CImage::LenFlares(int32_t pointX, int32_t pointY, int32_t scaleXY) {
  return RunFilter(*this, FilterCaption("LenFlares", CaptionAt::Operation), [&] {
    const int32_t bpp = FilterBytesPerPixel(*this);
    // Grey pictures have one byte a pixel where the flare writes three.
    if (bpp != 3 && bpp != 4) return true;
    const RingSizes rings = RingSizesOf(Width(), scaleXY);
    const Reflections refl = DrawFlareElement(pointX, pointY, Width(), Height(), rings.Reflections);
    // Past this squared distance no ring reaches: the pixel's distance need not be taken.
    const double ringReach2 = RingReach2(rings);
    const int64_t beyondRings =
        std::max({int64_t(0), rings.Centre, rings.Glow, rings.Inner, rings.Outer, rings.Halo}) * 2 + 8;
    ForEachSelectedRow(*this, RowOrder::Bands, [&](int32_t y, int32_t x0, int32_t x1, const uint8_t* mask) {
      const RowReflections row = ReflectionsOfRow(refl, y);
      const double ly = double(y) - pointY;
      uint8_t* p = Pointer() + int64_t(y) * Stride() + int64_t(x0) * bpp;
      for (int32_t x = x0; x <= x1; ++x, p += bpp) {
        const int32_t m = mask ? mask[x - x0] : 255;
        if (m == 0) continue;
        const double lx = double(x) - pointX;
        const double d2 = lx * lx + ly * ly;
        const int64_t dist = d2 < ringReach2 ? RoundHalfEven64(std::sqrt(d2)) : beyondRings;
        uint8_t lit[3] = {p[0], p[1], p[2]};
        LightPixel(lit, x, dist, rings, refl, row);
        for (int32_t k = 0; k < 3; ++k) p[k] = BlendByMask(p[k], lit[k], m);
      }
    });
    return true;
  });
}
