#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Writes a file so that it either appears whole or not at all: the bytes go to a
// temporary file in the target's folder, which replaces the target only when every
// write succeeded. A writer that is dropped without Commit leaves the old file as it
// was and removes the temporary one. The temporary files that saves of the same target
// left when their process was killed mid-write are removed when the next save starts.
class AtomicFileWriter {
 public:
  explicit AtomicFileWriter(const std::string& target);
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  // False once the temporary file could not be made or any write failed.
  bool Ok() const { return fd_ >= 0 && ok_; }

  void Write(const void* data, size_t n);
  void U8(uint8_t v) { Write(&v, 1); }
  void U16(uint16_t v);
  void U32(uint32_t v);
  void I32(int32_t v) { U32(uint32_t(v)); }
  void Zeros(size_t n);

  // Flushes, closes and renames over the target. True only when the target now holds
  // exactly what was written.
  bool Commit();

 private:
  void Flush();
  void Discard();
  std::string target_, temp_;
  int fd_ = -1;
  bool ok_ = true;
  std::vector<uint8_t> buffer_;
};
