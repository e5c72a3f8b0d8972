#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// A block of movable global memory as a scanner driver hands it over: the bytes and
// their size travel together, so a reader can check every offset against the block.
// Locking gives the bytes; the lock count lets the owner see that every lock was
// undone. The block stays its owner's.
class GlobalMemory {
 public:
  GlobalMemory() = default;
  explicit GlobalMemory(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

  size_t Size() const { return bytes_.size(); }
  const uint8_t* Lock() const {
    ++locks_;
    return bytes_.data();
  }
  void Unlock() const {
    if (locks_ > 0) --locks_;
  }
  int32_t LockCount() const { return locks_; }
  std::vector<uint8_t>& Bytes() { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
  mutable int32_t locks_ = 0;
};

}  // namespace platform
