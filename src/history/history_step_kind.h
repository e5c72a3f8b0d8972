#pragma once
#include <cstdint>

// The code of one recorded step of a document's history.
namespace HistoryStepKind {
constexpr int32_t Selection = 4;  // the selection after a change
constexpr int32_t Pixels = 6;     // pixels and palette at the same size (and committed previews)
constexpr int32_t Resize = 7;     // the image after a size change, with no selection
constexpr int32_t Replace = 32;   // the image after a change of pixel format
}  // namespace HistoryStepKind
