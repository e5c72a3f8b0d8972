#pragma once
#include <cstdint>
#include <string>

struct MenuContext;

// The Image menu with its mode and rotate submenus, on the active document.
namespace ImageMenu {

void Click(const MenuContext& ctx, int16_t index);
void ModeClick(const MenuContext& ctx, int16_t index);
void ColorTableClick(const MenuContext& ctx);
void RotateClick(const MenuContext& ctx, int16_t index);

// A copy of the active document in a new one, named after it with "副本".
void Duplicate(const MenuContext& ctx);
// The question before colour is dropped: the full text for true-colour images, its first
// line alone for indexed ones.
std::string GrayPrompt(bool full);

}  // namespace ImageMenu
