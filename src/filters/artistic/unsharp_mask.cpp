// Unsharp mask: each channel that differs from its tent blur by at least Threshold moves
// away from it by Amount percent of the difference. Alpha of 32-bit images is sharpened
// against the blurred alpha like the colours.
#include <cstdlib>

#include "filters/blur_distort/tent_blur.h"
#include "filters/filter_frame.h"
#include "image/cimage.h"

namespace {

// A row where every pixel is selected and has a blurred value, every byte at once.
void SharpenBytes(uint8_t* __restrict px, const uint8_t* __restrict blur, int64_t n, int32_t amount,
                  int32_t threshold) {
  for (int64_t j = 0; j < n; ++j) {
    const int32_t old = px[j], diff = old - blur[j];
    // |amount x diff| < 2^24, so the single-precision quotient truncates to the exact
    // integer one, and runs on vectors where the integer division does not.
    const int32_t v = old + int32_t(float(amount * diff) / 100.0f);
    const uint8_t sharpened = uint8_t(v < 0 ? 0 : (v > 255 ? 255 : v));
    px[j] = (diff < 0 ? -diff : diff) >= threshold ? sharpened : uint8_t(old);
  }
}

}  // namespace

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
      if (!row.Mask && !row.Has) {
        SharpenBytes(row.Pixels, row.Blurred, int64_t(row.Count) * kBpp, a, t);
        return;
      }
      TentBlur::ForEachBlurredPixel<kBpp>(row, [&](uint8_t* px, const uint8_t* blur, int32_t m) {
        for (int c = 0; c < kBpp; ++c) {
          const int32_t old = px[c], diff = old - blur[c];
          if (std::abs(diff) >= t) px[c] = BlendByMask(old, ClampToByte(old + a * diff / 100), m);
        }
      });
    });
  });
}
