/*
 * Gives Qt menu bars and pop-ups numeric handles and serves item queries and changes through them.
 * Track registers a menu and its submenus in one shared registry, installs the owner-draw style
 * and an event filter, and connects the pop-up signals that become messages to the owner window.
 * Lookups go from handle to widget to visible actions, or search by command id. Command ids, item
 * data and the owner-draw mark live as dynamic properties on the QAction, so they go with the
 * action into every menu that holds it. The registry has no lock and works on widgets, so calls
 * belong on the GUI thread.
 */
#include "controls/menus/menu_layer.h"

#include <memory>
#include <unordered_map>
#include <unordered_set>

#include <QAction>
#include <QActionEvent>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QVariant>

#include "controls/menus/menu_owner_draw_style.h"
#include "controls/messages/message_layer.h"

namespace platform {

namespace {

// Per-action values the platform keeps beside Qt's own.
constexpr const char* kCommandIdProperty = "tlMenuCommandId";
// Stored as qulonglong and cast back in MenuItemData; an item that was never given data reads as
// 0.
constexpr const char* kItemDataProperty = "tlMenuItemData";
// Present while the item is owner-drawn: the caption it had when it became so.
constexpr const char* kOwnerDrawProperty = "tlMenuOwnerDrawText";

// Handed-out command ids stay clear of the ids hosts give their items.
constexpr uint32_t kFirstAutomaticCommandId = 0x10000;

// The QPointer turns null when the widget dies, so FindEntry can reject an entry that Forget has
// not yet erased.
struct MenuEntry {
  QPointer<QWidget> Widget;
  HWND Owner = 0;
  HMENU Parent = 0;  // the menu whose item opens this one; 0 for a menu bar
};

class MenuLayerObject;

// Entries and Handles are two directions of one mapping and must be filled and erased together.
// Handles is keyed by address, so a leftover key could match a new widget at the same place.
// InMenuLoop holds the windows sent WM_ENTERMENULOOP whose loop has not ended yet.
struct MenuRegistry {
  std::unordered_map<HMENU, MenuEntry> Entries;
  std::unordered_map<const QObject*, HMENU> Handles;
  std::unordered_set<HWND> InMenuLoop;
  std::unordered_set<const QObject*> PendingBars;  // bars waiting to lay their items out
  HMENU Next = 0x20000;
  uint32_t NextCommandId = kFirstAutomaticCommandId;
  MenuLayerObject* Object = nullptr;
};

MenuRegistry& R();

HMENU Track(QWidget* widget, HWND owner, HMENU parent);

// Watches known menus for submenus added later.
class MenuLayerObject final : public QObject {
 public:
  // ActionChanged matters as well as ActionAdded because an action may get its submenu after it
  // was added. Track returns early for known menus, so repeated events do no harm, and false lets
  // the menu handle the event itself.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ActionAdded || event->type() == QEvent::ActionChanged) {
      QAction* action = static_cast<QActionEvent*>(event)->action();
      const auto it = R().Handles.find(watched);
      if (action && action->menu() && it != R().Handles.end()) {
        const HMENU parent = it->second;
        Track(action->menu(), R().Entries[parent].Owner, parent);
      }
    }
    return false;
  }
};

// Never destroyed: menus may outlive static destruction order at exit.
MenuRegistry& R() {
  static MenuRegistry* registry = [] {
    auto* r = new MenuRegistry;
    // The context object for connections and timers; it lives as long as the registry, so their
    // callbacks are not cut off.
    r->Object = new MenuLayerObject;
    return r;
  }();
  return *registry;
}

const MenuEntry* FindEntry(HMENU menu) {
  const auto it = R().Entries.find(menu);
  return it == R().Entries.end() || !it->second.Widget ? nullptr : &it->second;
}

// The key is only compared, never dereferenced: the widget is already being destroyed when this
// runs.
void Forget(HMENU menu, const QObject* key) {
  R().Entries.erase(menu);
  R().Handles.erase(key);
}

int32_t PositionIn(HMENU parent, const QAction* action) {
  const MenuEntry* e = FindEntry(parent);
  return e ? int32_t(MenuItems(e->Widget).indexOf(action)) : -1;
}

bool AnyPopupVisible(HWND owner) {
  for (const auto& [handle, entry] : R().Entries) {
    // Menu bars are left out by the cast: a bar normally stays visible, so counting it would keep
    // the menu loop from ending.
    if (entry.Owner == owner && entry.Widget && qobject_cast<QMenu*>(entry.Widget) && entry.Widget->isVisible())
      return true;
  }
  return false;
}

void OnAboutToShow(HMENU menu) {
  const MenuEntry* e = FindEntry(menu);
  if (!e || !IsWindow(e->Owner)) return;
  // Owner and position are taken before any message goes out, since a handler may destroy the menu
  // and with it the entry e points to.
  const HWND owner = e->Owner;
  const auto* popup = static_cast<QMenu*>(e->Widget.data());
  const int32_t position = e->Parent ? PositionIn(e->Parent, popup->menuAction()) : 0;
  // insert succeeds only for the first pop-up of a loop, so submenus opened later send just
  // WM_INITMENUPOPUP.
  if (R().InMenuLoop.insert(owner).second) SendMessage(owner, WM_ENTERMENULOOP, 0, 0);
  SendMessage(owner, WM_INITMENUPOPUP, WPARAM(menu), MakeLong(position < 0 ? 0 : position, 0));
}

void OnAboutToHide(HMENU menu) {
  const MenuEntry* e = FindEntry(menu);
  if (!e) return;
  const HWND owner = e->Owner;
  // Moving along the menu bar closes one pop-up before the next opens: the loop ends
  // only when none is up once events have settled.
  QTimer::singleShot(0, R().Object, [owner] {
    // Several pop-ups closing together queue several timers; the first to end the loop removes the
    // owner and the others stop here.
    if (R().InMenuLoop.count(owner) == 0 || AnyPopupVisible(owner)) return;
    R().InMenuLoop.erase(owner);
    if (IsWindow(owner)) SendMessage(owner, WM_EXITMENULOOP, 0, 0);
  });
}

// Registers a menu once and returns its handle; null gives 0. A known widget keeps the owner and
// parent of its first registration, even if it is reached again from another menu.
HMENU Track(QWidget* widget, HWND owner, HMENU parent) {
  if (!widget) return 0;
  MenuRegistry& r = R();
  if (const auto it = r.Handles.find(widget); it != r.Handles.end()) return it->second;
  const HMENU handle = r.Next++;
  // Filed before the style is set and the submenus are walked: the style looks the handle up, and
  // a menu that contains itself is then found as known, which ends the recursion.
  r.Entries[handle] = MenuEntry{widget, owner, parent};
  r.Handles[widget] = handle;
  const QObject* key = widget;
  QObject::connect(widget, &QObject::destroyed, r.Object, [handle, key] { Forget(handle, key); });
  widget->installEventFilter(r.Object);
  if (widget->style() != MenuOwnerDrawStyle()) widget->setStyle(MenuOwnerDrawStyle());
  if (auto* popup = qobject_cast<QMenu*>(widget)) {
    QObject::connect(popup, &QMenu::aboutToShow, r.Object, [handle] { OnAboutToShow(handle); });
    QObject::connect(popup, &QMenu::aboutToHide, r.Object, [handle] { OnAboutToHide(handle); });
  }
  // Walks hidden actions too, so a submenu is already known when its item is shown later.
  for (QAction* action : widget->actions()) {
    if (action->menu()) Track(action->menu(), owner, handle);
  }
  return handle;
}

// Depth first, and the first match wins: an item is tested before its submenu, and the submenu
// before the next item. Hidden actions are searched too, and any action passed on the way without
// an id is given one.
QAction* FindByCommand(const QWidget* menu, uint32_t id, int depth = 0) {
  if (!menu || depth > 32) return nullptr;  // a menu that contains itself ends here
  for (QAction* action : menu->actions()) {
    if (MenuCommandId(action) == id) return action;
    if (QAction* inner = FindByCommand(action->menu(), id, depth + 1)) return inner;
  }
  return nullptr;
}

void SendActionChanged(QWidget* menu, QAction* action) {
  QActionEvent changed(QEvent::ActionChanged, action);
  QCoreApplication::sendEvent(menu, &changed);
  menu->updateGeometry();
  menu->update();
}

// Lets the menu lay its items out again and repaint them. A pop-up does so when it next
// opens, so it must hear at once (it may be opening right now). A visible bar would
// measure its items on the spot, while the caller is still changing them: it hears
// once the changes are done, when the platform's bar would be redrawn.
void Relayout(QWidget* menu, QAction* action) {
  if (!qobject_cast<QMenuBar*>(menu)) {
    SendActionChanged(menu, action);
    return;
  }
  // Only the first change queues a timer; later ones for the same bar are covered by it. The raw
  // key lets the mark be erased even if the bar is gone by then.
  if (!R().PendingBars.insert(menu).second) return;
  QTimer::singleShot(0, R().Object, [key = static_cast<const QObject*>(menu), bar = QPointer<QWidget>(menu),
                                     item = QPointer<QAction>(action)] {
    R().PendingBars.erase(key);
    if (bar && item) SendActionChanged(bar, item);
  });
}

}  // namespace

// Positions throughout are indexes into this list: with B hidden among A, B and C, item 1 is C.
QList<QAction*> MenuItems(const QWidget* menu) {
  QList<QAction*> items;
  if (!menu) return items;
  for (QAction* action : menu->actions()) {
    if (action->isVisible()) items.push_back(action);
  }
  return items;
}

HMENU GetMenu(HWND hWnd) {
  QWidget* window = WidgetOf(hWnd);
  if (!window) return 0;
  QMenuBar* bar = nullptr;
  if (auto* main = qobject_cast<QMainWindow*>(window)) {
    bar = qobject_cast<QMenuBar*>(main->menuWidget());  // menuBar() would make one
  } else {
    for (QMenuBar* candidate : window->findChildren<QMenuBar*>()) {
      // findChildren also reaches bars inside child dialogs; those belong to another window and
      // are skipped.
      if (candidate->window() == window) {
        bar = candidate;
        break;
      }
    }
  }
  return bar ? Track(bar, hWnd, 0) : 0;
}

HMENU GetSystemMenu(HWND, bool) { return 0; }

bool IsMenu(HMENU menu) { return FindEntry(menu) != nullptr; }

QWidget* MenuWidget(HMENU menu) {
  const MenuEntry* e = FindEntry(menu);
  return e ? e->Widget.data() : nullptr;
}

HMENU FindMenuHandle(const QWidget* menu) {
  const auto it = R().Handles.find(menu);
  return it == R().Handles.end() ? 0 : it->second;
}

HWND MenuOwner(HMENU menu) {
  const MenuEntry* e = FindEntry(menu);
  return e ? e->Owner : 0;
}

int32_t GetMenuItemCount(HMENU menu) {
  const MenuEntry* e = FindEntry(menu);
  return e ? int32_t(MenuItems(e->Widget).size()) : -1;
}

QAction* MenuItemAction(HMENU menu, uint32_t item, bool byPosition) {
  const MenuEntry* e = FindEntry(menu);
  if (!e) return nullptr;
  if (!byPosition) return FindByCommand(e->Widget, item);
  const QList<QAction*> items = MenuItems(e->Widget);
  return item < uint32_t(items.size()) ? items[qsizetype(item)] : nullptr;
}

HMENU GetSubMenu(HMENU menu, int32_t position) {
  if (position < 0) return 0;
  QAction* action = MenuItemAction(menu, uint32_t(position), true);
  return action && action->menu() ? Track(action->menu(), MenuOwner(menu), menu) : 0;
}

// The id is kept on the action, so later calls return the same one. Setting a dynamic property
// does not raise ActionChanged, so asking for an id causes no new layout.
uint32_t MenuCommandId(QAction* action) {
  if (!action) return 0;
  const QVariant id = action->property(kCommandIdProperty);
  if (id.isValid()) return id.toUInt();
  const uint32_t next = R().NextCommandId++;
  action->setProperty(kCommandIdProperty, next);
  return next;
}

void SetMenuCommandId(QAction* action, uint32_t id) {
  if (action) action->setProperty(kCommandIdProperty, id);
}

// Compares the caption kept when the item was marked with the present one: marked as "Open" and
// renamed "Open...", it counts as plain again with no notification needed.
bool IsOwnerDrawnItem(const QAction* action) {
  if (!action) return false;
  const QVariant text = action->property(kOwnerDrawProperty);
  return text.isValid() && text.toString() == action->text();
}

uintptr_t MenuItemData(const QAction* action) {
  return action ? uintptr_t(action->property(kItemDataProperty).toULongLong()) : 0;
}

// Fills only the fields named in fMask and leaves the others as they were. Asking for MIIM_SUBMENU
// may register the submenu.
bool GetMenuItemInfo(HMENU menu, uint32_t item, bool byPosition, MENUITEMINFO& info) {
  QAction* action = MenuItemAction(menu, item, byPosition);
  if (!action) return false;
  if (info.fMask & MIIM_FTYPE) {
    info.fType = (action->isSeparator() ? MFT_SEPARATOR : MFT_STRING) | (IsOwnerDrawnItem(action) ? MFT_OWNERDRAW : 0);
  }
  if (info.fMask & MIIM_STATE) {
    info.fState = (action->isEnabled() ? 0 : MFS_GRAYED) | (action->isCheckable() && action->isChecked() ? MFS_CHECKED : 0);
  }
  if (info.fMask & MIIM_ID) info.wID = MenuCommandId(action);
  if (info.fMask & MIIM_SUBMENU) info.hSubMenu = action->menu() ? Track(action->menu(), MenuOwner(menu), menu) : 0;
  if (info.fMask & MIIM_DATA) info.dwItemData = MenuItemData(action);
  if (info.fMask & MIIM_STRING) info.dwTypeData = action->text();
  return true;
}

bool SetMenuItemInfo(HMENU menu, uint32_t item, bool byPosition, const MENUITEMINFO& info) {
  QAction* action = MenuItemAction(menu, item, byPosition);
  if (!action) return false;
  // The text must be set before the type: the owner-draw mark copies the current caption, and an
  // older copy would make the item plain at once.
  if (info.fMask & MIIM_STRING) action->setText(info.dwTypeData);
  if (info.fMask & MIIM_FTYPE) {
    const bool separator = (info.fType & MFT_SEPARATOR) != 0;
    if (action->isSeparator() != separator) action->setSeparator(separator);
    // An invalid QVariant removes the property, which clears the mark.
    action->setProperty(kOwnerDrawProperty, (info.fType & MFT_OWNERDRAW) ? QVariant(action->text()) : QVariant());
  }
  if (info.fMask & MIIM_DATA) action->setProperty(kItemDataProperty, qulonglong(info.dwItemData));
  // Every menu showing the item (found by command it may sit in a submenu) lays its
  // items out again.
  for (QObject* holder : action->associatedObjects()) {
    auto* widget = qobject_cast<QWidget*>(holder);
    // An action can also sit in widgets such as tool bars; only menus with a handle are told.
    if (widget && FindMenuHandle(widget)) Relayout(widget, action);
  }
  return true;
}

QString GetMenuString(HMENU menu, uint32_t item, int32_t maxChars, uint32_t flags) {
  const QAction* action = MenuItemAction(menu, item, (flags & MF_BYPOSITION) != 0);
  if (!action || maxChars <= 0) return QString();
  // One character is left for the terminator of a platform buffer: maxChars 5 turns "Open file"
  // into "Open", and 1 gives an empty string.
  return action->text().left(maxChars - 1);
}

// State and type flags share one word without overlapping: a disabled, checked, owner-drawn item
// gives 0x10B. Callers must rule out kNoMenuState before testing bits, as it has them all set.
uint32_t GetMenuState(HMENU menu, uint32_t item, uint32_t flags) {
  const QAction* action = MenuItemAction(menu, item, (flags & MF_BYPOSITION) != 0);
  if (!action) return kNoMenuState;
  uint32_t state = 0;
  if (!action->isEnabled()) state |= MF_GRAYED | MF_DISABLED;
  if (action->isCheckable() && action->isChecked()) state |= MF_CHECKED;
  if (action->menu()) state |= MF_POPUP;
  if (action->isSeparator()) state |= MFT_SEPARATOR;
  if (IsOwnerDrawnItem(action)) state |= MFT_OWNERDRAW;
  return state;
}

}  // namespace platform
