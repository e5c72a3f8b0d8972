#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "image/ops/thread_pool.h"

// A copy of a whole pixel block (clones, snapshots, restored backups). One thread does
// not reach the memory's bandwidth on a block of tens of megabytes, so a large block is
// copied in fixed slices on the pool; a small one at once.
inline void CopyPixelBlock(uint8_t* to, const uint8_t* from, size_t bytes) {
  constexpr size_t kSlice = size_t(2) << 20;
  if (bytes < 4 * kSlice) {
    std::memcpy(to, from, bytes);
    return;
  }
  const int32_t slices = int32_t((bytes + kSlice - 1) / kSlice);
  ThreadPool::Run(slices, [&](int32_t i) {
    const size_t first = size_t(i) * kSlice;
    std::memcpy(to + first, from + first, std::min(kSlice, bytes - first));
  });
}
