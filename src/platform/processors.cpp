/*
 * Counts the processors in the caller's affinity mask, falling back to the hardware count, raised
 * to 1 if unknown.
 */
#include "platform/processors.h"

#include <sched.h>

#include <algorithm>
#include <thread>

namespace platform {

int32_t UsableProcessorCount() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return count;
  }
  return int32_t(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace platform
