#pragma once
#include <cstdint>

// The choice of a pixel loop by the size of a pixel. The loops are templated on the
// bytes a pixel, so that the channel offsets are constants; an operation lists the sizes
// it has a loop for and writes the loop once, as a template lambda:
//   ForPixelSize<3, 4, 1>(bpp, [&]<int32_t kBpp>() { Rows<kBpp, kBpp == 4>(img, src); });
// fn runs for the one listed size equal to bpp; the result says whether one was, so
// that the caller can take another path for a size without a loop.
template <int32_t... kSizes, class Fn>
bool ForPixelSize(int32_t bpp, Fn&& fn) {
  return ((bpp == kSizes && (static_cast<void>(fn.template operator()<kSizes>()), true)) || ...);
}

// The colour channels of a pixel of `bpp` bytes: the alpha byte of a 32-bit pixel is not one.
constexpr int32_t ColourChannels(int32_t bpp) { return bpp == 4 ? 3 : bpp; }
