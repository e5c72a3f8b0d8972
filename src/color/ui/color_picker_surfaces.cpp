/*
 * Provides the picker's two custom-painted widgets. The picture surface draws into its own image,
 * and a paint event only copies that image to the window, so drawing lasts across repaints; its
 * mouse events leave as signals for the dialog. The swatch fills itself with one colour and turns
 * a left press and release into a click.
 */
#include "color/ui/color_picker_surfaces.h"

#include <QMouseEvent>
#include <QPainter>

namespace color_ui {

PictureSurface::PictureSurface(int width, int height, QColor background, QWidget* parent)
    : QWidget(parent), screen_(width, height, QImage::Format_RGB32), background_(background) {
  setFixedSize(width, height);
  // The image covers the whole fixed-size widget, so Qt need not erase the background before each
  // paint.
  setAttribute(Qt::WA_OpaquePaintEvent);
  Clear();
}

void PictureSurface::CopyPicture(const uint8_t* bits, int32_t stride) {
  // This image wraps the caller's bytes without copying them; they must stay valid until drawImage
  // has copied them into screen_.
  const QImage picture(bits, screen_.width(), screen_.height(), stride, QImage::Format_BGR888);
  QPainter p(&screen_);
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.drawImage(0, 0, picture);
  p.end();
  update();
}

void PictureSurface::Clear() {
  screen_.fill(background_);
  update();
}

void PictureSurface::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, screen_);
}

void PictureSurface::mousePressEvent(QMouseEvent* event) {
  emit MouseDown(event->button(), event->position().x(), event->position().y());
}

void PictureSurface::mouseMoveEvent(QMouseEvent* event) {
  emit MouseMove(event->buttons(), event->position().x(), event->position().y());
}

void PictureSurface::mouseReleaseEvent(QMouseEvent* event) {
  emit MouseUp(event->button(), event->position().x(), event->position().y());
}

SwatchLabel::SwatchLabel(QWidget* parent) : QWidget(parent) {}

void SwatchLabel::SetColor(COLORREF color) {
  color_ = color;
  // A system colour (negative) has no picture of its own here; the swatch keeps showing
  // what it showed.
  if (color >= 0) shown_ = QColor(platform::RedOf(color), platform::GreenOf(color), platform::BlueOf(color));
  update();
}

void SwatchLabel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), shown_);
}

void SwatchLabel::mousePressEvent(QMouseEvent* event) {
  pressed_ = event->button() == Qt::LeftButton;
}

void SwatchLabel::mouseReleaseEvent(QMouseEvent* event) {
  // The release must be inside the swatch, so dragging off it before letting go cancels the click.
  const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressed_ = false;
  if (click) emit Click();
}

}  // namespace color_ui
