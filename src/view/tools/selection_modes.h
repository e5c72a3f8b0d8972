#pragma once
#include <cstdint>

namespace view::tools {

// The combine mode the options give a selection sub-tool: its family's for 1 to 9,
// the polygon's, the lasso's or the magic wand's; 0 for any other value.
int32_t SelectionCombineMode(int32_t subTool);

}  // namespace view::tools
