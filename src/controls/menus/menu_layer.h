#pragma once
#include <cstdint>

#include <QList>
#include <QString>

#include "controls/messages/window_messages.h"

class QAction;
class QWidget;

// Menus as handles and numbered items over Qt's menu bars and pop-up menus, for code
// that treats a window's menus the way the skin and its host expect: items by position
// or by command id, type flags, state flags and an item-data value per item.
//
// A window's menu tree becomes known to the layer through GetMenu; from then on its
// pop-ups announce themselves to the window (WM_ENTERMENULOOP, WM_INITMENUPOPUP before
// a pop-up lays itself out, WM_EXITMENULOOP when the last one has closed), and items
// flagged MFT_OWNERDRAW are measured and drawn by the window (WM_MEASUREITEM,
// WM_DRAWITEM). Only visible actions count as items, as hidden menu items are not part
// of a platform menu. A caption changed by the host turns an owner-drawn item back
// into a plain one, as setting an item's text does on the platform.
namespace platform {

using HMENU = uint32_t;

// Item type flags.
constexpr uint32_t MFT_STRING = 0x0, MFT_OWNERDRAW = 0x100, MFT_SEPARATOR = 0x800;
// Item state flags (GetMenuItemInfo) and menu flags (GetMenuState).
constexpr uint32_t MFS_GRAYED = 0x3, MFS_CHECKED = 0x8;
constexpr uint32_t MF_GRAYED = 0x1, MF_DISABLED = 0x2, MF_CHECKED = 0x8, MF_POPUP = 0x10;
constexpr uint32_t MF_BYCOMMAND = 0x0, MF_BYPOSITION = 0x400;
// What a MENUITEMINFO carries.
constexpr uint32_t MIIM_STATE = 0x1, MIIM_ID = 0x2, MIIM_SUBMENU = 0x4, MIIM_DATA = 0x20, MIIM_STRING = 0x40,
                   MIIM_FTYPE = 0x100;
// Owner-draw item states beyond window_messages.h.
constexpr uint32_t ODS_GRAYED = 0x2, ODS_CHECKED = 0x8, ODS_HOTLIGHT = 0x40;
constexpr uint32_t kNoMenuState = 0xFFFFFFFFu;

struct MENUITEMINFO {
  uint32_t fMask = 0;
  uint32_t fType = 0;
  uint32_t fState = 0;
  uint32_t wID = 0;
  HMENU hSubMenu = 0;
  uintptr_t dwItemData = 0;
  QString dwTypeData;  // MIIM_STRING: the item's text
};

// The window's menu bar (registering its whole tree with hWnd as owner), or 0.
HMENU GetMenu(HWND hWnd);
// The window manager owns the window menu on this platform: always 0.
HMENU GetSystemMenu(HWND hWnd, bool revert);
bool IsMenu(HMENU menu);
// The number of items, or -1 when menu is no menu.
int32_t GetMenuItemCount(HMENU menu);
HMENU GetSubMenu(HMENU menu, int32_t position);
// item is a position (byPosition) or a command id, searched through the submenus too.
bool GetMenuItemInfo(HMENU menu, uint32_t item, bool byPosition, MENUITEMINFO& info);
// Applies MIIM_FTYPE (owner-draw and separator flags), MIIM_DATA and MIIM_STRING.
bool SetMenuItemInfo(HMENU menu, uint32_t item, bool byPosition, const MENUITEMINFO& info);
// The item's text (with "&" marks and any tab and shortcut), at most maxChars - 1
// characters as a buffer of maxChars holds them; empty when there is no such item.
QString GetMenuString(HMENU menu, uint32_t item, int32_t maxChars, uint32_t flags);
// MF_* flags of an item, or kNoMenuState.
uint32_t GetMenuState(HMENU menu, uint32_t item, uint32_t flags);

// ---- bridges to Qt ----

// The widget (QMenuBar or QMenu) of a live handle, or null.
QWidget* MenuWidget(HMENU menu);
// The handle of a known menu widget, or 0.
HMENU FindMenuHandle(const QWidget* menu);
// The window that receives a known menu's messages, or 0.
HWND MenuOwner(HMENU menu);
// An action's command id: the one set for it, else one handed out on first use.
uint32_t MenuCommandId(QAction* action);
void SetMenuCommandId(QAction* action, uint32_t id);
// The action of an item by position or command id, or null.
QAction* MenuItemAction(HMENU menu, uint32_t item, bool byPosition);
bool IsOwnerDrawnItem(const QAction* action);
uintptr_t MenuItemData(const QAction* action);
// The visible actions of a menu widget: its items in position order.
QList<QAction*> MenuItems(const QWidget* menu);

}  // namespace platform
