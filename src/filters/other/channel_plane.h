#pragma once
// One channel of an image as a tight plane, for the window statistics that work on one
// byte a pixel, and the way back into the image by the mask.
#include <cstdint>
#include <vector>

#include "filters/window_stats.h"
#include "filters/filter_frame.h"

// Byte c of every pixel, row by row, in `bytes`.
inline binarise::BytePlane ChannelPlane(const CImage& img, int32_t bpp, int32_t c, std::vector<uint8_t>& bytes) {
  const int32_t w = img.Width(), h = img.Height();
  bytes.resize(size_t(w) * size_t(h));
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* px = img.Pointer() + int64_t(y) * img.Stride() + c;
    uint8_t* dst = bytes.data() + int64_t(y) * w;
    for (int32_t x = 0; x < w; ++x) dst[x] = px[int64_t(x) * bpp];
  }
  return {bytes.data(), w, w, h};
}

// values[i] over byte c of pixel (box.Left + i, y), blended by the mask.
inline void BlendChannelRow(CImage& img, int32_t bpp, int32_t c, int32_t y, const platform::Rect& box,
                            const uint8_t* values, const MaskReader& mask) {
  uint8_t* px = img.Pointer() + int64_t(y) * img.Stride() + int64_t(box.Left) * bpp + c;
  for (int32_t x = box.Left; x <= box.Right; ++x, px += bpp) {
    const int32_t m = mask.At(x, y);
    if (m != 0) *px = BlendByMask(*px, values[x - box.Left], m);
  }
}
