/*
 * Looks up the widget afresh on each call; other programs' windows give null.
 */
#include "controls/messages/window_under_pointer.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>

namespace controls {

QWidget* WindowUnderPointer() { return QApplication::widgetAt(QCursor::pos()); }

}  // namespace controls
