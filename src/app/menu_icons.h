#pragma once
#include <cstdint>
#include <vector>

// The menu items that carry an icon (resource type "MenuIcon") and the captions that get
// their shortcut text appended when the main window is created.
namespace MenuIcons {

struct IconEntry {
  const char* Array;
  int16_t Index;
  const char* Resource;
};
// In the order the icons are set.
const std::vector<IconEntry>& Icons();

struct ShortcutEntry {
  const char* Array;
  int16_t Index;  // -1 for an item of its own name
  const char* Text;
};
const std::vector<ShortcutEntry>& AppendedShortcuts();

}  // namespace MenuIcons
