/*
 * Keeps each widget's picture in a 24-bit bitmap, answers paint requests from it and turns Qt
 * input into calls of the optional hook members. Drawing code and paintEvent both reach the bitmap
 * through Surface(), so a resize is noticed at the next call and the picture starts again as plain
 * background. The input handlers reduce buttons, modifiers and keys to small integer codes before
 * calling a hook. With no hook set, pointer input is dropped and keys go on to QWidget.
 */
#include "view/surface_widget.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QWheelEvent>

#include "view/screen_rows.h"

namespace view {

SurfaceWidget::SurfaceWidget(QWidget* parent, COLORREF background) : QWidget(parent), background_(background) {
  // The bitmap covers every pixel, so Qt need not clear behind it.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

// Compares sizes on each call instead of handling resize events, so a picture drawn before a
// resize is lost and its owner must draw it again.
platform::Dc& SurfaceWidget::Surface() {
  const int w = width(), h = height();
  if (!section_ || section_->Width() != w || section_->Height() != h) {
    // The assignment below destroys the old bitmap, so it is deselected first; otherwise dc_ would
    // still have it selected.
    dc_.Select(nullptr);
    section_ = platform::DibSection::Create(w, h, 24);
    dc_.Select(section_.get());
    Clear();
  }
  return dc_;
}

// Changes the bitmap alone; the screen follows at the next paint, so callers also need update().
// Before the first Surface() call there is nothing to fill.
void SurfaceWidget::Clear() {
  if (section_) dc_.FillRect({0, 0, section_->Width(), section_->Height()}, background_);
}

void SurfaceWidget::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  platform::Dc& dc = Surface();
  platform::DibSection* s = dc.Section();
  // With WA_OpaquePaintEvent set Qt clears nothing, so the background has to be painted here even
  // when there is no bitmap.
  if (!s || s->Width() <= 0 || s->Height() <= 0) {
    p.fillRect(rect(), QColor(platform::RedOf(background_), platform::GreenOf(background_),
                              platform::BlueOf(background_)));
    return;
  }
  if (s->BitCount() != 24) {
    p.drawImage(QPoint(0, 0), dc.PaintView());
    return;
  }
  // The part to paint in the backing store's own pixel form, so that the painter copies
  // rows instead of converting every pixel.
  const QRect area = event->rect() & QRect(0, 0, s->Width(), s->Height());
  if (area.isEmpty()) return;
  // Kept between paints, so only a size change allocates. Pixels outside the current area may be
  // out of date, which does no harm because only that area is drawn.
  if (painted_.width() != s->Width() || painted_.height() != s->Height())
    painted_ = QImage(s->Width(), s->Height(), QImage::Format_RGB32);
  // Both images use the same coordinates, at 3 bytes a pixel in the source and 4 in the target: an
  // area at left 10, top 5 starts 30 bytes into source row 5 and 40 bytes into target row 5.
  Bgr24ToRgb32Rows(s->Bits() + int64_t(area.top()) * s->Stride() + int64_t(area.left()) * 3, s->Stride(),
                   painted_.scanLine(area.top()) + int64_t(area.left()) * 4, int32_t(painted_.bytesPerLine()),
                   area.width(), area.height());
  p.drawImage(area.topLeft(), painted_, area);
}

CanvasSurface::CanvasSurface(QWidget* parent) : SurfaceWidget(parent, platform::Rgb(192, 192, 192)) {
  setAcceptDrops(true);
  // Key events reach only the widget with the focus; this policy lets it be taken by click as well
  // as by Tab.
  setFocusPolicy(Qt::StrongFocus);
}

void CanvasSurface::wheelEvent(QWheelEvent* event) { event->accept(); }

// Qt sends the later moves and the drop only to a widget that accepted the enter.
void CanvasSurface::dragEnterEvent(QDragEnterEvent* event) { event->acceptProposedAction(); }

void CanvasSurface::dragMoveEvent(QDragMoveEvent* event) { event->acceptProposedAction(); }

void CanvasSurface::dropEvent(QDropEvent* event) {
  event->acceptProposedAction();
  if (!OnDrop) return;
  int32_t button = 0;
  const Qt::MouseButtons b = event->buttons();
  if (b & Qt::LeftButton) button |= 1;
  if (b & Qt::RightButton) button |= 2;
  if (b & Qt::MiddleButton) button |= 4;
  const int32_t shift = ShiftBitsOf(event->modifiers());
  int32_t effect = 0;
  // Exactly one code is passed on: 1 copy, 2 move, 4 link, or 0 for any other action.
  switch (event->dropAction()) {
    case Qt::CopyAction: effect = 1; break;
    case Qt::MoveAction: effect = 2; break;
    case Qt::LinkAction: effect = 4; break;
    default: break;
  }
  const QPointF p = event->position();
  OnDrop(event->mimeData(), effect, button, shift, float(p.x()), float(p.y()));
}

namespace {

// Takes a single button as well as a set: left and right held together give 1 + 2 = 3, and buttons
// beyond these three add nothing.
int32_t ButtonBits(Qt::MouseButtons b) {
  int32_t bits = 0;
  if (b & Qt::LeftButton) bits |= 1;
  if (b & Qt::RightButton) bits |= 2;
  if (b & Qt::MiddleButton) bits |= 4;
  return bits;
}

}  // namespace

int32_t ShiftBitsOf(Qt::KeyboardModifiers m) {
  int32_t shift = 0;
  if (m & Qt::ShiftModifier) shift |= 1;
  if (m & Qt::ControlModifier) shift |= 2;
  if (m & Qt::AltModifier) shift |= 4;
  return shift;
}

// Letters and digits are contiguous in Qt's numbering, so C gives 65 + 2 = 67. Return and the
// keypad's Enter share 13. Keys not listed, such as the arrows, give 0, and OnKey is still called
// with that 0.
int32_t VirtualKeyOf(int key) {
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return '0' + (key - Qt::Key_0);
  switch (key) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_Delete: return 46;
    default: return 0;
  }
}

// Uses button(), not buttons(): pressing right while left is held reports 2, not 3.
void CanvasSurface::mousePressEvent(QMouseEvent* event) {
  if (!OnPointer) return;
  const QPoint p = event->position().toPoint();
  OnPointer(Pointer::Down, ButtonBits(event->button()), ShiftBitsOf(event->modifiers()), p.x(), p.y());
}

void CanvasSurface::mouseMoveEvent(QMouseEvent* event) {
  if (!OnPointer) return;
  const QPoint p = event->position().toPoint();
  OnPointer(Pointer::Move, ButtonBits(event->buttons()), ShiftBitsOf(event->modifiers()), p.x(), p.y());
}

// By now buttons() no longer holds the released button, so button() is the one that names it.
void CanvasSurface::mouseReleaseEvent(QMouseEvent* event) {
  if (!OnPointer) return;
  const QPoint p = event->position().toPoint();
  OnPointer(Pointer::Up, ButtonBits(event->button()), ShiftBitsOf(event->modifiers()), p.x(), p.y());
}

void CanvasSurface::mouseDoubleClickEvent(QMouseEvent* event) {
  // Arrives in place of the second press, so the second click adds nothing of its own.
  if (!OnPointer || event->button() != Qt::LeftButton) return;
  // A left double click therefore reaches the hook as Down, Up, DoubleClick, Up.
  const QPoint p = event->position().toPoint();
  OnPointer(Pointer::DoubleClick, 1, ShiftBitsOf(event->modifiers()), p.x(), p.y());
}

bool CanvasSurface::event(QEvent* event) {
  // Accepting the override keeps the key from the shortcuts and the menu bar; the press
  // and release still come here.
  if (event->type() == QEvent::ShortcutOverride && KeepsKey &&
      KeepsKey(VirtualKeyOf(static_cast<QKeyEvent*>(event)->key()))) {
    event->accept();
    return true;
  }
  return SurfaceWidget::event(event);
}

// Repeated presses of a held key all go through, so the hook may see several downs before the
// single up.
void CanvasSurface::keyPressEvent(QKeyEvent* event) {
  if (!OnKey) return QWidget::keyPressEvent(event);
  OnKey(true, VirtualKeyOf(event->key()), ShiftBitsOf(event->modifiers()));
}

void CanvasSurface::keyReleaseEvent(QKeyEvent* event) {
  if (!OnKey) return QWidget::keyReleaseEvent(event);
  if (event->isAutoRepeat()) return;
  OnKey(false, VirtualKeyOf(event->key()), ShiftBitsOf(event->modifiers()));
}

void ViewScrollBar::wheelEvent(QWheelEvent* event) { event->accept(); }

RulerCornerBox::RulerCornerBox(QWidget* parent) : QWidget(parent) {}

// The coordinates are fixed for a box of 17 by 17 pixels: edge lines at 16, dots at even positions
// from 2 to 14, and a 3-pixel square centred on (8, 8).
void RulerCornerBox::paintEvent(QPaintEvent*) {
  // Two crossing dotted guides with the origin where they meet, the picture of what a
  // drag out of the box does.
  QPainter p(this);
  p.fillRect(rect(), QColor(255, 255, 255));
  p.setPen(QColor(128, 128, 128));
  p.drawLine(16, 0, 16, 16);
  p.drawLine(0, 16, 16, 16);
  p.setPen(QColor(0, 0, 0));
  for (int i = 2; i <= 14; i += 2) {
    p.drawPoint(i, 8);
    p.drawPoint(8, i);
  }
  p.fillRect(QRect(7, 7, 3, 3), QColor(0, 0, 0));
}

void RulerCornerBox::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && OnPress) OnPress(event->position());
}

// Unlike press and release this checks no button, so OnMove can come without an OnPress before it.
// Qt keeps sending moves to the pressed widget, so positions may lie outside the box.
void RulerCornerBox::mouseMoveEvent(QMouseEvent* event) {
  if (OnMove) OnMove(event->position());
}

void RulerCornerBox::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && OnRelease) OnRelease(event->position());
}

}  // namespace view
