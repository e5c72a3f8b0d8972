/*
 * Answers questions about the primary screen by asking Qt anew on each call, so a changed screen
 * shows at once and nothing is cached.
 */
#include "platform/screen.h"

#include <QGuiApplication>
#include <QScreen>

namespace platform::Screen {

namespace {

const QScreen* Primary() {
  // QGuiApplication::primaryScreen needs a GUI application; a bare core one has none.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return nullptr;
  // May be null even in a GUI application when no screen is connected, so each caller tests it.
  return QGuiApplication::primaryScreen();
}

}  // namespace

double LogicalDpiX() {
  const QScreen* s = Primary();
  return s && s->logicalDotsPerInchX() > 0 ? s->logicalDotsPerInchX() : 96.0;
}

double LogicalDpiY() {
  const QScreen* s = Primary();
  return s && s->logicalDotsPerInchY() > 0 ? s->logicalDotsPerInchY() : 96.0;
}

int32_t WidthPixels() {
  const QScreen* s = Primary();
  return s ? s->geometry().width() : 1920;
}

int32_t HeightPixels() {
  const QScreen* s = Primary();
  return s ? s->geometry().height() : 1080;
}

}  // namespace platform::Screen
