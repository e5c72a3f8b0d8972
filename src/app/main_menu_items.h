#pragma once
#include <cstdint>
#include <vector>

// The menus of the main window as the form lays them out: each item belongs to a menu
// array and has its index there (or -1 for an item of its own name).
namespace MainMenuItems {

struct Item {
  const char* Array;
  int16_t Index;
  const char* Caption;  // "-" for a separator; a tab separates the shortcut text
  const char* Submenu = nullptr;  // the menu this item opens
  bool Hidden = false;
  bool Checkable = false;  // items with a check mark
  bool Checked = false;    // ticked from the start
};

struct Menu {
  const char* Name;
  const char* Caption;
  std::vector<Item> Items;
};

// The menus of the menu bar, left to right.
const std::vector<Menu>& TopLevelMenus();
// The submenus, which items name in their Submenu field.
const std::vector<Menu>& Submenus();

// The number of recent-file rows (HistoryFileList(0) to (16)).
constexpr int16_t kRecentFileRows = 17;

}  // namespace MainMenuItems
