#include "image/utility_time_stamp.h"

#include <atomic>

#include "platform/clock.h"

namespace Utility {

int64_t GetTimeStamp() {
  // 0 until first asked, -1 when there is no counter.
  static std::atomic<int64_t> frequency{0};
  int64_t f = frequency.load(std::memory_order_relaxed);
  if (f == 0) {
    f = platform::Clock::PerformanceFrequency();
    if (f <= 0) f = -1;
    frequency.store(f, std::memory_order_relaxed);
  }
  if (f < 0) return int64_t(platform::Clock::TickCount()) * kTimeStampUnitsPerMs;
  // counter * 1000 / f in 1/10000 ms, split so the product cannot overflow.
  const int64_t counter = platform::Clock::PerformanceCounter();
  constexpr int64_t kUnitsPerSecond = 1000 * kTimeStampUnitsPerMs;
  return counter / f * kUnitsPerSecond + int64_t(__int128(counter % f) * kUnitsPerSecond / f);
}

}  // namespace Utility
