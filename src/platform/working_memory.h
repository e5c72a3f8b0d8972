#pragma once
#include <cstddef>
#include <cstdint>

namespace platform {

// Working memory for a whole picture's intermediate values (local means, a channel of
// the whole image), freed when the operation ends. Its pages are asked for in large
// units where the system offers them, so that touching the fresh memory costs a few
// faults rather than one for every small page. Contents start undefined.
class WorkingMemory {
 public:
  explicit WorkingMemory(size_t bytes);
  ~WorkingMemory();
  WorkingMemory(const WorkingMemory&) = delete;
  WorkingMemory& operator=(const WorkingMemory&) = delete;

  // Null when the memory could not be had.
  uint8_t* Data() const { return data_; }
  size_t Size() const { return size_; }

 private:
  uint8_t* data_ = nullptr;
  size_t size_ = 0;
  size_t mapped_ = 0;  // the mapping's length, 0 when the memory came from the heap
};

}  // namespace platform
