/*
 * Delays a callback until changes stop arriving, by counting timer ticks since the last one.
 * Restart zeroes the count, Tick advances it and runs the callback once it equals the wait, and
 * Flush jumps straight to that tick. A measured run then sets the wait for later changes.
 */
#include "adjust/ui/preview_debounce.h"

#include "base/pixel_math.h"

namespace adjust_ui {

PreviewDebounce::PreviewDebounce(const DebounceRule& rule, TickSource& ticks, const MillisecondClock& clock,
                                 std::function<void()> run)
    : rule_(rule), ticks_(ticks), clock_(clock), run_(std::move(run)), refreshDelay_(rule.StartDelay) {
  ticks_.OnTick = [this] { Tick(); };
}

PreviewDebounce::~PreviewDebounce() {
  // The tick source is only referenced and may outlive this object, while its callback holds this.
  ticks_.Stop();
  ticks_.OnTick = nullptr;
}

void PreviewDebounce::Restart() {
  refreshTicks_ = 0;
  ticks_.Start();
}

void PreviewDebounce::Drop() { ticks_.Stop(); }

void PreviewDebounce::Flush() {
  if (!ticks_.IsActive()) return;
  refreshTicks_ = refreshDelay_;
  Tick();
}

int32_t PreviewDebounce::DelayFromRun(uint32_t elapsedMs, int32_t intervalMs, int32_t maxDelay) {
  if (intervalMs <= 0) return 0;
  // At 30 ms a tick, a run of 75 ms is 2.5 ticks and gives 2; 105 ms is 3.5 and gives 4.
  const int32_t delay = RoundHalfEven(double(elapsedMs) / intervalMs);
  return maxDelay > 0 && delay > maxDelay ? maxDelay : delay;
}

void PreviewDebounce::Tick() {
  if (refreshTicks_ == refreshDelay_) {
    refreshTicks_ = 0;
    // Stopped before the run, so that a Restart made inside run_ leaves the timer on.
    ticks_.Stop();
    const uint32_t t0 = clock_.Now();
    if (run_) run_();
    // Wrap-around of the 32-bit count is harmless in unsigned arithmetic.
    const uint32_t elapsed = clock_.Now() - t0;
    const bool measure = rule_.Remeasure == DebounceRule::Measure::EveryRun ||
                         (rule_.Remeasure == DebounceRule::Measure::FirstRun && !measured_);
    if (measure) {
      refreshDelay_ = DelayFromRun(elapsed, ticks_.Interval(), rule_.MaxDelay);
      measured_ = true;
    }
  }
  ++refreshTicks_;
}

}  // namespace adjust_ui
