/*
 * Answers a millisecond tick count, a nanosecond counter and the local time of day from the
 * standard clocks. The tick count and the time of day can each be pinned through an atomic value
 * and an atomic flag. A freeze stores the value before it raises the flag, so a reader that sees
 * the flag raised also finds a value stored.
 */
#include "platform/clock.h"

#include <atomic>
#include <chrono>
#include <ctime>

namespace platform::Clock {

namespace {
using Steady = std::chrono::steady_clock;

// Tick counts start near zero at process start, like a fresh session.
const Steady::time_point& Start() {
  // Taken on the first call, so counting starts with the first unfrozen TickCount.
  static const Steady::time_point start = Steady::now();
  return start;
}

std::atomic<bool> frozen{false};
std::atomic<float> frozenSeconds{0.0f};
std::atomic<bool> ticksFrozen{false};
std::atomic<uint32_t> frozenTicks{0};
}  // namespace

void FreezeTickCount(uint32_t ticks) {
  frozenTicks.store(ticks);
  ticksFrozen.store(true);
}

void UnfreezeTickCount() { ticksFrozen.store(false); }

uint32_t TickCount() {
  if (ticksFrozen.load()) return frozenTicks.load();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Steady::now() - Start()).count();
  // Keeps the low 32 bits: the count wraps to 0 after 2^32 ms, about 49.7 days.
  return static_cast<uint32_t>(static_cast<uint64_t>(ms));
}

int64_t PerformanceCounter() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Steady::now().time_since_epoch()).count();
}

int64_t PerformanceFrequency() { return 1'000'000'000; }

void FreezeSecondsSinceMidnight(float seconds) {
  frozenSeconds.store(seconds);
  frozen.store(true);
}

void UnfreezeSecondsSinceMidnight() { frozen.store(false); }

float SecondsSinceMidnight() {
  if (frozen.load()) return frozenSeconds.load();
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  // to_time_t truncates or rounds depending on the library; take the fraction from
  // what remains after the whole second it returned.
  const double fraction = duration<double>(now - system_clock::from_time_t(t)).count();
  double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
  // A to_time_t that rounds up turns 23:59:59.7 into 00:00:00 with a fraction of -0.3.
  if (seconds < 0) seconds = 0;
  if (seconds >= 86400.0) seconds = 86399.99;
  return static_cast<float>(seconds);
}

}  // namespace platform::Clock
