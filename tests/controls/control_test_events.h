#pragma once
#include <QColor>
#include <QCoreApplication>
#include <QCursor>
#include <QImage>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPixmap>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>

// Input for the controls' tests: events sent straight to a widget, as the platform
// would deliver them, and a look at the drawn pixels.
namespace test {

inline void SendMouse(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons) {
  QMouseEvent e(type, QPointF(p), QPointF(w->mapToGlobal(p)), button, buttons, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &e);
}

inline void Move(QWidget* w, QPoint p, Qt::MouseButtons buttons = Qt::NoButton) {
  SendMouse(w, QEvent::MouseMove, p, Qt::NoButton, buttons);
}
inline void Press(QWidget* w, QPoint p, Qt::MouseButton button = Qt::LeftButton) {
  SendMouse(w, QEvent::MouseButtonPress, p, button, button);
}
inline void Release(QWidget* w, QPoint p, Qt::MouseButton button = Qt::LeftButton) {
  SendMouse(w, QEvent::MouseButtonRelease, p, button, Qt::NoButton);
}
inline void Click(QWidget* w, QPoint p, Qt::MouseButton button = Qt::LeftButton) {
  Press(w, p, button);
  Release(w, p, button);
}

// One wheel notch: away from the user (+1) or towards (-1).
inline void Wheel(QWidget* w, int notches) {
  QWheelEvent e(QPointF(2, 2), QPointF(w->mapToGlobal(QPoint(2, 2))), QPoint(), QPoint(0, 120 * notches),
                Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(w, &e);
}

// Moves the platform's cursor to a point of the widget; the widget sees the move as it
// would from the window system (and the leave request looks there).
inline void PointerAt(QWidget* w, QPoint p) {
  QCursor::setPos(w->mapToGlobal(p));
  QCoreApplication::processEvents();
}

// The pointer leaves: the platform's cursor goes elsewhere and the widget hears of it.
inline void Leave(QWidget* w) {
  QCursor::setPos(w->mapToGlobal(QPoint(-500, -500)));
  QCoreApplication::processEvents();
  QEvent e(QEvent::Leave);  // as the window system would, had the pointer been on it alone
  QCoreApplication::sendEvent(w, &e);
  QCoreApplication::processEvents();
}

inline void Key(QWidget* w, QEvent::Type type, int key, Qt::KeyboardModifiers mods = Qt::NoModifier,
                bool autoRepeat = false) {
  QKeyEvent e(type, key, mods, QString(), autoRepeat);
  QCoreApplication::sendEvent(w, &e);
}

// One tick of a timer, without waiting for it.
inline void Tick(QTimer* timer) { QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection); }

inline QPixmap Solid(int w, int h, QColor c) {
  QPixmap p(w, h);
  p.fill(c);
  return p;
}

inline QColor PixelOf(QWidget* w, int x, int y) { return w->grab().toImage().pixelColor(x, y); }

inline int Grey(const QImage& image, int x, int y) {
  const QColor c = image.pixelColor(x, y);
  return c.red() == c.green() && c.green() == c.blue() ? c.red() : -1;
}

}  // namespace test
