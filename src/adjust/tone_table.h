#pragma once
#include <cmath>
#include <cstdint>

#include "base/pixel_math.h"
#include "image/cimage.h"

// The tone tables every point adjustment ends in, and the table builders that do not
// read the image (the dialogs build their previews from them too).
using ToneTable = CImage::ToneTable;

ToneTable IdentityTable();

// A real channel value as a byte: limited to 0..255 first, then rounded halves to even,
// so no value (not even one that is not a number) reaches an integer conversion
// outside its range. NaN gives 0.
inline uint8_t ToneByte(double v) {
  if (!(v > 0)) return 0;
  if (v >= 255) return 255;
  return uint8_t(RoundHalfEven(v));
}

// Brightness and contrast around a mean luminance.
ToneTable BrightnessContrastTable(int32_t brightness, int32_t contrast, int32_t mean);
// An exposure curve followed by a gamma correction.
ToneTable ExposureTable(int32_t exposureLevel, int32_t gamma);
// Exactly `level` output levels from 0 to 255 (level limited to 2..256).
ToneTable PosterizeTable(int32_t level);
// The running sum of 256 counts over their total, scaled to 0..255.
ToneTable EqualizeTable(const int64_t counts[256], int64_t total);
