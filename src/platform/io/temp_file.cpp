/*
 * Creates a uniquely named file in Qt's temporary folder, writes the bytes in a loop that carries
 * on after short or interrupted writes, and deletes the file again on failure.
 */
#include "platform/io/temp_file.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <QDir>

namespace platform {

namespace {

bool WriteAll(int fd, const std::vector<uint8_t>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

}  // namespace

std::string WritePrivateTempFile(const std::vector<uint8_t>& bytes, const std::string& prefix,
                                 const std::string& suffix) {
  std::string path = QDir::tempPath().toStdString() + "/" + prefix + "XXXXXX" + suffix;
  // mkostemps creates with O_EXCL and mode 0600.
  const int fd = ::mkostemps(path.data(), int(suffix.size()), O_CLOEXEC);
  if (fd < 0) return "";
  const bool written = WriteAll(fd, bytes);
  const bool closed = ::close(fd) == 0;
  // close can be the first call to report a failed write, so its result counts as well. The X's in
  // path were replaced in place by mkostemps.
  if (written && closed) return path;
  ::unlink(path.c_str());
  return "";
}

}  // namespace platform
