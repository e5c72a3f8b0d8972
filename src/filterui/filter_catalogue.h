#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "filterui/filter_inputs.h"
#include "settings/param_row.h"

class CImage;

namespace filterui {

// One parameter row of a filter: the stored value (section = the key, the row's
// caption is its label), its unit and, where 32-bit images get a narrower range, that
// maximum (0: the same).
struct FilterRow {
  ParamRow Param;
  std::string_view Unit = {};
  int32_t ArgbMaximum = 0;
};

// A filter of the preview dialog: caption, outer size in twips, rows, angle and centre,
// and the run with the dialog's values. Rows stand at the designed places one under the
// other.
struct FilterEntry {
  std::string_view Key;
  std::string_view Caption;
  int32_t WidthTwips = 5650, HeightTwips = 5650;
  std::array<FilterRow, 3> Rows = {};
  int32_t RowCount = 0;
  bool HasAngle = false;
  ParamRow AngleParam = {};
  bool HasCenter = false;
  // Nothing runs for a filter whose operation is not there yet: the preview shows the
  // image unchanged.
  bool (*Run)(CImage& img, const FilterInputs& in) = nullptr;
};

// The filters known so far.
std::span<const FilterEntry> FilterCatalogue();
// The entry of `key` (compared exactly), or null.
const FilterEntry* FindFilter(std::span<const FilterEntry> catalogue, std::string_view key);

}  // namespace filterui
