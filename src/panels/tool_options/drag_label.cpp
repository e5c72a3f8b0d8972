/*
 * Turns presses, moves and releases on the label into start, move and end signals; dragging_ keeps
 * moves and releases without a left press silent.
 */
#include "panels/tool_options/drag_label.h"

#include <QMouseEvent>

namespace panels {

void DragLabel::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  dragging_ = true;
  emit DragStart(e->position().x());
}

void DragLabel::mouseMoveEvent(QMouseEvent* e) {
  if (dragging_) emit DragMove(e->position().x());
}

void DragLabel::mouseReleaseEvent(QMouseEvent*) {
  if (!dragging_) return;
  dragging_ = false;
  emit DragEnd();
}

}  // namespace panels
