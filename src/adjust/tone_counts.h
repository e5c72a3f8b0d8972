#pragma once
#include <array>
#include <cstdint>
#include <optional>

#include "image/cimage.h"

// Histograms of an area for the automatic and statistical adjustments, in 64-bit
// counters: a 12-megapixel image already sums past 2^31.
struct ToneCounts {
  std::array<int64_t, 256> Red{}, Green{}, Blue{};
  // (red + 2 x green + blue) \ 4 of colour pixels; the byte of grey pixels.
  std::array<int64_t, 256> Luma{};
  int64_t Pixels = 0;  // pixels counted
};

// Counts the pixels inside the DealRects rectangles, each fully whatever its mask byte
// (every pixel of the image when wholeImage is set). Colour pixels go into Red, Green,
// Blue and Luma; grey pixels into Luma alone; indexed images (4- and 8-bit) always over
// the whole image, through their palette entries, like colour pixels. Other formats
// count nothing.
ToneCounts CountTones(const CImage& img, bool wholeImage);

// The brightness and contrast operation's name, as its step and the status strip show it.
inline constexpr const char* kBrightnessContrastCaption = "亮度对比度";

// The brightness and contrast table of an area with these counts: contrast turns about
// the mean luma of the counted pixels. None when nothing was counted (a 1-bit image, a
// selection beside the image): no mean, and no pixel the table could reach.
std::optional<CImage::ToneTable> BrightnessContrastTableOf(const ToneCounts& counts, int32_t brightness,
                                                           int32_t contrast);
