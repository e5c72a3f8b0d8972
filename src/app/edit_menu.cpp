/*
 * Carries out the Edit menu and its Purge submenu, and enables their entries when they open.
 * Opening and PurgeOpening base this on two facts: whether the clipboard holds a picture and
 * whether the active view has undo or redo steps. Commands that alter the clipboard refresh the
 * kept answer in ClipboardWatch, and those that alter the history call UpdateEditMenu afterwards.
 */
#include "app/edit_menu.h"

#include <QAction>

#include "app/clipboard_watch.h"
#include "app/frm_main.h"
#include "app/main_menu.h"
#include "app/menu_context.h"
#include "app/menu_dialogs.h"
#include "filterui/filter_state.h"
#include "image/cimage.h"
#include "platform/clipboard.h"
#include "settings/app_settings.h"
#include "view/canvas.h"

namespace EditMenu {

namespace {

// Asks the clipboard anew instead of using the kept answer, and asks it directly when the context
// has no watch.
bool ClipboardPicture(const MenuContext& ctx) { return ctx.Clipboard ? ctx.Clipboard->Refresh() : platform::Clipboard::HoldsPicture(); }

bool HasSteps(const MenuContext& ctx) {
  const Canvas* view = ctx.ActiveView();
  return view && view->Cimg && (view->GetUndoState() || view->GetRedoState());
}

// A missing menu or entry is passed over silently.
void Enable(const MenuContext& ctx, const char* array, int16_t index, bool on) {
  if (MainMenu* menu = ctx.Menu())
    if (QAction* item = menu->Item(array, index)) item->setEnabled(on);
}

void EmptyClipboard(const MenuContext& ctx) {
  if (platform::Clipboard::Open()) {
    platform::Clipboard::Empty();
    platform::Clipboard::Close();
  }
  // Refreshed even when the clipboard could not be opened, so the kept answer follows what is
  // really there.
  if (ctx.Clipboard) ctx.Clipboard->Refresh();
}

void Copy(const MenuContext& ctx, CImage& img, bool thenClear) {
  const bool copied = img.CopyToClipBoard();
  if (ctx.Clipboard) ctx.Clipboard->Refresh();
  // Cutting clears the image only after a successful copy; otherwise the picture would be lost.
  if (copied && thenClear) img.Clear(AppSettings::SystemBackColor);
}

}  // namespace

void Opening(const MenuContext& ctx) {
  const bool picture = ClipboardPicture(ctx);
  Enable(ctx, "Edit", 6, picture);
  // Entry 12 is on when either kind of purge has something to do, the same test as entry 3 of the
  // submenu.
  Enable(ctx, "Edit", 12, picture || HasSteps(ctx));
}

void PurgeOpening(const MenuContext& ctx) {
  const bool picture = ClipboardPicture(ctx);
  const bool steps = HasSteps(ctx);
  Enable(ctx, "Purge", 1, picture);
  Enable(ctx, "Purge", 2, steps);
  Enable(ctx, "Purge", 3, picture || steps);
}

void Cut(const MenuContext& ctx) {
  if (CImage* img = ctx.ActiveImage()) Copy(ctx, *img, true);
}

// The picture goes into a new document, never into the active one. The callback answers false when
// the view has no canvas or the clipboard gave no image, and names the image only after it has
// loaded.
void Paste(const MenuContext& ctx) {
  if (!ctx.Window) return;
  ctx.Window->NewDocument([](DocumentView& view) {
    Canvas* canvas = view.CanvasView();
    if (!canvas || !canvas->LoadPictureFromClipBoard() || !canvas->Cimg) return false;
    canvas->Cimg->SetFileName("\\未标题");
    return true;
  });
}

void Click(const MenuContext& ctx, int16_t index) {
  Canvas* view = ctx.ActiveView();
  CImage* img = ctx.ActiveImage();
  switch (index) {
    case 0:
    case 1:
      if (!view || !img) return;
      if (index == 0) view->Undo();
      else view->Redo();
      // A step back or forward changes which of the two are still possible.
      ctx.UpdateEditMenu();
      return;
    case 4:
      return Cut(ctx);
    case 5:
      if (img) Copy(ctx, *img, false);
      return;
    case 6:
      return Paste(ctx);
    case 7:
      if (img) img->Clear(AppSettings::SystemBackColor);
      return;
    case 9:
      if (!view || !img) return;
      // The key must be stored before the dialog opens, as it is not passed as an argument.
      FilterState::CurrentFilterKey = "Fill";
      if (ctx.Dialogs) ctx.Dialogs->MultiUse(ctx.Window, *view);
      return;
    default:
      return;
  }
}

// Index 1 empties the clipboard, 2 drops the active view's history, and 3 does both. The clipboard
// part works without an open document.
void PurgeClick(const MenuContext& ctx, int16_t index) {
  if (index == 1 || index == 3) EmptyClipboard(ctx);
  if (index == 2 || index == 3)
    if (Canvas* view = ctx.ActiveView(); view && view->Cimg) view->PurgeHistory();
  ctx.UpdateEditMenu();
}

}  // namespace EditMenu
