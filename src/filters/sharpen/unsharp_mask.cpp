// Unsharp mask: each channel that differs from its tent blur by at least Threshold moves
// away from it by Amount percent of the difference. Alpha of 32-bit images is sharpened
// against the blurred alpha like the colours.
#include <cstdlib>

#include "filters/tent_blur.h"
#include "filters/filter_captions.h"
#include "filters/filter_frame.h"
#include "image/cimage.h"

namespace {

// A row where every pixel is selected and has a blurred value, every byte at once.
// Amount x diff / 100 splits into whole hundreds and the rest, (100 q + p) d / 100 =
// q d + trunc(p d / 100) (both parts share the sign of d), which keeps every term in
// 16 bits, where the division by a constant runs on vectors.
void SharpenBytes(uint8_t* __restrict px, const uint8_t* __restrict blur, int64_t n, int32_t amount,
                  int32_t threshold) {
  const int16_t hundreds = int16_t(amount / 100), rest = int16_t(amount % 100), least = int16_t(threshold);
  for (int64_t j = 0; j < n; ++j) {
    const int16_t old = px[j], diff = int16_t(old - blur[j]);
    const int16_t v = int16_t(old + hundreds * diff + int16_t(rest * diff) / 100);
    const int16_t sharpened = v < 0 ? 0 : (v > 255 ? 255 : v);
    px[j] = uint8_t((diff < 0 ? -diff : diff) >= least ? sharpened : old);
  }
}

}  // namespace

bool CImage::UnsharpMask(int32_t& amount, int32_t& radius, int32_t& threshold) {
  auto clamp = [&] {
    ClampInPlace(amount, 1, 500);
    ClampInPlace(radius, 1, 250);
    ClampInPlace(threshold, 0, 255);
  };
  return RunPixelFilter(*this, FilterCaption("UnsharpMask", CaptionAt::Operation), clamp, [&](int32_t bpp, const platform::Rect& box) {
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
