#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "base/byte_buffer.h"
#include "platform/large_pages.h"

namespace platform {

// An allocator for buffers that start as zeros and are sized once, when they are made
// (resize of an empty vector). Blocks come from calloc, which takes fresh pages from the
// system already zeroed instead of writing zeros over them on one thread: the pages are
// then first touched by whichever thread fills them. Elements are left as the block
// holds them, so the zeros are only there on a first sizing.
template <class T>
struct ZeroedAllocator : DefaultInitAllocator<T> {
  template <class U>
  struct rebind {
    using other = ZeroedAllocator<U>;
  };
  ZeroedAllocator() = default;
  template <class U>
  ZeroedAllocator(const ZeroedAllocator<U>&) noexcept {}

  // Blocks start on a cache line, so that a line's worth of elements from an aligned
  // index fills whole lines: the block handed out begins at the first 64-byte boundary
  // past a pointer's room, where the start of the allocation is kept.
  static constexpr size_t kLine = 64;
  T* allocate(size_t n) {
    if (n > (SIZE_MAX - kLine - sizeof(void*)) / sizeof(T)) throw std::bad_alloc();
    void* p = std::calloc(n * sizeof(T) + kLine + sizeof(void*), 1);
    if (!p) throw std::bad_alloc();
    const uintptr_t at = (reinterpret_cast<uintptr_t>(p) + sizeof(void*) + kLine - 1) & ~uintptr_t(kLine - 1);
    reinterpret_cast<void**>(at)[-1] = p;
    AdviseLargePages(reinterpret_cast<void*>(at), n * sizeof(T));
    return reinterpret_cast<T*>(at);
  }
  void deallocate(T* p, size_t) noexcept {
    if (p) std::free(reinterpret_cast<void**>(p)[-1]);
  }
};

}  // namespace platform
