/*
 * Supplies two fixed tables keyed by menu array and index: the icon resource of a menu item, and
 * the shortcut text to append to a caption. The icon table joins a literal list with the icons
 * named in the filter menu rows. Both tables are built on first use and then returned by
 * reference, so callers share one copy that stays valid for the rest of the run.
 */
#include "app/menu_icons.h"

#include "app/filter_menu_rows.h"

namespace MenuIcons {

const std::vector<IconEntry>& Icons() {
  // The lambda runs once, on the first call, which lets the list be filled by a loop and still end
  // up const.
  static const std::vector<IconEntry> icons = [] {
    // Resource names need not match their menu: ImageS 11 uses EditProperty and Adjust 21 uses
    // Equalize. Indices count positions in the menu array, so moving an item there means changing
    // its row here too.
    std::vector<IconEntry> all = {
        {"File", 0, "FileNew"},
        {"File", 1, "FileOpen"},
        {"File", 2, "FileAcquire"},
        {"File", 3, "FileHistory"},
        {"File", 5, "FileSave"},
        {"File", 6, "FileSaveAs"},
        {"File", 8, "FilePrint"},
        {"File", 12, "FileClose"},
        {"File", 13, "FileCloseAll"},
        {"File", 14, "FileQuit"},
        {"Edit", 0, "EditUndo"},
        {"Edit", 1, "EditRedo"},
        {"Edit", 4, "EditCut"},
        {"Edit", 5, "EditCopy"},
        {"Edit", 6, "EditPaste"},
        {"Edit", 7, "EditClear"},
        {"Edit", 9, "EditFill"},
        {"Edit", 14, "EditSetting"},
        {"ImageS", 2, "ImageResize"},
        {"ImageS", 3, "ImageRotate"},
        {"ImageS", 4, "ImageCrop"},
        {"ImageS", 7, "ImageDuplicate"},
        {"ImageS", 11, "EditProperty"},
        {"RotateCanvas", 0, "Rotate180"},
        {"RotateCanvas", 1, "Rotate270"},
        {"RotateCanvas", 2, "Rotate90"},
        {"RotateCanvas", 5, "FlipVert"},
        {"RotateCanvas", 6, "FlipHori"},
        {"Adjust", 0, "AdjustAutoLevel"},
        {"Adjust", 3, "AdjustLevel"},
        {"Adjust", 4, "AdjustCurve"},
        {"Adjust", 5, "AdjustBrightnessAndContrast"},
        {"Adjust", 8, "AdjustHsb"},
        {"Adjust", 9, "AdjustColorBalance"},
        {"Adjust", 10, "AdjustBlackAndWhite"},
        {"Adjust", 11, "AdjustChannelMixer"},
        {"Adjust", 13, "AdjustInvertColors"},
        {"Adjust", 14, "AdjustPosterize"},
        {"Adjust", 15, "AdjustThreshold"},
        {"Adjust", 16, "AdjustGradientMap"},
        {"Adjust", 19, "AdjustDesaturate"},
        {"Adjust", 21, "Equalize"},
        {"Adjust", 23, "HighlightShadow"},
        {"Selection", 0, "SelectionSelectAll"},
        {"Selection", 1, "SelectionSelectNone"},
        {"Selection", 2, "SelectionInvert"},
        {"Selection", 4, "SelectionColorRange"},
        {"Selection", 6, "SelectionBorder"},
        {"Selection", 8, "SelectionExpand"},
        {"Selection", 9, "SelectionShrink"},
        {"View", 0, "ViewZoomIn"},
        {"View", 1, "ViewZoomOut"},
        {"View", 2, "ViewActualSize"},
        {"View", 3, "ViewZoomToWindow"},
        {"View", 4, "ViewZoomToSelection"},
        {"Help", 5, "HelpCheckForUpdate"},
    };
    // The filter menus' icons stand in their rows.
    for (const FilterMenu::Command& c : FilterMenu::Commands())
      if (c.Icon) all.push_back({c.Array, c.Index, c.Icon});
    // The filter icons now stand after the literal rows, and rows without an icon were skipped.
    // Entries hold pointers to the names, not copies, so the names in the filter rows have to last
    // as long as this list.
    return all;
  }();
  return icons;
}

const std::vector<ShortcutEntry>& AppendedShortcuts() {
  // The text is for display in the caption, and its spelling is kept as written, including the
  // capitals in ALT.
  static const std::vector<ShortcutEntry> entries = {
      {"File", 6, "Shift+Ctrl+S"},     {"File", 13, "Alt+Ctrl+W"},
      {"ImageS", 2, "Alt+Ctrl+I"},     {"Adjust", 0, "Shift+Ctrl+L"},
      {"Adjust", 1, "ALT+Shift+Ctrl+L"}, {"Adjust", 2, "Shift+Ctrl+B"},
      {"Adjust", 10, "Alt+Shift+Ctrl+B"}, {"Adjust", 19, "Shift+Ctrl+U"},
      {"Selection", 2, "Shift+Ctrl+I"}, {"Liquefaction", -1, "Shift+Ctrl+X"},
  };
  return entries;
}

}  // namespace MenuIcons
