#pragma once
#include <cstdint>

#include <QImage>

#include "adjust/ui/picture_box.h"

namespace adjust_ui {

// Where a slider's track lies and what it stands for: the pointer's x from 4 to
// 4 + TrackLength maps to Min .. Max, and a value to the thumb's left edge 0 .. TrackLength.
struct SliderGeometry {
  int32_t TrackLength;
  int32_t Min, Max;
  // The pointer lights the thumb at p while p < x < p + HoverWidth; 0 for no hover.
  int32_t HoverWidth = 9;

  // The value under the pointer at x (limited to the track).
  int32_t ValueAt(double x) const;
  // The thumb's left edge for a value.
  int32_t ThumbPosOf(int32_t value) const;
  // x limited to the track.
  double ClampX(double x) const;
  // The thumb's left edge for a pointer at x.
  int32_t ThumbPosAt(double x) const;
};

namespace SliderGeometries {
constexpr SliderGeometry ChannelMixer{245, -200, 200};
constexpr SliderGeometry BlackAndWhite{269, -200, 300};
constexpr SliderGeometry SelectiveColor{200, -100, 100};
}  // namespace SliderGeometries

// The thumb pictures, 9 x 8 pixels: normal and highlighted.
const QImage& ThumbNormalPicture();
const QImage& ThumbOverPicture();

// A parameter row's slider drawn in a picture box one thumb high: the thumb follows a
// left-button drag (the box keeps the pointer while the button is held) and lights up
// while the pointer rests on it.
class PictureSlider : public PictureBox {
  Q_OBJECT

 public:
  static constexpr int32_t kThumbWidth = 9, kThumbHeight = 8;

  PictureSlider(QWidget* parent, const SliderGeometry& geometry);

  const SliderGeometry& Geometry() const { return geometry_; }
  // Draws the thumb at a left edge (ThumbPos follows).
  void DrawThumb(int32_t pos, bool highlighted);
  // Other thumb pictures, drawn with their top at row `top`.
  void SetThumbPictures(const QImage& normal, const QImage& over, int32_t top);
  // Draws the thumb where a value puts it.
  void ShowValue(int32_t value) { DrawThumb(geometry_.ThumbPosOf(value), false); }
  int32_t ThumbPos() const { return thumbPos_; }
  bool IsDragging() const { return dragging_; }
  bool ThumbHover() const { return hover_; }

 signals:
  // The left button went down: a drag begins (the press then counts as a move).
  void DragStarted();
  // A drag step reached a new value; the thumb is already drawn there.
  void ValueDragged(int32_t value);
  // The button came up after a drag.
  void DragEnded();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void DragTo(QPointF p);
  void SetHover(bool hover);

  SliderGeometry geometry_;
  QImage normal_, over_;
  int32_t thumbTop_ = 1;
  int32_t thumbPos_ = 0;
  bool dragging_ = false;
  bool hover_ = false;
  int32_t lastMouseX_ = 0, lastMouseY_ = 0;
};

}  // namespace adjust_ui
