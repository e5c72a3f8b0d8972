#pragma once
#include <functional>
#include <memory>

#include <QImage>
#include <QPointF>
#include <QScrollBar>
#include <QWidget>

#include "platform/colors.h"
#include "platform/dc.h"
#include "platform/dib_section.h"

class QMimeData;

namespace view {

// A widget that keeps what it shows in a 24-bit bitmap of its own size and paints the
// screen from it (the "persistent drawing" of the rulers and the status strip, the
// screen picture of the drawing surface). One bitmap pixel is one logical pixel.
class SurfaceWidget : public QWidget {
 public:
  SurfaceWidget(QWidget* parent, COLORREF background);

  // The bitmap at the widget's current size: a resize gives a new one filled with the
  // background colour. Null while the widget has no area.
  platform::Dc& Surface();
  platform::DibSection* Section() { return section_.get(); }
  COLORREF Background() const { return background_; }
  // Fills the whole bitmap with the background colour.
  void Clear();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  COLORREF background_;
  std::unique_ptr<platform::DibSection> section_;
  platform::Dc dc_;
  // The last painted part of the bitmap in the backing store's pixel form.
  QImage painted_;
};

// The document view's drawing surface: its picture is what the view last put on the
// screen, so a paint request shows it again without recomposing. Its own handling of
// the wheel does nothing: the view's hook turns wheel notches into scroll-bar pages.
class CanvasSurface : public SurfaceWidget {
 public:
  explicit CanvasSurface(QWidget* parent);

  // A drop with the drop event's data, action, buttons, modifiers and position.
  std::function<void(const QMimeData*, int32_t, int32_t, int32_t, float, float)> OnDrop;

  enum class Pointer { Down, Move, Up, DoubleClick };
  // Pointer input: the button that changed (the buttons held for a move; 1 left,
  // 2 right, 4 middle), the modifier bits (1 Shift, 2 Ctrl, 4 Alt) and the position.
  std::function<void(Pointer, int32_t, int32_t, int32_t, int32_t)> OnPointer;
  // Keys as virtual-key codes with the modifier bits. Repeated releases of a held key
  // are dropped, so a held key comes up once.
  std::function<void(bool down, int32_t keyCode, int32_t shift)> OnKey;
  // True for a key the view takes for itself while it has the focus: no shortcut, and
  // not the menu bar's Alt, which would otherwise take the focus and the key's release.
  std::function<bool(int32_t keyCode)> KeepsKey;

 protected:
  bool event(QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
};

// The virtual-key code of a key (0 for keys without one) and the modifier bits.
int32_t VirtualKeyOf(int qtKey);
int32_t ShiftBitsOf(Qt::KeyboardModifiers modifiers);

// The view's scroll bars: the wheel is the view's hook's business, not the bar's.
class ViewScrollBar : public QScrollBar {
 public:
  ViewScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {}

 protected:
  void wheelEvent(QWheelEvent* event) override;
};

// The corner box between the rulers, where the ruler-origin drag starts. Positions are
// in its own coordinates.
class RulerCornerBox : public QWidget {
 public:
  explicit RulerCornerBox(QWidget* parent);

  std::function<void(QPointF)> OnPress, OnMove, OnRelease;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace view
