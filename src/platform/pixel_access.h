#pragma once
#include <cstdint>

#include "platform/colors.h"

namespace platform {

// Palette index of pixel x in a row of a 1-, 4- or 8-bit section. The first pixel of
// a byte sits in its most significant bits.
inline uint32_t ReadIndex(const uint8_t* row, int32_t x, int bits) {
  switch (bits) {
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1u;
    case 4: return (x & 1) ? (row[x >> 1] & 0x0Fu) : (row[x >> 1] >> 4);
    default: return row[x];
  }
}

inline void WriteIndex(uint8_t* row, int32_t x, int bits, uint32_t index) {
  switch (bits) {
    case 1: {
      const uint8_t bit = uint8_t(0x80u >> (x & 7));
      if (index & 1u) row[x >> 3] |= bit; else row[x >> 3] &= uint8_t(~bit);
      break;
    }
    case 4:
      if (x & 1) row[x >> 1] = uint8_t((row[x >> 1] & 0xF0u) | (index & 0x0Fu));
      else row[x >> 1] = uint8_t((row[x >> 1] & 0x0Fu) | ((index & 0x0Fu) << 4));
      break;
    default: row[x] = uint8_t(index); break;
  }
}

// Index of the colour-table entry nearest to (r, g, b): least squared distance,
// lowest index on ties. An empty table gives 0.
int NearestColorIndex(const RgbQuad* table, int count, int r, int g, int b);

// 16-bit X1R5G5B5 packing as drawing calls do it: the top five bits of each channel.
inline uint16_t PackRgb555(int r, int g, int b) {
  return uint16_t(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
}
inline void UnpackRgb555(uint16_t v, int& r, int& g, int& b) {
  const int r5 = (v >> 10) & 31, g5 = (v >> 5) & 31, b5 = v & 31;
  r = (r5 << 3) | (r5 >> 2);
  g = (g5 << 3) | (g5 >> 2);
  b = (b5 << 3) | (b5 >> 2);
}

}  // namespace platform
