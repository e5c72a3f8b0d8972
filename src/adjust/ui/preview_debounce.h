#pragma once
#include <cstdint>
#include <functional>

#include "adjust/ui/tick_source.h"

namespace adjust_ui {

// How a live-preview dialog waits after a change before it runs the preview: the tick
// interval, the starting wait in ticks, and whether (and how often) the wait is taken
// again from the time a run took.
struct DebounceRule {
  enum class Measure { EveryRun, FirstRun, Never };
  int32_t IntervalMs = 30;
  int32_t StartDelay = 2;
  Measure Remeasure = Measure::EveryRun;
  // The longest measured wait; 0 for none.
  int32_t MaxDelay = 0;
};

// The sets the dialogs use.
namespace DebounceRules {
// Tone dialogs with sliders and number boxes; the hue and saturation mode starts at 4.
constexpr DebounceRule AdjustDialog{30, 2, DebounceRule::Measure::EveryRun, 0};
constexpr DebounceRule AdjustHSB{30, 4, DebounceRule::Measure::EveryRun, 0};
// The curves and levels dialogs.
constexpr DebounceRule CurvesAndLevels{20, 2, DebounceRule::Measure::EveryRun, 0};
// The filter dialog with its preview pane.
constexpr DebounceRule FilterDialog{50, 2, DebounceRule::Measure::FirstRun, 5};
// The filter dialog without preview.
constexpr DebounceRule NoPreviewFilter{20, 6, DebounceRule::Measure::Never, 0};
}  // namespace DebounceRules

// The countdown between a parameter change and the preview run. A change restarts it;
// the run comes on tick RefreshDelay + 1 after the last change, and a timed run sets the
// next wait from its own duration in ticks (halves to even).
class PreviewDebounce {
 public:
  PreviewDebounce(const DebounceRule& rule, TickSource& ticks, const MillisecondClock& clock,
                  std::function<void()> run);
  ~PreviewDebounce();
  PreviewDebounce(const PreviewDebounce&) = delete;
  PreviewDebounce& operator=(const PreviewDebounce&) = delete;

  // A hand edit of one value: count from 0 again, timer on.
  void Restart();
  // Forget a pending run (timer off).
  void Drop();
  // A pending run now, timed as if its tick had come (a slider release, a rewrite of the
  // dialog's own boxes). Nothing when none is pending.
  void Flush();
  // The timer's handler.
  void Tick();

  bool Pending() const { return ticks_.IsActive(); }
  int32_t RefreshTicks() const { return refreshTicks_; }
  int32_t RefreshDelay() const { return refreshDelay_; }
  void SetRefreshDelay(int32_t delay) { refreshDelay_ = delay; }
  const DebounceRule& Rule() const { return rule_; }

  // The wait a run of `elapsedMs` leads to under the rule.
  static int32_t DelayFromRun(uint32_t elapsedMs, int32_t intervalMs, int32_t maxDelay);

 private:
  DebounceRule rule_;
  TickSource& ticks_;
  const MillisecondClock& clock_;
  std::function<void()> run_;
  int32_t refreshTicks_ = 0;
  int32_t refreshDelay_;
  bool measured_ = false;
};

}  // namespace adjust_ui
