/*
 * Paints pictures and lines straight into the widget's surface and requests a repaint after each.
 * The kept picture is only the bottom layer: Cls puts it back and wipes whatever was painted
 * since.
 */
#include "adjust/ui/picture_box.h"

#include <QPainter>

namespace adjust_ui {

PictureBox::PictureBox(QWidget* parent, COLORREF backColor) : view::SurfaceWidget(parent, backColor) {}

void PictureBox::SetPicture(const QImage& picture) {
  picture_ = picture;
  Cls();
}

void PictureBox::Cls() {
  Surface();
  Clear();
  if (!picture_.isNull()) PaintPicture(picture_, 0, 0);
  update();
}

void PictureBox::PaintPicture(const QImage& picture, int32_t x, int32_t y) {
  QImage view = Surface().PaintView();
  if (view.isNull() || picture.isNull()) return;
  QPainter p(&view);
  p.drawImage(QPoint(x, y), picture);
  p.end();
  update();
}

void PictureBox::Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, COLORREF color) {
  QImage view = Surface().PaintView();
  if (view.isNull()) return;
  QPainter p(&view);
  p.setPen(QPen(QColor(platform::RedOf(color), platform::GreenOf(color), platform::BlueOf(color)), 1));
  p.drawLine(x1, y1, x2, y2);
  p.end();
  update();
}

// The deep copy keeps the returned image unchanged when the box is drawn on later.
QImage PictureBox::Snapshot() {
  const QImage view = Surface().PaintView();
  return view.isNull() ? QImage() : view.copy();
}

}  // namespace adjust_ui
