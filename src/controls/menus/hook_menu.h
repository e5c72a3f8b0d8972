#pragma once
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include <QFont>
#include <QImage>
#include <QObject>
#include <QString>

#include "controls/menus/menu_layer.h"
#include "controls/property_bag.h"
#include "controls/messages/subclassing_thunk.h"
#include "platform/colors.h"
#include "platform/geometry.h"

class QAction;
class QPainter;

namespace controls {

// The colour properties of the menu skin, in the order they are stored.
enum class MenuColor {
  MenuTextColor,
  MenuSelectedTextColor,
  MenuDisabledTextColor,
  MainMenuGradientColorOne,
  MainMenuGradientColorTwo,
  MainMenuSelectedGradientColorOne,
  MainMenuSelectedGradientColorTwo,
  MainMenuSelectedBorderColor,
  MainMenuHotGradientColorOne,
  MainMenuHotGradientColorTwo,
  MainMenuHotBorderColor,
  SideBarGradientColorOne,
  SideBarGradientColorTwo,
  SeperatorColor,
  PopupMenuBackColor,
  PopupMenuSelectedBorderColor,
  PopupMenuSelectedBackColo,
  PopupDisableBorderColor,
  PopupDisableBackColor,
  CheckBackColor,
  CheckBorderColor,
  CheckSelectedBackColor,
  CheckSelectedBorderColor,
  Count
};

// One converted menu item: what it was before the skin took over its drawing.
struct MenuItemRecord {
  platform::HMENU Menu = 0;  // 0: the record is void
  QString Text;              // with its "&" marks and, behind a tab, its shortcut text
  uint32_t Type = 0;         // type flags before the conversion
  bool TopLevel = false;     // an item of the menu bar
  uint32_t CommandId = 0;
};

// The menu skin: once attached to a window it measures and draws every item of the
// window's menu bar and pop-up menus itself (gradients, framed highlights, an icon
// column with icons or check boxes, a drawn submenu arrow), and gives the items back
// their former type and text when the window goes. Colours are OLE colours: a COLORREF
// or 0x80000000 plus a system colour index, resolved each time they are used.
class HookMenu : public QObject, private ISubclassingSink {
  Q_OBJECT

 public:
  explicit HookMenu(QObject* parent = nullptr);
  ~HookMenu() override;

  COLORREF MenuTextColor() const { return Color(MenuColor::MenuTextColor); }
  void SetMenuTextColor(COLORREF v) { SetColor(MenuColor::MenuTextColor, v); }
  COLORREF MenuSelectedTextColor() const { return Color(MenuColor::MenuSelectedTextColor); }
  void SetMenuSelectedTextColor(COLORREF v) { SetColor(MenuColor::MenuSelectedTextColor, v); }
  COLORREF MenuDisabledTextColor() const { return Color(MenuColor::MenuDisabledTextColor); }
  void SetMenuDisabledTextColor(COLORREF v) { SetColor(MenuColor::MenuDisabledTextColor, v); }
  COLORREF MainMenuGradientColorOne() const { return Color(MenuColor::MainMenuGradientColorOne); }
  void SetMainMenuGradientColorOne(COLORREF v) { SetColor(MenuColor::MainMenuGradientColorOne, v); }
  COLORREF MainMenuGradientColorTwo() const { return Color(MenuColor::MainMenuGradientColorTwo); }
  void SetMainMenuGradientColorTwo(COLORREF v) { SetColor(MenuColor::MainMenuGradientColorTwo, v); }
  COLORREF MainMenuSelectedGradientColorOne() const { return Color(MenuColor::MainMenuSelectedGradientColorOne); }
  void SetMainMenuSelectedGradientColorOne(COLORREF v) { SetColor(MenuColor::MainMenuSelectedGradientColorOne, v); }
  COLORREF MainMenuSelectedGradientColorTwo() const { return Color(MenuColor::MainMenuSelectedGradientColorTwo); }
  void SetMainMenuSelectedGradientColorTwo(COLORREF v) { SetColor(MenuColor::MainMenuSelectedGradientColorTwo, v); }
  COLORREF MainMenuSelectedBorderColor() const { return Color(MenuColor::MainMenuSelectedBorderColor); }
  void SetMainMenuSelectedBorderColor(COLORREF v) { SetColor(MenuColor::MainMenuSelectedBorderColor, v); }
  COLORREF MainMenuHotGradientColorOne() const { return Color(MenuColor::MainMenuHotGradientColorOne); }
  void SetMainMenuHotGradientColorOne(COLORREF v) { SetColor(MenuColor::MainMenuHotGradientColorOne, v); }
  COLORREF MainMenuHotGradientColorTwo() const { return Color(MenuColor::MainMenuHotGradientColorTwo); }
  void SetMainMenuHotGradientColorTwo(COLORREF v) { SetColor(MenuColor::MainMenuHotGradientColorTwo, v); }
  COLORREF MainMenuHotBorderColor() const { return Color(MenuColor::MainMenuHotBorderColor); }
  void SetMainMenuHotBorderColor(COLORREF v) { SetColor(MenuColor::MainMenuHotBorderColor, v); }
  COLORREF SideBarGradientColorOne() const { return Color(MenuColor::SideBarGradientColorOne); }
  void SetSideBarGradientColorOne(COLORREF v) { SetColor(MenuColor::SideBarGradientColorOne, v); }
  COLORREF SideBarGradientColorTwo() const { return Color(MenuColor::SideBarGradientColorTwo); }
  void SetSideBarGradientColorTwo(COLORREF v) { SetColor(MenuColor::SideBarGradientColorTwo, v); }
  COLORREF SeperatorColor() const { return Color(MenuColor::SeperatorColor); }
  void SetSeperatorColor(COLORREF v) { SetColor(MenuColor::SeperatorColor, v); }
  COLORREF PopupMenuBackColor() const { return Color(MenuColor::PopupMenuBackColor); }
  void SetPopupMenuBackColor(COLORREF v) { SetColor(MenuColor::PopupMenuBackColor, v); }
  COLORREF PopupMenuSelectedBorderColor() const { return Color(MenuColor::PopupMenuSelectedBorderColor); }
  void SetPopupMenuSelectedBorderColor(COLORREF v) { SetColor(MenuColor::PopupMenuSelectedBorderColor, v); }
  COLORREF PopupMenuSelectedBackColo() const { return Color(MenuColor::PopupMenuSelectedBackColo); }
  void SetPopupMenuSelectedBackColo(COLORREF v) { SetColor(MenuColor::PopupMenuSelectedBackColo, v); }
  COLORREF PopupDisableBorderColor() const { return Color(MenuColor::PopupDisableBorderColor); }
  void SetPopupDisableBorderColor(COLORREF v) { SetColor(MenuColor::PopupDisableBorderColor, v); }
  COLORREF PopupDisableBackColor() const { return Color(MenuColor::PopupDisableBackColor); }
  void SetPopupDisableBackColor(COLORREF v) { SetColor(MenuColor::PopupDisableBackColor, v); }
  COLORREF CheckBackColor() const { return Color(MenuColor::CheckBackColor); }
  void SetCheckBackColor(COLORREF v) { SetColor(MenuColor::CheckBackColor, v); }
  COLORREF CheckBorderColor() const { return Color(MenuColor::CheckBorderColor); }
  void SetCheckBorderColor(COLORREF v) { SetColor(MenuColor::CheckBorderColor, v); }
  COLORREF CheckSelectedBackColor() const { return Color(MenuColor::CheckSelectedBackColor); }
  void SetCheckSelectedBackColor(COLORREF v) { SetColor(MenuColor::CheckSelectedBackColor, v); }
  COLORREF CheckSelectedBorderColor() const { return Color(MenuColor::CheckSelectedBorderColor); }
  void SetCheckSelectedBorderColor(COLORREF v) { SetColor(MenuColor::CheckSelectedBorderColor, v); }
  int32_t BitmapSize() const { return bitmapSize_; }
  void SetBitmapSize(int32_t v);

  // Attaches the skin to a window (once; a later call changes nothing).
  void Init(platform::HWND hWnd);
  // Files an icon under the item's caption as it is now; the skin keeps its own copy.
  // False, with the first icon kept, when the caption has one already.
  bool SetBitmap(QAction* menu, const QImage& image);

  static COLORREF TranslateColor(COLORREF color);
  // Per channel (weight x c1 + (255 - weight) x c2) / 255, remainder dropped.
  static COLORREF BlendColors(COLORREF color1, COLORREF color2, int32_t weight);

  // The stored description: every property under its stored name, defaults omitted.
  void InitProperties();
  void ReadProperties(const PropertyBag& bag);
  void WriteProperties(PropertyBag& bag) const;

  // The height of a pop-up item and the width of its icon column; 0 before Init.
  int32_t RowSize() const { return rowSize_; }
  platform::HWND hWnd() const { return hWnd_; }
  const std::vector<MenuItemRecord>& ItemRecords() const { return itemRecords_; }
  int32_t MenuIconCount() const { return int32_t(menuIcons_.size()); }
  // The icon filed under a caption, or null.
  const QImage* MenuIcon(const QString& caption) const;
  // The font items are measured in (the menus' own).
  QFont Font() const { return font_; }

  // A recent-file row: a path (holding a backslash, or starting with "/" as paths do
  // here) or the clear-the-list item.
  static bool IsRecentFileRow(const QString& text);

 signals:
  void Highlight(uint32_t MenuID, const QString& MenuCaption);
  void RootMenuClick(const QString& MenuCaption);
  void PropertyChanged(const QString& name);

 private:
  void Before(bool& bHandled, platform::LRESULT& lReturn, platform::HWND& hWnd, uint32_t& uMsg,
              platform::WPARAM& wParam, platform::LPARAM& lParam) override;
  void After(platform::LRESULT&, platform::HWND, uint32_t, platform::WPARAM, platform::LPARAM) override {}

  COLORREF Color(MenuColor which) const { return colors_[size_t(which)]; }
  void SetColor(MenuColor which, COLORREF value);
  // Resolved for drawing.
  COLORREF Resolved(MenuColor which) const { return TranslateColor(Color(which)); }
  COLORREF DefaultPopupDisableBackColor() const;

  void UpdateRowSize();
  void MakeOwnerDraw(platform::HMENU menu, bool topLevel);
  void RestoreMenuItems(platform::HMENU menu);
  uintptr_t FileRecord(const MenuItemRecord& record);
  const MenuItemRecord* Record(uintptr_t number) const;
  QString OpenerText(platform::HMENU popup, uint32_t position) const;
  bool MeasureMenuItem(platform::MEASUREITEMSTRUCT& request) const;

  // Drawing of one item (menu_item_drawing.cpp).
  bool DrawMenuItem(const platform::DRAWITEMSTRUCT& request);
  void DrawRecentFileRow(QPainter& painter, const platform::Rect& r, uint32_t state, const MenuItemRecord& record);
  void DrawMenuBarItem(QPainter& painter, const platform::Rect& r, uint32_t state, uint32_t flags,
                       const MenuItemRecord& record);
  void DrawPopupItem(QPainter& painter, const platform::Rect& r, uint32_t state, uint32_t flags,
                     const MenuItemRecord& record);
  bool IsLastItem(const MenuItemRecord& record) const;

  std::array<COLORREF, size_t(MenuColor::Count)> colors_{};
  int32_t bitmapSize_ = 16;
  int32_t rowSize_ = 0;
  platform::HWND hWnd_ = 0;
  platform::HMENU menuBar_ = 0;
  platform::HMENU systemMenu_ = 0;
  SubclassingThunk hook_;
  std::vector<MenuItemRecord> itemRecords_;  // record n is element n - 1
  std::vector<std::pair<QString, QImage>> menuIcons_;
  QFont font_;
};

}  // namespace controls
