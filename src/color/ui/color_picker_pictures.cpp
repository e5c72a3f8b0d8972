/*
 * Builds the picker's small images in memory. The marker arrow is read from a character map and
 * its right-hand twin is a flipped copy, so a change to the map changes both. The ring pointer is
 * two nested outlines on a transparent pixmap.
 */
#include "color/ui/color_picker_pictures.h"

#include <QPainter>
#include <QPixmap>

namespace ColorPickerPictures {

namespace {

// '.' window colour, 'o' outline, 'w' white.
constexpr const char* kLeftSliderRows[kMarkerHeight] = {
    ".ooo....", "owwwo...", "owwwwo..", "owwwwwo.", "owwwwwwo",
    "owwwwwo.", "owwwwo..", "owwwo...", ".ooo....",
};

}  // namespace

QImage LeftSlider() {
  QImage image(kMarkerWidth, kMarkerHeight, QImage::Format_RGB32);
  for (int y = 0; y < kMarkerHeight; ++y) {
    for (int x = 0; x < kMarkerWidth; ++x) {
      const char c = kLeftSliderRows[y][x];
      const QColor colour = c == 'o' ? OutlineColor() : c == 'w' ? QColor(Qt::white) : WindowColor();
      image.setPixel(x, y, colour.rgb());
    }
  }
  return image;
}

QImage RightSlider() { return LeftSlider().mirrored(true, false); }

QCursor RingCursor() {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  {
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);
    // An aliased outline of a w x h rectangle covers w + 1 by h + 1 pixels.
    p.setPen(QPen(Qt::black, 0));
    // This outline covers pixels 9 to 22 each way, 14 across; the white one covers 10 to 21,
    // directly inside it.
    p.drawEllipse(QRect(9, 9, 13, 13));
    p.setPen(QPen(Qt::white, 0));
    p.drawEllipse(QRect(10, 10, 11, 11));
  }
  return QCursor(pixmap, 16, 16);
}

}  // namespace ColorPickerPictures
