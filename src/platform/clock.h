#pragma once
#include <cstdint>

namespace platform::Clock {

// Milliseconds since an arbitrary start, as a 32-bit tick count that wraps.
uint32_t TickCount();
// A high-resolution counter and its ticks per second.
int64_t PerformanceCounter();
int64_t PerformanceFrequency();
// Seconds since local midnight, the seed of the random generator.
float SecondsSinceMidnight();

// Test seam: SecondsSinceMidnight answers `seconds` until Unfreeze.
void FreezeSecondsSinceMidnight(float seconds);
void UnfreezeSecondsSinceMidnight();
// Test seam: TickCount answers `ticks` until UnfreezeTickCount.
void FreezeTickCount(uint32_t ticks);
void UnfreezeTickCount();

}  // namespace platform::Clock
