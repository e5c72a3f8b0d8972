/*
 * Builds a 256-entry tone table from a brightness, a contrast and the mean luminance of the
 * counted pixels, the pivot the contrast turns about. The mean comes first, because every entry
 * depends on it.
 */
#include <optional>

#include "adjust/tone_counts.h"
#include "adjust/tone_step.h"

ToneTable BrightnessContrastTable(int32_t brightness, int32_t contrast, int32_t mean) {
  const double b = brightness, m = mean;
  ToneTable t;
  for (int32_t i = 0; i < 256; ++i) {
    double v;
    // The steepening below divides by 100 - contrast, so 100 is a case of its own: a threshold at
    // the mean.
    if (contrast == 100) {
      v = Clamp(i + b, 0.0, 255.0) > m ? 255 : 0;
    } else if (contrast < 0) {
      // Flattening works on the tone itself; the brightness is added after it.
      const double d = Clamp(i + double(int64_t(contrast) * (int64_t(i) - mean)) / 100, 0.0, 255.0);
      v = d + b;
    } else {
      // Steepening works on the brightened tone, around the mean.
      v = Clamp(i + b, 0.0, 255.0);
      // Contrast 50 gives a factor of 100, which doubles the distance from the mean: 150 about 100
      // becomes 200.
      v = v + (10000 / (100.0 - contrast) - 100) * (v - m) / 100;
    }
    t[size_t(i)] = ToneByte(v);
  }
  return t;
}

std::optional<ToneTable> BrightnessContrastTableOf(const ToneCounts& counts, int32_t brightness, int32_t contrast) {
  if (counts.Pixels == 0) return std::nullopt;
  int64_t sum = 0;
  for (int32_t v = 0; v < 256; ++v) sum += counts.Luma[size_t(v)] * v;
  const int32_t mean = RoundHalfEven(double(sum) / double(counts.Pixels));
  return BrightnessContrastTable(brightness, contrast, mean);
}

bool CImage::AdjustBrightnessAndContrast(int32_t brightness, int32_t contrast) {
  return RunTableStep(*this, kBrightnessContrastCaption, [&]() -> std::optional<ToneTable> {
    return BrightnessContrastTableOf(CountTones(*this, false), brightness, contrast);
  });
}
