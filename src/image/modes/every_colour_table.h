#pragma once
#include <bit>
#include <cstdint>
#include <cstring>

// A byte for every 24-bit colour, indexed by a pixel's blue, green and red bytes read as
// one little-endian word (red << 16 | green << 8 | blue), so a pixel costs one look-up.
// The table is 16 MB: it pays on large pictures whose neighbouring pixels have close
// colours, where the table's lines in use stay in the cache; on a picture of scattered
// colours nearly every look-up would miss, and the per-pixel sums are faster.
namespace ModeGray {

inline constexpr uint32_t kEveryColour = uint32_t(1) << 24;

// The table index of the 3 bytes at p; reads 4 bytes where wholeWord is set.
inline uint32_t ColourIndex(const uint8_t* p, bool wholeWord) {
  if constexpr (std::endian::native == std::endian::little) {
    if (wholeWord) {
      uint32_t v;
      std::memcpy(&v, p, 4);
      return v & (kEveryColour - 1);
    }
  }
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
}

// Whether a picture of 3- or 4-byte (blue, green, red first) pixels is worth the table:
// a large picture of which a few stretches touch few of the table's lines.
bool EveryColourTablePays(const uint8_t* pixels, int32_t width, int32_t height, int32_t stride,
                          int32_t bytesPerPixel);

}  // namespace ModeGray
