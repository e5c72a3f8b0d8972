/*
 * Draws a slider whose thumb is a picture and turns mouse positions into values. SliderGeometry
 * converts between x, thumb position and value; the press, move and release handlers pass through
 * DragTo, which redraws the thumb and emits ValueDragged. DragStarted comes before the first value
 * of a drag and DragEnded after the last. Hovering and dragging share DrawThumb, which records the
 * position that later redraws use.
 */
#include "adjust/ui/picture_slider.h"

#include <algorithm>

#include <QMouseEvent>
#include <QPainter>

#include "base/pixel_math.h"

namespace adjust_ui {

namespace {

// The thumb's left edge is painted at the pointer's x less this offset, so the pointer sits four
// pixels inside the thumb.
constexpr double kTrackStart = 4;

// A small pointer shape: a flat top, straight sides and a point at the bottom.
QImage MakeThumb(QColor face, QColor edge) {
  QImage img(PictureSlider::kThumbWidth, PictureSlider::kThumbHeight, QImage::Format_RGB888);
  img.fill(QColor(240, 240, 240));
  // Column spans of the shape, row by row: full width, narrowing to one pixel.
  static constexpr int kInset[PictureSlider::kThumbHeight] = {0, 0, 0, 0, 1, 2, 3, 4};
  for (int y = 0; y < PictureSlider::kThumbHeight; ++y) {
    const int x0 = kInset[y], x1 = PictureSlider::kThumbWidth - 1 - kInset[y];
    for (int x = x0; x <= x1; ++x) {
      const bool border = y == 0 || x == x0 || x == x1 || y == PictureSlider::kThumbHeight - 1;
      img.setPixelColor(x, y, border ? edge : face);
    }
  }
  return img;
}

}  // namespace

double SliderGeometry::ClampX(double x) const {
  return std::clamp(x, kTrackStart, kTrackStart + TrackLength);
}

int32_t SliderGeometry::ValueAt(double x) const {
  const double t = ClampX(x) - kTrackStart;
  // A track as long as its range moves one value per pixel; kept exact.
  if (Max - Min == TrackLength) return RoundHalfEven(t + Min);
  // With a track of 100 and a range of 0 .. 255, x 54 gives 50 / 100 * 255 = 127.5, rounded to the
  // even 128.
  return RoundHalfEven(t / TrackLength * (Max - Min) + Min);
}

// Does not clamp, unlike ThumbPosAt: a value outside Min .. Max gives a position off the track.
int32_t SliderGeometry::ThumbPosOf(int32_t value) const {
  if (Max - Min == TrackLength) return value - Min;
  return RoundHalfEven(double(value - Min) / (Max - Min) * TrackLength);
}

int32_t SliderGeometry::ThumbPosAt(double x) const { return RoundHalfEven(ClampX(x) - kTrackStart); }

const QImage& ThumbNormalPicture() {
  static const QImage img = MakeThumb(QColor(96, 96, 96), QColor(32, 32, 32));
  return img;
}

const QImage& ThumbOverPicture() {
  static const QImage img = MakeThumb(QColor(51, 153, 255), QColor(0, 60, 140));
  return img;
}

PictureSlider::PictureSlider(QWidget* parent, const SliderGeometry& geometry)
    : PictureBox(parent, platform::Rgb(240, 240, 240)),
      geometry_(geometry),
      normal_(ThumbNormalPicture()),
      over_(ThumbOverPicture()) {
  // Without tracking, Qt reports moves only while a button is held, and the thumb could not light
  // up on hover.
  setMouseTracking(true);
  resize(geometry.TrackLength + kThumbWidth + 1, kThumbHeight + 2);
}

void PictureSlider::SetThumbPictures(const QImage& normal, const QImage& over, int32_t top) {
  normal_ = normal;
  over_ = over;
  thumbTop_ = top;
  DrawThumb(thumbPos_, hover_);
}

void PictureSlider::DrawThumb(int32_t pos, bool highlighted) {
  Cls();
  PaintPicture(highlighted ? over_ : normal_, pos, thumbTop_);
  thumbPos_ = pos;
}

void PictureSlider::resizeEvent(QResizeEvent* event) {
  PictureBox::resizeEvent(event);
  DrawThumb(thumbPos_, hover_);
}

void PictureSlider::DragTo(QPointF p) {
  const int32_t x = RoundHalfEven(p.x()), y = RoundHalfEven(p.y());
  // Moves that round to the same pixel are dropped, so listeners get no repeated ValueDragged for
  // them.
  if (x == lastMouseX_ && y == lastMouseY_) return;
  lastMouseX_ = x;
  lastMouseY_ = y;
  const int32_t value = geometry_.ValueAt(p.x());
  // The thumb follows the pointer rather than the rounded value, so on a track longer than its
  // range it also stops between values.
  DrawThumb(geometry_.ThumbPosAt(p.x()), false);
  emit ValueDragged(value);
}

void PictureSlider::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  dragging_ = true;
  // A drag draws the plain thumb, so the flag must agree; left true, SetHover(true) after the drag
  // would return early and not highlight it.
  hover_ = false;
  emit DragStarted();
  // A fresh press always counts, even at the point of the last drag.
  lastMouseX_ = RoundHalfEven(event->position().x()) + 1;
  DragTo(event->position());
}

void PictureSlider::mouseMoveEvent(QMouseEvent* event) {
  const QPointF p = event->position();
  if (dragging_) {
    DragTo(p);
    return;
  }
  SetHover(thumbPos_ < p.x() && p.x() < thumbPos_ + geometry_.HoverWidth);
}

void PictureSlider::mouseReleaseEvent(QMouseEvent* event) {
  if (!dragging_ || event->button() != Qt::LeftButton) return;
  // Where the button came up is where the thumb stays.
  DragTo(event->position());
  // Cleared before DragEnded, so a listener runs with the drag already over and the final value
  // delivered.
  dragging_ = false;
  emit DragEnded();
}

void PictureSlider::leaveEvent(QEvent* event) {
  PictureBox::leaveEvent(event);
  if (!dragging_) SetHover(false);
}

void PictureSlider::SetHover(bool hover) {
  if (hover == hover_) return;
  hover_ = hover;
  DrawThumb(thumbPos_, hover);
}

}  // namespace adjust_ui
