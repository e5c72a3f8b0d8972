#pragma once
#include <cstddef>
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

  T* allocate(size_t n) {
    void* p = std::calloc(n ? n : 1, sizeof(T));
    if (!p) throw std::bad_alloc();
    AdviseLargePages(p, n * sizeof(T));
    return static_cast<T*>(p);
  }
  void deallocate(T* p, size_t) noexcept { std::free(p); }
};

}  // namespace platform
