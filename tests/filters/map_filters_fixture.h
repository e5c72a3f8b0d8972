#pragma once
// Map pictures for the filters driven by a second picture, and the map as those filters
// must see it, worked out here on its own: stretched, each pixel takes the picture's
// pixel under its centre; tiled, the picture repeats from the top-left corner.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "image/cimage.h"

namespace maptest {

// A picture of `bits` per pixel whose bytes are value(x, y, k).
inline CImagePtr MakeMap(int32_t w, int32_t h, int32_t bits, const std::function<uint8_t(int32_t, int32_t, int32_t)>& value) {
  CImagePtr m = CImage::New();
  EXPECT_TRUE(m->CreateNewImage(w, h, bits, 0));
  const int32_t bpp = bits / 8;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      for (int32_t k = 0; k < bpp; ++k) m->Pointer()[int64_t(y) * m->Stride() + x * bpp + k] = value(x, y, k);
  return m;
}

// Byte k of the map pixel that image pixel (x, y) of a w x h image reads.
inline uint8_t MapByte(const CImage& map, int32_t w, int32_t h, bool stretch, int32_t x, int32_t y, int32_t k) {
  const int32_t mw = map.Width(), mh = map.Height(), bpp = map.PixelFormat() == PixelFormat24bppRGB ? 3 : 1;
  const int32_t mx = stretch ? int32_t((int64_t(2 * x + 1) * mw) / (2 * int64_t(w))) : x % mw;
  const int32_t my = stretch ? int32_t((int64_t(2 * y + 1) * mh) / (2 * int64_t(h))) : y % mh;
  return map.Pointer()[int64_t(my) * map.Stride() + mx * bpp + k];
}

}  // namespace maptest
