// Dream: every channel, alpha included, keeps the darker of itself and its tent blur,
// so dark detail spreads softly into lighter surroundings.
#include <algorithm>

#include "filters/blur_distort/tent_blur.h"
#include "filters/filter_frame.h"
#include "image/cimage.h"

bool CImage::Dream(int32_t& radius) {
  return RunPixelFilter(*this, "梦境", [] {}, [&](int32_t bpp, const platform::Rect& box) {
    // Not clamped: radius 0 (and below) is no blur at all.
    TentBlur::Run(*this, box, bpp, radius, [](auto bytes, const TentBlur::Row& row) {
      constexpr int kBpp = decltype(bytes)::value;
      for (int32_t i = 0; i < row.Count; ++i) {
        const int32_t m = row.Mask ? row.Mask[i] : 255;
        if (m == 0 || (row.Has && !row.Has[i])) continue;
        uint8_t* px = row.Pixels + int64_t(i) * kBpp;
        const uint8_t* blur = row.Blurred + int64_t(i) * kBpp;
        for (int c = 0; c < kBpp; ++c) px[c] = BlendByMask(px[c], std::min(px[c], blur[c]), m);
      }
    });
  });
}
