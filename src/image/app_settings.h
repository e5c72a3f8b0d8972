#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/colors.h"

// Process-wide settings that the image code, the readers and the writers consult.
// They are loaded from the settings store at start-up, edited by the preferences
// dialog and written back at exit; until then they hold their defaults.
namespace AppSettings {

inline bool UseUpperCase = false;
inline bool CheckBmp32or16Alpha = true;
inline bool IgnoreExif = false;
inline int32_t RGBWorkingSpace = 0;
inline bool Ignore24Alpha = false;
inline COLORREF SystemBackColor = 0xFFFFFF;
inline int32_t MarchingAntStartPos = 0;
inline COLORREF MarchingAntColorOne = 0xFFFFFF;
inline COLORREF MarchingAntColorTwo = 0x000000;
inline int32_t CheckBoardSize = 8;
inline COLORREF CheckBoardFirstColor = 0xFFFFFF;
inline COLORREF CheckBoardSecondColor = 0xC0C0C0;
inline std::vector<COLORREF> SwatchColors;
inline std::vector<std::string> SwatchNames;
inline int32_t SwatchCount = 0;

// Puts every variable above back to its default.
void ResetToDefaults();

}  // namespace AppSettings
