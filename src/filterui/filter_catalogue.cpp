#include "filterui/filter_catalogue.h"

#include <vector>

#include "filterui/catalogue_families.h"

namespace filterui {

std::span<const FilterEntry> FilterCatalogue() {
  static const std::vector<FilterEntry> all = [] {
    using namespace families;
    // The order the catalogue had before the later keys went to their families, which the
    // all-filter test's pinned rows follow: the ten dialog families, then the two later
    // textures, the other filters with dilating and eroding between them, the rest of the
    // analysis filters and skin smoothing. A family's new entry goes at its table's end.
    const std::span<const FilterEntry> texture = Texture(), other = Other(), analysis = Analysis();
    constexpr size_t kDialogTextures = 6;
    const std::span<const FilterEntry> pieces[] = {
        Blur(), Distortion(), Stylize(), Render(), Artistic(), Noise(), texture.first(kDialogTextures), Sharpen(),
        Sketch(), Pixelate(), texture.subspan(kDialogTextures), other.first(2), analysis.first(1), other.subspan(2, 1),
        analysis.subspan(1, 1), other.subspan(3), analysis.subspan(2), Retouch()};
    std::vector<FilterEntry> out;
    for (std::span<const FilterEntry> piece : pieces) out.insert(out.end(), piece.begin(), piece.end());
    return out;
  }();
  return all;
}

const FilterEntry* FindFilter(std::span<const FilterEntry> catalogue, std::string_view key) {
  for (const FilterEntry& e : catalogue)
    if (e.key == key) return &e;
  return nullptr;
}

ParamRow RowParam(const FilterEntry& entry, const RowSpec& row, bool argb) {
  const Range r = argb && row.rangeArgb ? *row.rangeArgb : row.range;
  return Params::Integer(entry.Section(), row.setting, row.setupDefault, r.min, r.max,
                         row.label == kAsForm ? std::string_view("半径：") : row.label);
}

int32_t ButtonCount(Group g) {
  switch (g) {
    case Group::Splash:
    case Group::Smear:
    case Group::Crystal: return 4;
    case Group::WindEdge: return 3;
    default: return 2;
  }
}

int32_t DesignedChoice(Group g) {
  switch (g) {
    case Group::Polar: return -1;
    case Group::Crystal: return 2;
    default: return 0;
  }
}

}  // namespace filterui
