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
  // The look-up of a pixel's own colour (channels of 0..255): the searched entry of that
  // very colour when the palette holds one (the lowest index), otherwise the nearest
  // entry of its level colour. The levels alone would turn a palette of the picture's
  // own colours into 16 levels a channel.
  uint8_t LookupByte(int32_t r, int32_t g, int32_t b) const {
    return CellLookup(kPlaced[0][size_t(r)] + kPlaced[1][size_t(g)] + kPlaced[2][size_t(b)], r, g, b);
  }
  // The same for the cube cell k of (r, g, b).
  uint8_t CellLookup(int32_t k, int32_t r, int32_t g, int32_t b) const {
    for (int32_t i = cellStart_[k], end = cellStart_[k + 1]; i < end; ++i)
      if (Equals(cellEntries_[i], r, g, b)) return cellEntries_[i];
    return cube_[k];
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
  // The searched entries of each cube cell whose colour no lower entry has, by index:
  // cellEntries_[cellStart_[k] .. cellStart_[k + 1]).
  uint16_t cellStart_[4097] = {};
  uint8_t cellEntries_[256] = {};
};

}  // namespace ModeIndex
