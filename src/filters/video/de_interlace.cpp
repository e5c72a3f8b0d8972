// De-interlace: the rows of one field are rebuilt from the other field, by copying the
// neighbouring row or averaging the rows above and below. Every byte of a pixel is
// rebuilt, alpha too. The rows read belong to the other field, which is never written,
// so the image itself is the source.
#include <vector>

#include "filters/filter_frame.h"
#include "filters/filter_captions.h"
#include "image/cimage.h"

bool CImage::DeInterlace(bool& even, bool& copy) {
  return RunPixelFilter(*this, FilterCaption("DeInterlace", CaptionAt::Operation), [] {}, [&](int32_t bpp, const platform::Rect&) {
    const bool odd = even, copying = copy;  // "even field kept" rebuilds the odd rows
    const int32_t h = Height();
    ForEachSelectedRow(*this, RowOrder::Bands, [&](int32_t y, int32_t x0, int32_t x1, const uint8_t* mask) {
      if ((y % 2 == 1) != odd) return;
      // Copying the row below has none for the last row.
      if (copying && !odd && y == h - 1) return;
      const int64_t at = int64_t(x0) * bpp, count = int64_t(x1 - x0 + 1) * bpp;
      uint8_t* dst = Pointer() + int64_t(y) * Stride() + at;
      const uint8_t* above = y > 0 ? dst - Stride() : dst;
      const uint8_t* below = y < h - 1 ? dst + Stride() : dst;
      thread_local std::vector<uint8_t> out;
      out.resize(size_t(count));
      for (int64_t i = 0; i < count; ++i)
        out[size_t(i)] = copying ? (odd ? above[i] : below[i]) : uint8_t((above[i] + below[i]) / 2);
      BlendRowByMask(dst, out.data(), mask, x1 - x0 + 1, bpp, bpp);
    });
  });
}
