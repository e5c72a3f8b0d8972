#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// Nearest-colour look-up of the indexed conversion. Colours are matched at 16 levels a
// channel: every channel value (with the pattern offsets, -8..262) has a level, and the
// palette is searched once for each of the 16 x 16 x 16 level colours (17 x level),
// least squared distance winning, the lower index on a tie. Palette alpha plays no part.
namespace ModeIndex {

// Offsets of the 4 x 4 pattern dither; pixel (x, y) uses entry (x mod 4) x 4 + (y mod 4).
extern const uint8_t PatternOffset4[16];

class PaletteLookup {
 public:
  // Searches the first `searched` entries of the ARGB palette (at least one).
  PaletteLookup(const std::vector<uint32_t>& palette, int32_t searched);

  static int32_t ChannelLevel(int32_t v) { return kLevels[size_t(v + 8)]; }
  uint8_t Cube(int32_t levelR, int32_t levelG, int32_t levelB) const {
    return cube_[(levelR * 16 + levelG) * 16 + levelB];
  }
  uint8_t Lookup(int32_t r, int32_t g, int32_t b) const {
    return Cube(ChannelLevel(r), ChannelLevel(g), ChannelLevel(b));
  }
  // The same for channels of 0..255, each level read already placed in the cube.
  uint8_t LookupByte(int32_t r, int32_t g, int32_t b) const {
    return cube_[kPlaced[0][size_t(r)] + kPlaced[1][size_t(g)] + kPlaced[2][size_t(b)]];
  }
  const uint8_t* CubeBytes() const { return cube_; }
  // Per cube cell the entry's blue, green and red in the low three bytes and its index
  // in the top one, so that one read gives both.
  const uint32_t* CubeEntries() const { return entries_; }
  // Where each byte's level of channel c (0 red, 1 green, 2 blue) lies in the cube.
  static const uint16_t* Placed(int c) { return kPlaced[size_t(c)].data(); }
  // The colour of an entry, split as blue, green, red.
  const uint8_t* Bgr(uint8_t index) const { return bgr_[index]; }
  bool Equals(uint8_t index, int32_t r, int32_t g, int32_t b) const {
    return bgr_[index][2] == r && bgr_[index][1] == g && bgr_[index][0] == b;
  }

 private:
  static const std::array<uint8_t, 271> kLevels;
  // The level of a byte times 256 (red), 16 (green) and 1 (blue).
  static const std::array<std::array<uint16_t, 256>, 3> kPlaced;
  uint8_t cube_[4096];
  uint32_t entries_[4096];
  uint8_t bgr_[256][3] = {};
};

}  // namespace ModeIndex
