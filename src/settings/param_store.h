#pragma once
#include <string_view>

#include "settings/param_row.h"

namespace Params {

// Reading and writing a row's value in the settings store. The key is the row's key
// followed by keySuffix (the numbered keys "ColorList0", "FileName1"...). A missing,
// unreadable or out-of-range value reads as the row's default; loading never writes.
ParamValue LoadParam(const ParamRow& row, std::string_view keySuffix = {});
void SaveParam(const ParamRow& row, const ParamValue& value, std::string_view keySuffix = {});

}  // namespace Params
