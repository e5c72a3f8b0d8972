#pragma once
#include <QColor>
#include <QPalette>
#include <QWidget>

namespace controls {

// The face of the editor's own windows (&H00D8E9EC&): the main window's bars, the option
// and filter dialogs.
inline QColor FormBackColor() { return QColor(236, 233, 216); }

// Gives a window the face colour; its panels, labels, check boxes and option buttons,
// which draw no ground of their own, show it too.
inline void UseFormBackColor(QWidget& window) {
  QPalette pal = window.palette();
  pal.setColor(QPalette::Window, FormBackColor());
  pal.setColor(QPalette::Button, FormBackColor());
  window.setPalette(pal);
  window.setAutoFillBackground(true);
}

// A caption in the system highlight colour (the option groups' titles).
inline void UseHighlightText(QWidget& label) {
  QPalette pal = label.palette();
  pal.setColor(QPalette::WindowText, pal.color(QPalette::Highlight));
  label.setPalette(pal);
}

}  // namespace controls
