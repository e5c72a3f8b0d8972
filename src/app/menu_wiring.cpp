#include "app/menu_wiring.h"

#include "app/frm_main.h"
#include "app/menu_commands.h"
#include "app/menu_state.h"
#include "image/cimage.h"
#include "view/image_sources.h"

void AttachMenus(FrmMain& window, ClipboardWatch& clipboard, EditorMenuState& state, EditorMenuCommands& commands,
                 EditorKeyboardCommands& keys, MainWindowServices::MenuCommands& head,
                 EditorKeyboardCommands::ToolKeys toolKeys) {
  // The blend-mode list is the fifth of the option lists.
  state.Attach(window.Menu(), window.OptionList(4), &clipboard, [&window] { return window.RecentFiles().Count(); });
  commands.Attach(window, clipboard, &state);
  keys.Attach(window, head, commands.Context(), std::move(toolKeys));
  // Paste makes its document through the clipboard reader.
  if (!view::LoadImageFromClipboard)
    view::LoadImageFromClipboard = [](CImage& img) { return img.LoadPictureFromClipBoard(); };
}
