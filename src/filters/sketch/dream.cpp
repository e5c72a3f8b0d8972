// Dream: every channel, alpha included, keeps the darker of itself and its tent blur,
// so dark detail spreads softly into lighter surroundings.
#include <algorithm>

#include "filters/tent_blur.h"
#include "filters/filter_captions.h"
#include "filters/filter_frame.h"
#include "image/cimage.h"

bool CImage::Dream(int32_t& radius) {
  return RunPixelFilter(*this, FilterCaption("Dream", CaptionAt::Operation), [] {}, [&](int32_t bpp, const platform::Rect& box) {
    // Not clamped: radius 0 (and below) is no blur at all.
    TentBlur::Run(*this, box, bpp, radius, [](auto bytes, const TentBlur::Row& row) {
      constexpr int kBpp = decltype(bytes)::value;
      TentBlur::ForEachBlurredPixel<kBpp>(row, [&](uint8_t* px, const uint8_t* blur, int32_t m) {
        for (int c = 0; c < kBpp; ++c) px[c] = BlendByMask(px[c], std::min(px[c], blur[c]), m);
      });
    });
  });
}
