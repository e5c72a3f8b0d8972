/*
 * Loads tool pictures from the resources and draws the four faces a tool button shows: normal,
 * selected, disabled and under the pointer.
 */
#include "panels/tool_box/tool_pictures.h"

#include <QPainter>

#include "controls/tool_button.h"
#include "platform/resources.h"

namespace panels::ToolPictures {

// Missing or unreadable data gives a null pixmap rather than an error.
QPixmap Load(const QString& name) {
  const std::vector<uint8_t> bytes = platform::Resources::Load("ToolBox", name.toStdString());
  QImage image;
  if (!bytes.empty()) image.loadFromData(bytes.data(), int(bytes.size()));
  return QPixmap::fromImage(image);
}

namespace {

enum class Face { Normal, Selected, Disabled, Over };

// Paints background, picture and edges in that order, so the edges stay visible over a large
// picture. A 16 x 16 picture on a 25 x 21 button starts at (4, 2).
QPixmap Make(const QSize& size, const QPixmap& picture, Face face) {
  QPixmap out(size);
  const QColor bar(236, 233, 216);
  out.fill(face == Face::Selected ? QColor(210, 206, 188) : face == Face::Over ? QColor(246, 244, 236) : bar);
  QPainter p(&out);
  const QPoint at((size.width() - picture.width()) / 2, (size.height() - picture.height()) / 2);
  if (face == Face::Disabled) {
    QImage grey = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y)
      for (int x = 0; x < grey.width(); ++x) {
        const QRgb c = grey.pixel(x, y);
        // Squeezes the brightness into a pale range: black becomes 150 and white 150 + 85 = 235.
        // Alpha is kept, so the picture's shape stays.
        const int g = 150 + qGray(c) / 3;
        grey.setPixel(x, y, qRgba(g, g, g, qAlpha(c)));
      }
    p.drawImage(at, grey);
  } else {
    // The shift by one pixel, with the dark upper and light lower edges below, makes the button
    // look pressed.
    p.drawPixmap(at + (face == Face::Selected ? QPoint(1, 1) : QPoint()), picture);
  }
  const QRect r(0, 0, size.width() - 1, size.height() - 1);
  if (face == Face::Selected) {
    p.setPen(QColor(128, 128, 128));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(Qt::white);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
  } else if (face == Face::Over) {
    p.setPen(QColor(49, 106, 197));
    p.drawRect(r);
  }
  return out;
}

}  // namespace

// The faces are made for the button's size at this moment; after a resize they have to be made
// again.
void Dress(controls::ToolButton& button, const QPixmap& picture) {
  const QSize size = button.size();
  button.SetNormalPicture(Make(size, picture, Face::Normal));
  button.SetSelectedPicture(Make(size, picture, Face::Selected));
  button.SetDisabledPicture(Make(size, picture, Face::Disabled));
  button.SetMouseOverPicture(Make(size, picture, Face::Over));
}

}  // namespace panels::ToolPictures
