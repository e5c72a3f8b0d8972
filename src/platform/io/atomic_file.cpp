#include "platform/io/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {
constexpr size_t kBufferBytes = size_t(1) << 20;
std::atomic<uint32_t> tempCounter{0};

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The digits of text[at ..) up to `end`; false when there are none or anything else.
bool ParseNumber(const std::string& text, size_t at, size_t end, long& value) {
  if (at >= end || end - at > 18) return false;
  value = 0;
  for (size_t i = at; i < end; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

// The process that wrote `entry` when it is a temporary file of a save of `name`
// (".name.<pid>.<n>.tmp"); 0 otherwise.
long WriterOf(const std::string& entry, const std::string& name) {
  const std::string head = "." + name + ".", tail = ".tmp";
  if (entry.size() <= head.size() + tail.size() || entry.compare(0, head.size(), head) != 0 ||
      entry.compare(entry.size() - tail.size(), tail.size(), tail) != 0)
    return 0;
  const size_t end = entry.size() - tail.size();
  const size_t dot = entry.rfind('.', end - 1);
  long pid = 0, n = 0;
  if (dot == std::string::npos || dot < head.size() || !ParseNumber(entry, head.size(), dot, pid) ||
      !ParseNumber(entry, dot + 1, end, n))
    return 0;
  return pid;
}

// Removes the temporary files that saves of `name` in `folder` left behind when their
// process died in the middle: files of ours whose writer no longer runs. A process that
// still runs may be writing its own, and another user's files are not ours to remove.
void RemoveLeftovers(const std::string& folder, const std::string& name) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  const long self = long(::getpid());
  while (const dirent* e = ::readdir(dir)) {
    const long pid = WriterOf(e->d_name, name);
    if (pid <= 0 || pid == self || pid > INT32_MAX) continue;
    if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH) continue;
    const std::string path = folder + "/" + e->d_name;
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid()) continue;
    ::unlink(path.c_str());
  }
  ::closedir(dir);
}
}  // namespace

AtomicFileWriter::AtomicFileWriter(const std::string& target) : target_(target) {
  if (target.empty() || target.back() == '/') return;
  const std::string folder = FolderOf(target);
  const std::string name = NameOf(target);
  // The permissions of the file being replaced are kept; a new file gets the usual
  // ones (0666 less the process's mask, which open applies).
  struct stat old;
  const bool replacing = ::stat(target.c_str(), &old) == 0;
  RemoveLeftovers(folder, name);
  for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    char suffix[48];
    std::snprintf(suffix, sizeof suffix, ".%ld.%u.tmp", long(::getpid()), tempCounter.fetch_add(1));
    temp_ = folder + "/." + name + suffix;
    fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0 && errno != EEXIST) break;
  }
  if (fd_ < 0) {
    temp_.clear();
    return;
  }
  if (replacing && S_ISREG(old.st_mode)) ::fchmod(fd_, old.st_mode & 07777);
  buffer_.reserve(kBufferBytes);
}

AtomicFileWriter::~AtomicFileWriter() { Discard(); }

void AtomicFileWriter::Discard() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!temp_.empty()) {
    ::unlink(temp_.c_str());
    temp_.clear();
  }
}

void AtomicFileWriter::Write(const void* data, size_t n) {
  if (!Ok() || n == 0) return;
  const uint8_t* p = static_cast<const uint8_t*>(data);
  if (buffer_.size() + n > kBufferBytes) Flush();
  if (n >= kBufferBytes) {
    // Large blocks go straight to the file.
    while (n > 0 && ok_) {
      const ssize_t w = ::write(fd_, p, n);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        ok_ = false;
        return;
      }
      p += w;
      n -= size_t(w);
    }
    return;
  }
  buffer_.insert(buffer_.end(), p, p + n);
}

void AtomicFileWriter::U16(uint16_t v) {
  const uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
  Write(b, 2);
}

void AtomicFileWriter::U32(uint32_t v) {
  const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
  Write(b, 4);
}

void AtomicFileWriter::Zeros(size_t n) {
  static const uint8_t zeros[64] = {};
  while (n > 0 && Ok()) {
    const size_t k = n < sizeof zeros ? n : sizeof zeros;
    Write(zeros, k);
    n -= k;
  }
}

void AtomicFileWriter::Flush() {
  size_t done = 0;
  while (done < buffer_.size() && ok_) {
    const ssize_t w = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) ok_ = false;
    else done += size_t(w);
  }
  buffer_.clear();
}

bool AtomicFileWriter::Commit() {
  if (!Ok()) {
    Discard();
    return false;
  }
  Flush();
  bool ok = ok_ && ::fsync(fd_) == 0;
  if (::close(fd_) != 0) ok = false;
  fd_ = -1;
  if (ok) ok = std::rename(temp_.c_str(), target_.c_str()) == 0;
  if (ok) temp_.clear();
  Discard();
  return ok;
}
