/*
 * Converts the items of a window's menus to owner-draw, measures them and keeps what is needed to
 * undo the conversion. Init converts the menu bar and subclasses the window; from then on Before
 * receives the window's messages and converts each pop-up as it opens. Every converted item
 * carries the number of its record as item data, and that number leads from a measure request back
 * to the item's former text and type. When the window goes or gets another menu bar, the records
 * are replayed to restore the items. The colour properties are kept in one array indexed by
 * MenuColor and are loaded and saved through a property bag.
 */
#include "controls/menus/hook_menu.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QMenuBar>

#include "color/system_colors.h"
#include "controls/messages/message_layer.h"

namespace controls {

namespace {

using platform::HMENU;

// The top bit marks the value as a system colour index; TranslateColor tests it and looks the
// colour up.
constexpr COLORREF SystemColorRef(int32_t index) { return COLORREF(0x80000000u | uint32_t(index)); }

constexpr COLORREF kWindowColor = SystemColorRef(ColorTables::SysColorIndex::Window);

// The array below is indexed by MenuColor, so a new colour needs its row at the same position as
// its enumerator. StoredName is the key in the property bag and need not match the enumerator's
// spelling: PopupMenuSelectedBackColo is stored as "PopupMenuSelectedBackColor".
struct ColorPropertyInfo {
  const char* StoredName;
  COLORREF Default;
};

// Stored names and defaults, in MenuColor order. PopupDisableBackColor's default is a
// blend worked out when it is needed; its entry here is never read.
constexpr ColorPropertyInfo kColorProperties[size_t(MenuColor::Count)] = {
    {"MenuTextColor", 0},
    {"MenuSelectedTextColor", 0},
    {"MenuDisabledTextColor", SystemColorRef(ColorTables::SysColorIndex::GrayText)},
    {"MainMenuGradientColorOne", 0xA2D1CF},
    {"MainMenuGradientColorTwo", 0xE4F0F2},
    {"MainMenuSelectedGradientColorOne", kWindowColor},
    {"MainMenuSelectedGradientColorTwo", 0xA2D1CF},
    {"MainMenuSelectedBorderColor", 0x5E8D75},
    {"MainMenuHotGradientColorOne", kWindowColor},
    {"MainMenuHotGradientColorTwo", 0x81D3FC},
    {"MainMenuHotBorderColor", 0x5E8D75},
    {"SideBarGradientColorOne", 0x94C9BA},
    {"SideBarGradientColorTwo", 0xE0F8F6},
    {"SeperatorColor", 0x5E8D75},
    {"PopupMenuBackColor", kWindowColor},
    {"PopupMenuSelectedBorderColor", SystemColorRef(ColorTables::SysColorIndex::Highlight)},
    {"PopupMenuSelectedBackColor", 0xC2EEFF},
    {"PopupDisableBorderColor", SystemColorRef(ColorTables::SysColorIndex::Highlight)},
    {"PopupDisableBackColor", 0},
    {"CheckBackColor", 0xF7EAE2},
    {"CheckBorderColor", 0x385D3F},
    {"CheckSelectedBackColor", 0xE3BAA0},
    {"CheckSelectedBorderColor", SystemColorRef(ColorTables::SysColorIndex::MenuText)},
};
constexpr int32_t kDefaultBitmapSize = 16;
const QString kBitmapSizeName = QStringLiteral("BitmapSize");

constexpr int32_t kMenuStringChars = 1024;
constexpr uint32_t kUnmeasuredWidth = 50;
constexpr uint32_t kRecentRowWidth = 400;
constexpr uint32_t kSeparatorHeight = 2;

QString StoredName(MenuColor which) { return QString::fromLatin1(kColorProperties[size_t(which)].StoredName); }

// An item's text as a buffer of the given size receives it, cut at its first NUL.
QString MenuText(HMENU menu, uint32_t position) {
  // The text is asked for by position, since the caller walks the menu by index and not by command
  // ID.
  QString text = platform::GetMenuString(menu, position, kMenuStringChars, platform::MF_BYPOSITION);
  const qsizetype nul = text.indexOf(QChar(0));
  return nul < 0 ? text : text.left(nul);
}

// The length a text has without its leading and trailing blanks.
qsizetype TrimmedLength(const QString& text) {
  qsizetype first = 0, last = text.size();
  while (first < last && text[first] == QLatin1Char(' ')) ++first;
  while (last > first && text[last - 1] == QLatin1Char(' ')) --last;
  return last - first;
}

}  // namespace

HookMenu::HookMenu(QObject* parent) : QObject(parent), font_(QApplication::font("QMenu")) { InitProperties(); }

// The window may outlive this object, so its messages must stop reaching Before first.
HookMenu::~HookMenu() { hook_.Unsubclass(); }

// ---- properties ----

void HookMenu::SetColor(MenuColor which, COLORREF value) {
  colors_[size_t(which)] = value;
  emit PropertyChanged(StoredName(which));
}

void HookMenu::SetBitmapSize(int32_t v) {
  bitmapSize_ = v;
  // The row size only grows: a bitmap size of 16 gives 26, and a later 12 leaves it at 26.
  UpdateRowSize();
  emit PropertyChanged(kBitmapSizeName);
}

COLORREF HookMenu::DefaultPopupDisableBackColor() const {
  // The weight 128 takes 128/255 of the selected back colour and 127/255 of the window colour. The
  // result follows the current selected back colour, so that one must be set before this is
  // called.
  return BlendColors(PopupMenuSelectedBackColo(), kWindowColor, 128);
}

void HookMenu::InitProperties() {
  for (size_t i = 0; i < size_t(MenuColor::Count); ++i) colors_[i] = kColorProperties[i].Default;
  // Has to come after the loop, because the blend reads the selected back colour from the array.
  colors_[size_t(MenuColor::PopupDisableBackColor)] = DefaultPopupDisableBackColor();
  bitmapSize_ = kDefaultBitmapSize;
}

void HookMenu::ReadProperties(const PropertyBag& bag) {
  for (size_t i = 0; i < size_t(MenuColor::Count); ++i) {
    const auto which = MenuColor(i);
    // The selected back colour comes first, so the blend sees the value just read.
    const COLORREF fallback =
        which == MenuColor::PopupDisableBackColor ? DefaultPopupDisableBackColor() : kColorProperties[i].Default;
    // Read back through a signed integer, as WriteProperties stores it; the cast restores the bits
    // of a system colour reference, whose top bit makes the stored number negative.
    colors_[i] = COLORREF(bag.ReadProperty(StoredName(which), fallback).toInt());
  }
  bitmapSize_ = bag.ReadProperty(kBitmapSizeName, kDefaultBitmapSize).toInt();
}

void HookMenu::WriteProperties(PropertyBag& bag) const {
  for (size_t i = 0; i < size_t(MenuColor::Count); ++i) {
    const auto which = MenuColor(i);
    // Must be worked out as in ReadProperties: a value left out as equal to its default is
    // replaced by that method's fallback on the next load.
    const COLORREF fallback =
        which == MenuColor::PopupDisableBackColor ? DefaultPopupDisableBackColor() : kColorProperties[i].Default;
    // A value such as 0x80000005 is written as -2147483643.
    bag.WriteProperty(StoredName(which), int32_t(colors_[i]), int32_t(fallback));
  }
  bag.WriteProperty(kBitmapSizeName, bitmapSize_, kDefaultBitmapSize);
}

// ---- colours ----

COLORREF HookMenu::TranslateColor(COLORREF color) {
  const auto bits = uint32_t(color);
  // The low 16 bits are the index. The mask leaves just the three colour channels in either case.
  if (bits & 0x80000000u) return ColorTables::SysColor(int32_t(bits & 0xFFFF)) & 0xFFFFFF;
  return COLORREF(bits & 0xFFFFFF);
}

COLORREF HookMenu::BlendColors(COLORREF color1, COLORREF color2, int32_t weight) {
  const COLORREF a = TranslateColor(color1), b = TranslateColor(color2);
  // The two weights add up to 255, so a weight from 0 to 255 keeps the result within a byte. With
  // weight 128, channels 0 and 255 give (0 + 127 x 255) / 255 = 127.
  auto mix = [weight](int32_t c1, int32_t c2) { return (weight * c1 + (255 - weight) * c2) / 255; };
  return platform::Rgb(mix(platform::RedOf(a), platform::RedOf(b)), mix(platform::GreenOf(a), platform::GreenOf(b)),
                       mix(platform::BlueOf(a), platform::BlueOf(b)));
}

// ---- attachment and icons ----

void HookMenu::UpdateRowSize() { rowSize_ = std::max(rowSize_, bitmapSize_ + 10); }

void HookMenu::Init(platform::HWND hWnd) {
  // A handle that is no window leaves the object unattached, so Init can be tried again. After a
  // success hWnd_ is not reset, even when the window is destroyed, so one object serves one
  // window.
  if (hWnd_ != 0 || !platform::IsWindow(hWnd)) return;
  hWnd_ = hWnd;
  menuBar_ = platform::GetMenu(hWnd);
  // Fetched before the first conversion, because MakeOwnerDraw compares against it to leave the
  // system menu alone.
  systemMenu_ = platform::GetSystemMenu(hWnd, false);
  // A global menu bar would be drawn by the desktop, not by the skin.
  if (auto* bar = qobject_cast<QMenuBar*>(platform::MenuWidget(menuBar_))) bar->setNativeMenuBar(false);
  UpdateRowSize();
  MakeOwnerDraw(menuBar_, true);
  hook_.Subclass(hWnd, this, true);
  hook_.AddBeforeMessages({platform::WM_INITMENUPOPUP, platform::WM_MEASUREITEM, platform::WM_DRAWITEM,
                           platform::WM_MDISETMENU, platform::WM_MENUSELECT, platform::WM_NCDESTROY,
                           platform::WM_ENTERMENULOOP, platform::WM_EXITMENULOOP});
}

bool HookMenu::SetBitmap(QAction* menu, const QImage& image) {
  if (!menu) return false;
  const QString caption = menu->text();
  // The key is the whole caption, "&" marks and shortcut text included, so a lookup must use
  // exactly the same text.
  if (MenuIcon(caption)) return false;
  menuIcons_.emplace_back(caption, image);
  return true;
}

const QImage* HookMenu::MenuIcon(const QString& caption) const {
  for (const auto& [key, image] : menuIcons_) {
    // The pointer leads into the vector: adding another icon may move the elements, and
    // WM_NCDESTROY empties it, so callers should not keep it.
    if (key == caption) return &image;
  }
  return nullptr;
}

bool HookMenu::IsRecentFileRow(const QString& text) {
  return text.contains(QLatin1Char('\\')) || text.startsWith(QLatin1Char('/')) || text == QStringLiteral("清除最近");
}

// ---- item records ----

uintptr_t HookMenu::FileRecord(const MenuItemRecord& record) {
  // An item converted again (its host changed it) keeps its number: the list stays as
  // long as the menus, and restoring replays each item once.
  for (size_t i = 0; i < itemRecords_.size(); ++i) {
    if (itemRecords_[i].Menu == record.Menu && itemRecords_[i].CommandId == record.CommandId) {
      itemRecords_[i] = record;
      return i + 1;
    }
  }
  itemRecords_.push_back(record);
  return itemRecords_.size();
}

const MenuItemRecord* HookMenu::Record(uintptr_t number) const {
  // Numbers start at 1, so the 0 that a restored item carries means no record. A voided slot gives
  // null as well.
  if (number == 0 || number > itemRecords_.size()) return nullptr;
  const MenuItemRecord& record = itemRecords_[number - 1];
  return record.Menu ? &record : nullptr;
}

void HookMenu::MakeOwnerDraw(HMENU menu, bool topLevel) {
  if (menu == 0 || menu == systemMenu_) return;
  const int32_t count = platform::GetMenuItemCount(menu);
  for (int32_t position = 0; position < count; ++position) {
    platform::MENUITEMINFO info;
    info.fMask = platform::MIIM_FTYPE | platform::MIIM_STATE | platform::MIIM_ID | platform::MIIM_SUBMENU |
                 platform::MIIM_DATA;
    if (!platform::GetMenuItemInfo(menu, uint32_t(position), true, info)) continue;
    const QString text = MenuText(menu, uint32_t(position));
    // A pop-up comes through here each time it opens. Items already converted are skipped, or
    // their records would take the owner-draw flag for the former type.
    if (info.fType & platform::MFT_OWNERDRAW) continue;
    const uintptr_t number = FileRecord({menu, text, info.fType, topLevel, info.wID});
    platform::MENUITEMINFO change;
    change.fMask = platform::MIIM_FTYPE | platform::MIIM_DATA;
    // The other type flags stay; only the owner-draw flag is added to what the item had.
    change.fType = info.fType | platform::MFT_OWNERDRAW;
    change.dwItemData = number;
    platform::SetMenuItemInfo(menu, uint32_t(position), true, change);
  }
}

// Gives the items of one menu, or of all menus when the argument is 0, their text and type back.
// Items are found by command ID, as their positions may have changed since. With records 1 to 3
// for menus A, B and A, restoring A voids 1 and 3 and drops 3 from the end, while B's item keeps
// number 2.
void HookMenu::RestoreMenuItems(HMENU menu) {
  for (MenuItemRecord& record : itemRecords_) {
    if (record.Menu == 0 || (menu != 0 && record.Menu != menu)) continue;
    platform::MENUITEMINFO info;
    info.fMask = platform::MIIM_STRING | platform::MIIM_FTYPE | platform::MIIM_DATA;
    info.fType = record.Type;
    info.dwTypeData = record.Text;
    info.dwItemData = 0;
    platform::SetMenuItemInfo(record.Menu, record.CommandId, false, info);
    // Voided in place: the numbers the other items carry stay valid.
    record = MenuItemRecord{};
  }
  while (!itemRecords_.empty() && itemRecords_.back().Menu == 0) itemRecords_.pop_back();
}

// ---- messages ----

QString HookMenu::OpenerText(HMENU popup, uint32_t position) const {
  // The position counts within the menu that holds the opener, so that menu has to be found first:
  // the bar itself, or a pop-up directly under it. Pop-ups nested deeper, and those outside the
  // bar, give an empty text.
  if (popup == 0) return QString();
  const int32_t count = platform::GetMenuItemCount(menuBar_);
  for (int32_t p = 0; p < count; ++p) {
    const HMENU sub = platform::GetSubMenu(menuBar_, p);
    if (sub == 0) continue;
    if (sub == popup) return MenuText(menuBar_, position);
    const int32_t inner = platform::GetMenuItemCount(sub);
    for (int32_t q = 0; q < inner; ++q) {
      if (platform::GetSubMenu(sub, q) == popup) return MenuText(sub, position);
    }
  }
  return QString();
}

void HookMenu::Before(bool& bHandled, platform::LRESULT& lReturn, platform::HWND& hWnd, uint32_t& uMsg,
                      platform::WPARAM& wParam, platform::LPARAM& lParam) {
  // Until bHandled is set, a message goes on its usual way; the cases below set it only for what
  // the skin has answered itself.
  if (hWnd_ == 0 || hWnd != hWnd_) return;
  switch (uMsg) {
    case platform::WM_DRAWITEM:
      if (lParam && DrawMenuItem(*reinterpret_cast<const platform::DRAWITEMSTRUCT*>(lParam))) {
        bHandled = true;
        lReturn = 1;
      }
      break;
    case platform::WM_MEASUREITEM:
      // A wParam of 0 means the request comes from a menu and not from a control.
      if (wParam == 0 && lParam && MeasureMenuItem(*reinterpret_cast<platform::MEASUREITEMSTRUCT*>(lParam))) {
        bHandled = true;
        lReturn = 1;
      }
      break;
    case platform::WM_INITMENUPOPUP: {
      // The host updates the pop-up's items first.
      lReturn = hook_.CallOrigWndProc(uMsg, wParam, lParam);
      // The host has just had the message through the direct call and must not get it a second
      // time.
      bHandled = true;
      const auto popup = HMENU(wParam);
      MakeOwnerDraw(popup, false);
      emit RootMenuClick(OpenerText(popup, uint16_t(platform::LowWord(lParam))));
      break;
    }
    case platform::WM_EXITMENULOOP:
      emit Highlight(0, QString());
      break;
    case platform::WM_MDISETMENU:
      // The old bar's items are restored while their records still exist, then the new bar is
      // converted. Being given the same bar again changes nothing.
      if (HMENU(wParam) != menuBar_) {
        RestoreMenuItems(0);
        menuBar_ = HMENU(wParam);
        MakeOwnerDraw(menuBar_, true);
      }
      break;
    case platform::WM_NCDESTROY:
      RestoreMenuItems(0);
      while (!menuIcons_.empty()) menuIcons_.pop_back();
      break;
    default:
      break;
  }
}

bool HookMenu::MeasureMenuItem(platform::MEASUREITEMSTRUCT& request) const {
  if (request.CtlType != platform::ODT_MENU) return false;
  const MenuItemRecord* record = Record(request.itemData);
  // The ID check catches an item whose data is not one of our numbers but happens to fall in their
  // range. Returning false leaves the request to the window's own procedure.
  if (!record || record->CommandId != request.itemID) {
    request.itemWidth = kUnmeasuredWidth;
    return false;
  }
  if (record->Type & platform::MFT_SEPARATOR) {
    request.itemHeight = kSeparatorHeight;
  } else {
    request.itemHeight = uint32_t(rowSize_);
    // Recent-file rows have a fixed width, so a long path does not widen the whole pop-up.
    if (IsRecentFileRow(record->Text)) {
      request.itemWidth = kRecentRowWidth;
      return true;
    }
  }
  QString text = record->Text;
  text.remove(QLatin1Char('&'));
  // Trailing blanks do not count; the tab and the shortcut text behind it do.
  const int measured = QFontMetrics(font_).horizontalAdvance(text.left(TrimmedLength(text)));
  // A pop-up item gets two row sizes of extra room, a bar item two pixels. With a row size of 26,
  // a text 80 pixels wide gives 80 + 52 + 1 = 133 in a pop-up and 80 + 2 + 1 = 83 on the bar.
  request.itemWidth = uint32_t(measured + (record->TopLevel ? 2 : 2 * rowSize_) + 1);
  return true;
}

}  // namespace controls
