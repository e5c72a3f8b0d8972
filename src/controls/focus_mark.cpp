/*
 * Lays a mouse-transparent child widget over a whole window and draws a dotted rectangle for the
 * control that has the focus. The application's focusChanged signal drives Follow, which stores
 * the control and asks for a repaint; paintEvent then gets the place from MarkRect at that moment.
 * An event filter on the window keeps the overlay as large as the window.
 */
#include "controls/focus_mark.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace controls {

namespace {

// Controls that show the focus well enough themselves: the caret of an edit, the
// highlighted row of a list.
bool ShowsItsOwnFocus(const QWidget* w) {
  return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
         (w->parentWidget() && qobject_cast<const QComboBox*>(w->parentWidget()));
}

}  // namespace

FocusMark::FocusMark(QWidget* window) : QWidget(window) {
  setObjectName(QStringLiteral("FocusMark"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::NoFocus);
  setGeometry(window->rect());
  window->installEventFilter(this);
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { Follow(now); });
  raise();
  show();
}

void FocusMark::Follow(QWidget* now) {
  // Focus in another window, or none at all, clears the mark just as a control that shows its own
  // focus does.
  QWidget* marked = now && now->window() == window() && !ShowsItsOwnFocus(now) ? now : nullptr;
  if (marked == marked_) return;
  marked_ = marked;
  raise();
  update();
}

QRect FocusMark::MarkRect() const {
  if (!marked_ || !marked_->isVisible()) return {};
  QRect r(marked_->mapTo(window(), QPoint(0, 0)), marked_->size());
  // Inside a push button's face, as the platform draws it; round the others.
  if (qobject_cast<const QPushButton*>(marked_.data())) r.adjust(3, 3, -3, -3);
  // drawRect with a one-pixel pen covers one pixel more each way than the rectangle's size, so a
  // 20 by 10 control gives 19 by 9.
  return r.adjusted(0, 0, -1, -1);
}

bool FocusMark::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window() && event->type() == QEvent::Resize) setGeometry(window()->rect());
  return QWidget::eventFilter(watched, event);
}

void FocusMark::paintEvent(QPaintEvent*) {
  const QRect r = MarkRect();
  if (r.isEmpty()) return;
  QPainter p(this);
  QPen pen(palette().color(QPalette::WindowText), 1, Qt::DotLine);
  p.setPen(pen);
  p.drawRect(r.translated(mapFrom(window(), QPoint(0, 0))));
}

}  // namespace controls
