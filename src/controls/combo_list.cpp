/*
 * Presents a drop-down list whose contents are painted by another window. The closed field
 * (paintEvent) and the rows (the delegate's paint) both build a request with DrawRequest and send
 * it to the owner as WM_DRAWITEM. The request is a local variable holding a borrowed painter and
 * item record, so the receiver may use it only during that call. The key and wheel handlers
 * publish a move direction around the base class call.
 */
#include "controls/combo_list.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStylePainter>
#include <QWheelEvent>

#include "controls/combo_item_info.h"

namespace controls {

namespace {

// The list drops down below its field, as the platform's does, whatever the style.
class DropDownStyle final : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_ComboBox_Popup) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

// One instance serves each ComboList. QWidget::setStyle takes no ownership, so the style must
// outlive the lists and is never deleted.
QStyle* SharedDropDownStyle() {
  static DropDownStyle* style = new DropDownStyle;
  return style;
}

platform::DRAWITEMSTRUCT DrawRequest(platform::HWND list, QPainter* painter, const QRect& r, int index,
                                     const QModelIndex& model, uint32_t state) {
  platform::DRAWITEMSTRUCT dis;
  dis.CtlType = platform::ODT_COMBOBOX;
  // With nothing chosen, index is -1: itemID becomes 0xFFFFFFFF and itemData null, which the owner
  // has to expect.
  dis.itemID = uint32_t(index);
  dis.itemAction = platform::ODA_DRAWENTIRE;
  dis.itemState = state;
  dis.hwndItem = list;
  dis.hDC = painter;
  // QRect::right() is left + width - 1, so the exclusive edge is computed: left 10 and width 20
  // give 30.
  dis.rcItem = {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  dis.itemData = reinterpret_cast<uintptr_t>(ItemInfoOf(model));
  return dis;
}

}  // namespace

ComboList::ComboList(QWidget* parent, platform::HWND owner) : Hooked<QComboBox>(parent), owner_(owner) {
  setStyle(SharedDropDownStyle());
}

void ComboList::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  option.currentText.clear();
  option.currentIcon = QIcon();
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  uint32_t state = platform::ODS_COMBOBOXEDIT;
  // While the list is dropped down, the field is not marked as selected.
  if (hasFocus() && !view()->isVisible()) state |= platform::ODS_SELECTED | platform::ODS_FOCUS;
  if (!isEnabled()) state |= platform::ODS_DISABLED;
  const int index = currentIndex();
  platform::DRAWITEMSTRUCT dis = DrawRequest(Handle(), &painter, field, index, model()->index(index, modelColumn()), state);
  // Keeps the owner's drawing off the frame and the arrow.
  painter.setClipRect(field);
  platform::SendMessage(owner_, platform::WM_DRAWITEM, 0, reinterpret_cast<platform::LPARAM>(&dis));
}

void ComboList::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Left:
    case Qt::Key_PageUp:
    // End lands on the last item, from where only upward steps remain, so it counts as up.
    case Qt::Key_End:
      moveDirection_ = -1;
      break;
    default:
      moveDirection_ = 1;  // down, first item, type-ahead
      break;
  }
  QComboBox::keyPressEvent(event);
  // The base class changes the index inside its handler, so slots run there see the direction;
  // later changes made by code see 0.
  moveDirection_ = 0;
}

void ComboList::wheelEvent(QWheelEvent* event) {
  // The wheel goes to the window with the focus: a list the pointer merely passes over
  // keeps its choice.
  if (!hasFocus() || event->angleDelta().y() == 0) {
    event->ignore();
    return;
  }
  moveDirection_ = event->angleDelta().y() > 0 ? -1 : 1;
  QComboBox::wheelEvent(event);
  moveDirection_ = 0;
}

ComboItemDelegate::ComboItemDelegate(QObject* parent, platform::HWND owner, platform::HWND list)
    : QStyledItemDelegate(parent), owner_(owner), list_(list) {}

void ComboItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  uint32_t state = 0;
  if (option.state & QStyle::State_Selected) state |= platform::ODS_SELECTED | platform::ODS_FOCUS;
  if (!(option.state & QStyle::State_Enabled)) state |= platform::ODS_DISABLED;
  // The painter is shared with the other rows, so font, pen or clip changes by the owner must not
  // outlast this one.
  painter->save();
  platform::DRAWITEMSTRUCT dis = DrawRequest(list_, painter, option.rect, index.row(), index, state);
  platform::SendMessage(owner_, platform::WM_DRAWITEM, 0, reinterpret_cast<platform::LPARAM>(&dis));
  painter->restore();
}

QSize ComboItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  // A row without a size hint gets the font's height. The width is the text plus 30 pixels, so a
  // 50-pixel text asks for 80.
  const QVariant h = index.data(Qt::SizeHintRole);
  const int height = h.isValid() ? h.toSize().height() : option.fontMetrics.height();
  return QSize(option.fontMetrics.horizontalAdvance(index.data(Qt::DisplayRole).toString()) + 30, height);
}

}  // namespace controls
