// How the menu skin draws one owner-drawn item: recent-file rows, menu-bar items and
// pop-up items.
#include <algorithm>

#include <QFontMetrics>
#include <QPainter>
#include <QStringList>
#include <QWidget>

#include "controls/compact_path.h"
#include "controls/menus/hook_menu.h"
#include "controls/menus/hook_menu_painting.h"
#include "base/pixel_math.h"

namespace controls {

namespace {

using menu_paint::GradientDirection;
using platform::Rect;

// COLORREF keeps red in its low byte and blue in its third, the reverse of the usual RRGGBB
// notation.
constexpr COLORREF kRed = 0x0000FF, kBlue = 0xFF0000;
constexpr double kRecentPathWidth = 360;
constexpr int32_t kRecentTextLeft = 40;

}  // namespace

// False comes back before the painter is touched; once a record matches, exactly one of the three
// row routines paints the item.
bool HookMenu::DrawMenuItem(const platform::DRAWITEMSTRUCT& request) {
  if (request.CtlType != platform::ODT_MENU || !request.hDC) return false;
  const MenuItemRecord* found = Record(request.itemData);
  // Item data alone is not enough: the command id and menu must match too, or a stale value would
  // draw another item's text.
  if (!found || found->CommandId != request.itemID || found->Menu != request.hwndItem) return false;
  // A host slot may file new records while this item is drawn.
  const MenuItemRecord record = *found;
  QPainter& painter = *request.hDC;
  if (IsRecentFileRow(record.Text)) {
    DrawRecentFileRow(painter, request.rcItem, request.itemState, record);
    return true;
  }
  uint32_t flags = platform::GetMenuState(record.Menu, record.CommandId, platform::MF_BYCOMMAND);
  // kNoMenuState has all bits set, so left as it is the item would count as greyed, checked and a
  // submenu at once.
  if (flags == platform::kNoMenuState) flags = 0;
  painter.setBackgroundMode(Qt::TransparentMode);
  if (record.TopLevel) DrawMenuBarItem(painter, request.rcItem, request.itemState, flags, record);
  else DrawPopupItem(painter, request.rcItem, request.itemState, flags, record);
  return true;
}

// Compares command ids, not positions. The count covers visible items only, so hidden ones at the
// end do not matter, and an unknown (-1) or empty menu gives false before count - 1 is used.
bool HookMenu::IsLastItem(const MenuItemRecord& record) const {
  const int32_t count = platform::GetMenuItemCount(record.Menu);
  if (count <= 0) return false;
  platform::MENUITEMINFO info;
  info.fMask = platform::MIIM_ID;
  return platform::GetMenuItemInfo(record.Menu, uint32_t(count - 1), true, info) && info.wID == record.CommandId;
}

// Paints back to front: gradient strip, plain background, selection, text. Right edges are
// exclusive, so the first two meet without overlap: with rowSize_ 20 and Left 0 the strip covers x
// 0 to 22 and the background starts at 23.
void HookMenu::DrawRecentFileRow(QPainter& painter, const Rect& r, uint32_t state, const MenuItemRecord& record) {
  const int32_t s = rowSize_;
  menu_paint::FillGradientRect(painter, {r.Left, r.Top, r.Left + s + 3, r.Bottom}, Resolved(MenuColor::SideBarGradientColorOne),
                               Resolved(MenuColor::SideBarGradientColorTwo), GradientDirection::Horizontal);
  menu_paint::FillSolidRect(painter, {r.Left + s + 3, r.Top, r.Right, r.Bottom}, Resolved(MenuColor::PopupMenuBackColor));
  if (state & platform::ODS_SELECTED) {
    menu_paint::DrawFrameRect(painter, {r.Left + 2, r.Top + 2, r.Right - 3, r.Bottom - 1},
                              Resolved(MenuColor::PopupDisableBorderColor));
    menu_paint::FillSolidRect(painter, {r.Left + 3, r.Top + 3, r.Right - 4, r.Bottom - 2},
                              Resolved(MenuColor::PopupDisableBackColor));
  }
  painter.setBackgroundMode(Qt::TransparentMode);
  // Measured with the painter's current font, the one the text is then drawn in; the owner-draw
  // style sets it before sending the request.
  const QString shown = CompactPath(record.Text, kRecentPathWidth, painter.font());
  // The text starts at a fixed x, wherever the row itself starts.
  menu_paint::DrawItemText(painter, shown, {kRecentTextLeft, r.Top, r.Right, r.Bottom}, Resolved(MenuColor::MenuTextColor),
                           menu_paint::kTextSingleLine | menu_paint::kTextVCenter);
}

void HookMenu::DrawMenuBarItem(QPainter& painter, const Rect& r, uint32_t state, uint32_t flags,
                               const MenuItemRecord& record) {
  // The last item paints the rest of the bar as well, up to the bar's right end.
  Rect background = r;
  // Only the background widens; the caption stays centred in r. With a bar 800 wide and a last
  // item ending at 210, the gradient runs to 800.
  if (IsLastItem(record)) {
    if (const QWidget* bar = platform::MenuWidget(record.Menu)) background.Right = std::max(r.Right, bar->width());
  }
  menu_paint::FillGradientRect(painter, background, Resolved(MenuColor::MainMenuGradientColorOne),
                               Resolved(MenuColor::MainMenuGradientColorTwo), GradientDirection::Vertical);
  constexpr uint32_t kCentred = menu_paint::kTextCenter | menu_paint::kTextVCenter | menu_paint::kTextSingleLine;
  // A greyed item stops here, so it gets no selected or hot frame and emits no Highlight.
  if (flags & platform::MF_GRAYED) {
    menu_paint::DrawItemText(painter, record.Text, r, Resolved(MenuColor::MenuDisabledTextColor), kCentred);
    return;
  }
  const bool selected = (state & platform::ODS_SELECTED) != 0;
  if (selected || (state & platform::ODS_HOTLIGHT)) {
    menu_paint::DrawFrameRect(painter, {r.Left, r.Top + 1, r.Right, r.Bottom},
                              Resolved(selected ? MenuColor::MainMenuSelectedBorderColor : MenuColor::MainMenuHotBorderColor));
    menu_paint::FillGradientRect(
        painter, {r.Left + 1, r.Top + 2, r.Right - 1, r.Bottom - 1},
        Resolved(selected ? MenuColor::MainMenuSelectedGradientColorOne : MenuColor::MainMenuHotGradientColorOne),
        Resolved(selected ? MenuColor::MainMenuSelectedGradientColorTwo : MenuColor::MainMenuHotGradientColorTwo),
        GradientDirection::Vertical);
    // Emitted while painting, so each repaint of a selected item emits it again; a merely hot item
    // does not.
    if (selected) emit Highlight(record.CommandId, record.Text);
  }
  menu_paint::DrawItemText(painter, record.Text, r, Resolved(MenuColor::MenuTextColor), kCentred);
}

// Layers go on in order: backgrounds, selection, check mark or icon, caption and shortcut, submenu
// arrow. The text colour chosen for the selection is reused by the tick, shortcut and arrow.
void HookMenu::DrawPopupItem(QPainter& painter, const Rect& r, uint32_t state, uint32_t flags,
                             const MenuItemRecord& record) {
  const int32_t s = rowSize_, z = bitmapSize_;
  const int32_t L = r.Left, T = r.Top, R = r.Right, B = r.Bottom;
  const COLORREF back = Resolved(MenuColor::PopupMenuBackColor);

  menu_paint::FillGradientRect(painter, {L, T, L + s + 3, B}, Resolved(MenuColor::SideBarGradientColorOne),
                               Resolved(MenuColor::SideBarGradientColorTwo), GradientDirection::Horizontal);
  menu_paint::FillSolidRect(painter, {L + s + 3, T, R, B}, back);
  if (IsLastItem(record)) menu_paint::DrawLine(painter, L, B - 1, R - 1, B, back);

  // Separators leave before the selection code, so they are never highlighted. The line is one
  // pixel high and starts where captions do: T = 40 and B = 47 give m = 43 and paint row 42.
  if (record.Type & platform::MFT_SEPARATOR) {
    const int32_t m = (T + B) / 2;
    menu_paint::FillSolidRect(painter, {L + s + 10, m - 1, R - 1, m}, Resolved(MenuColor::SeperatorColor));
    return;
  }

  const bool greyed = (flags & platform::MF_GRAYED) != 0;
  const bool disabled = (flags & platform::MF_DISABLED) != 0;
  const bool selected = (state & platform::ODS_SELECTED) != 0;
  COLORREF textColor = Resolved(MenuColor::MenuTextColor);
  // Greyed wins over selected for the colours, but a greyed item under the selection still gets a
  // frame and emits Highlight.
  if (greyed || selected) {
    textColor = Resolved(greyed ? MenuColor::MenuDisabledTextColor : MenuColor::MenuSelectedTextColor);
    if (selected) {
      menu_paint::DrawFrameRect(painter, {L + 2, T, R - 3, B - 1},
                                Resolved(greyed ? MenuColor::PopupDisableBorderColor : MenuColor::PopupMenuSelectedBorderColor));
      menu_paint::FillSolidRect(painter, {L + 3, T + 1, R - 4, B - 2},
                                Resolved(greyed ? MenuColor::PopupDisableBackColor : MenuColor::PopupMenuSelectedBackColo));
      emit Highlight(record.CommandId, record.Text);
    }
  }

  // "Open\tCtrl+O" gives the caption "Open", which also looks up the icon, and the shortcut
  // "Ctrl+O". Parts after a second tab are not drawn.
  const QStringList parts = record.Text.split(QLatin1Char('\t'));
  const QString caption = parts.value(0);

  if (flags & platform::MF_CHECKED) {
    // A check mark takes the icon's place. With s = 22 and z = 16, dx is 3 and dy is 1, so the
    // frame is 18 wide and 19 high, and its inside starts at (L + 4, T + 2).
    const int32_t dx = (s - z - 1) / 2 + 1, dy = (s - z - 5) / 2 + 1;
    MenuColor border = MenuColor::CheckBorderColor, inside = MenuColor::CheckBackColor;
    if (disabled) {
      border = MenuColor::PopupDisableBorderColor;
      inside = MenuColor::PopupMenuBackColor;
    } else if (selected) {
      border = MenuColor::CheckSelectedBorderColor;
      inside = MenuColor::CheckSelectedBackColor;
    }
    menu_paint::DrawFrameRect(painter, {L + dx, T + dy, L + dx + z + 2, T + dy + z + 3}, Resolved(border));
    menu_paint::FillSolidRect(painter, {L + dx + 1, T + dy + 1, L + dx + z + 1, T + dy + z + 2}, Resolved(inside));
    // The tick is made of two-pixel-high columns. With s = 22 they step down from x = L + 9 to L +
    // 11, then up from L + 12 to L + 15.
    const int32_t h = s / 2;
    for (int32_t i = 0; i <= 2; ++i)
      menu_paint::DrawLine(painter, L + h - 2 + i, T + h + i - 1, L + h - 2 + i, T + h + i + 1, textColor);
    for (int32_t i = 1; i <= 4; ++i)
      menu_paint::DrawLine(painter, L + h + i, T + h - i + 1, L + h + i, T + h - i + 3, textColor);
  } else if (const QImage* icon = MenuIcon(caption); icon && !icon->isNull()) {
    // DrawIcon adds one more pixel each way. For s = 22 and z = 16, d is 1 and the image lands at
    // (L + 4, T + 2), where the inside of a check box would start.
    const int32_t d = (s - z - 1) / 2 - 1;
    if (disabled) menu_paint::DrawIconGray(painter, *icon, L + d + 2, T + d, z);
    else menu_paint::DrawIcon(painter, *icon, L + d + 2, T + d, z);
  }

  const Rect textRect{L + s + 10, T, R - RoundHalfEven(s / 2.0), B - 1};
  COLORREF captionColor = textColor;
  // The double space is tested first because such text also contains a single one. The test reads
  // the whole text, shortcut included, but colours only the caption.
  if (record.Text.contains(QStringLiteral("  "))) captionColor = kRed;
  else if (record.Text.contains(QLatin1Char(' '))) captionColor = kBlue;
  menu_paint::DrawItemText(painter, caption, textRect, captionColor, menu_paint::kTextSingleLine | menu_paint::kTextVCenter);
  if (parts.size() > 1) {
    menu_paint::DrawItemText(painter, parts[1], textRect, textColor,
                             menu_paint::kTextSingleLine | menu_paint::kTextVCenter | menu_paint::kTextRight);
  }

  if (flags & platform::MF_POPUP) {
    const int32_t letterHeight = QFontMetrics(painter.font()).height();
    const int32_t c = (T + B - 1) / 2, x = R - s / 3 - 4;
    // Columns shrink towards the right into a filled triangle with its tip at x. A font height of
    // 16 starts at a = 4, nine pixels high, and ends at a = 0 with one.
    for (int32_t a = (letterHeight + 10) / 6; a >= 0; --a)
      menu_paint::DrawLine(painter, x - a, c - a, x - a, c + a + 1, textColor);
  }
}

}  // namespace controls
