#pragma once
#include <cstdint>
#include <functional>
#include <memory>

namespace adjust_ui {

// The repeating tick a preview countdown waits on. The window timer by default; tests
// drive a fake one by hand.
class TickSource {
 public:
  virtual ~TickSource() = default;
  virtual void Start() = 0;
  virtual void Stop() = 0;
  virtual bool IsActive() const = 0;
  // The interval as the timer reports it back, in milliseconds.
  virtual int32_t Interval() const = 0;
  // Called on every tick.
  std::function<void()> OnTick;
};

// The millisecond tick count that times a preview run.
class MillisecondClock {
 public:
  virtual ~MillisecondClock() = default;
  virtual uint32_t Now() const = 0;
};

// A window timer of the given interval.
std::unique_ptr<TickSource> MakeTimerTickSource(int32_t intervalMs);

// The platform's tick count.
const MillisecondClock& SystemClock();

}  // namespace adjust_ui
