#pragma once
// Asking for the cache lines of a row ahead of its use. Passes that walk down columns
// start every step on new pages, where the processor's own prefetch does not follow;
// they ask for the rows of a few steps on while they work on the current one.
#include <algorithm>
#include <cstdint>

inline void PrefetchRow(const uint8_t* row, int32_t bytes) {
  for (int32_t i = 0; i < bytes; i += 64) __builtin_prefetch(row + i);
}
// The same for a row about to be written.
inline void PrefetchRowForWrite(uint8_t* row, int32_t bytes) {
  for (int32_t i = 0; i < bytes; i += 64) __builtin_prefetch(row + i, 1);
}
// The rows a column window of radius r takes in, lets go of and centres on at `row`,
// each held within the height rows of the plane.
inline void PrefetchWindowRows(const uint8_t* base, int64_t stride, int64_t row, int64_t r, int64_t height,
                               int32_t bytes) {
  const auto at = [&](int64_t i) { return base + std::clamp<int64_t>(i, 0, height - 1) * stride; };
  PrefetchRow(at(row + r + 1), bytes);
  PrefetchRow(at(row - r - 1), bytes);
  PrefetchRow(at(row), bytes);
}
