/*
 * Writes colour and name pairs into the shared swatch settings, leaving both lists exactly
 * SwatchCount long.
 */
#include "image/utility_swatches.h"

#include <algorithm>

#include "settings/app_settings.h"

namespace Utility {

void SetColorPatch(const std::vector<COLORREF>& colors, const std::vector<std::string>& names, bool replace) {
  using namespace AppSettings;
  const size_t n = std::min(colors.size(), names.size());
  // A negative count is taken as 0; when appending, entries beyond SwatchCount are overwritten or
  // cut off.
  const size_t start = replace ? 0 : size_t(std::max(SwatchCount, 0));
  SwatchColors.resize(start + n);
  SwatchNames.resize(start + n);
  for (size_t k = 0; k < n; ++k) {
    SwatchColors[start + k] = colors[k];
    SwatchNames[start + k] = names[k];
  }
  SwatchCount = int32_t(start + n);
}

}  // namespace Utility
