/*
 * Holds the start and the tail of a file in memory next to its open descriptor, and serves later
 * reads from both. Open fills the two pieces, and FromBytes builds the same state from a memory
 * block without a descriptor. ReadAll, ReadPrefix and ReadRange all end in ReadAt, which copies
 * what is held and reads only the rest from the descriptor.
 */
#include "platform/io/file_head.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

FileHead::~FileHead() { Close(); }

FileHead::FileHead(FileHead&& other) noexcept { *this = std::move(other); }

// The descriptor passes to this object and other gets -1, so only one of the two destructors
// closes it. other keeps its old size_, but open_ is false there and its reads are refused.
FileHead& FileHead::operator=(FileHead&& other) noexcept {
  if (this == &other) return *this;
  Close();
  path_ = std::move(other.path_);
  fd_ = std::exchange(other.fd_, -1);
  open_ = std::exchange(other.open_, false);
  size_ = other.size_;
  first_ = std::move(other.first_);
  std::memcpy(last_, other.last_, sizeof last_);
  lastSize_ = other.lastSize_;
  lastInFirst_ = other.lastInFirst_;
  return *this;
}

void FileHead::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  open_ = false;
}

bool FileHead::Open(const std::string& path) {
  Close();
  path_ = path;
  first_.clear();
  lastSize_ = 0;
  lastInFirst_ = true;
  uint64_t size = 0;
  const int fd = OpenRegularFile(path, size);
  if (fd < 0) return false;
  fd_ = fd;
  size_ = size;
  first_.resize(size_t(std::min<uint64_t>(size, kFirstBytes)));
  uint64_t done = 0;
  if (!ReadDescriptor(fd_, 0, first_.data(), first_.size(), done)) {
    Close();
    return false;
  }
  if (done < first_.size()) {  // the file shrank while we read it
    first_.resize(size_t(done));
    size_ = done;
  }
  lastSize_ = size_t(std::min<uint64_t>(size_, kLastBytes));
  // A file of 100,000 bytes has its first 65,536 in first_, so its last 64 are read separately
  // from offset 99,936.
  lastInFirst_ = size_ <= first_.size();
  if (!lastInFirst_) {
    uint64_t got = 0;
    if (!ReadDescriptor(fd_, size_ - lastSize_, last_, lastSize_, got) || got != lastSize_) {
      Close();
      return false;
    }
  }
  open_ = true;
  return true;
}

// fd_ stays -1 and first_ holds the whole file, so each range ReadAt accepts is served from
// memory, and Last() points into first_.
FileHead FileHead::FromBytes(const std::string& path, std::vector<uint8_t> bytes) {
  FileHead head;
  head.path_ = path;
  head.size_ = bytes.size();
  head.first_ = std::move(bytes);
  head.lastSize_ = size_t(std::min<uint64_t>(head.size_, kLastBytes));
  head.open_ = true;
  return head;
}

bool FileHead::ReadAt(uint64_t offset, void* dst, uint64_t n) const {
  // offset is tested first, so size_ - offset cannot wrap, and no sum of offset and n is formed
  // that could overflow.
  if (!open_ || offset > size_ || n > size_ - offset) return false;
  // What the head holds already is copied, only the rest is read.
  uint8_t* out = static_cast<uint8_t*>(dst);
  // With a full 65,536-byte head, offset 65,000 and n 1,000, 536 bytes are copied and 464 are read
  // from offset 65,536.
  const uint64_t held = offset < first_.size() ? std::min<uint64_t>(n, first_.size() - offset) : 0;
  if (held) std::memcpy(out, first_.data() + offset, size_t(held));
  if (held == n) return true;
  uint64_t done = 0;
  return fd_ >= 0 && ReadDescriptor(fd_, offset + held, out + held, n - held, done) && done == n - held;
}

bool FileHead::ReadRange(uint64_t offset, uint64_t n, FileBytes& out) const {
  out.Data.reset();
  out.Size = 0;
  if (!open_ || offset > size_ || n > size_ - offset) return false;
  std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[n ? size_t(n) : 1]);
  if (!data || !ReadAt(offset, data.get(), n)) return false;
  out.Data = std::move(data);
  out.Size = size_t(n);
  return true;
}

bool FileHead::ReadPrefix(uint64_t maxBytes, FileBytes& out) const {
  return ReadRange(0, std::min(size_, maxBytes), out);
}

bool FileHead::ReadAll(FileBytes& out) const { return ReadPrefix(WholeFileLimit(), out); }

bool HeadMatches(const std::string& path, bool (*recognise)(const FileHead& head)) {
  FileHead head;
  return head.Open(path) && recognise(head);
}
