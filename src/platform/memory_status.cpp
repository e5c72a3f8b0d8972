/*
 * Scans /proc/meminfo line by line for the MemAvailable figure, unless a test value has been set.
 */
#include "platform/memory_status.h"

#include <cstdio>
#include <cstring>

namespace platform {

namespace {
// Negative means no override, so a test can also report 0 bytes.
int64_t g_testAvailable = -1;
}  // namespace

void SetAvailableMemoryForTests(int64_t bytes) { g_testAvailable = bytes; }

int64_t AvailableMemoryBytes() {
  if (g_testAvailable >= 0) return g_testAvailable;
  std::FILE* f = std::fopen("/proc/meminfo", "r");
  if (!f) return 0;
  char line[256];
  long long kib = 0;
  while (std::fgets(line, sizeof line, f)) {
    if (std::sscanf(line, "MemAvailable: %lld kB", &kib) == 1) break;
    kib = 0;
  }
  std::fclose(f);
  return kib > 0 ? int64_t(kib) * 1024 : 0;
}

}  // namespace platform
