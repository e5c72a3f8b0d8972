#pragma once
#include <QApplication>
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
  });
  timer->start();
}

}  // namespace test
