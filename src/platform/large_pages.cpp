/*
 * Passes the 2 MB-aligned inside of a big block to madvise and ignores the result.
 */
#include "platform/large_pages.h"

#include <sys/mman.h>

#include <cstdint>

namespace platform {

void AdviseLargePages(void* p, size_t bytes) {
  if (!p || bytes < kLargePageBlock) return;
  constexpr uintptr_t kPage = uintptr_t(2) << 20;
  // Rounded up, and the end down, so neighbouring memory gets no advice.
  const uintptr_t first = (uintptr_t(p) + kPage - 1) & ~(kPage - 1);
  const uintptr_t end = (uintptr_t(p) + bytes) & ~(kPage - 1);
  if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

}  // namespace platform
