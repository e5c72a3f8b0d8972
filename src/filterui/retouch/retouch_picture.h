#pragma once
#include <QImage>
#include <QWidget>

// The retouch window's view picture: shows the window's view buffer and hands the
// pointer, hover and leave to the window.
class RetouchPicture : public QWidget {
  Q_OBJECT

 public:
  explicit RetouchPicture(QWidget* parent = nullptr);
  // The buffer drawn by the window; shown as it stands on every paint.
  void SetBuffer(const QImage* buffer) { buffer_ = buffer; }

 signals:
  void PointerDown(Qt::MouseButton button, QPointF at);
  void PointerMove(QPointF at);
  void PointerUp(Qt::MouseButton button, QPointF at);
  void PointerHover(QPoint at);
  void PointerLeave();
  void PointerEnterMove();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  const QImage* buffer_ = nullptr;
};
