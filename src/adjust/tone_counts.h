#pragma once
#include <array>
#include <cstdint>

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
