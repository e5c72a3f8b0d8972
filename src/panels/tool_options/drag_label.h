#pragma once
#include <QLabel>

namespace panels {

// A caption beside a number box that changes the number while the left button drags
// it; the press grabs the pointer, so moves keep coming while it is held.
class DragLabel : public QLabel {
  Q_OBJECT

 public:
  DragLabel(const QString& text, QWidget* parent) : QLabel(text, parent) { setCursor(Qt::SizeHorCursor); }

 signals:
  void DragStart(double x);
  void DragMove(double x);
  void DragEnd();

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  bool dragging_ = false;
};

}  // namespace panels
