/*
 * Carries out a View menu click by item index: zoom and fit commands go to the active canvas, bar
 * commands to the main window's widgets, and the screen modes through a toggle. Click reads the
 * item's tick after the click has changed it and passes it on as the wanted state. Indexes without
 * a case do nothing.
 */
#include "app/view_menu.h"

#include <QAction>

#include "app/frm_main.h"
#include "app/main_menu.h"
#include "app/menu_context.h"
#include "image/ui/utility_window.h"
#include "view/canvas.h"

namespace ViewMenu {

namespace {

void ShowBar(const MenuContext& ctx, QWidget* bar, bool shown) {
  if (!bar) return;
  bar->setVisible(shown);
  // Runs after setVisible, so the layout works from the bar's new state.
  ctx.Window->LayoutDocumentArea();
}

void ScreenMode(const MenuContext& ctx, bool full, bool& fullScreen) {
  if (full != fullScreen) {
    // Inside this branch !full equals the mode being left: going to full screen passes false.
    Utility::ToggleFullScreen(ctx.Window, !full);
    fullScreen = full;
  }
  // Choosing the mode that is on already changes nothing but its tick, which the click
  // took away.
  if (QAction* item = ctx.Menu()->Item("View", 13)) item->setChecked(!fullScreen);
  if (QAction* item = ctx.Menu()->Item("View", 14)) item->setChecked(fullScreen);
}

}  // namespace

void Click(const MenuContext& ctx, int16_t index, bool& fullScreen) {
  if (!ctx.Window) return;
  Canvas* view = ctx.ActiveView();
  QAction* item = ctx.Menu()->Item("View", index);
  // A missing item counts as unticked, so the ruler or bar would be turned off.
  const bool ticked = item && item->isChecked();
  const bool image = view && view->Cimg;
  switch (index) {
    case 0:
      if (image) view->SetZoomFactor(1);
      break;
    case 1:
      if (image) view->SetZoomFactor(0);
      break;
    case 2:
      if (image) view->ShowImageAtItsOriginalSize();
      break;
    case 3:
      if (image) view->ShowImageAtFitToScreen();
      break;
    case 4:
      if (image) view->ShowImageAtFillScreen();
      break;
    case 6:
      // Needs only a view, unlike the zoom cases, which also need its Cimg.
      if (view) view->SetShowRuler(ticked);
      break;
    case 9:
      ShowBar(ctx, ctx.Window->PicToolBox(), ticked);
      break;
    case 10:
      ShowBar(ctx, ctx.Window->PicToolBar(), ticked);
      break;
    case 11:
      ShowBar(ctx, ctx.Window->PicPanel(), ticked);
      break;
    case 13:
      ScreenMode(ctx, false, fullScreen);
      break;
    case 14:
      ScreenMode(ctx, true, fullScreen);
      break;
    default:
      break;
  }
}

}  // namespace ViewMenu
