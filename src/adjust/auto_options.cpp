/*
 * Fills an AutoOptions from the stored rows, one lookup for each field.
 */
#include "adjust/auto_options.h"

#include <variant>

#include "settings/param_store.h"

AutoOptions ReadAutoOptions() {
  namespace R = AutoOptionRows;
  AutoOptions o;
  // The type named in std::get must be the one the row's value holds, or it throws; colours are
  // held as int32_t.
  o.ShadowColor = std::get<int32_t>(Params::LoadParam(R::ShadowColor));
  o.MiddleColor = std::get<int32_t>(Params::LoadParam(R::MiddleColor));
  o.HighLightCoor = std::get<int32_t>(Params::LoadParam(R::HighLightCoor));
  o.LowCut = std::get<double>(Params::LoadParam(R::LowCut));
  o.HighCut = std::get<double>(Params::LoadParam(R::HighCut));
  o.FindDeepAndLow = std::get<bool>(Params::LoadParam(R::FindDeepAndLow));
  o.AutoMethod = std::get<int32_t>(Params::LoadParam(R::AutoMethod));
  return o;
}
