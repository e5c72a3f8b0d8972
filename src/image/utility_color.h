#pragma once
#include <cstdint>

#include "platform/colors.h"

// Colour-space conversions of the Utility module.
namespace Utility {

// Splits a COLORREF into its channels; a negative value (a system colour) leaves the
// outputs as they were.
inline void SplitRgb(COLORREF color, int32_t& r, int32_t& g, int32_t& b) {
  if (color < 0) return;
  r = color & 0xFF;
  g = (color >> 8) & 0xFF;
  b = (color >> 16) & 0xFF;
}

}  // namespace Utility
