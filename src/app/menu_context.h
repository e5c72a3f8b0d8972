#pragma once
#include "app/frm_main_services.h"

class Canvas;
class CImage;
class ClipboardWatch;
class FrmMain;
class MainMenu;
namespace MenuDialogs {
class Dialogs;
}

// What the menu commands work with: the window and its active document, the dialogs,
// the clipboard's state and the menu state.
struct MenuContext {
  FrmMain* Window = nullptr;
  MenuDialogs::Dialogs* Dialogs = nullptr;
  ClipboardWatch* Clipboard = nullptr;
  MainWindowServices::MenuState* State = nullptr;

  // The active document's view (the empty slot-0 view without documents); null before
  // the window exists.
  Canvas* ActiveView() const;
  // Its image, or null while no document is open.
  CImage* ActiveImage() const;
  MainMenu* Menu() const;
  // The full menu state, or that of the Edit menu, for the active document.
  void UpdateMenuState() const;
  void UpdateEditMenu() const;
};
