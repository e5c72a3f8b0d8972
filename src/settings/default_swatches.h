#pragma once
#include <string>
#include <vector>

#include "platform/colors.h"

// The default swatch set of the swatch panel, built once at start-up and used
// whenever no swatches are stored.
namespace ColorTables {
inline std::vector<COLORREF> DefaultSwatchColors;
inline std::vector<std::string> DefaultSwatchNames;
}  // namespace ColorTables
