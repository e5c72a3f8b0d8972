/*
 * Two passive child widgets that paint the last picture handed to them and pass their mouse events
 * to callbacks, leaving decisions to the strip.
 */
#include "controls/tab_header_parts.h"

#include <QMouseEvent>
#include <QPainter>

namespace controls {

TabHeaderPanel::TabHeaderPanel(QWidget* strip, TabPartMouse mouse) : QWidget(strip), mouse_(std::move(mouse)) {
  // Without tracking, Qt reports moves only while a button is down, and no hover look would start.
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TabHeaderPanel::SetFace(QImage face) {
  face_ = std::move(face);
  update();
}

void TabHeaderPanel::paintEvent(QPaintEvent*) {
  if (face_.isNull()) return;
  QPainter p(this);
  p.drawImage(0, 0, face_);
}

void TabHeaderPanel::mouseMoveEvent(QMouseEvent* e) { mouse_.Move(e); }
void TabHeaderPanel::mousePressEvent(QMouseEvent* e) { mouse_.Press(e); }
void TabHeaderPanel::mouseReleaseEvent(QMouseEvent* e) { mouse_.Release(e); }

TabCloseBox::TabCloseBox(QWidget* header, TabPartMouse mouse) : QWidget(header), mouse_(std::move(mouse)) {
  setMouseTracking(true);
}

void TabCloseBox::SetPicture(const QPixmap& picture) {
  picture_ = picture;
  update();
}

void TabCloseBox::paintEvent(QPaintEvent*) {
  if (picture_.isNull()) return;
  QPainter p(this);
  p.drawPixmap(0, 0, picture_);
}

// The base handlers aren't called, so the event stays accepted and a press on the close box
// doesn't also reach the header beneath.
void TabCloseBox::mouseMoveEvent(QMouseEvent* e) { mouse_.Move(e); }
void TabCloseBox::mousePressEvent(QMouseEvent* e) { mouse_.Press(e); }
void TabCloseBox::mouseReleaseEvent(QMouseEvent* e) { mouse_.Release(e); }

}  // namespace controls
