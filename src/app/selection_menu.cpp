/*
 * Turns a menu index into an action on the active canvas. Simple commands call the canvas
 * directly, those that need settings go through the dialog service under a filter key, and saving
 * asks for a file name first. Without an active canvas that holds an image, nothing happens.
 */
#include "app/selection_menu.h"

#include <string>

#include "app/frm_main.h"
#include "app/menu_context.h"
#include "app/menu_dialogs.h"
#include "dialogs/common_dialog.h"
#include "filterui/filter_state.h"
#include "view/canvas.h"

namespace SelectionMenu {

namespace {

void SelectionDialog(const MenuContext& ctx, Canvas& view, const char* key) {
  // The key is how the shared Selection dialog call is told apart from the others, so it is set
  // before the dialog opens.
  FilterState::CurrentFilterKey = key;
  if (ctx.Dialogs) ctx.Dialogs->Selection(ctx.Window, view);
}

}  // namespace

void SaveSelection(const MenuContext& ctx) {
  Canvas* view = ctx.ActiveView();
  if (!view || !view->Cimg || !view->Selection) return;
  std::string filter = "Bmp Files |*.bmp|Gif Files|*.gif|Selection Files|*.Sel";
  int32_t filterIndex = 0;
  const std::string fileName =
      CommonDialog::ShowFileDialog(ctx.Window, "", "", filter, filterIndex, "保存选区", false, nullptr);
  // An empty name means that no file was chosen.
  if (fileName.empty()) return;
  // Filter indexes are 1-based: 1 writes Bmp, 2 writes Gif, and any other value, 0 included,
  // writes the selection file.
  if (filterIndex == 1) view->Selection->SaveSelctionToFile(fileName, false, false);
  else if (filterIndex == 2) view->Selection->SaveSelctionToFile(fileName, false, true);
  else view->Selection->SaveSelctionToFile(fileName, true, false);
}

void Click(const MenuContext& ctx, int16_t index) {
  Canvas* view = ctx.ActiveView();
  if (!view || !view->Cimg) return;
  switch (index) {
    case 0: view->SelectAll(); break;
    case 1: view->CancelSelect(); break;
    case 2: view->InvertSelect(); break;
    case 4: SelectionDialog(ctx, *view, "ColorRange"); break;
    case 6: SelectionDialog(ctx, *view, "SelectionBorder"); break;
    case 7: SelectionDialog(ctx, *view, "SelectionSmooth"); break;
    case 8: SelectionDialog(ctx, *view, "SelectionExpand"); break;
    case 9: SelectionDialog(ctx, *view, "SelectionShrink"); break;
    case 10: SelectionDialog(ctx, *view, "SelectionFeather"); break;
    case 12: view->SelectSimilar(); break;
    case 18: SaveSelection(ctx); break;
    case 19: SelectionDialog(ctx, *view, "LoadSelection"); break;
    // Indexes without a case, such as 3 or 5, are ignored.
    default: break;
  }
}

}  // namespace SelectionMenu
