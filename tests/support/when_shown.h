#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

namespace test {

// Runs `step` on the dialog of type D once it is the visible modal window, from the event
// loop its exec() runs, so that a test drives a modal dialog without waiting on a person.
template <typename D>
void WhenShown(std::function<void(D&)> step) {
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, step] {
    auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    step(*dialog);
    // A step that stopped at a failed check leaves its dialog open: close it, so that the
    // failure is reported instead of the test waiting on the dialog for ever.
    if (::testing::Test::HasFatalFailure() && dialog->isVisible())
      if (auto* open = qobject_cast<QDialog*>(static_cast<QWidget*>(dialog))) open->reject();
  });
  timer->start();
}

}  // namespace test
