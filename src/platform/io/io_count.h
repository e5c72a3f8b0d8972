#pragma once
#include <cstdint>

// How often the io layer opened a file and how many bytes it read, counted on every
// thread since the last reset. Tests use it to see that a load reads a file once.
struct IoCount {
  uint64_t Opens = 0;
  uint64_t BytesRead = 0;
};

IoCount CurrentIoCount();
void ResetIoCount();

namespace io_count_detail {
void CountOpen();
void CountRead(uint64_t bytes);
}  // namespace io_count_detail
