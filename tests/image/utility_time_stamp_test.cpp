/*
 * Checks that the time stamp is the performance counter rescaled to 1/10000 ms, by bracketing it
 * between two counter readings and by timing a short sleep.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "image/utility_time_stamp.h"
#include "platform/clock.h"

namespace {

TEST(UtilityTimeStamp, CountsMillisecondsWithFourDecimals) {
  // Against the counter it is read from: counter * 1000 / frequency ms, in 1/10000 ms.
  const int64_t before = platform::Clock::PerformanceCounter();
  const int64_t stamp = Utility::GetTimeStamp();
  const int64_t after = platform::Clock::PerformanceCounter();
  // Counter ticks per stamp unit: a frequency of 1e9 gives 100, so 500 ticks make 5 units.
  const long double perUnit = (long double)platform::Clock::PerformanceFrequency() / 1e7L;
  EXPECT_GE(stamp, int64_t(before / perUnit) - 1);
  EXPECT_LE(stamp, int64_t(after / perUnit) + 1);

  const int64_t first = Utility::GetTimeStamp();
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_GE(Utility::GetTimeStamp() - first, 5 * Utility::kTimeStampUnitsPerMs);
}

}  // namespace
