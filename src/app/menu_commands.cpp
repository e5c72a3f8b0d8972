/*
 * Routes a menu click, given as an array name and an index, to the functions of the menu it
 * belongs to, passing them one shared MenuContext. Clicks on other arrays go to the next handler,
 * as saving a document does. The constructor sets only the dialogs in the context; Attach adds the
 * window, clipboard and menu state and hooks the opening of the Edit and Purge menus.
 */
#include "app/menu_commands.h"

#include <QMenu>

#include "app/adjust_menu.h"
#include "app/edit_menu.h"
#include "app/frm_main.h"
#include "app/help_menu.h"
#include "app/image_menu.h"
#include "app/main_menu.h"
#include "app/selection_menu.h"
#include "app/view_menu.h"

EditorMenuCommands::EditorMenuCommands(MenuDialogs::Dialogs* dialogs, MainWindowServices::MenuCommands* next)
    : next_(next) {
  // An owned base object stands in for missing dialogs, so the context has one to call from the
  // start.
  if (!dialogs) {
    noDialogs_ = std::make_unique<MenuDialogs::Dialogs>();
    dialogs = noDialogs_.get();
  }
  ctx_.Dialogs = dialogs;
}

EditorMenuCommands::~EditorMenuCommands() = default;

void EditorMenuCommands::Attach(FrmMain& window, ClipboardWatch& clipboard, MainWindowServices::MenuState* state) {
  ctx_.Window = &window;
  ctx_.Clipboard = &clipboard;
  ctx_.State = state;
  // The connection ends with the menu but captures this, so this object has to outlive the menu's
  // last opening.
  if (QMenu* edit = window.Menu().Menu("EditMenu"))
    QObject::connect(edit, &QMenu::aboutToShow, edit, [this] { EditMenu::Opening(ctx_); });
  if (QMenu* purge = window.Menu().Menu("PurgeMenu"))
    QObject::connect(purge, &QMenu::aboutToShow, purge, [this] { EditMenu::PurgeOpening(ctx_); });
}

bool EditorMenuCommands::OnMenuClick(const std::string& array, int16_t index) {
  if (array == "Edit") EditMenu::Click(ctx_, index);
  else if (array == "Purge") EditMenu::PurgeClick(ctx_, index);
  else if (array == "ImageS") ImageMenu::Click(ctx_, index);
  else if (array == "ImageMode") ImageMenu::ModeClick(ctx_, index);
  else if (array == "ColorTableMenu") ImageMenu::ColorTableClick(ctx_);
  else if (array == "RotateCanvas") ImageMenu::RotateClick(ctx_, index);
  else if (array == "Adjust") AdjustMenu::Click(ctx_, index);
  else if (array == "Selection") SelectionMenu::Click(ctx_, index);
  else if (array == "View") ViewMenu::Click(ctx_, index, fullScreen_);
  else if (array == "Help") HelpMenu::Click(ctx_, index);
  else return next_ && next_->OnMenuClick(array, index);
  // A known array counts as handled, whatever its index.
  return true;
}

bool EditorMenuCommands::SaveDocument(DocumentView& view) { return next_ && next_->SaveDocument(view); }
