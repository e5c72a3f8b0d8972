#pragma once
#include <cstdint>
#include <vector>

#include "image/cimage.h"
#include "image/ops/row_bands.h"
#include "image/pixel_format.h"
#include "image/utility_pixel.h"

// The pixel walks the white balances share: every row of the image, in bands.
namespace white_balance {

// The bytes of a pixel the balances walk: 3 or 4; 0 for the formats they leave alone,
// whose pixels do not hold three colour bytes.
inline int32_t BalanceBytesPerPixel(int32_t format) {
  if (format != PixelFormat24bppRGB && format != PixelFormat32bppARGB) return 0;
  return Utility::GetPixelFormatBits(format) / 8;
}

struct Pixels {
  uint8_t* Bits;
  int64_t Stride;
  int32_t Width, Height, Bpp;
  uint8_t* Row(int32_t y) const { return Bits + y * Stride; }
};

// Runs fn(row pointer, y) over every row in bands and gives each band its own
// accumulator; the band totals are added in band order.
template <class Acc, class RowFn>
Acc SumRows(const Pixels& px, RowFn&& fn) {
  const int32_t per = RowsPerBand(px.Stride);
  std::vector<Acc> parts(size_t((int64_t(px.Height) + per - 1) / per));
  ForEachRowBand(px.Height, px.Stride, [&](int32_t y0, int32_t y1) {
    Acc& acc = parts[size_t(y0 / per)];
    for (int32_t y = y0; y < y1; ++y) fn(px.Row(y), y, acc);
  });
  Acc total{};
  for (const Acc& a : parts) total += a;
  return total;
}

template <class RowFn>
void EachRow(const Pixels& px, RowFn&& fn) {
  ForEachRowBand(px.Height, px.Stride, [&](int32_t y0, int32_t y1) {
    for (int32_t y = y0; y < y1; ++y) fn(px.Row(y), y);
  });
}

// The balances run on pixels that hold three colour bytes, and on nothing else.
inline bool BalancePixels(CImage& img, Pixels& px) {
  px = {img.Pointer(), img.Stride(), img.Width(), img.Height(), BalanceBytesPerPixel(img.PixelFormat())};
  return px.Bits && px.Bpp > 0 && px.Width > 0 && px.Height > 0;
}

}  // namespace white_balance
