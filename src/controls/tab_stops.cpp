/*
 * Sets children lying outside the window to NoFocus and stores their former policy in a dynamic
 * property, from which a later call restores it.
 */
#include "controls/tab_stops.h"

#include <QVariant>
#include <QWidget>

namespace controls {

namespace {

constexpr const char* kDesignedFocus = "designedFocusPolicy";

}  // namespace

void KeepTabStopsInside(QWidget& window) {
  for (QWidget* w : window.findChildren<QWidget*>()) {
    const QVariant designed = w->property(kDesignedFocus);
    // A parked control now reports NoFocus, so its stored policy decides.
    const Qt::FocusPolicy policy = designed.isValid() ? Qt::FocusPolicy(designed.toInt()) : w->focusPolicy();
    if (!(policy & Qt::TabFocus)) continue;
    const QRect placed(w->mapTo(&window, QPoint(0, 0)), w->size());
    if (placed.intersects(window.rect())) {
      if (designed.isValid()) {
        w->setFocusPolicy(policy);
        // An invalid QVariant removes the property, which marks the control as no longer parked.
        w->setProperty(kDesignedFocus, QVariant());
      }
    } else if (!designed.isValid()) {
      w->setProperty(kDesignedFocus, int(policy));
      w->setFocusPolicy(Qt::NoFocus);
    }
  }
}

}  // namespace controls
