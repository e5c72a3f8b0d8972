// The preview countdown: when a run comes after a change, how the wait follows the
// time a run took under each dialog's rule, and flushing and dropping a pending run.
#include <gtest/gtest.h>

#include "adjust/ui/preview_debounce.h"
#include "stub_adjust_dialog.h"

namespace {

using adjust_ui::DebounceRule;
using adjust_ui::PreviewDebounce;
namespace Rules = adjust_ui::DebounceRules;

struct Countdown {
  explicit Countdown(const DebounceRule& rule)
      : ticks(rule.IntervalMs), debounce(rule, ticks, clock, [this] {
          ++runs;
          clock.now += runMs;
        }) {}
  // Ticks until the next run; -1 when none comes within 50 ticks.
  int TicksToRun() {
    const int before = runs;
    for (int i = 1; i <= 50; ++i) {
      ticks.Fire();
      if (runs != before) return i;
    }
    return -1;
  }
  test::FakeTicks ticks;
  test::FakeClock clock;
  int runs = 0;
  uint32_t runMs = 0;
  PreviewDebounce debounce;
};

TEST(PreviewDebounce, TheWaitFollowsTheLastTimedRun) {
  struct Case {
    uint32_t runMs;
    int32_t delay;
  };
  // 30 ms ticks: 100 / 30 = 3.33, 44 / 30 = 1.47, 45 / 30 = 1.5 and 15 / 30 = 0.5 (halves to even).
  for (const Case c : {Case{100, 3}, Case{44, 1}, Case{45, 2}, Case{15, 0}, Case{0, 0}}) {
    SCOPED_TRACE(c.runMs);
    Countdown cd(Rules::AdjustDialog);
    cd.runMs = c.runMs;
    cd.debounce.Restart();
    EXPECT_EQ(cd.TicksToRun(), 3);  // the starting wait of 2: on the third tick
    EXPECT_EQ(cd.debounce.RefreshDelay(), c.delay);
    EXPECT_FALSE(cd.debounce.Pending());
    cd.runMs = 0;
    cd.debounce.Restart();
    EXPECT_EQ(cd.TicksToRun(), c.delay + 1);
    EXPECT_EQ(cd.runs, 2);
  }
}

TEST(PreviewDebounce, EachRuleStartsAndMeasuresAsItsDialogNeeds) {
  struct Case {
    const char* name;
    DebounceRule rule;
    uint32_t firstMs, secondMs;
    int firstWait, secondWait, thirdWait;
  };
  const Case cases[] = {
      // Re-measured on every run.
      {"hue and saturation", Rules::AdjustHSB, 90, 0, 5, 4, 1},
      {"curves and levels", Rules::CurvesAndLevels, 100, 10, 3, 6, 1},  // 100 / 20 = 5; 10 / 20 = 0.5 -> 0
      // Measured once, capped at 5.
      {"filter dialog", Rules::FilterDialog, 1000, 0, 3, 6, 6},
      // Never measured.
      {"no preview", Rules::NoPreviewFilter, 500, 0, 7, 7, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Countdown cd(c.rule);
    cd.runMs = c.firstMs;
    cd.debounce.Restart();
    EXPECT_EQ(cd.TicksToRun(), c.firstWait);
    cd.runMs = c.secondMs;
    cd.debounce.Restart();
    EXPECT_EQ(cd.TicksToRun(), c.secondWait);
    cd.debounce.Restart();
    EXPECT_EQ(cd.TicksToRun(), c.thirdWait);
  }
}

TEST(PreviewDebounce, ChangesPostponeFlushRunsAtOnceAndDropForgets) {
  Countdown cd(Rules::AdjustDialog);
  cd.debounce.Restart();
  // Changes closer together than the wait never run.
  for (int i = 0; i < 10; ++i) {
    cd.ticks.Fire();
    cd.ticks.Fire();
    cd.debounce.Restart();
  }
  EXPECT_EQ(cd.runs, 0);
  cd.runMs = 100;
  cd.debounce.Flush();
  EXPECT_EQ(cd.runs, 1);
  EXPECT_EQ(cd.debounce.RefreshDelay(), 3);  // a flushed run is timed as well
  EXPECT_FALSE(cd.debounce.Pending());
  cd.debounce.Flush();  // nothing pending: nothing runs
  EXPECT_EQ(cd.runs, 1);
  cd.debounce.Restart();
  cd.debounce.Drop();
  EXPECT_EQ(cd.TicksToRun(), -1);
}

}  // namespace
