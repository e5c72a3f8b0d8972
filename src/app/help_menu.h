#pragma once
#include <cstdint>

struct MenuContext;

// The Help menu: the about box, system information and the check-for-updates page.
// A step that fails is skipped without a message.
namespace HelpMenu {

// The settings key of the check-for-updates page (section SystemSetting); the editor
// ships without one, so the command does nothing until an address is stored.
constexpr const char* kUpdateAddressKey = "CheckUpdateAddress";

void Click(const MenuContext& ctx, int16_t index);

}  // namespace HelpMenu
