/*
 * Prepares and applies the blending used by fills and gradients. A mode code first becomes a
 * lookup table, in one form for colour pixels and another for grey ones. Once a caller has a row
 * of blended values, WeighRow moves the destination toward it by mask and opacity. Where it can,
 * the weighting reduces a pixel to one byte weight for the lane code, and it finishes the
 * remaining pixels one at a time.
 */
#include "color/blend_rules.h"

#include <cstddef>
#include <cstring>

#include "base/byte_lanes.h"
#include "base/pixel_math.h"

namespace BlendRules {

std::vector<int32_t> ColorTable(int32_t code) {
  std::vector<int32_t> table(std::size_t(Utility::kBlendTableSize), 0);
  Utility::BuildBlendTable(table, code);
  return table;
}

std::vector<int32_t> GrayTable(int32_t code) {
  std::vector<int32_t> table(std::size_t(Utility::kBlendTableSize), 0);
  // A grey pixel has equal channels, so the weighted sums compared for darker and lighter colour
  // are 4p and 4t; comparing p with t alone picks the same value.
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

// The per-pixel weights spread over the bytes of each pixel (0 for bytes left alone).
template <int Bpp, int Channels>
const uint8_t* SpreadWeights(const ByteLanes::Forms& lanes, const uint8_t* one, int32_t n, std::vector<uint8_t>& bytes) {
  if (Bpp == 1) return one;
  if (bytes.size() < std::size_t(n) * Bpp) bytes.resize(std::size_t(n) * Bpp);
  if (Bpp == 3) ByteLanes::SpreadThree(lanes, one, n, bytes.data());
  else ByteLanes::SpreadFour(lanes, one, n, Channels == 4 ? 0x01010101u : 0x00010101u, bytes.data());
  return bytes.data();
}

template <int Bpp, int Channels>
void WeighRowOf(const ByteLanes::Forms& lanes, uint8_t* dst, const uint8_t* blended, const uint8_t* mask, const uint8_t* alpha, int32_t constAlpha,
                int32_t n) {
  // One weight a pixel: a product with a factor 255 is the other factor over 255,
  // which the 16-bit blend gives exactly; the few pixels where both factors are
  // partial are written here and weighted 0 below.
  thread_local std::vector<uint8_t> ones, spread;
  // Applies both factors at once: mask 128 and opacity 100 give w = 12800, so a byte 10 moving
  // toward 210 gains 200 * 12800 / 65025 = 39 and becomes 49.
  auto partial = [&](int32_t i, int32_t w) {
    uint8_t* d = dst + std::size_t(i) * Bpp;
    const uint8_t* b = blended + std::size_t(i) * Bpp;
    for (int c = 0; c < Channels; ++c) d[c] = uint8_t(Weigh(d[c], b[c], w));
  };
  const uint8_t* one = nullptr;
  if (!alpha && constAlpha == 0) return;  // every weight 0
  // With opacity 255 the mask itself serves as the weights, without a copy; with no mask the
  // constant fills the row. Here and below constAlpha is cut to a byte, so it must lie in 0 to
  // 255.
  if (!alpha && (!mask || constAlpha == 255)) {
    if (mask) {
      one = mask;
    } else {
      // The buffers only grow and stay with the thread, so bytes past n may be left from a longer
      // row.
      if (ones.size() < std::size_t(n)) ones.resize(std::size_t(n));
      std::memset(ones.data(), constAlpha, std::size_t(n));
      one = ones.data();
    }
  } else {
    if (ones.size() < std::size_t(n)) ones.resize(std::size_t(n));
    uint8_t* o = ones.data();
    if (!mask) {
      std::memcpy(o, alpha, std::size_t(n));
    } else if (!alpha) {
      // A constant opacity: full pixels take it, partial ones are done here.
      const uint8_t a = uint8_t(constAlpha);
      for (int32_t i = 0; i < n; ++i) o[i] = mask[i] == 255 ? a : 0;
      for (int32_t i = 0; i < n; ++i)
        if (mask[i] != 0 && mask[i] != 255) partial(i, mask[i] * constAlpha);
    } else {
      for (int32_t i = 0; i < n; ++i) {
        const int32_t m = mask[i], a = alpha[i];
        int32_t w = 0;
        if (m == 255) w = a;
        else if (a == 255) w = m;
        else if (m != 0 && a != 0) partial(i, m * a);
        o[i] = uint8_t(w);
      }
    }
    one = o;
  }
  ByteLanes::BlendBytes(lanes, dst, blended, SpreadWeights<Bpp, Channels>(lanes, one, n, spread), std::size_t(n) * Bpp);
}

}  // namespace

void WeighRow(const ByteLanes::Forms& lanes, uint8_t* dst, const uint8_t* blended, const uint8_t* mask,
              const uint8_t* alpha, int32_t constAlpha, int32_t n, int bpp, int channels) {
  // A bpp other than 1 or 3 is handled as four bytes, where channels 3 leaves the fourth byte
  // alone.
  if (bpp == 1) WeighRowOf<1, 1>(lanes, dst, blended, mask, alpha, constAlpha, n);
  else if (bpp == 3) WeighRowOf<3, 3>(lanes, dst, blended, mask, alpha, constAlpha, n);
  else if (channels == 3) WeighRowOf<4, 3>(lanes, dst, blended, mask, alpha, constAlpha, n);
  else WeighRowOf<4, 4>(lanes, dst, blended, mask, alpha, constAlpha, n);
}

}  // namespace BlendRules
