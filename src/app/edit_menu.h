#pragma once
#include <cstdint>

struct MenuContext;

// The Edit menu and its purge submenu, on the active document.
namespace EditMenu {

void Click(const MenuContext& ctx, int16_t index);
void PurgeClick(const MenuContext& ctx, int16_t index);
// When the Edit menu drops down (and before Ctrl+V reads it): Paste and Purge follow
// the clipboard as it is now.
void Opening(const MenuContext& ctx);
void PurgeOpening(const MenuContext& ctx);

// Cut: the selected pixels go to the clipboard and, only once they are there, become the
// background colour ("清除").
void Cut(const MenuContext& ctx);
// A new document of the clipboard's picture, named "\未标题".
void Paste(const MenuContext& ctx);

}  // namespace EditMenu
