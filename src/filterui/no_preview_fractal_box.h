#pragma once
#include <cstdint>
#include <functional>

#include <QImage>
#include <QPoint>
#include <QSize>

#include "filterui/box_pointer.h"

class CImage;

namespace adjust_ui {
class PictureBox;
}

namespace filterui {

// The part of the complex plane the fractal shows: its centre and half-width; the
// half-height follows from the image's proportions.
struct FractalView {
  double StartR = -0.5, StartI = 0, Radius = 2;
};

// The view a fractal type starts with.
FractalView StartView(int32_t fractalType);

// The thumbnail box for an image: the longer side 100 pixels inside a one-pixel border
// (102 with it), the other side in proportion; a square or empty image keeps 102 x 102.
QSize FractalBoxSize(int32_t imageWidth, int32_t imageHeight);
// Where the box stands, given its inner size: centred in a 100-pixel field 6 pixels
// from the panel's corner.
QPoint FractalBoxPlace(QSize inner);

// Zooms the view into the box between two corners on a thumbnail of boxWidth x boxHeight
// pixels, from the view as fractalType draws it (the Spider set shows a centre of 0 at
// -0.5). The vertical runs through the view's half-height, Radius x imageHeight /
// imageWidth, as the fractal is drawn. False, with the view unchanged, for a box
// narrower than 2 pixels.
bool ZoomFractalView(FractalView& view, int32_t fractalType, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                     int32_t boxWidth, int32_t boxHeight, int32_t imageWidth, int32_t imageHeight);

// The image scaled into w x h pixels, bilinear with half-pixel centres.
QImage FractalThumbnail(const CImage& img, int32_t w, int32_t h);

// The zoom box on the thumbnail: a left press starts it, moves draw its outline in
// blue, and the release of that press zooms. `zoomed` follows a zoom (the dialog runs
// the filter and draws a new thumbnail).
class FractalZoomBox : public BoxPointerEditor {
 public:
  FractalZoomBox(adjust_ui::PictureBox& box, FractalView& view, std::function<int32_t()> fractalType,
                 std::function<QSize()> imageSize, std::function<void()> zoomed);

  void Press(double x, double y) override;
  void Drag(double x, double y) override;
  void Release(double x, double y) override;
  // Ends a drag without zooming (a new view started under it).
  void Cancel();
  bool IsDragging() const { return isDragging_; }

 private:
  adjust_ui::PictureBox& box_;
  FractalView& view_;
  std::function<int32_t()> fractalType_;
  std::function<QSize()> imageSize_;
  std::function<void()> zoomed_;
  bool isDragging_ = false;
  int32_t zoomBoxStartX_ = 0, zoomBoxStartY_ = 0;
};

}  // namespace filterui
