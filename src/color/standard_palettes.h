#pragma once
#include <string>

#include "platform/colors.h"

namespace ColorTables {

// The generated name of a palette entry: "#" and the colour's red, green and blue as
// six upper-case hexadecimal digits, the way colour codes are read everywhere else
// (pure red is "#FF0000"). Only the low 24 bits count, so -1 reads "#FFFFFF".
std::string HexColorName(COLORREF color);

}  // namespace ColorTables
