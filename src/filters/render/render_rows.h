#pragma once
// The pixel walk of the noise renders: a row's values are made together (the noise sums
// share their work along a row), then each selected pixel takes its own.
#include <cstdint>
#include <vector>

#include "filters/filter_frame.h"
#include "image/cimage.h"

// For every selected row, rowValues(y, x0, n, v) fills v[0 .. n) for the row's pixels x0
// .. x0 + n - 1; then fn(v[i], pixel, m) runs for each pixel of `bpp` bytes with mask
// byte m > 0 (255 without a selection). Rows run in bands: each pixel depends on its own
// old value alone.
template <class Real, class RowValues, class Fn>
void ForEachSelectedPixelOfRows(CImage& img, int32_t bpp, RowValues&& rowValues, Fn&& fn) {
  ForEachSelectedRow(img, RowOrder::Bands, [&](int32_t y, int32_t x0, int32_t x1, const uint8_t* mask) {
    const int32_t n = x1 - x0 + 1;
    thread_local std::vector<Real> values;
    values.resize(size_t(n));
    rowValues(y, x0, n, values.data());
    uint8_t* p = img.Pointer() + int64_t(y) * img.Stride() + int64_t(x0) * bpp;
    for (int32_t i = 0; i < n; ++i, p += bpp) {
      const int32_t m = mask ? mask[i] : 255;
      if (m != 0) fn(values[size_t(i)], p, m);
    }
  });
}
