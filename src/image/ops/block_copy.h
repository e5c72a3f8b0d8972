#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "image/ops/thread_pool.h"

// Whole pixel blocks copied or cleared (clones, snapshots, restored backups, new masks).
// One thread does not reach the memory's bandwidth on a block of megabytes, so a large
// block goes in fixed slices on the pool; a small one at once.
template <class Slice>
void ForBlockSlices(size_t bytes, size_t slice, Slice&& fn) {
  if (bytes < 4 * slice) {
    fn(size_t(0), bytes);
    return;
  }
  const int32_t slices = int32_t((bytes + slice - 1) / slice);
  ThreadPool::Run(slices, [&](int32_t i) {
    const size_t first = size_t(i) * slice;
    fn(first, std::min(slice, bytes - first));
  });
}

inline void CopyPixelBlock(uint8_t* to, const uint8_t* from, size_t bytes) {
  ForBlockSlices(bytes, size_t(2) << 20, [&](size_t first, size_t n) { std::memcpy(to + first, from + first, n); });
}

// Clearing writes only, so a block of a few megabytes is already worth the pool.
inline void ClearPixelBlock(uint8_t* to, size_t bytes) {
  ForBlockSlices(bytes, size_t(256) << 10, [&](size_t first, size_t n) { std::memset(to + first, 0, n); });
}
