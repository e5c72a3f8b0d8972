#pragma once
#include <string>
#include <vector>

#include "settings/default_swatches.h"
#include "platform/colors.h"

// The built-in colour sets: parallel lists of COLORREF values and display names, each
// filled completely by its builder at start-up (start_up_tables.h) and only read
// afterwards. A set is always exactly as long as it is filled, so copying one whole
// set copies every entry.
namespace ColorTables {

inline std::vector<COLORREF> NamedColorData;
inline std::vector<std::string> NamedColorNames;
inline std::vector<COLORREF> WebSafePaletteData;
inline std::vector<std::string> WebSafePaletteNames;
inline std::vector<COLORREF> WebHuePaletteData;
inline std::vector<std::string> WebHuePaletteNames;
// Holds -1 (no colour) in its gaps; readers must not take those entries as colours.
inline std::vector<COLORREF> WebSpectrumPaletteData;
inline std::vector<std::string> WebSpectrumPaletteNames;
inline std::vector<COLORREF> MacSystemPaletteData;
inline std::vector<std::string> MacSystemPaletteNames;
inline std::vector<COLORREF> WindowsSystemPaletteData;
inline std::vector<std::string> WindowsSystemPaletteNames;
inline std::vector<COLORREF> PhotoFilterColorData;
inline std::vector<std::string> PhotoFilterColorNames;
inline std::vector<COLORREF> SystemColorData;
inline std::vector<std::string> SystemColorNames;

// One set as the swatch menu offers it.
struct ColourSet {
  const char* Caption;
  const std::vector<COLORREF>* Colors;
  const std::vector<std::string>* Names;
};

// The nine sets in the order of the swatch menu.
inline const ColourSet ColourSetMenu[9] = {
    {"PS默认色板", &DefaultSwatchColors, &DefaultSwatchNames},
    {"GDI+内部颜色", &NamedColorData, &NamedColorNames},
    {"网络安全色", &WebSafePaletteData, &WebSafePaletteNames},
    {"Web色相", &WebHuePaletteData, &WebHuePaletteNames},
    {"Web色谱", &WebSpectrumPaletteData, &WebSpectrumPaletteNames},
    {"Mac系统色板", &MacSystemPaletteData, &MacSystemPaletteNames},
    {"Windows系统色板", &WindowsSystemPaletteData, &WindowsSystemPaletteNames},
    {"照片滤镜颜色", &PhotoFilterColorData, &PhotoFilterColorNames},
    {"系统内部颜色", &SystemColorData, &SystemColorNames},
};

}  // namespace ColorTables
