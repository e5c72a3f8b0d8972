/*
 * Turns the page's choices into a list of ARGB colours. BuildPalette takes the source list for the
 * row, fits octree and popularity lists to the count, and lets AddForcedColors put the forced
 * colours in front. MinimumColorCount measures the same ForcedColors lists, so the page's limits
 * follow any change to them. Nothing is kept between calls.
 */
#include "dialogs/multi_use/index_palette.h"

#include <algorithm>

#include "image/cpalette.h"

namespace multi_use {

std::vector<uint32_t> ForcedColors(int32_t forceRow) {
  switch (forceRow) {
    case ForceRow::BlackWhite: return {0xFF000000u, 0xFFFFFFFFu};
    case ForceRow::Primaries:
      return {0xFFFFFFFFu, 0xFFFFFF00u, 0xFFFF0000u, 0xFFFF00FFu, 0xFF00FFFFu, 0xFF00FF00u, 0xFF0000FFu, 0xFF000000u};
    case ForceRow::RedGreenBlue: return {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
    default: return {};
  }
}

int32_t MinimumColorCount(int32_t forceRow, bool useOpacity) {
  const int32_t forced = int32_t(ForcedColors(forceRow).size());
  // Eight primaries with transparency give 9; no forced colours give 1, or 2 with transparency.
  return std::max(forced + (useOpacity ? 1 : 0), useOpacity ? 2 : 1);
}

void AddForcedColors(std::vector<uint32_t>& palette, int32_t forceRow) {
  const std::vector<uint32_t> forced = ForcedColors(forceRow);
  if (forced.empty()) return;
  const size_t length = std::max(palette.size(), forced.size());
  std::vector<uint32_t> out(forced);
  // The last entries drop out: 16 colours with 2 forced keep their first 14. If the forced list is
  // the longer, the loop does not run.
  for (size_t i = 0; out.size() < length; ++i) out.push_back(palette[i]);
  palette = std::move(out);
}

std::vector<uint32_t> BuildPalette(const PaletteChoice& choice, const std::vector<uint32_t>& exact,
                                   const std::vector<uint32_t>& octree, const std::vector<uint32_t>& popularity) {
  std::vector<uint32_t> palette;
  switch (choice.Row) {
    case PaletteRow::Exact:
      palette = exact;
      AddForcedColors(palette, choice.Force);
      break;
    case PaletteRow::MacSystem: palette = CPalette::GetMacSystemPalette(); break;
    case PaletteRow::WindowsSystem: palette = CPalette::GetWindowsSystemPalette(); break;
    case PaletteRow::Web: palette = CPalette::GetWebPalette(choice.UseOpacity); break;
    case PaletteRow::Uniform: palette = CPalette::GetUniformPalette(choice.Count, choice.UseOpacity); break;
    case PaletteRow::Octree:
    case PaletteRow::Popularity: {
      const std::vector<uint32_t>& made = choice.Row == PaletteRow::Octree ? octree : popularity;
      // The transparent entry needs a searched one beside it.
      const int32_t least = choice.UseOpacity ? 2 : 1;
      const size_t n = size_t(std::clamp(choice.Count, least, 256));
      palette.assign(made.begin(), made.begin() + std::ptrdiff_t(std::min(n, made.size())));
      // A palette made shorter than asked (an empty image) ends in opaque black.
      palette.resize(n, 0xFF000000u);
      AddForcedColors(palette, choice.Force);
      // Done last, so the forced colours cannot cover the transparent entry. With 9 entries and
      // eight primaries it is index 8, and the primaries stay opaque.
      if (choice.UseOpacity) palette.back() &= 0x00FFFFFFu;
      break;
    }
    // The blank rows and the custom row give an empty palette.
    default: break;
  }
  return palette;
}

}  // namespace multi_use
