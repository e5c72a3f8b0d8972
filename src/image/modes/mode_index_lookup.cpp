/*
 * Fills the tables a PaletteLookup answers from. Channel values are first reduced to 16 levels,
 * then the constructor searches the palette once for each of the 4096 level colours. It also sorts
 * the distinct searched colours into the cells they fall in, so CellLookup can prefer an exact
 * match to the cell's nearest entry. The constructor's steps build on each other: colours, nearest
 * entries, cell lists, packed entries.
 */
#include "image/modes/mode_index_lookup.h"

#include "platform/colors.h"
#include "platform/pixel_access.h"

namespace ModeIndex {

const uint8_t PatternOffset4[16] = {1, 9, 3, 11, 13, 5, 15, 7, 4, 12, 2, 10, 16, 8, 14, 6};

namespace {
// Nearest integer to v / 17 for v = -8..262 (never a half), clamped to 0..15.
constexpr std::array<uint8_t, 271> MakeLevels() {
  std::array<uint8_t, 271> t{};
  for (int32_t v = -8; v <= 262; ++v) {
    // Adding half of 17 before dividing rounds to nearest: 8 gives 33 / 34 = 0, 9 gives 35 / 34 =
    // 1.
    const int32_t n = v < 0 ? 0 : (2 * v + 17) / 34;
    t[size_t(v + 8)] = uint8_t(n > 15 ? 15 : n);
  }
  return t;
}
}  // namespace

const std::array<uint8_t, 271> PaletteLookup::kLevels = MakeLevels();

namespace {
// The three parts fill separate bits, so their sum is the cell: (200, 100, 50) has levels 12, 6, 3
// and lands at 3072 + 96 + 3 = 3171.
constexpr std::array<std::array<uint16_t, 256>, 3> MakePlaced() {
  std::array<std::array<uint16_t, 256>, 3> p{};
  const std::array<uint8_t, 271> levels = MakeLevels();
  for (size_t v = 0; v < 256; ++v) {
    p[0][v] = uint16_t(levels[v + 8] * 256);
    p[1][v] = uint16_t(levels[v + 8] * 16);
    p[2][v] = levels[v + 8];
  }
  return p;
}
}  // namespace

const std::array<std::array<uint16_t, 256>, 3> PaletteLookup::kPlaced = MakePlaced();

PaletteLookup::PaletteLookup(const std::vector<uint32_t>& palette, int32_t searched) {
  platform::RgbQuad table[256];
  const int32_t n = int32_t(palette.size() < 256 ? palette.size() : 256);
  // Entries past the searched ones get their colour here too, but no look-up returns them.
  for (int32_t i = 0; i < n; ++i) {
    const uint32_t c = palette[size_t(i)];
    table[i] = platform::RgbQuad{uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16), 0};
    bgr_[i][0] = table[i].Blue;
    bgr_[i][1] = table[i].Green;
    bgr_[i][2] = table[i].Red;
  }
  if (searched > n) searched = n;
  for (int32_t r = 0; r < 16; ++r)
    for (int32_t g = 0; g < 16; ++g)
      for (int32_t b = 0; b < 16; ++b)
        cube_[(r * 16 + g) * 16 + b] =
            uint8_t(platform::NearestColorIndex(table, searched, 17 * r, 17 * g, 17 * b));
  // The distinct colours of the searched entries, counted into their cells, then placed.
  int32_t cellOf[256];
  for (int32_t i = 0; i < searched; ++i) {
    cellOf[i] = -1;
    bool seen = false;
    for (int32_t j = 0; j < i && !seen; ++j) seen = Equals(uint8_t(j), bgr_[i][2], bgr_[i][1], bgr_[i][0]);
    // A repeated colour stays at -1 and out of the cells, so the lowest index stands for it.
    if (seen) continue;
    cellOf[i] = (ChannelLevel(bgr_[i][2]) * 16 + ChannelLevel(bgr_[i][1])) * 16 + ChannelLevel(bgr_[i][0]);
    // Counting one place ahead lets the running sum below turn counts into first slots.
    ++cellStart_[cellOf[i] + 1];
  }
  for (int32_t k = 0; k < 4096; ++k) cellStart_[k + 1] = uint16_t(cellStart_[k + 1] + cellStart_[k]);
  uint16_t fill[4096];
  for (int32_t k = 0; k < 4096; ++k) fill[k] = cellStart_[k];
  for (int32_t i = 0; i < searched; ++i)
    if (cellOf[i] >= 0) cellEntries_[fill[cellOf[i]]++] = uint8_t(i);
  for (int32_t k = 0; k < 4096; ++k) {
    const uint8_t* e = bgr_[cube_[k]];
    entries_[k] = uint32_t(e[0]) | uint32_t(e[1]) << 8 | uint32_t(e[2]) << 16 | uint32_t(cube_[k]) << 24;
  }
}

}  // namespace ModeIndex
