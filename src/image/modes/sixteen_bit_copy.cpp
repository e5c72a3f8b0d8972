#include <array>
#include <vector>

#include "image/modes/bmp16_layout.h"
#include "image/cimage.h"
#include "base/over_white.h"

namespace {

// Field widths and positions of one layout, channels in the order blue, green, red,
// alpha. Alpha width 0: no alpha field.
struct LayoutFields {
  std::array<int, 4> Bits;
  std::array<int, 4> Shift;
  bool FromAlpha;  // colours taken as they are and the alpha byte used
};

constexpr LayoutFields kLayouts[7] = {
    {{5, 5, 5, 0}, {0, 5, 10, 0}, false},   // X1R5G5B5
    {{5, 5, 5, 1}, {0, 5, 10, 15}, true},   // A1R5G5B5
    {{5, 6, 5, 0}, {0, 5, 11, 0}, false},   // R5G6B5
    {{6, 5, 5, 0}, {0, 6, 11, 0}, false},   // R5G5B6
    {{5, 5, 6, 0}, {0, 5, 10, 0}, false},   // R6G5B5
    {{4, 4, 4, 0}, {0, 4, 8, 0}, false},    // X4R4G4B4
    {{4, 4, 4, 4}, {0, 4, 8, 12}, true},    // A4R4G4B4
};

// The 16 x 16 threshold matrix, doubled from 1 x 1 by M2n = 4 Mn + D.
using Matrix16 = std::array<std::array<int32_t, 16>, 16>;  // [y][x]

Matrix16 BuildOrderedMatrix() {
  constexpr int32_t d[2][2] = {{0, 2}, {3, 1}};  // [y][x]
  Matrix16 m{};
  for (int32_t n = 1; n < 16; n *= 2) {
    Matrix16 next{};
    for (int32_t y = 0; y < 2 * n; ++y)
      for (int32_t x = 0; x < 2 * n; ++x) next[y][x] = 4 * m[y % n][x % n] + d[y / n][x / n];
    m = next;
  }
  return m;
}

// Raises c by one step of the kept precision where the threshold lies below its
// dropped fraction.
int32_t OrderedDither(int32_t c, int bits, int32_t t) {
  switch (bits) {
    case 5: return (c <= 247 && t < (c % 8) * 32) ? c + 8 : c;
    case 6: return (c <= 251 && t < (c % 4) * 64) ? c + 4 : c;
    case 4: return (c <= 239 && t < (c % 16) * 16) ? c + 16 : c;
    default: return c;
  }
}

// Error diffusion of one channel: the row array E (indexed -1 .. width) survives from
// row to row; e carries along the row.
class Diffuser {
 public:
  Diffuser(int32_t width, int bits) : e_(size_t(width) + 2, 0), mask_(0xFF & (0xFF << (8 - bits))) {}
  void StartRow() {
    e_[0] = 0;
    carry_ = 0;
  }
  int32_t Quantise(int32_t x, int32_t c) {
    int32_t& here = e_[size_t(x) + 1];
    int32_t& left = e_[size_t(x)];
    int32_t v = c + here + left + 2 * carry_;
    v = v < 0 ? 0 : (v > 255 ? 255 : v);
    const int32_t q = v & mask_;
    const int32_t error = (v - q) / 4;
    left += error;
    here = error;
    carry_ = error;
    return q;
  }

 private:
  std::vector<int32_t> e_;
  int32_t mask_;
  int32_t carry_ = 0;
};

}  // namespace

CImagePtr CImage::ChangeTo16Bmp(int32_t format, int32_t dither) const {
  if (!Pointer() || (pixelFormat_ != PixelFormat24bppRGB && pixelFormat_ != PixelFormat32bppARGB)) return nullptr;
  CImagePtr copy = CImage::New();
  if (!copy->CreateNewImage(width_, height_, 16, 0)) return nullptr;

  const bool is32 = pixelFormat_ == PixelFormat32bppARGB;
  if (format < 0 || format > 6 || dither < Bmp16Dither::None || dither > Bmp16Dither::ErrorDiffusion) return copy;
  const LayoutFields& layout = kLayouts[format];
  // The alpha layouts need an alpha byte; from a 24-bit image they stay all 0.
  if (layout.FromAlpha && !is32) return copy;

  const int channels = layout.Bits[3] > 0 ? 4 : 3;
  const bool ditherAlpha = layout.Bits[3] > 1;  // a 1-bit alpha is taken as it is
  const Matrix16 matrix = dither == Bmp16Dither::Ordered ? BuildOrderedMatrix() : Matrix16{};
  std::vector<Diffuser> diffusers;
  if (dither == Bmp16Dither::ErrorDiffusion)
    for (int c = 0; c < channels; ++c) diffusers.emplace_back(width_, layout.Bits[c]);

  const int bpp = is32 ? 4 : 3;
  for (int32_t y = 0; y < height_; ++y) {
    const uint8_t* src = Pointer() + int64_t(y) * stride_;
    uint8_t* dst = copy->Pointer() + int64_t(y) * copy->Stride();
    for (Diffuser& d : diffusers) d.StartRow();
    for (int32_t x = 0; x < width_; ++x) {
      const uint8_t* p = src + int64_t(x) * bpp;
      int32_t value[4] = {p[0], p[1], p[2], is32 ? p[3] : 255};
      if (is32 && !layout.FromAlpha)
        for (int c = 0; c < 3; ++c) value[c] = OverWhite(value[c], value[3]);

      uint32_t word = 0;
      for (int c = 0; c < channels; ++c) {
        const int bits = layout.Bits[c];
        int32_t v = value[c];
        if (c < 3 || ditherAlpha) {
          if (dither == Bmp16Dither::Ordered)
            v = OrderedDither(v, bits, matrix[y % 16][x % 16]);
          else if (dither == Bmp16Dither::ErrorDiffusion)
            v = diffusers[size_t(c)].Quantise(x, v);
        }
        word |= uint32_t(v >> (8 - bits)) << layout.Shift[c];
      }
      // Little-endian words, whatever the machine.
      dst[x * 2] = uint8_t(word);
      dst[x * 2 + 1] = uint8_t(word >> 8);
    }
  }
  return copy;
}
