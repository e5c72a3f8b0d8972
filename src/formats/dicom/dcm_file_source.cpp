#include "formats/dicom/dcm_file_source.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/io/file_bytes.h"

namespace {
constexpr size_t kBufferSize = 64 * 1024;

// Reads until n bytes or the end of the file; false on an error or a short file.
bool ReadAt(int fd, uint8_t* dst, size_t n, uint64_t offset) {
  size_t done = 0;
  while (done < n) {
    const ssize_t got = ::pread(fd, dst + done, n - done, off_t(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;  // an error, or the file shrank while we read it
    done += size_t(got);
  }
  return true;
}
}  // namespace

DcmFileSource::~DcmFileSource() {
  if (fd_ >= 0) ::close(fd_);
}

bool DcmFileSource::Open(const std::string& path) {
  if (fd_ >= 0 || path.empty()) return false;
  uint64_t size = 0;
  const int fd = OpenRegularFile(path, size);
  if (fd < 0) return false;
  buf_.reset(new uint8_t[kBufferSize]);
  fd_ = fd;
  size_ = size;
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
  bufLen_ = 0;
  if (!ReadAt(fd_, buf_.get(), n, offset)) return false;
  bufLen_ = n;
  return true;
}

bool DcmFileSource::Read(void* dst, uint64_t n) {
  if (fd_ < 0 || n > Remaining()) return false;
  if (n == 0) return true;
  uint8_t* out = static_cast<uint8_t*>(dst);
  if (n >= kBufferSize) {
    // Large values (the pixel data) go straight to their destination.
    if (!ReadAt(fd_, out, size_t(n), pos_)) return false;
    pos_ += n;
    return true;
  }
  if (pos_ < bufStart_ || pos_ + n > bufStart_ + bufLen_) {
    if (!Fill(pos_)) return false;
  }
  std::memcpy(out, buf_.get() + (pos_ - bufStart_), size_t(n));
  pos_ += n;
  return true;
}
