#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class CImage;

// The items of the Filter, Beautify, Analysis and Make menus, one row each: where the item
// stands (its menu array and index), what it does (refuse an empty selection, open a
// dialog for its filter key, or run one operation at once), the text it shows and its
// icon. The menu layout, the commands and the icons all read these rows.
namespace FilterMenu {

enum class Opens : uint8_t { Preview, NoPreview, Beautify, Direct, Nothing, Separator };

struct Command {
  const char* Array;
  int16_t Index;
  const char* Refusal;  // the name the empty-selection refusal gives; null: no test
  Opens What;
  const char* Key = nullptr;       // the dialog's filter key
  bool (*Run)(CImage&) = nullptr;  // the direct operation; null while it is not there
  const char* LastName = nullptr;  // what the repeat offers after the operation ran
  bool UpdateMenus = false;        // the menu state follows the operation
  // The item's text: the filter's name in the menu (or the item's own text) and what
  // follows it ("..." for a dialog); "-" for a separator.
  const char* Name = nullptr;
  const char* Ending = "";
  const char* Icon = nullptr;  // the resource of the item's icon; null: none
  std::string Text() const { return std::string(Name) + Ending; }
};

// Every item of the four menus, the Liquefaction item and the separators included, in
// the menus' order.
std::span<const Command> Commands();
const Command* Find(std::string_view array, int16_t index);

}  // namespace FilterMenu
