#include "controls/option_focus.h"

#include <QRadioButton>

namespace controls {

namespace {

bool TakesTabFocus(const QWidget& w, const QWidget& window) {
  return (w.focusPolicy() & Qt::TabFocus) && w.isEnabled() && w.isVisibleTo(&window);
}

// The widget the window's focus goes to when it is shown.
QWidget* OpeningFocus(QWidget& window) {
  if (QWidget* set = window.focusWidget()) return set;
  for (QWidget* w = window.nextInFocusChain(); w && w != &window; w = w->nextInFocusChain())
    if (TakesTabFocus(*w, window)) return w;
  return nullptr;
}

// The chosen button of an option's group: its auto-exclusive siblings.
QRadioButton* ChosenOfGroup(const QRadioButton& option) {
  if (!option.autoExclusive() || !option.parentWidget()) return nullptr;
  for (QRadioButton* other : option.parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
    if (other != &option && other->autoExclusive() && other->isChecked()) return other;
  return nullptr;
}

}  // namespace

void FocusChosenOptionAtOpening(QWidget& window) {
  auto* option = qobject_cast<QRadioButton*>(OpeningFocus(window));
  if (!option || option->isChecked()) return;
  QRadioButton* chosen = ChosenOfGroup(*option);
  if (chosen && TakesTabFocus(*chosen, window)) chosen->setFocus(Qt::TabFocusReason);
}

}  // namespace controls
