#pragma once
// Large working blocks (copies of the pixels an operation reads while it writes the
// image) kept mapped between operations. A fresh block of tens of megabytes costs a
// page fault every few kilobytes on first touch, far more than the copy itself, and a
// live preview makes one on every change; a block given back is kept for the next
// operation instead. At most two blocks are kept; small blocks are never kept.
#include <cstddef>
#include <cstdint>

class RecycledBytes {
 public:
  RecycledBytes() = default;
  // `size` bytes whose contents are unset. Throws std::bad_alloc when memory is short.
  explicit RecycledBytes(size_t size) { resize(size); }
  ~RecycledBytes() { Release(); }
  RecycledBytes(RecycledBytes&& other) noexcept;
  RecycledBytes& operator=(RecycledBytes&& other) noexcept;
  RecycledBytes(const RecycledBytes&) = delete;
  RecycledBytes& operator=(const RecycledBytes&) = delete;

  // Makes the block `size` bytes long; its contents are then unset.
  void resize(size_t size);
  // The bytes [first, last).
  void assign(const uint8_t* first, const uint8_t* last);

  uint8_t* data() { return data_; }
  const uint8_t* data() const { return data_; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  // Frees the blocks kept for later operations.
  static void DropKeptBlocks();

 private:
  void Release();
  uint8_t* data_ = nullptr;
  size_t size_ = 0, capacity_ = 0;
};
