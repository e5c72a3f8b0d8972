#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/io/file_head.h"

// Reads a regular file front to back through a buffer, never past its end. The element
// walk makes thousands of 2- and 4-byte reads and skips large values, so only what is
// read is fetched: a multi-frame file costs its headers and its first frame.
// A read or skip that would pass the end fails and leaves the position unchanged.
// It reads through an open file head, which must outlive it.
class DcmFileSource {
 public:
  DcmFileSource() = default;
  DcmFileSource(const DcmFileSource&) = delete;
  DcmFileSource& operator=(const DcmFileSource&) = delete;

  // False for a head that is not open.
  bool Open(const FileHead& head);

  uint64_t Size() const { return size_; }
  uint64_t Position() const { return pos_; }
  uint64_t Remaining() const { return size_ - pos_; }

  bool Seek(uint64_t offset);
  bool Skip(uint64_t n);
  bool Read(void* dst, uint64_t n);

 private:
  bool Fill(uint64_t offset);

  const FileHead* head_ = nullptr;
  uint64_t size_ = 0;
  uint64_t pos_ = 0;
  // The buffer holds the file's bytes [bufStart_, bufStart_ + bufLen_).
  std::unique_ptr<uint8_t[]> buf_;
  uint64_t bufStart_ = 0;
  size_t bufLen_ = 0;
};
