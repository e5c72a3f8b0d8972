#pragma once
#include <cstdint>

struct MenuContext;

// The View menu: zoom steps, the ruler, the bars and the two screen modes.
namespace ViewMenu {

// Checkable items have been ticked or unticked by the click already; the commands take
// the check mark as the new state. fullScreen is the screen mode, kept by the caller.
void Click(const MenuContext& ctx, int16_t index, bool& fullScreen);

}  // namespace ViewMenu
