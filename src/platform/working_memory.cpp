#include "platform/working_memory.h"

#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace platform {

namespace {
// Below this a mapping of its own is not worth it.
constexpr size_t kLargeUnit = size_t(2) << 20;
}  // namespace

WorkingMemory::WorkingMemory(size_t bytes) : size_(bytes) {
#if defined(__linux__)
  if (bytes >= kLargeUnit) {
    // One large unit more than asked, so that the block can start on a unit boundary.
    const size_t length = (bytes + kLargeUnit - 1) / kLargeUnit * kLargeUnit + kLargeUnit;
    void* p = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p != MAP_FAILED) {
      const uintptr_t start = (reinterpret_cast<uintptr_t>(p) + kLargeUnit - 1) / kLargeUnit * kLargeUnit;
      const size_t lead = start - reinterpret_cast<uintptr_t>(p);
      if (lead > 0) ::munmap(p, lead);
      const size_t tail = length - lead - (bytes + kLargeUnit - 1) / kLargeUnit * kLargeUnit;
      if (tail > 0) ::munmap(reinterpret_cast<void*>(start + length - lead - tail), tail);
      mapped_ = length - lead - tail;
      data_ = reinterpret_cast<uint8_t*>(start);
      ::madvise(data_, mapped_, MADV_HUGEPAGE);
      return;
    }
  }
#endif
  data_ = static_cast<uint8_t*>(std::malloc(bytes > 0 ? bytes : 1));
}

WorkingMemory::~WorkingMemory() {
#if defined(__linux__)
  if (mapped_ > 0) {
    ::munmap(data_, mapped_);
    return;
  }
#endif
  std::free(data_);
}

}  // namespace platform
