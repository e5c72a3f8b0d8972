// Shift: every row (orient 0) or every column of the image slides by its own random
// number of pixels, wrapping round at the image's edge; the selected rectangles take the
// slid pixels from a plain copy, blended in by the mask, alpha with the colour.
//
// Draws, before the first pixel: one per row (orient 0) or per column, in index order,
// also for a format left alone: offset = floor(r Amount) - Amount \ 2, in -(Amount \ 2)
// .. Amount - 1 - Amount \ 2 (Amount 1 keeps the picture; 4 gives -2 .. 1, 5 -2 .. 2).
// The rows then run in bands.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "filters/filter_captions.h"
#include "filters/result_rows.h"
#include "filters/filter_frame.h"
#include "filters/pixel_size.h"
#include "image/cimage.h"
#include "platform/rnd.h"

namespace {

constexpr const char* kCaption = FilterCaption("Shift", CaptionAt::Operation);

// v reduced into 0 .. size - 1, as stepping by size until it lies there would.
int32_t Wrapped(int64_t v, int32_t size) {
  const int64_t m = v % size;
  return int32_t(m < 0 ? m + size : m);
}

template <int kBpp>
void Slide(CImage& img, const SourceCopy& src, const std::vector<int32_t>& shift, bool across) {
  const int32_t w = img.Width(), h = img.Height();
  ResultRows::Blend(img, kBpp, kBpp, ResultRows::Walk::Rectangles, [&](int32_t y, int32_t x0, int32_t x1, uint8_t* out) {
    if (across) {
      const uint8_t* row = src.At(0, y);
      int32_t sx = x0 + shift[size_t(y)];
      if (sx >= w) sx -= w;
      for (int32_t x = x0; x <= x1; ++x, out += kBpp) {
        std::memcpy(out, row + int64_t(sx) * kBpp, kBpp);
        if (++sx == w) sx = 0;
      }
      return;
    }
    for (int32_t x = x0; x <= x1; ++x, out += kBpp) {
      int32_t sy = y + shift[size_t(x)];
      if (sy >= h) sy -= h;
      std::memcpy(out, src.At(x, sy), kBpp);
    }
  });
}

}  // namespace

bool CImage::Shift(int32_t amount, int32_t orient) {
  return RunFilter(*this, kCaption, [&] {
    const bool across = orient == 0;
    const int32_t size = across ? Height() : Width(), wrap = across ? Width() : Height();
    // Each offset reduced once into 0 .. wrap - 1: a slide by any amount wraps alike.
    std::vector<int32_t> shift(size_t(std::max(size, 0)));
    for (int32_t& s : shift) {
      const int64_t offset = int64_t(std::floor(platform::Rnd::Next() * amount)) - amount / 2;
      s = wrap > 0 ? Wrapped(offset, wrap) : 0;
    }
    const int32_t bpp = FilterBytesPerPixel(*this);
    if (bpp == 0) return true;
    const SourceCopy src = SourceCopy::Plain(*this);
    ForPixelSize<3, 4, 1>(bpp, [&]<int32_t kBpp>() { Slide<kBpp>(*this, src, shift, across); });
    return true;
  });
}
