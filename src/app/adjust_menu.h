#pragma once
#include <cstdint>
#include <string>

struct MenuContext;

// The Adjust menu, on the active document. A command on a selection that misses the
// image says so and does nothing else.
namespace AdjustMenu {

void Click(const MenuContext& ctx, int16_t index);
// The refusal's text for a command's name.
std::string EmptySelectionText(const std::string& name);

}  // namespace AdjustMenu
