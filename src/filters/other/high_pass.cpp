// High pass: each colour channel becomes its difference from the tent blur around it,
// over mid grey. Alpha stays as it is, so an opaque image stays opaque.
#include "filters/tent_blur.h"
#include "filters/filter_captions.h"
#include "filters/filter_frame.h"
#include "image/cimage.h"

bool CImage::HighPass(int32_t& radius) {
  return RunPixelFilter(*this, FilterCaption("HighPass", CaptionAt::Operation), [&] { ClampInPlace(radius, 1, 250); },
                        [&](int32_t bpp, const platform::Rect& box) {
    TentBlur::Run(*this, box, bpp, radius, [](auto bytes, const TentBlur::Row& row) {
      constexpr int kBpp = decltype(bytes)::value;
      constexpr int kChannels = kBpp < 3 ? kBpp : 3;
      TentBlur::ForEachBlurredPixel<kBpp>(row, [&](uint8_t* px, const uint8_t* blur, int32_t m) {
        for (int c = 0; c < kChannels; ++c) px[c] = BlendByMask(px[c], ClampToByte(px[c] - blur[c] + 128), m);
      });
    });
  });
}
