// Unsharp mask: each channel that differs from its tent blur by at least Threshold moves
// away from it by Amount percent of the difference. Alpha of 32-bit images is sharpened
// against the blurred alpha like the colours.
#include <cstdlib>

#include "filters/blur_distort/tent_blur.h"
#include "filters/filter_frame.h"
#include "image/cimage.h"

bool CImage::UnsharpMask(int32_t& amount, int32_t& radius, int32_t& threshold) {
  auto clamp = [&] {
    ClampInPlace(amount, 1, 500);
    ClampInPlace(radius, 1, 250);
    ClampInPlace(threshold, 0, 255);
  };
  return RunPixelFilter(*this, "USM锐化", clamp, [&](int32_t bpp, const platform::Rect& box) {
    const int32_t a = amount, t = threshold;
    TentBlur::Run(*this, box, bpp, radius, [a, t](auto bytes, const TentBlur::Row& row) {
      constexpr int kBpp = decltype(bytes)::value;
      TentBlur::ForEachBlurredPixel<kBpp>(row, [&](uint8_t* px, const uint8_t* blur, int32_t m) {
        for (int c = 0; c < kBpp; ++c) {
          const int32_t old = px[c], diff = old - blur[c];
          if (std::abs(diff) >= t) px[c] = BlendByMask(old, ClampToByte(old + a * diff / 100), m);
        }
      });
    });
  });
}
