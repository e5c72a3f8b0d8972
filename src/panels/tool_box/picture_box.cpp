/*
 * Turns Qt's mouse events into the signals the panels listen to, with positions in the widget's
 * own pixels.
 */
#include "panels/tool_box/picture_box.h"

#include <QMouseEvent>

namespace panels {

void PictureBox::mousePressEvent(QMouseEvent* e) { emit MouseDown(e->button(), e->position().x(), e->position().y()); }

void PictureBox::mouseMoveEvent(QMouseEvent* e) { emit MouseMove(e->buttons(), e->position().x(), e->position().y()); }

void PictureBox::mouseReleaseEvent(QMouseEvent* e) {
  emit MouseUp(e->button(), e->position().x(), e->position().y());
  // Follows MouseUp, and only when the left button is let go inside the picture.
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit Click();
}

// Qt sends this in place of the second press, so that press emits no MouseDown.
void PictureBox::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) emit DblClick();
}

}  // namespace panels
