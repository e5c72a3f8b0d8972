#include "support/window/dialog_driver.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <algorithm>

namespace test {

namespace {

void Later(QObject* context, std::function<void()> step) { QTimer::singleShot(0, context, std::move(step)); }

}  // namespace

DialogDriver::DialogDriver(bool accept) : accept_(accept) {
  timer_.setInterval(5);
  QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
  timer_.start();
}

void DialogDriver::Tick() {
  if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  QWidget* modal = QApplication::activeModalWidget();
  if (!modal || !modal->isVisible()) return;
  auto* dialog = qobject_cast<QDialog*>(modal);
  // Two modal windows may take turns at being the active one: each is answered once.
  auto seen = std::find_if(seen_.begin(), seen_.end(), [modal](const Seen& s) { return s.Window == modal; });
  if (seen == seen_.end()) {
    seen_.push_back({modal, 0});
    ++dialogs_;
    // Queued, so that a dialog the button opens in turn is answered by the next ticks.
    if (!dialog) return Later(modal, [modal] { modal->close(); });
    if (accept_) {
      for (QPushButton* b : dialog->findChildren<QPushButton*>())
        if (b->isDefault() && b->isVisible() && b->isEnabled()) return Later(b, [b] { b->click(); });
      return Later(dialog, [dialog] { dialog->accept(); });
    }
    return Later(dialog, [dialog] { dialog->reject(); });
  }
  // Still open (a default button that needs more, a nested question): end it.
  const int ticks = ++seen->Ticks;
  if (ticks == 20 && dialog) Later(dialog, [dialog] { dialog->reject(); });
  if (ticks == 40) Later(modal, [modal, dialog] { dialog ? dialog->done(0) : (void)modal->close(); });
}

}  // namespace test
