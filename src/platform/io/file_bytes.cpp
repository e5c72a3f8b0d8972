/*
 * Reads a regular file, or a range of it, into a fresh heap block. The path readers go through
 * ReadPart, which opens with OpenRegularFile, caps the request by the size found there, fills the
 * block with ReadDescriptor and closes the file again. OpenRegularFile and ReadDescriptor can also
 * be called on their own by code that keeps a descriptor over several reads.
 */
#include "platform/io/file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <new>

#include "platform/dib_section.h"
#include "platform/io/io_count.h"

namespace {
// Headers, colour tables and directories in front of the largest pixel block.
constexpr uint64_t kWholeFileLimit = uint64_t(platform::kMaxSectionBytes) + (uint64_t(16) << 20);

// Reads min(file size - offset, maxBytes) bytes from offset on.
bool ReadPart(const std::string& path, uint64_t offset, uint64_t maxBytes, FileBytes& out) {
  out.Data.reset();
  out.Size = 0;
  uint64_t fileSize = 0;
  const int fd = OpenRegularFile(path, fileSize);
  if (fd < 0) return false;
  // An offset at or past the end leaves 0 bytes to read and still succeeds; the one-byte block
  // below then keeps Data non-null.
  const uint64_t left = offset < fileSize ? fileSize - offset : 0;
  const uint64_t want = left < maxBytes ? left : maxBytes;
  std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[want ? size_t(want) : 1]);
  if (!data) {
    ::close(fd);
    return false;
  }
  uint64_t done = 0;
  const bool read = ReadDescriptor(fd, offset, data.get(), want, done);
  ::close(fd);
  if (!read) return false;
  out.Data = std::move(data);
  out.Size = size_t(done);
  return true;
}

}  // namespace

// pread takes its own offset, so the descriptor's position is neither used nor moved. After an
// error, done still tells how many bytes arrived.
bool ReadDescriptor(int fd, uint64_t offset, void* dst, uint64_t n, uint64_t& done) {
  uint8_t* out = static_cast<uint8_t*>(dst);
  done = 0;
  bool ok = true;
  while (done < n) {
    const ssize_t got = ::pread(fd, out + done, size_t(n - done), off_t(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      ok = false;
      break;
    }
    if (got == 0) break;  // the file shrank while we read it
    done += uint64_t(got);
  }
  io_count_detail::CountRead(done);
  return ok;
}

uint64_t WholeFileLimit() { return kWholeFileLimit; }

int OpenRegularFile(const std::string& path, uint64_t& size) {
  if (path.empty()) return -1;
  // Non-blocking open, so that a named pipe cannot stall the caller before the
  // regular-file test below refuses it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return -1;
  io_count_detail::CountOpen();
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) {
    ::close(fd);
    return -1;
  }
  size = uint64_t(st.st_size);
  return fd;
}

bool ReadFileBytes(const std::string& path, uint64_t maxBytes, FileBytes& out) {
  return ReadPart(path, 0, maxBytes, out);
}

bool ReadFileRange(const std::string& path, uint64_t offset, uint64_t n, FileBytes& out) {
  if (offset > uint64_t(INT64_MAX) - n) return false;
  // With 100 bytes in the file, offset 90 and n 20, ReadPart succeeds with 10 bytes and the size
  // test turns that into false; out keeps the 10 bytes.
  return ReadPart(path, offset, n, out) && out.Size == n;
}

bool ReadWholeFile(const std::string& path, FileBytes& out) {
  return ReadFileBytes(path, kWholeFileLimit, out);
}
