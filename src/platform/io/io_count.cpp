/*
 * Keeps two process-wide atomic totals. Relaxed order is enough, as no other data depends on them,
 * but the two loads are no joint snapshot while other threads are reading.
 */
#include "platform/io/io_count.h"

#include <atomic>

namespace {
std::atomic<uint64_t> gOpens{0};
std::atomic<uint64_t> gBytesRead{0};
}  // namespace

IoCount CurrentIoCount() { return {gOpens.load(std::memory_order_relaxed), gBytesRead.load(std::memory_order_relaxed)}; }

void ResetIoCount() {
  gOpens.store(0, std::memory_order_relaxed);
  gBytesRead.store(0, std::memory_order_relaxed);
}

namespace io_count_detail {
void CountOpen() { gOpens.fetch_add(1, std::memory_order_relaxed); }
void CountRead(uint64_t bytes) { gBytesRead.fetch_add(bytes, std::memory_order_relaxed); }
}  // namespace io_count_detail
