#pragma once
// The tolerance test of the magic wand and the paint bucket: how much of a pixel the
// selection takes, by its colour's distance from the seed's, a pixel at a time or a whole
// row at a time.
#include <array>
#include <cstdint>

#include "base/simd.h"

namespace wand {

// Weight by distance D (0 ... 510): 0 = not selected, else the mask byte.
using WeightTable = std::array<uint8_t, 511>;

// Hard: 255 up to the tolerance t. Soft: 255 up to t, falling towards 0 at 1.5 x t.
WeightTable MakeWeights(int32_t t, bool antiAlias);

// The weights of an image's pixels (8-bit grey, 24-bit or 32-bit) against one seed.
// The table must outlive it.
class PixelWeights {
 public:
  // bytesPerPixel 1 (grey), 3 or 4 (alpha last); seed points at the seed pixel. The rows
  // take the forms of `level` (Simd::Active() where the run starts).
  PixelWeights(const WeightTable& table, int32_t bytesPerPixel, const uint8_t* seed, Simd::Level level);

  int32_t Bytes() const { return bytes_; }
  // The weight of the pixel at p.
  uint8_t At(const uint8_t* p) const;
  // The weights of the n pixels from p, in out[0 .. n - 1].
  void Row(const uint8_t* p, int32_t n, uint8_t* out) const;

 private:
  const WeightTable& table_;
  int32_t bytes_;
  int32_t b0_, g0_, r0_, a0_;
  // The table as two bounds: 255 up to full_, 0 from none_ on, looked up between.
  int32_t full_, none_;
  // The front of a row in the wide lanes, or null: the pixels it did.
  int32_t (*rowFront_)(const PixelWeights&, const uint8_t* p, int32_t n, uint8_t* out) = nullptr;
  static int32_t RowFrontWide(const PixelWeights& w, const uint8_t* p, int32_t n, uint8_t* out);
};

}  // namespace wand
