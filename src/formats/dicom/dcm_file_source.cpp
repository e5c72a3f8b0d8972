/*
 * Serves small reads from a 64 KB window over the open head, while Seek and Skip only move the
 * position and fetch nothing. Open has to succeed first: until then the size is 0 and Read
 * refuses.
 */
#include "formats/dicom/dcm_file_source.h"

#include <cstring>

namespace {
constexpr size_t kBufferSize = 64 * 1024;
}  // namespace

bool DcmFileSource::Open(const FileHead& head) {
  if (head_ || !head.IsOpen()) return false;
  buf_.reset(new uint8_t[kBufferSize]);
  head_ = &head;
  size_ = head.Size();
  return true;
}

bool DcmFileSource::Seek(uint64_t offset) {
  if (offset > size_) return false;
  pos_ = offset;
  return true;
}

bool DcmFileSource::Skip(uint64_t n) {
  if (n > Remaining()) return false;
  pos_ += n;
  return true;
}

bool DcmFileSource::Fill(uint64_t offset) {
  const uint64_t left = size_ - offset;
  const size_t n = left < kBufferSize ? size_t(left) : kBufferSize;
  bufStart_ = offset;
  // Emptied first, so that after a failed read no stale bytes pass for the new offset.
  bufLen_ = 0;
  if (!head_->ReadAt(offset, buf_.get(), n)) return false;
  bufLen_ = n;
  return true;
}

bool DcmFileSource::Read(void* dst, uint64_t n) {
  if (!head_ || n > Remaining()) return false;
  if (n == 0) return true;
  uint8_t* out = static_cast<uint8_t*>(dst);
  if (n >= kBufferSize) {
    // Large values (the pixel data) go straight to their destination.
    if (!head_->ReadAt(pos_, out, n)) return false;
    pos_ += n;
    return true;
  }
  // Refilling from pos_ makes any n below kBufferSize fit: with bytes 0 to 65535 held, 4 bytes at
  // 65534 reload from 65534.
  if (pos_ < bufStart_ || pos_ + n > bufStart_ + bufLen_) {
    if (!Fill(pos_)) return false;
  }
  std::memcpy(out, buf_.get() + (pos_ - bufStart_), size_t(n));
  pos_ += n;
  return true;
}
