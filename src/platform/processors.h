#pragma once
#include <cstdint>

namespace platform {

// Processors this process may run on: the affinity mask it was started with (taskset,
// a container's CPU set), not every processor of the machine. At least 1.
int32_t UsableProcessorCount();

}  // namespace platform
