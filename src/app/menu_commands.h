#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "app/frm_main_services.h"
#include "app/menu_context.h"
#include "app/menu_dialogs.h"

// The Edit, Image, Adjust, Selection, View and Help commands of the main window. Clicks
// on other menus go on to `next`.
class EditorMenuCommands : public MainWindowServices::MenuCommands {
 public:
  // Null dialogs: none of them opens.
  explicit EditorMenuCommands(MenuDialogs::Dialogs* dialogs = nullptr, MainWindowServices::MenuCommands* next = nullptr);
  ~EditorMenuCommands() override;

  // The window, its clipboard state and menu state; the Edit menu's opening refresh is
  // joined to the window's menus here.
  void Attach(FrmMain& window, ClipboardWatch& clipboard, MainWindowServices::MenuState* state);
  void SetNext(MainWindowServices::MenuCommands* next) { next_ = next; }

  bool OnMenuClick(const std::string& array, int16_t index) override;
  bool SaveDocument(DocumentView& view) override;

  const MenuContext& Context() const { return ctx_; }
  bool FullScreen() const { return fullScreen_; }

 private:
  std::unique_ptr<MenuDialogs::Dialogs> noDialogs_;
  MainWindowServices::MenuCommands* next_;
  MenuContext ctx_;
  bool fullScreen_ = false;
};
