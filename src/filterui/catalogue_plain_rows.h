#pragma once
#include <optional>
#include <string_view>

#include "filterui/filter_catalogue.h"
#include "image/cimage.h"

// What the dialogs with up to three rows at the plain places share across families: the
// row maker, and the smallest- and largest-value filters' radii and runs, which the binary
// enhancement's dilating and eroding use as they are.
namespace filterui::families {

inline constexpr Pos kRowTwoAt = {10, 348}, kRowThreeAt = {10, 394};

constexpr RowSpec Row(RowSlot slot, std::string_view label, std::string_view unit, Range range,
                      std::string_view setting, int32_t setupDefault, std::optional<int32_t> factory,
                      Fill fill = Fill::SliderFirst) {
  constexpr Pos at[] = {{10, 302}, kRowTwoAt, kRowThreeAt};
  return {.slot = slot, .label = label, .unit = unit, .range = range, .setting = setting,
          .setupDefault = setupDefault, .factory = factory, .fill = fill, .at = at[size_t(slot)]};
}

inline constexpr RowSpec kRadiusXRow = Row(RowSlot::One, "水平半径", "像素", {1, 100}, "RadiusX", 5, 5);
inline constexpr RowSpec kRadiusYRow = Row(RowSlot::Two, "垂直半径", "像素", {1, 100}, "RadiusY", 5, 5);

inline bool RunMinFilter(CImage& img, const FilterInputs& in) { return img.MinFilters(in.S1, in.S2); }
inline bool RunMaxFilter(CImage& img, const FilterInputs& in) { return img.MaxFilters(in.S1, in.S2); }

}  // namespace filterui::families
