#pragma once
#include <bit>
#include <cstdint>
#include <cstring>

#include "base/simd.h"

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
// first-level cache holds. Two exchanges of bit fields make the order:
//   slot bits 0-1 blue 0-1, 2-3 green 0-1, 4-5 red 0-1 (a line);
//   6-7 red 2-3, 8-9 blue 2-3, 10-11 green 2-3 (a page); 12-15 green 4-7, 16-19 blue 4-7,
//   20-23 red 4-7. Bits 24 and up of the word play no part.
inline constexpr uint32_t ColourSlot(uint32_t word) {
  const uint32_t t = (word >> 6 ^ word) & 0x0Cu;  // green 0-1 with blue 2-3
  word ^= t | t << 6;
  const uint32_t u = (word >> 12 ^ word) & 0xF0u;  // red 0-3 with blue 4-7
  return (word ^ (u | u << 12)) & (kEveryColour - 1);
}

// Whether a picture of 3- or 4-byte (blue, green, red first) pixels is worth the table:
// a large picture of which a few stretches touch few of the table's lines.
bool EveryColourTablePays(const uint8_t* pixels, int32_t width, int32_t height, int32_t stride,
                          int32_t bytesPerPixel);

// The fronts of the rows in the wide lanes, filled once where a conversion starts (null
// where the level offers none): each returns the first pixel it left, Row32 whether every
// pixel it did is opaque.
struct EveryColourForms {
  int32_t (*Row24)(const uint8_t* table, const uint8_t* src, int32_t width, uint8_t* dst) = nullptr;
  int32_t (*Row32)(const uint8_t* table, const uint8_t* src, int32_t width, uint8_t* dst, bool& opaque) = nullptr;
};
EveryColourForms EveryColourFormsAt(Simd::Level level);

// A row through the table: 24-bit pixels, or 32-bit ones looked up by their colour alone;
// the latter returns whether every pixel was opaque (the others are the caller's).
void EveryColourRow24(const EveryColourForms& forms, const uint8_t* table, const uint8_t* src, int32_t width,
                      uint8_t* dst);
bool EveryColourRow32(const EveryColourForms& forms, const uint8_t* table, const uint8_t* src, int32_t width,
                      uint8_t* dst);

}  // namespace ModeGray
