#pragma once
// Answers every modal dialog while a command runs: accepted by its default button (or
// cancelled), and ended outright when it stays open.
#include <QPointer>
#include <QTimer>
#include <functional>
#include <vector>

class QWidget;

namespace test {

class DialogDriver {
 public:
  explicit DialogDriver(bool accept);
  // How many modal windows it answered.
  int Dialogs() const { return dialogs_; }

 private:
  void Tick();

  bool accept_;
  QTimer timer_;
  struct Seen {
    QPointer<QWidget> Window;
    int Ticks;
  };
  std::vector<Seen> seen_;
  int dialogs_ = 0;
};

}  // namespace test
