#pragma once
// Asking for the cache lines of a row ahead of its use. Passes that walk down columns
// start every step on new pages, where the processor's own prefetch does not follow;
// they ask for the rows of a few steps on while they work on the current one.
#include <cstdint>

inline void PrefetchRow(const uint8_t* row, int32_t bytes) {
  for (int32_t i = 0; i < bytes; i += 64) __builtin_prefetch(row + i);
}
// The same for a row about to be written.
inline void PrefetchRowForWrite(uint8_t* row, int32_t bytes) {
  for (int32_t i = 0; i < bytes; i += 64) __builtin_prefetch(row + i, 1);
}
