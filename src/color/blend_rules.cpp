#include "color/blend_rules.h"

#include <cstddef>

#include "base/pixel_math.h"

namespace BlendRules {

std::vector<int32_t> ColorTable(int32_t code) {
  std::vector<int32_t> table(std::size_t(Utility::kBlendTableSize), 0);
  Utility::BuildBlendTable(table, code);
  return table;
}

std::vector<int32_t> GrayTable(int32_t code) {
  std::vector<int32_t> table(std::size_t(Utility::kBlendTableSize), 0);
  switch (code) {
    case DarkerColor: Utility::BuildBlendTable(table, 3); break;   // darken
    case LighterColor: Utility::BuildBlendTable(table, 9); break;  // lighten
    case Hue:
    case Saturation:
    case Color:
      for (int32_t t = 0; t < 256; ++t)
        for (int32_t b = 0; b < 256; ++b) table[std::size_t(Utility::BlendTableIndex(t, b))] = b;
      break;
    case Luminosity: Utility::BuildBlendTable(table, 0); break;  // the top value
    default: Utility::BuildBlendTable(table, code); break;
  }
  return table;
}

namespace {

// dst[j] = BlendByMaskFast(dst[j], blended[j], w[j]), sixteen bytes at a time where the
// compiler can.
void BlendBytes(uint8_t* dst, const uint8_t* blended, const uint8_t* w, std::size_t bytes) {
  for (std::size_t j = 0; j < bytes; ++j) dst[j] = BlendByMaskFast(dst[j], blended[j], w[j]);
}

template <int Bpp, int Channels>
void WeighRowOf(uint8_t* dst, const uint8_t* blended, const uint8_t* mask, const uint8_t* alpha, int32_t constAlpha,
                int32_t n) {
  // One weight per byte: a product with a factor 255 is the other factor over 255,
  // which the 16-bit blend gives exactly; the few pixels where both factors are
  // partial are written here and weighted 0 below.
  thread_local std::vector<uint8_t> weights;
  const std::size_t bytes = std::size_t(n) * Bpp;
  if (weights.size() < bytes) weights.resize(bytes);
  uint8_t* w = weights.data();
  auto put = [&](int32_t i, int32_t one) {
    uint8_t* wp = w + std::size_t(i) * Bpp;
    for (int c = 0; c < Channels; ++c) wp[c] = uint8_t(one);
    for (int c = Channels; c < Bpp; ++c) wp[c] = 0;
  };
  if (!mask) {
    if (alpha)
      for (int32_t i = 0; i < n; ++i) put(i, alpha[i]);
    else
      for (int32_t i = 0; i < n; ++i) put(i, constAlpha);
    BlendBytes(dst, blended, w, bytes);
    return;
  }
  for (int32_t i = 0; i < n; ++i) {
    const int32_t m = mask[i], a = alpha ? alpha[i] : constAlpha;
    int32_t one = 0;
    if (m == 255) one = a;
    else if (a == 255) one = m;
    else if (m != 0 && a != 0) {
      uint8_t* d = dst + std::size_t(i) * Bpp;
      const uint8_t* b = blended + std::size_t(i) * Bpp;
      for (int c = 0; c < Channels; ++c) d[c] = uint8_t(Weigh(d[c], b[c], m * a));
    }
    put(i, one);
  }
  BlendBytes(dst, blended, w, bytes);
}

}  // namespace

void WeighRow(uint8_t* dst, const uint8_t* blended, const uint8_t* mask, const uint8_t* alpha, int32_t constAlpha,
              int32_t n, int bpp, int channels) {
  if (bpp == 1) WeighRowOf<1, 1>(dst, blended, mask, alpha, constAlpha, n);
  else if (bpp == 3) WeighRowOf<3, 3>(dst, blended, mask, alpha, constAlpha, n);
  else if (channels == 3) WeighRowOf<4, 3>(dst, blended, mask, alpha, constAlpha, n);
  else WeighRowOf<4, 4>(dst, blended, mask, alpha, constAlpha, n);
}

}  // namespace BlendRules
