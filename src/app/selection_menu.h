#pragma once
#include <cstdint>

struct MenuContext;

// The Selection menu, on the active document's selection.
namespace SelectionMenu {

void Click(const MenuContext& ctx, int16_t index);
// "储存选区...": the mask as a BMP or GIF picture, or the editor's own selection file,
// by the filter chosen in the save dialog.
void SaveSelection(const MenuContext& ctx);

}  // namespace SelectionMenu
