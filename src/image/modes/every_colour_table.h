#pragma once
#include <bit>
#include <cstdint>
#include <cstring>

// A byte for every 24-bit colour, so a pixel costs one look-up. The table is 16 MB: it
// pays on large pictures whose neighbouring pixels have close colours, where the table's
// lines in use stay in the cache; on a picture of scattered colours nearly every look-up
// would miss, and the per-pixel sums are faster.
namespace ModeGray {

inline constexpr uint32_t kEveryColour = uint32_t(1) << 24;

// The 3 bytes at p (blue, green, red) read as one little-endian word, red << 16 |
// green << 8 | blue; reads 4 bytes where wholeWord is set.
inline uint32_t ColourWord(const uint8_t* p, bool wholeWord) {
  if constexpr (std::endian::native == std::endian::little) {
    if (wholeWord) {
      uint32_t v;
      std::memcpy(&v, p, 4);
      return v & (kEveryColour - 1);
    }
  }
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
}

// Where a colour word's byte lies in the table: its bits reordered so that a 64-byte
// line holds a cube of 4 x 4 x 4 colours and a 4 KB page one of 16 x 16 x 16. Nearby
// pixels of a photo differ a little in all three channels at once; in word order each
// step of red is 64 KB away, and a row's look-ups spread over far more lines than the
// first-level cache holds.
//   slot bits  0-5: blue, green, red bits 0-1;  6-11: blue, green, red bits 2-3;
//   12-23: blue, green, red bits 4-7.
inline constexpr uint32_t ColourSlot(uint32_t word) {
  const uint32_t low = word & 0x030303u;
  return ((low | low >> 6 | low >> 12) & 0x3Fu) | (word << 4 & 0xC0u) | (word >> 2 & 0x300u) |
         (word >> 8 & 0xC00u) | (word << 8 & 0xF000u) | (word << 4 & 0xF0000u) | (word & 0xF00000u);
}

// Whether a picture of 3- or 4-byte (blue, green, red first) pixels is worth the table:
// a large picture of which a few stretches touch few of the table's lines.
bool EveryColourTablePays(const uint8_t* pixels, int32_t width, int32_t height, int32_t stride,
                          int32_t bytesPerPixel);

// A row through the table: 24-bit pixels, or 32-bit ones looked up by their colour alone;
// the latter returns whether every pixel was opaque (the others are the caller's).
void EveryColourRow24(const uint8_t* table, const uint8_t* src, int32_t width, uint8_t* dst);
bool EveryColourRow32(const uint8_t* table, const uint8_t* src, int32_t width, uint8_t* dst);

}  // namespace ModeGray
