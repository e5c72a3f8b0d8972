/*
 * Sorts the events a dialog sees ahead of its controls into the few signals its frame acts on.
 * FrameKeyOf drops events of widgets in other windows, then maps key and activation events.
 * AltHeldNow asks the live keyboard instead of an event, for moments when no key event tells the
 * state.
 */
#include "adjust/ui/dialog_keys.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QWidget>

namespace adjust_ui {

namespace {

// Only Alt among Shift, Ctrl and Alt (the Alt key's own press may come without its flag).
bool AltAlone(const QKeyEvent& key) {
  Qt::KeyboardModifiers mods = key.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  // With the flag added, a bare Alt press equals AltModifier, while Ctrl+Alt still compares
  // unequal.
  if (key.key() == Qt::Key_Alt) mods |= Qt::AltModifier;
  return mods == Qt::AltModifier;
}

}  // namespace

FrameKey FrameKeyOf(const QWidget& dialog, const QObject* watched, const QEvent& event) {
  const auto* widget = qobject_cast<const QWidget*>(watched);
  if (widget && widget->window() != &dialog) return FrameKey::None;
  switch (event.type()) {
    case QEvent::KeyPress: {
      const auto& key = static_cast<const QKeyEvent&>(event);
      if (key.key() == Qt::Key_Escape) return FrameKey::Escape;
      return AltAlone(key) ? FrameKey::AltDown : FrameKey::None;
    }
    case QEvent::KeyRelease:
      // Other modifiers are not looked at here, so Alt coming up with Shift held still ends the
      // Alt state.
      return static_cast<const QKeyEvent&>(event).key() == Qt::Key_Alt ? FrameKey::AltUp : FrameKey::None;
    case QEvent::WindowActivate:
      // Qt sends this event type to child widgets too; the test keeps one report per activation.
      return watched == &dialog ? FrameKey::Activated : FrameKey::None;
    case QEvent::WindowDeactivate:
      return watched == &dialog ? FrameKey::Deactivated : FrameKey::None;
    default:
      return FrameKey::None;
  }
}

bool AltHeldNow() { return QGuiApplication::queryKeyboardModifiers() == Qt::AltModifier; }

}  // namespace adjust_ui
