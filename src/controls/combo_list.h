#pragma once
#include <QComboBox>
#include <QStyledItemDelegate>

#include "controls/messages/hooked.h"

namespace controls {

// The list window of XpCombox: a drop-down list whose closed field and rows are drawn
// by its owner through WM_DRAWITEM requests sent to the owner's window.
class ComboList final : public platform::Hooked<QComboBox> {
 public:
  ComboList(QWidget* parent, platform::HWND owner);

  // The direction of the keyboard or wheel move being handled (-1 up, 1 down), 0 else.
  int MoveDirection() const { return moveDirection_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  platform::HWND owner_;
  int moveDirection_ = 0;
};

// Rows of the dropped-down list: their height from the model, their drawing by the owner.
class ComboItemDelegate final : public QStyledItemDelegate {
 public:
  ComboItemDelegate(QObject* parent, platform::HWND owner, platform::HWND list);
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  platform::HWND owner_;
  platform::HWND list_;
};

}  // namespace controls
