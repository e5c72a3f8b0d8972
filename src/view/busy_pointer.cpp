/*
 * Shows Qt's wait cursor by pushing it on Qt's override stack; destruction pops it.
 */
#include "view/busy_pointer.h"

#include <QCursor>
#include <QGuiApplication>

namespace view {

BusyPointer::BusyPointer() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
BusyPointer::~BusyPointer() { QGuiApplication::restoreOverrideCursor(); }

}  // namespace view
