#pragma once
#include <QStyledItemDelegate>

#include "dialogs/exif_rows.h"

// Paints the EXIF list's rows in four columns on white, the focused row light blue,
// with a grey grid, every row 18 pixels high. The texts come from the lists it is
// given (row i of the list is entry i); a row with no entry gets background and grid.
class ExifRowDelegate : public QStyledItemDelegate {
 public:
  static constexpr int kRowHeight = 18;
  // The grid's vertical lines, from the row's left edge.
  static constexpr int kGridX[4] = {95, 245, 285, 320};

  ExifRowDelegate(const ExifRowLists& rows, QObject* parent) : QStyledItemDelegate(parent), rows_(rows) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  const ExifRowLists& rows_;
};
