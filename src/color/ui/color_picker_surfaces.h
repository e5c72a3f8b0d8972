#pragma once
#include <cstdint>

#include <QColor>
#include <QImage>
#include <QWidget>

#include "platform/colors.h"

class QMouseEvent;

namespace color_ui {

// A picture control of the colour picker. What is drawn onto it stays there until drawn
// over (it is repainted from its own copy), so a ring drawn on the field lasts until the
// next copy of the field picture wipes it. Mouse notices carry positions in pixels.
class PictureSurface : public QWidget {
  Q_OBJECT

 public:
  PictureSurface(int width, int height, QColor background, QWidget* parent);

  // The control's visible pixels; callers draw into it and then call update().
  QImage& Screen() { return screen_; }
  const QImage& Screen() const { return screen_; }

  // Copies a 24-bit blue-green-red picture of the control's size onto it at 0, 0.
  void CopyPicture(const uint8_t* bits, int32_t stride);
  void Clear();

 signals:
  void MouseDown(Qt::MouseButton button, double x, double y);
  void MouseMove(Qt::MouseButtons buttons, double x, double y);
  void MouseUp(Qt::MouseButton button, double x, double y);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QImage screen_;
  QColor background_;
};

// A label used as a colour swatch; a left click on it raises Click.
class SwatchLabel : public QWidget {
  Q_OBJECT

 public:
  explicit SwatchLabel(QWidget* parent);

  COLORREF Color() const { return color_; }
  void SetColor(COLORREF color);

 signals:
  void Click();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  COLORREF color_ = 0;
  QColor shown_ = Qt::black;
  bool pressed_ = false;
};

}  // namespace color_ui
