/*
 * Draws the slider's track and thumb and a menu icon in code, so none of them needs an image
 * resource.
 */
#include "panels/side_panel/panel_pictures.h"

#include <QPainter>

namespace panels {

QPixmap SliderTrackPicture(int width) {
  QPixmap p(width, 11);
  // The navigator's background colour, so only the groove stands out.
  p.fill(QColor(236, 233, 216));
  QPainter g(&p);
  g.setPen(QColor(172, 168, 153));
  // The groove stops two pixels short of each end: columns 2 to 101 at width 104.
  g.drawLine(2, 4, width - 3, 4);
  g.setPen(Qt::white);
  g.drawLine(2, 6, width - 3, 6);
  g.setPen(QColor(113, 111, 100));
  g.drawLine(2, 5, width - 3, 5);
  return p;
}

QPixmap SliderThumbPicture(bool hot) {
  QPixmap p(7, 11);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing, false);
  // A pentagon pointing down; its extremes, 6 and 10, are the last column and row of the 7 x 11
  // picture.
  const QPoint shape[] = {{0, 0}, {6, 0}, {6, 7}, {3, 10}, {0, 7}};
  g.setPen(QColor(28, 81, 128));
  g.setBrush(hot ? QColor(255, 200, 80) : QColor(244, 243, 238));
  g.drawPolygon(shape, 5);
  return p;
}

QPixmap ColorModeIcon() {
  QPixmap p(14, 14);
  p.fill(Qt::transparent);
  QPainter g(&p);
  // An eyedropper over a small triangle: the menu's mark.
  g.setPen(QColor(40, 40, 40));
  g.drawLine(2, 11, 8, 5);
  g.drawLine(3, 11, 9, 5);
  g.fillRect(8, 2, 4, 4, QColor(40, 40, 40));
  const QPoint tri[] = {{8, 10}, {13, 10}, {10, 13}};
  g.setBrush(QColor(40, 40, 40));
  g.drawPolygon(tri, 3);
  return p;
}

}  // namespace panels
