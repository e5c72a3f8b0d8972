#include "controls/menus/menu_owner_draw_style.h"

#include <unordered_map>

#include <QAction>
#include <QFontMetrics>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

#include "color/system_colors.h"
#include "controls/menus/menu_layer.h"
#include "controls/messages/message_layer.h"

namespace platform {

namespace {

// The room the platform adds to an owner-drawn item's measured width (a check mark's
// width less one), so that neighbouring menu-bar items do not touch.
constexpr int kCheckMarkRoom = 12;

QColor SystemColor(int32_t index) {
  const COLORREF c = ColorTables::SysColor(index);
  return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

bool IsBar(const QWidget* widget) { return qobject_cast<const QMenuBar*>(widget) != nullptr; }

bool HasOwnerDrawnItems(const QWidget* widget) {
  if (!widget || !FindMenuHandle(widget)) return false;
  for (const QAction* action : MenuItems(widget)) {
    if (IsOwnerDrawnItem(action)) return true;
  }
  return false;
}

QRect ActionRect(const QWidget* widget, QAction* action) {
  if (auto* bar = qobject_cast<const QMenuBar*>(widget)) return bar->actionGeometry(action);
  if (auto* menu = qobject_cast<const QMenu*>(widget)) return menu->actionGeometry(action);
  return QRect();
}

// The option text Qt makes of an action: its text, in pop-ups followed by its shortcut
// when the text carries none.
bool TextMatches(const QStyleOptionMenuItem& option, const QAction* action) {
  const QString text = action->text();
  if (option.text == text) return true;
  return !text.contains(QLatin1Char('\t')) && option.text.startsWith(text + QLatin1Char('\t'));
}

uint32_t ItemState(const QStyleOptionMenuItem& option, const QWidget* widget, const QAction* action) {
  uint32_t state = 0;
  if (IsBar(widget)) {
    // A bar item is selected while its pop-up is open or the keyboard is on the bar,
    // merely hot while the pointer rests on it.
    if (option.state & QStyle::State_Sunken) state |= ODS_SELECTED;
    else if (option.state & QStyle::State_Selected) state |= widget->hasFocus() ? ODS_SELECTED : ODS_HOTLIGHT;
  } else if (option.state & QStyle::State_Selected) {
    state |= ODS_SELECTED;
  }
  if (!action->isEnabled()) state |= ODS_GRAYED | ODS_DISABLED;
  if (action->isCheckable() && action->isChecked()) state |= ODS_CHECKED;
  return state;
}

class OwnerDrawStyle final : public QProxyStyle {
 public:
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if ((type == CT_MenuItem || type == CT_MenuBarItem) && item && widget) {
      if (QAction* action = SizedAction(widget, *item); action && IsOwnerDrawnItem(action)) {
        MEASUREITEMSTRUCT request;
        request.CtlType = ODT_MENU;
        request.itemID = MenuCommandId(action);
        request.itemHeight = uint32_t(QFontMetrics(widget->font()).height());
        request.itemData = MenuItemData(action);
        SendMessage(MenuOwner(FindMenuHandle(widget)), WM_MEASUREITEM, 0, LPARAM(&request));
        const int width = int(request.itemWidth) + kCheckMarkRoom;
        // The bar keeps its own height whatever the items ask for.
        if (type == CT_MenuBarItem) return QSize(width, QProxyStyle::sizeFromContents(type, option, size, widget).height());
        return QSize(width, int(request.itemHeight));
      }
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
  }

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if ((element == CE_MenuItem || element == CE_MenuBarItem) && item && widget) {
      QAction* action = DrawnAction(widget, item->rect);
      if (action && IsOwnerDrawnItem(action) && SendDrawItem(widget, action, item->rect, ItemState(*item, widget, action), painter))
        return;
    }
    if ((element == CE_MenuEmptyArea || element == CE_MenuBarEmptyArea) && HasOwnerDrawnItems(widget)) {
      painter->fillRect(option->rect, SystemColor(ColorTables::SysColorIndex::Menu));
      if (element == CE_MenuBarEmptyArea) LetLastItemPaintBar(widget, painter);
      return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
  }

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    if ((element == PE_PanelMenu || element == PE_FrameMenu) && HasOwnerDrawnItems(widget)) {
      if (element == PE_PanelMenu) {
        painter->fillRect(option->rect, SystemColor(ColorTables::SysColorIndex::Menu));
      } else {
        const QRect r = option->rect;
        const QColor shadow = SystemColor(ColorTables::SysColorIndex::ButtonShadow);
        painter->fillRect(QRect(r.left(), r.top(), r.width(), 1), shadow);
        painter->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), shadow);
        painter->fillRect(QRect(r.left(), r.top(), 1, r.height()), shadow);
        painter->fillRect(QRect(r.right(), r.top(), 1, r.height()), shadow);
      }
      return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
  }

  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    switch (metric) {
      case PM_MenuBarItemSpacing:
      case PM_MenuBarHMargin:
      case PM_MenuBarVMargin:
      case PM_MenuBarPanelWidth:
      case PM_MenuHMargin:
      case PM_MenuVMargin:
        if (HasOwnerDrawnItems(widget)) return 0;
        break;
      case PM_MenuPanelWidth:
        if (HasOwnerDrawnItems(widget)) return 1;
        break;
      default:
        break;
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
  }

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    // Greyed items take the selection as the pointer passes, as the platform's do.
    if (hint == SH_Menu_AllowActiveAndDisabled && HasOwnerDrawnItems(widget)) return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }

 private:
  // Qt measures the items of a menu one after the other in their order: the search
  // starts behind the item measured last, so equal captions are told apart.
  QAction* SizedAction(const QWidget* widget, const QStyleOptionMenuItem& option) const {
    const QList<QAction*> actions = widget->actions();
    const qsizetype n = actions.size();
    if (n == 0) return nullptr;
    const bool separator = option.menuItemType == QStyleOptionMenuItem::Separator;
    qsizetype& next = nextToMeasure_[widget];
    for (qsizetype k = 0; k < n; ++k) {
      const qsizetype i = (next + k) % n;
      QAction* action = actions[i];
      if (!action->isVisible() || action->isSeparator() != separator || !TextMatches(option, action)) continue;
      next = i + 1;
      return action;
    }
    return nullptr;
  }

  static QAction* DrawnAction(const QWidget* widget, const QRect& rect) {
    for (QAction* action : MenuItems(widget)) {
      if (ActionRect(widget, action) == rect) return action;
    }
    return nullptr;
  }

  static bool SendDrawItem(const QWidget* widget, QAction* action, const QRect& rect, uint32_t state,
                           QPainter* painter) {
    const HMENU menu = FindMenuHandle(widget);
    DRAWITEMSTRUCT request;
    request.CtlType = ODT_MENU;
    request.itemID = MenuCommandId(action);
    request.itemAction = ODA_DRAWENTIRE;
    request.itemState = state;
    request.hwndItem = menu;
    request.hDC = painter;
    request.rcItem = {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
    request.itemData = MenuItemData(action);
    painter->save();
    painter->setFont(widget->font());
    const LRESULT drawn = SendMessage(MenuOwner(menu), WM_DRAWITEM, 0, LPARAM(&request));
    painter->restore();
    return drawn != 0;
  }

  // Qt clips each bar item to its own rectangle, the platform does not: the last item
  // may paint the rest of the bar. It gets that chance here, under the clip of the empty
  // part, in its plain state.
  static void LetLastItemPaintBar(const QWidget* widget, QPainter* painter) {
    const QList<QAction*> items = MenuItems(widget);
    if (items.isEmpty() || !IsOwnerDrawnItem(items.back())) return;
    QAction* last = items.back();
    const QRect rect = ActionRect(widget, last);
    if (rect.isEmpty()) return;
    const uint32_t state = last->isEnabled() ? 0 : ODS_GRAYED | ODS_DISABLED;
    SendDrawItem(widget, last, rect, state, painter);
  }

  mutable std::unordered_map<const QWidget*, qsizetype> nextToMeasure_;
};

}  // namespace

QStyle* MenuOwnerDrawStyle() {
  static OwnerDrawStyle* style = new OwnerDrawStyle;
  return style;
}

}  // namespace platform
