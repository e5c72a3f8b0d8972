/*
 * Runs the Help menu item with the given index through the dialogs service; without that service,
 * or for an index other than 1, 3 or 5, nothing happens.
 */
#include "app/help_menu.h"

#include <string>

#include "app/frm_main.h"
#include "app/menu_context.h"
#include "app/menu_dialogs.h"
#include "filterui/filter_state.h"
#include "platform/open_url.h"
#include "platform/settings_store.h"

namespace HelpMenu {

void Click(const MenuContext& ctx, int16_t index) {
  if (!ctx.Dialogs) return;
  switch (index) {
    case 1:
      ctx.Dialogs->About(ctx.Window);
      break;
    case 3:
      if (Canvas* view = ctx.ActiveView()) {
        // Set before the call because PropertyAndSysInfo also serves the Image menu, which stores
        // "ImageProperty" here instead.
        FilterState::CurrentFilterKey = "SystemInfo";
        ctx.Dialogs->PropertyAndSysInfo(ctx.Window, *view);
      }
      break;
    case 5: {
      // The stored address is outside input: only a plain web address goes to the browser.
      const std::string stored = platform::SettingsStore::GetSetting("SystemSetting", kUpdateAddressKey, "");
      if (const std::optional<std::string> address = platform::WebPageAddress(stored))
        ctx.Dialogs->OpenWebPage(*address);
      break;
    }
    default:
      break;
  }
}

}  // namespace HelpMenu
