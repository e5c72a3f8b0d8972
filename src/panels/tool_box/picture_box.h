#pragma once
#include <QImage>
#include <QLabel>

namespace panels {

// A borderless picture that reports the pointer in its own pixels. The panels draw
// into its backing image and show it; reading a pixel reads the backing image, never
// the screen.
class PictureBox : public QLabel {
  Q_OBJECT

 public:
  explicit PictureBox(QWidget* parent = nullptr) : QLabel(parent) {
    setMouseTracking(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
  }
  QImage& Backing() { return backing_; }
  const QImage& Backing() const { return backing_; }
  void SetBacking(const QImage& image) {
    backing_ = image;
    Refresh();
  }
  void Refresh() { setPixmap(QPixmap::fromImage(backing_)); }

 signals:
  void MouseDown(Qt::MouseButton button, double x, double y);
  void MouseMove(Qt::MouseButtons buttons, double x, double y);
  void MouseUp(Qt::MouseButton button, double x, double y);
  void Click();
  void DblClick();

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  QImage backing_;
};

// Twips of the window layout to pixels (15 to the pixel).
constexpr int Tw(int twips) { return twips / 15; }

}  // namespace panels
