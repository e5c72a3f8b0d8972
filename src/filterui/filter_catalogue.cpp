#include "filterui/filter_catalogue.h"

#include <vector>

#include "filterui/catalogue_families.h"

namespace filterui {

std::span<const FilterEntry> FilterCatalogue() {
  static const std::vector<FilterEntry> all = [] {
    std::vector<FilterEntry> out;
    for (std::span<const FilterEntry> family : {families::Blur(), families::Distortion(), families::Stylize(), families::Render(),
                                                     families::Artistic(), families::Noise(), families::Texture(),
                                                     families::Sharpen(), families::Sketch(), families::Pixelate(),
                                                     families::FurtherKeys()})
      out.insert(out.end(), family.begin(), family.end());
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
