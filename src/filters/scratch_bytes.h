#pragma once
// Working memory of the large passes, taken from the pixel-block cache: the same filter
// run again (a dialog's preview, a repeat) finds the pages of the last run still mapped,
// where a fresh block would cost a page fault every 4 KB. The bytes are not cleared.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "base/byte_buffer.h"
#include "platform/dib_section.h"

class ScratchBytes {
 public:
  ScratchBytes() = default;
  explicit ScratchBytes(size_t n) { Resize(n); }

  void Resize(size_t n) {
    block_.reset();
    fallback_ = {};
    size_ = n;
    if (n == 0) return;
    if (n <= size_t(platform::kMaxSectionBytes) - 3)
      block_ = platform::DibSection::CreateUninitialized(int32_t(n), 1, 8);
    if (!block_) fallback_.resize(n);  // beyond what a section holds
  }
  // The bytes [first, last).
  void Assign(const uint8_t* first, const uint8_t* last) {
    Resize(size_t(last - first));
    if (size_ != 0) std::memcpy(data(), first, size_);
  }
  uint8_t* data() { return block_ ? block_->Bits() : fallback_.data(); }
  const uint8_t* data() const { return block_ ? block_->Bits() : fallback_.data(); }
  size_t size() const { return size_; }

 private:
  std::unique_ptr<platform::DibSection> block_;
  ByteBuffer fallback_;
  size_t size_ = 0;
};
