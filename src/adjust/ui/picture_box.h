#pragma once
#include <cstdint>

#include <QImage>

#include "platform/colors.h"
#include "view/surface_widget.h"

namespace adjust_ui {

// A borderless picture box that keeps what is drawn on it: a kept picture lies under
// the drawing, and clearing the box brings the picture back rather than a bare
// background. Coordinates are pixels of the box.
class PictureBox : public view::SurfaceWidget {
 public:
  PictureBox(QWidget* parent, COLORREF backColor);

  // The picture under the drawing (a null image for none); shown at once.
  void SetPicture(const QImage& picture);
  const QImage& Picture() const { return picture_; }
  // Back to the kept picture over the background colour.
  void Cls();
  // Copies a picture with its top-left corner at (x, y).
  void PaintPicture(const QImage& picture, int32_t x, int32_t y);
  // A one-pixel line from (x1, y1) to (x2, y2), both ends drawn.
  void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, COLORREF color);
  // The box as last drawn, 24-bit.
  QImage Snapshot();

 private:
  QImage picture_;
};

}  // namespace adjust_ui
