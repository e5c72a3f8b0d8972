/*
 * Supplies the real timer and clock behind the tick interfaces: a QTimer that forwards each
 * timeout to OnTick, and the platform's tick count.
 */
#include "adjust/ui/tick_source.h"

#include <QTimer>

#include "platform/clock.h"

namespace adjust_ui {

namespace {

class TimerTickSource : public TickSource {
 public:
  explicit TimerTickSource(int32_t intervalMs) {
    timer_.setInterval(intervalMs);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
      // OnTick is looked up at each timeout, so it may be set or cleared after construction.
      if (OnTick) OnTick();
    });
  }
  // QTimer restarts a timer that is already running, so each Start begins a full interval.
  void Start() override { timer_.start(); }
  void Stop() override { timer_.stop(); }
  bool IsActive() const override { return timer_.isActive(); }
  int32_t Interval() const override { return timer_.interval(); }

 private:
  QTimer timer_;
};

class PlatformClock : public MillisecondClock {
 public:
  uint32_t Now() const override { return platform::Clock::TickCount(); }
};

}  // namespace

std::unique_ptr<TickSource> MakeTimerTickSource(int32_t intervalMs) {
  return std::make_unique<TimerTickSource>(intervalMs);
}

const MillisecondClock& SystemClock() {
  static const PlatformClock clock;
  return clock;
}

}  // namespace adjust_ui
