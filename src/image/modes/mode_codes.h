#pragma once
#include <cstdint>

// Codes of the colour-mode choices, as the settings and the mode dialogs store them.

// Working space of a grey conversion (the row of the settings dialog's list).
namespace RgbWorkingSpace {
constexpr int32_t SRgb = 0;
constexpr int32_t AdobeRgb = 1;
constexpr int32_t AppleRgb = 2;
constexpr int32_t ColorMatchRgb = 3;
constexpr int32_t KodakDcSeries = 4;
}  // namespace RgbWorkingSpace

// Method of a conversion to 1-bit black and white (the row of the method list).
namespace BitmapConversionMethod {
constexpr int32_t Threshold50 = 0;
constexpr int32_t Bayer8 = 1;
constexpr int32_t FloydSteinberg = 2;
constexpr int32_t AlternatingDiffusion = 3;
constexpr int32_t Threshold16 = 4;
}  // namespace BitmapConversionMethod

// Dither of a conversion to a palette (the row of the dither list; row 1 is a divider).
namespace IndexDitherMethod {
constexpr int32_t None = 0;
constexpr int32_t Diffusion = 2;
constexpr int32_t Pattern = 3;
}  // namespace IndexDitherMethod
