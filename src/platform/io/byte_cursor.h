#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

// Reads fields from a byte block without ever leaving it. A read past the end gives 0
// and marks the cursor failed (the mark stays), so a header can be read field by field
// and checked once with Ok(). Positions and lengths are 64-bit, so a length taken from
// a file can be tested before it is used.
class ByteCursor {
 public:
  ByteCursor(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  size_t Size() const { return size_; }
  size_t Position() const { return pos_; }
  size_t Remaining() const { return size_ - pos_; }
  bool Ok() const { return ok_; }
  // True when n bytes are left at the position.
  bool Has(uint64_t n) const { return n <= uint64_t(size_ - pos_); }
  // True when the range [offset, offset + n) lies in the block.
  bool Contains(uint64_t offset, uint64_t n) const {
    return offset <= uint64_t(size_) && n <= uint64_t(size_) - offset;
  }

  bool Seek(uint64_t offset) {
    if (offset > uint64_t(size_)) return Fail();
    pos_ = size_t(offset);
    return true;
  }
  bool Skip(uint64_t n) {
    if (!Has(n)) return Fail();
    pos_ += size_t(n);
    return true;
  }

  // The next n bytes, or null (and failed) when fewer are left.
  const uint8_t* Take(uint64_t n) {
    if (!Has(n)) {
      Fail();
      return nullptr;
    }
    const uint8_t* p = data_ + pos_;
    pos_ += size_t(n);
    return p;
  }
  // Bytes at an absolute offset without moving, or null.
  const uint8_t* At(uint64_t offset, uint64_t n) const {
    return Contains(offset, n) ? data_ + offset : nullptr;
  }
  bool Read(void* dst, uint64_t n) {
    const uint8_t* p = Take(n);
    if (p && n) std::memcpy(dst, p, size_t(n));
    return p != nullptr;
  }

  uint8_t U8() {
    const uint8_t* p = Take(1);
    return p ? p[0] : 0;
  }
  uint16_t U16() {
    const uint8_t* p = Take(2);
    return p ? uint16_t(p[0] | (p[1] << 8)) : 0;
  }
  uint32_t U32() {
    const uint8_t* p = Take(4);
    return p ? LoadU32(p) : 0;
  }
  int16_t I16() { return int16_t(U16()); }
  int32_t I32() { return int32_t(U32()); }
  uint16_t U16BE() {
    const uint8_t* p = Take(2);
    return p ? uint16_t((p[0] << 8) | p[1]) : 0;
  }
  uint32_t U32BE() {
    const uint8_t* p = Take(4);
    return p ? (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3] : 0;
  }

  static uint32_t LoadU32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
  }
  static uint16_t LoadU16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

 private:
  bool Fail() {
    ok_ = false;
    return false;
  }
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  bool ok_ = true;
};
