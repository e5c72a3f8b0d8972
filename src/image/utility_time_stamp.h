#pragma once
#include <cstdint>

namespace Utility {

// GetTimeStamp counts in ten-thousandths of a millisecond (milliseconds with four
// decimals, in an integer).
constexpr int64_t kTimeStampUnitsPerMs = 10000;

// Milliseconds since an arbitrary start, from the high-resolution counter; from the
// millisecond tick count when the machine has no such counter.
int64_t GetTimeStamp();

}  // namespace Utility
