/*
 * Lets menu commands reach the active document and refresh its menus, with each step giving null
 * or doing nothing while the window, view or menu state is not set.
 */
#include "app/menu_context.h"

#include "app/frm_main.h"
#include "view/canvas.h"

Canvas* MenuContext::ActiveView() const { return Window ? Window->ActiveCanvas().CanvasView() : nullptr; }

CImage* MenuContext::ActiveImage() const {
  Canvas* view = ActiveView();
  return view ? view->Cimg.get() : nullptr;
}

MainMenu* MenuContext::Menu() const { return Window ? &Window->Menu() : nullptr; }

void MenuContext::UpdateMenuState() const {
  if (Window && State) State->UpdateMenuState(Window->ActiveCanvas());
}

void MenuContext::UpdateEditMenu() const {
  if (Window && State) State->UpdateEditMenu(Window->ActiveCanvas());
}
