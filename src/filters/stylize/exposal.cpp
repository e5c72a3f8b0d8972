// Solarize: colour values of 128 and more are inverted, smaller ones kept, so the result
// never exceeds 127. Each channel depends on itself only: the pixels change in place.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "filters/filter_frame.h"
#include "filters/filter_captions.h"
#include "image/cimage.h"

namespace {

// 255 - v from 128 on, v below: the smaller of v and its inverse.
inline uint8_t Solar(uint8_t v) { return std::min<uint8_t>(v, uint8_t(255 - v)); }

// The colour bytes of n pixels from p solarized into q (which may be p); with four bytes
// a pixel the fourth keeps its value. Written byte by byte without a table, so the
// vectoriser takes whole registers of bytes.
void SolarizeRun(const uint8_t* p, uint8_t* q, int32_t n, int32_t bpp) {
  const int64_t bytes = int64_t(n) * bpp;
  if (bpp == 4) {
    for (int64_t i = 0; i < bytes; ++i) q[i] = (i & 3) == 3 ? p[i] : Solar(p[i]);
  } else {
    for (int64_t i = 0; i < bytes; ++i) q[i] = Solar(p[i]);
  }
}

}  // namespace

bool CImage::Exposal() {
  return RunFilter(*this, FilterCaption("Exposal", CaptionAt::Operation), [&] {
    const int32_t bpp = FilterBytesPerPixel(*this);
    if (bpp == 0) return true;
    const int32_t channels = bpp == 1 ? 1 : 3;
    ForEachSelectedRow(*this, RowOrder::Bands, [&](int32_t y, int32_t x0, int32_t x1, const uint8_t* mask) {
      const int32_t count = x1 - x0 + 1;
      uint8_t* p = Pointer() + int64_t(y) * Stride() + int64_t(x0) * bpp;
      if (!mask) {
        SolarizeRun(p, p, count, bpp);
        return;
      }
      thread_local std::vector<uint8_t> result;
      result.resize(size_t(count) * size_t(bpp));
      SolarizeRun(p, result.data(), count, bpp);
      BlendRowByMask(p, result.data(), mask, count, bpp, channels);
    });
    return true;
  });
}
