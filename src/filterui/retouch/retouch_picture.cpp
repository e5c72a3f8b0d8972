/*
 * Paints a borrowed image unscaled from the top left corner and turns mouse input into signals,
 * leaving all reactions to the receiver. Moves arm the hover and leave tracking, whose reports
 * come back through event().
 */
#include "filterui/retouch/retouch_picture.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/ui/mouse_tracking.h"

RetouchPicture::RetouchPicture(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
  // Qt no longer clears the background, so the buffer has to cover the whole widget.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void RetouchPicture::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (buffer_ && !buffer_->isNull()) p.drawImage(0, 0, *buffer_);
}

void RetouchPicture::mousePressEvent(QMouseEvent* event) { emit PointerDown(event->button(), event->position()); }

void RetouchPicture::mouseMoveEvent(QMouseEvent* event) {
  // Every move asks for the next hover and leave reports.
  emit PointerEnterMove();
  platform::TrackMouseEvent(this, platform::kTrackHover | platform::kTrackLeave, 400);
  emit PointerMove(event->position());
}

void RetouchPicture::mouseReleaseEvent(QMouseEvent* event) { emit PointerUp(event->button(), event->position()); }

bool RetouchPicture::event(QEvent* event) {
  if (event->type() == platform::MouseHoverEventType()) {
    emit PointerHover(static_cast<platform::MouseHoverEvent*>(event)->Position());
    return true;
  }
  if (event->type() == platform::MouseLeaveEventType() || event->type() == QEvent::Leave) {
    emit PointerLeave();
    // Qt's own Leave still goes on to QWidget. Both kinds of leave emit the signal, so receivers
    // must accept repeats.
    if (event->type() != QEvent::Leave) return true;
  }
  return QWidget::event(event);
}
