/*
 * Draws the slider artwork in code: a grey track with a white bottom row, and an outlined thumb on
 * a transparent ground.
 */
#include "controls/slider_pictures.h"

#include <QColor>
#include <QPainter>

namespace controls {

QPixmap SliderTrack(int32_t width) {
  QPixmap p(width, 4);
  p.fill(QColor(172, 168, 153));
  QPainter painter(&p);
  painter.setPen(QColor(255, 255, 255));
  painter.drawLine(0, 3, width - 1, 3);
  return p;
}

QPixmap SliderThumb() {
  QPixmap p(9, 12);
  p.fill(QColor(0, 0, 0, 0));
  QPainter painter(&p);
  painter.setPen(QColor(64, 64, 64));
  painter.setBrush(QColor(244, 243, 238));
  // Qt's outline reaches one pixel past the given size, so 8 by 11 fills the 9 by 12 picture.
  painter.drawRect(0, 0, 8, 11);
  return p;
}

}  // namespace controls
