#pragma once
#include <cstdint>
#include <vector>

// How the indexed-colour page builds the palette its preview shows and its OK applies.
namespace multi_use {

// Rows of the palette list.
namespace PaletteRow {
constexpr int32_t Exact = 0, MacSystem = 1, WindowsSystem = 2, Web = 3, Uniform = 4, Octree = 6, Popularity = 7,
                  Custom = 9;
}
// Rows of the forced-colour list.
namespace ForceRow {
constexpr int32_t None = 0, BlackWhite = 2, Primaries = 3, RedGreenBlue = 4, Custom = 6;
}

// The forced colours of a row, opaque ARGB in palette order; none for other rows.
std::vector<uint32_t> ForcedColors(int32_t forceRow);

// The least colour count a forced row and the transparent entry leave room for: the
// forced colours plus one for the transparent entry, and never below 1 (2 with it).
int32_t MinimumColorCount(int32_t forceRow, bool useOpacity);

// The forced colours at the front of the palette, the other entries moved behind them.
// The palette keeps its length, or grows to the number of forced colours when it had
// fewer, so nothing is written past its end.
void AddForcedColors(std::vector<uint32_t>& palette, int32_t forceRow);

// What the controls ask of the palette.
struct PaletteChoice {
  int32_t Row = PaletteRow::WindowsSystem;
  int32_t Count = 256;
  int32_t Force = ForceRow::None;
  bool UseOpacity = false;
};

// The palette of a choice; exact, octree and popularity are the palettes found in the
// image (the last two used only by their rows, so they may be empty otherwise).
std::vector<uint32_t> BuildPalette(const PaletteChoice& choice, const std::vector<uint32_t>& exact,
                                   const std::vector<uint32_t>& octree, const std::vector<uint32_t>& popularity);

}  // namespace multi_use
