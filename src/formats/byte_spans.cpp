/*
 * Sorts the spans by start, then sweeps once, adding just the part of each beyond the furthest end
 * reached.
 */
#include "formats/byte_spans.h"

#include <algorithm>

uint64_t DistinctBytes(ByteSpans& spans) {
  std::sort(spans.begin(), spans.end());
  uint64_t distinct = 0, reached = 0;
  for (const auto& [start, end] : spans) {
    const uint64_t from = std::max(start, reached);
    if (end > from) distinct += end - from;
    reached = std::max(reached, end);
  }
  return distinct;
}
