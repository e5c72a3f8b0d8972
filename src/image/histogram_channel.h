#pragma once
#include <cstdint>

// The Channel argument of CImage::GetHistgramArray. Any other code counts nothing.
namespace HistogramChannel {
constexpr int32_t Blue = 0;
constexpr int32_t Green = 1;
constexpr int32_t Red = 2;
constexpr int32_t AllInOne = 4;    // blue, green and red of each pixel into one histogram
constexpr int32_t Luminosity = 5;  // (red + 2 green + blue) >> 2
constexpr int32_t Separate = 6;    // 768 counts: value + 256 x row, rows blue, green, red
}  // namespace HistogramChannel
