/*
 * Paints a list row straight from the parallel text lists, taking only the row number from the
 * model index. The order matters: the fill comes first, then the texts, then the grid. The lists
 * are held by reference, so they must outlive the delegate.
 */
#include "dialogs/exif_row_delegate.h"

#include <QPainter>

namespace {

const QColor kGrid(0xC4, 0xC4, 0xC4);
const QColor kFocus(51, 153, 255);

}  // namespace

void ExifRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const QRect r = option.rect;
  // QRect's right() and bottom() name the last pixel inside, so one is added to get exclusive
  // edges: top 18 and height 18 give bottom() 35 and B 36.
  const int L = r.left(), T = r.top(), R = r.right() + 1, B = r.bottom() + 1;
  painter->save();
  painter->fillRect(r, (option.state & QStyle::State_HasFocus) ? kFocus : QColor(Qt::white));
  const size_t i = size_t(index.row());
  if (index.row() >= 0 && i < rows_.Size()) {
    painter->setFont(option.font);
    painter->setPen(option.palette.color(QPalette::Text));
    const int flags = Qt::TextSingleLine | Qt::AlignVCenter;
    painter->drawText(QRect(L, T, R - L, B - T), flags | Qt::AlignLeft,
                      QStringLiteral(" ") + QString::fromStdString(rows_.PropertyName[i]));
    // Each text starts 5 pixels after a line of kGridX and ends 5 before the next: 100 to 240 lies
    // between 95 and 245.
    painter->drawText(QRect(L + 100, T, 140, B - T), flags | Qt::AlignLeft, QString::fromStdString(rows_.Value[i]));
    painter->drawText(QRect(L + 250, T, 30, B - T), flags | Qt::AlignHCenter, QString::fromStdString(rows_.Code[i]));
    painter->drawText(QRect(L + 290, T, 25, B - T), flags | Qt::AlignHCenter, QString::fromStdString(rows_.Types[i]));
  }
  // The grid goes over the texts; line ends are left out, as the system's lines do.
  painter->setPen(QPen(kGrid, 1));
  painter->drawLine(L, B - 1, R - 1, B - 1);
  for (const int x : kGridX) painter->drawLine(L + x, T, L + x, B - 1);
  painter->restore();
}

QSize ExifRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
  return QSize(option.rect.width(), kRowHeight);
}
