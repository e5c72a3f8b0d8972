#pragma once
#include <algorithm>

#include "image/ops/thread_pool.h"

namespace fft {

template <class Fn>
void ForEachLineBlock(int32_t channels, int32_t lines, Fn&& fn) {
  if (channels <= 0 || lines <= 0) return;
  const int32_t blocks = (lines + kLanes - 1) / kLanes;
  ThreadPool::Run(channels * blocks, [&](int32_t task) {
    const int32_t ch = task / blocks, first = (task % blocks) * kLanes;
    fn(ch, first, std::min(kLanes, lines - first));
  });
}

}  // namespace fft
