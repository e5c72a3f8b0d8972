#pragma once
#include <cstdint>

#include "platform/colors.h"
#include "settings/param_row.h"

// How the automatic levels find their limits.
namespace AutoLevelsMethod {
constexpr int32_t CommonLimits = 0;  // per channel, then one low and one high for all
constexpr int32_t PerChannel = 1;    // per channel, kept
constexpr int32_t Luminance = 2;     // on one luminance histogram, for all channels
}  // namespace AutoLevelsMethod

// Section "AutoOption": nothing in the program writes it, so a stored value comes from
// outside and passes its row's checks (cut percentages finite and within 0..100,
// colours within 0..0xFFFFFF) or reads as the default.
namespace AutoOptionRows {
inline constexpr std::string_view kSection = "AutoOption";
inline constexpr ParamRow ShadowColor = Params::Color(kSection, "ShadowColor", 0);
inline constexpr ParamRow MiddleColor = Params::Color(kSection, "MiddleColor", 8355711);
inline constexpr ParamRow HighLightCoor = Params::Color(kSection, "HighLightCoor", 16777215);
inline constexpr ParamRow LowCut = Params::Real(kSection, "LowCut", 0.1, 0, 100);
inline constexpr ParamRow HighCut = Params::Real(kSection, "HighCut", 0.1, 0, 100);
inline constexpr ParamRow FindDeepAndLow = Params::Boolean(kSection, "FindDeepAndLow", false);
// The Method of the curves and levels dialogs' auto buttons.
inline constexpr ParamRow AutoMethod = Params::Integer(kSection, "AutoMethod", 1, 0, 2);
}  // namespace AutoOptionRows

struct AutoOptions {
  COLORREF ShadowColor = 0, MiddleColor = 8355711, HighLightCoor = 16777215;
  double LowCut = 0.1, HighCut = 0.1;
  bool FindDeepAndLow = false;
  int32_t AutoMethod = 1;
};

// The section as stored now (read afresh on every call).
AutoOptions ReadAutoOptions();
