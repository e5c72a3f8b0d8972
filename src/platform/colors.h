#pragma once
#include <cstdint>

// Colour forms shared by the platform layer and the image code.
// COLORREF is 0x00BBGGRR (negative values are system colours); ARGB is 0xAARRGGBB.
using COLORREF = int32_t;

namespace platform {

constexpr COLORREF Rgb(int r, int g, int b) {
  return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr uint8_t RedOf(COLORREF c) { return static_cast<uint8_t>(c & 0xFF); }
constexpr uint8_t GreenOf(COLORREF c) { return static_cast<uint8_t>((c >> 8) & 0xFF); }
constexpr uint8_t BlueOf(COLORREF c) { return static_cast<uint8_t>((c >> 16) & 0xFF); }

constexpr uint32_t Argb(uint8_t a, uint8_t r, uint8_t g, uint8_t b) {
  return (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
}

// One entry of a bitmap section's colour table, in memory order.
struct RgbQuad {
  uint8_t Blue = 0;
  uint8_t Green = 0;
  uint8_t Red = 0;
  uint8_t Reserved = 0;
  friend bool operator==(const RgbQuad&, const RgbQuad&) = default;
};

// The imaging library's palette record, room for 256 entries (1032 bytes).
// Flags: 1 has alpha, 2 grey scale. Entries are 0xAARRGGBB.
struct ColorPalette {
  uint32_t Flags = 0;
  uint32_t Count = 0;
  uint32_t Entries[256] = {};
};
static_assert(sizeof(ColorPalette) == 1032, "the palette block is 1032 bytes");

}  // namespace platform

using platform::ColorPalette;
