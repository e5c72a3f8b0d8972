/*
 * Runs a drop-down list whose measuring, drawing and choosing are handled as window messages at
 * the control's own window, where the hook hands them to Before. A user's choice arrives as
 * WM_COMMAND, and OnSelectionChange accepts it, steps past rows that cannot be chosen or returns
 * to remembered_, the row last accepted or assigned. A host's choice goes through ShowChoice with
 * the list's signals blocked and skips that check. Each row's colours, font and flags sit in a
 * ComboItemInfo record held by the model. Font and size changes end in CreateCombox, which lays
 * the list out again.
 */
#include "controls/xp_combox.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QPainter>
#include <QSignalBlocker>
#include <QStandardItemModel>

#include "controls/combo_item_drawing.h"
#include "controls/combo_list.h"

namespace controls {

namespace {

constexpr int32_t kDroppedWindowHeight = 700;  // the list window with its dropped-down part
constexpr int32_t kFieldBorders = 6;
// The height given in answer to a combo box measuring request, whatever height the request
// carried.
constexpr uint32_t kMeasuredHeight = 20;
constexpr uint32_t kNoItem = 0xFFFFFFFFu;

}  // namespace

XpCombox::XpCombox(QWidget* parent) : Hooked<QWidget>(parent) {
  // One hook for the life of the control: its own window never changes.
  hook_.Subclass(Handle(), this, true);
  hook_.AddBeforeMessages(
      {platform::WM_MEASUREITEM, platform::WM_DRAWITEM, platform::WM_COMMAND, platform::WM_MOUSEACTIVATE});
  // The hook must already be in place, because building the list sends a measuring message that
  // Before answers.
  CreateCombox();
  InitProperties();
}

XpCombox::~XpCombox() {
  hook_.Unsubclass();
  platform::DestroyWindow(Handle());
}

QFont XpCombox::DefaultFont() { return QFont(QStringLiteral("宋体"), 8); }

QFont XpCombox::HostFont() { return QFont(QStringLiteral("宋体"), 9); }

QComboBox* XpCombox::ListWindow() const { return list_; }

// ---- the list window ----

void XpCombox::CreateCombox() {
  // Only the first call builds the list; later ones, from resizing and font changes, just lay it
  // out again.
  if (!list_) {
    list_ = new ComboList(this, Handle());
    model_ = new QStandardItemModel(list_);
    list_->setModel(model_);
    list_->setItemDelegate(new ComboItemDelegate(list_, Handle(), list_->Handle()));
    // Only a user's choice counts as a selection change; assignments never arrive here.
    connect(list_, &QComboBox::activated, this, [this] {
      platform::SendMessage(Handle(), platform::WM_COMMAND, platform::MakeWParam(0, platform::CBN_SELCHANGE),
                            platform::LPARAM(list_->Handle()));
    });
    setFocusProxy(list_);
    setFocusPolicy(list_->focusPolicy());
    fieldHeight_ = int32_t(MeasureItem(kNoItem));
    list_->show();
  }
  list_->setGeometry(0, 0, width(), fieldHeight_ + kFieldBorders);
  UpdateDroppedRows();
}

uint32_t XpCombox::MeasureItem(uint32_t itemId) {
  // SendMessage returns after the message has been handled, so the request can live on the stack
  // and its height is read back as the handler left it. The text height set here is the fallback
  // for an unanswered request.
  platform::MEASUREITEMSTRUCT request;
  request.CtlType = platform::ODT_COMBOBOX;
  request.itemID = itemId;
  request.itemWidth = uint32_t(std::max(0, width()));
  request.itemHeight = uint32_t(TextHeight());
  platform::SendMessage(Handle(), platform::WM_MEASUREITEM, 0, reinterpret_cast<platform::LPARAM>(&request));
  return request.itemHeight;
}

void XpCombox::UpdateDroppedRows() {
  // With a field height of 20 and rows of 17, the room is 700 - 26 = 674, and 674 / 17 gives 39
  // rows. The inner limit prevents a division by zero; the outer one keeps at least one row
  // visible.
  const int32_t room = kDroppedWindowHeight - (fieldHeight_ + kFieldBorders);
  list_->setMaxVisibleItems(std::max(1, room / std::max(1, itemHeight_)));
}

void XpCombox::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  CreateCombox();
}

QSize XpCombox::sizeHint() const { return QSize(std::max(60, width()), TextHeight() + kFieldBorders); }

int32_t XpCombox::TextHeight() const { return QFontMetrics(font_, this).height() + 2; }

void XpCombox::SetRowHeight(int32_t index, int32_t height) {
  if (QStandardItem* item = model_->item(index)) item->setData(QSize(0, height), Qt::SizeHintRole);
}

int32_t XpCombox::RowHeight(int32_t index) const {
  const QStandardItem* item = model_->item(index);
  return item ? item->data(Qt::SizeHintRole).toSize().height() : 0;
}

// ---- properties ----

void XpCombox::SetFont(const QFont& font) { ApplyFont(font); }

void XpCombox::ApplyFont(const QFont& font) {
  font_ = font;
  list_->setFont(font);
  // Set before the resize below, because a resize event lays out the list from this value.
  fieldHeight_ = TextHeight();
  const int32_t height = TextHeight() + kFieldBorders;
  setMinimumHeight(height);
  setMaximumHeight(height);
  resize(width(), height);
  controlFont_ = font;
  for (int32_t i = 0; i < ListCount(); ++i) {
    const ComboItemInfo* info = ItemInfo(i);
    // A font height of 0 marks a row without a font of its own; rows that have one keep their
    // height.
    if (!info || info->Font.Height == 0) SetRowHeight(i, TextHeight());
  }
  CreateCombox();
}

void XpCombox::SetDataType(int32_t type) {
  // Types 0 and 1 let every row be chosen; under the others OnSelectionChange checks the row
  // first.
  dataType_ = type;
  list_->update();
  emit PropertyChanged(QStringLiteral("DataType"));
}

void XpCombox::SetItemHeight(int32_t height) {
  itemHeight_ = height;
  for (int32_t i = 0; i < ListCount(); ++i) SetRowHeight(i, height);
  UpdateDroppedRows();
  emit PropertyChanged(QStringLiteral("ItemHeight"));
}

void XpCombox::SetEnabled(bool enabled) {
  // The attribute tells whether this control itself was disabled; isEnabled would also be false
  // under a disabled parent and mislead the comparison.
  if (enabled == !testAttribute(Qt::WA_ForceDisabled)) return;
  setEnabled(enabled);
  list_->setEnabled(enabled);
  emit PropertyChanged(QStringLiteral("Enabled"));
}

int32_t XpCombox::ListCount() const { return model_->rowCount(); }

int32_t XpCombox::ListIndex() const { return list_->currentIndex(); }

void XpCombox::ShowChoice(int32_t index) {
  {
    const QSignalBlocker quiet(list_);
    list_->setCurrentIndex(index);
  }
  list_->update();
}

void XpCombox::SetListIndex(int32_t index) {
  // Click follows even when the index stays the same. Choosable is not asked, so a host can show a
  // separator or, with -1, nothing.
  ShowChoice(index);
  remembered_ = index;
  emit Click();
}

void XpCombox::SetDropDownWidth(int32_t width) { list_->view()->setMinimumWidth(width); }

// ---- items ----

void XpCombox::AddItem(const QString& item, int32_t itemHeight, const std::optional<QFont>& itemFont,
                       COLORREF foreColor, COLORREF backColor, int32_t extraData, bool enabled) {
  auto info = std::make_shared<ComboItemInfo>();
  info->ForeColor = foreColor;
  info->BackColor = backColor;
  info->ExtraData = extraData;
  info->Enabled = enabled;
  if (itemFont) {
    info->Font = LogFontOf(*itemFont, logicalDpiY());
    // With a font height of -16 and a requested height of 12, the record gets 16.
    info->ItemHeight = std::max(itemHeight, -info->Font.Height);
  } else {
    info->ItemHeight = itemHeight > 0 ? itemHeight : TextHeight();
  }
  auto* row = new QStandardItem(item);
  // Rows the host disables stay enabled for Qt; OnSelectionChange turns them away, so a key step
  // can land on them and be moved on.
  row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  row->setData(QVariant::fromValue(info), Qt::UserRole);
  const int32_t shown = list_->currentIndex();
  {
    // A list that showed nothing keeps showing nothing until the host chooses.
    const QSignalBlocker quiet(list_);
    model_->appendRow(row);
    // A combo box picks a row by itself when the first one is added to an empty list, hence the
    // return to -1.
    if (shown < 0) list_->setCurrentIndex(-1);
  }
  const int32_t i = model_->rowCount() - 1;
  SetRowHeight(i, int32_t(MeasureItem(uint32_t(i))));
  SetRowHeight(i, info->ItemHeight);
  SetRowHeight(i, itemHeight_);
}

void XpCombox::DeleteItem(int32_t index) {
  if (index < 0 || index >= ListCount()) return;
  // Taken before the removal, after which the list may already show a neighbouring row.
  const bool wasShown = index == list_->currentIndex();
  const QSignalBlocker quiet(list_);
  model_->removeRow(index);  // frees the record with the item
  if (wasShown) list_->setCurrentIndex(-1);
}

void XpCombox::SetItemInfo(int32_t index, int32_t itemHeight, const std::optional<QFont>&, COLORREF foreColor,
                           COLORREF backColor, int32_t extraData, bool enabled) {
  ComboItemInfo* info = ItemInfoOf(model_->index(index, 0));
  if (!info) return;
  info->ItemHeight = itemHeight;
  info->ForeColor = foreColor;
  info->BackColor = backColor;
  info->ExtraData = extraData;
  info->Enabled = enabled;
}

const ComboItemInfo* XpCombox::ItemInfo(int32_t index) const { return ItemInfoOf(model_->index(index, 0)); }

QString XpCombox::GetText(int32_t index) const {
  const QStandardItem* item = model_->item(index);
  if (!item) return QString();
  QString text = item->text();
  // Only plain spaces are trimmed, not tabs. A text of two spaces, "a b" and one space leaves
  // first at 2 and last at 5, so mid(2, 3) returns "a b".
  qsizetype first = 0, last = text.size();
  while (first < last && text[first] == u' ') ++first;
  while (last > first && text[last - 1] == u' ') --last;
  return text.mid(first, last - first);
}

// ---- stored description ----

void XpCombox::InitProperties() {
  ApplyFont(DefaultFont());
  dataType_ = 0;
  itemHeight_ = 17;
  setEnabled(true);
  list_->setEnabled(true);
  UpdateDroppedRows();
}

void XpCombox::ReadProperties(const PropertyBag& bag) {
  ApplyFont(bag.ReadProperty(QStringLiteral("Font"), DefaultFont()).value<QFont>());
  dataType_ = bag.ReadProperty(QStringLiteral("DataType"), 0).toInt();
  itemHeight_ = bag.ReadProperty(QStringLiteral("ItemHeight"), 18).toInt();
  const bool enabled = bag.ReadProperty(QStringLiteral("Enabled"), true).toBool();
  setEnabled(enabled);
  list_->setEnabled(enabled);
  // ApplyFont has already counted the visible rows with the earlier row height, so they are
  // counted again.
  UpdateDroppedRows();
}

void XpCombox::WriteProperties(PropertyBag& bag) const {
  bag.WriteProperty(QStringLiteral("Font"), font_, DefaultFont());
  bag.WriteProperty(QStringLiteral("DataType"), dataType_, 0);
  // The default equals the one in ReadProperties, not the 17 of InitProperties; reading and
  // writing must keep to the same value.
  bag.WriteProperty(QStringLiteral("ItemHeight"), itemHeight_, 18);
  bag.WriteProperty(QStringLiteral("Enabled"), Enabled(), true);
}

// ---- messages of the list window ----

bool XpCombox::Choosable(int32_t index) const {
  const ComboItemInfo* info = ItemInfo(index);
  return info && info->ExtraData != kSeparatorData && info->Enabled;
}

void XpCombox::OnSelectionChange() {
  const int32_t index = list_->currentIndex();
  if ((dataType_ != 0 && dataType_ != 1) || Choosable(index)) {
    remembered_ = index;
    emit Click();
    return;
  }
  // A keyboard or wheel step goes on past separators and disabled items in its
  // direction; otherwise arrows could never get beyond a separator.
  if (const int direction = list_->MoveDirection()) {
    // With rows A, separator, B, a step down from A lands on index 1 with direction 1; the loop
    // tries 2 and takes B. If it runs off either end, the earlier choice comes back.
    for (int32_t i = index + direction; i >= 0 && i < ListCount(); i += direction) {
      if (!Choosable(i)) continue;
      ShowChoice(i);
      remembered_ = i;
      emit Click();
      return;
    }
  }
  ShowChoice(remembered_);
}

void XpCombox::DrawItem(const platform::DRAWITEMSTRUCT& request) {
  if (request.itemID == kNoItem || !request.hDC) return;
  const bool closedField = request.itemState & platform::ODS_COMBOBOXEDIT;
  // The closed field shows the selection only while it has the focus; rows of the open list show
  // it whenever they are selected.
  const bool selected = (request.itemState & platform::ODS_SELECTED) &&
                        !(closedField && !(request.itemState & platform::ODS_FOCUS));
  const ComboItemInfo none{};
  const auto* info = reinterpret_cast<const ComboItemInfo*>(request.itemData);
  const ComboItemInfo& item = info ? *info : none;
  // A row's own font applies in the open list only; the closed field keeps the control's font.
  const QFont font = !closedField && item.Font.Height != 0 ? FontOf(item.Font) : controlFont_;
  const QColor highlight = list_->palette().color(QPalette::Active, QPalette::Highlight);
  QPainter& painter = *request.hDC;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setBackgroundMode(Qt::TransparentMode);
  DrawComboItem(painter, request.rcItem, request.itemState, selected, item, GetText(int32_t(request.itemID)),
                dataType_, font, highlight);
  painter.restore();
}

void XpCombox::After(platform::LRESULT&, platform::HWND, uint32_t, platform::WPARAM, platform::LPARAM) {}

void XpCombox::Before(bool& bHandled, platform::LRESULT& lReturn, platform::HWND& hWnd, uint32_t& uMsg,
                      platform::WPARAM& wParam, platform::LPARAM& lParam) {
  if (hWnd != Handle() || !list_) return;
  switch (uMsg) {
    case platform::WM_MEASUREITEM: {
      auto* request = reinterpret_cast<platform::MEASUREITEMSTRUCT*>(lParam);
      if (wParam == 0 && request && request->CtlType == platform::ODT_COMBOBOX) {
        request->itemHeight = kMeasuredHeight;
        // Only this case marks the message as handled; the others act and let the normal handling
        // go on.
        bHandled = true;
        lReturn = 1;
      }
      break;
    }
    case platform::WM_MOUSEACTIVATE:
      if (!list_->hasFocus()) setFocus(Qt::MouseFocusReason);
      break;
    case platform::WM_DRAWITEM:
      if (lParam) DrawItem(*reinterpret_cast<const platform::DRAWITEMSTRUCT*>(lParam));
      break;
    case platform::WM_COMMAND:
      if (uint16_t(platform::HighWord(platform::LPARAM(wParam))) == platform::CBN_SELCHANGE) OnSelectionChange();
      break;
    default:
      break;
  }
}

}  // namespace controls
