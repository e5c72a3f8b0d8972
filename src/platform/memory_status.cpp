#include "platform/memory_status.h"

#include <cstdio>
#include <cstring>

namespace platform {

int64_t AvailableMemoryBytes() {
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
