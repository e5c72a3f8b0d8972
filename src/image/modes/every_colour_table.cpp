#include "image/modes/every_colour_table.h"

#include <algorithm>
#include <vector>

namespace ModeGray {

namespace {

// Below this a picture converts in a few milliseconds, less than the table takes to make.
constexpr int64_t kLargePicture = int64_t(1) << 22;
// Stretches of this many pixels may touch at most a quarter as many 64-byte lines of the
// table: past that the look-ups miss the cache more often than the sums cost.
constexpr int32_t kStretch = 16384;
constexpr int32_t kMostLines = kStretch / 4;
constexpr uint32_t kLines = kEveryColour / 64;

}  // namespace

bool EveryColourTablePays(const uint8_t* pixels, int32_t width, int32_t height, int32_t stride,
                          int32_t bytesPerPixel) {
  if (width <= 0 || int64_t(width) * height < kLargePicture) return false;
  std::vector<uint64_t> seen(kLines / 64);
  // Stretches at a quarter, half and three quarters of the height, each running on
  // across rows from its first.
  for (int32_t part = 1; part <= 3; ++part) {
    std::fill(seen.begin(), seen.end(), 0);
    int32_t lines = 0, y = int32_t(int64_t(height) * part / 4), x = 0;
    for (int32_t i = 0; i < kStretch && y < height; ++i) {
      const uint32_t line = ColourIndex(pixels + int64_t(y) * stride + int64_t(x) * bytesPerPixel, false) / 64;
      uint64_t& word = seen[line / 64];
      const uint64_t bit = uint64_t(1) << (line % 64);
      lines += (word & bit) == 0;
      word |= bit;
      if (++x == width) x = 0, ++y;
    }
    if (lines > kMostLines) return false;
  }
  return true;
}

}  // namespace ModeGray
