#pragma once
#include <string>

// The filter the preview dialog is open for, set by the menu command before it shows the
// dialog, and the caption of the last committed filter, which the repeat command reads.
namespace FilterState {
inline std::string CurrentFilterKey;
inline std::string LastFilterName;
}  // namespace FilterState
