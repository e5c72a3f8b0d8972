// High pass: each colour channel becomes its difference from the tent blur around it,
// over mid grey. Alpha stays as it is, so an opaque image stays opaque.
#include "filters/blur_distort/tent_blur.h"
#include "filters/filter_frame.h"
#include "image/cimage.h"

bool CImage::HighPass(int32_t& radius) {
  return RunPixelFilter(*this, "高反差保留", [&] { ClampInPlace(radius, 1, 250); },
                        [&](int32_t bpp, const platform::Rect& box) {
    TentBlur::Run(*this, box, bpp, radius, [](auto bytes, const TentBlur::Row& row) {
      constexpr int kBpp = decltype(bytes)::value;
      constexpr int kChannels = kBpp < 3 ? kBpp : 3;
      for (int32_t i = 0; i < row.Count; ++i) {
        const int32_t m = row.Mask ? row.Mask[i] : 255;
        if (m == 0 || (row.Has && !row.Has[i])) continue;
        uint8_t* px = row.Pixels + int64_t(i) * kBpp;
        const uint8_t* blur = row.Blurred + int64_t(i) * kBpp;
        for (int c = 0; c < kChannels; ++c) px[c] = BlendByMask(px[c], ClampToByte(px[c] - blur[c] + 128), m);
      }
    });
  });
}
