#pragma once
#include <string>
#include <vector>

#include "platform/colors.h"

namespace Utility {

// Replaces the swatch lists of the settings (AppSettings::SwatchColors, SwatchNames,
// SwatchCount) with the given colours and names, or appends them after the first
// SwatchCount entries. Colours and names are taken pairwise, as many as both lists hold.
void SetColorPatch(const std::vector<COLORREF>& colors, const std::vector<std::string>& names, bool replace);

}  // namespace Utility
