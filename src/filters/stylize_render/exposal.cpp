// Solarize: colour values of 128 and more are inverted, smaller ones kept, so the result
// never exceeds 127. Each channel depends on itself only: the pixels change in place.
#include <vector>

#include "filters/filter_frame.h"
#include "image/cimage.h"

bool CImage::Exposal() {
  return RunFilter(*this, "曝光过度", [&] {
    const int32_t bpp = FilterBytesPerPixel(*this);
    if (bpp == 0) return true;
    const int32_t channels = bpp == 1 ? 1 : 3;
    uint8_t solar[256];
    for (int32_t v = 0; v < 256; ++v) solar[v] = uint8_t(v < 128 ? v : 255 - v);
    ForEachSelectedRow(*this, RowOrder::Bands, [&](int32_t y, int32_t x0, int32_t x1, const uint8_t* mask) {
      const int32_t count = x1 - x0 + 1;
      uint8_t* p = Pointer() + int64_t(y) * Stride() + int64_t(x0) * bpp;
      if (!mask) {
        for (int32_t i = 0; i < count; ++i, p += bpp)
          for (int32_t c = 0; c < channels; ++c) p[c] = solar[p[c]];
        return;
      }
      thread_local std::vector<uint8_t> result;
      result.resize(size_t(count) * size_t(bpp));
      for (int32_t i = 0; i < count; ++i)
        for (int32_t c = 0; c < channels; ++c) result[size_t(i) * bpp + c] = solar[p[size_t(i) * bpp + c]];
      BlendRowByMask(p, result.data(), mask, count, bpp, channels);
    });
    return true;
  });
}
