/*
 * Turns a click, given as a menu array and an index, into work on the active view's image. The row
 * found for the click decides the path: an empty selection is refused, a dialog opens after its
 * key went into FilterState, or an operation runs at once and may leave its name for the repeat. A
 * false answer from Click hands the click to the next handler in the chain.
 */
#include "app/filter_menu.h"

#include "app/adjust_menu.h"
#include "app/frm_main.h"
#include "app/menu_context.h"
#include "app/menu_dialogs.h"
#include "filterui/filter_state.h"
#include "image/cimage.h"
#include "platform/message_box.h"
#include "view/canvas.h"

namespace FilterMenu {

namespace {

using O = Opens;

bool Ours(std::string_view array) {
  for (const Command& c : Commands())
    if (array == c.Array) return true;
  return false;
}

// Find edges alone refuses in the plain box, and refreshes the menus after it.
bool IsFindEdges(const Command& c) { return std::string_view(c.Array) == "Stylize" && c.Index == 0; }

void Refuse(const Command& c) {
  const std::string text = AdjustMenu::EmptySelectionText(c.Refusal);
  if (IsFindEdges(c))
    MessageBox::ShowMessageBox(text, 0, "", 5);
  else
    MessageBox::ShowMessageBox(text, 16, "", 0);
}

}  // namespace

bool Click(const MenuContext& ctx, std::string_view array, int16_t index) {
  if (!Ours(array)) return false;
  const Command* c = Find(array, index);
  Canvas* view = ctx.ActiveView();
  // An index without a row, a missing image or missing dialogs still count as handled, so the
  // click does not travel on.
  if (!c || !view || !view->Cimg || !ctx.Dialogs) return true;
  CImage& img = *view->Cimg;
  if (c->Refusal && img.IsSelectionEmpty()) {
    Refuse(*c);
    if (IsFindEdges(*c)) ctx.UpdateMenuState();
    return true;
  }
  switch (c->What) {
    case O::Preview:
    case O::NoPreview:
    case O::Beautify:
      // Set before the dialog call, which passes only the window and the view, not the key.
      FilterState::CurrentFilterKey = c->Key;
      if (c->What == O::Preview)
        ctx.Dialogs->PreviewFilter(ctx.Window, *view);
      else if (c->What == O::NoPreview)
        ctx.Dialogs->NoPreviewFilter(ctx.Window, *view);
      else
        ctx.Dialogs->Beautify(ctx.Window, *view);
      break;
    case O::Direct: {
      const bool ran = c->Run && c->Run(img);
      // The repeat offers what ran; an item without a refusal test of its own (the
      // difference clouds) is offered also when its operation refused the selection.
      if (c->LastName && (ran || !c->Refusal)) FilterState::LastFilterName = c->LastName;
      if (c->UpdateMenus) ctx.UpdateMenuState();
      break;
    }
    case O::Nothing:
    case O::Separator: break;
  }
  return true;
}

}  // namespace FilterMenu

bool FilterMenuCommands::OnMenuClick(const std::string& array, int16_t index) {
  // "Repeat" has no row in the table, so it is caught before Click, which would turn it down.
  if (array == "Repeat") {
    if (CImage* img = ctx_.ActiveImage()) FilterMenu::Repeat(*img);
    return true;
  }
  if (FilterMenu::Click(ctx_, array, index)) return true;
  return next_ && next_->OnMenuClick(array, index);
}
