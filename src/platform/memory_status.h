#pragma once
#include <cstdint>

namespace platform {

// Bytes of memory the system can give to programs now without swapping (the kernel's
// own estimate); 0 when it cannot be read.
int64_t AvailableMemoryBytes();

// Tests: makes AvailableMemoryBytes report `bytes`; a negative value reads the system
// again.
void SetAvailableMemoryForTests(int64_t bytes);

}  // namespace platform
