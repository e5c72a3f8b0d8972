#include "image/utility_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Utility {

bool FileExists(const std::string& path) {
  struct stat st;
  return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

bool IsFileNotEmpty(const std::string& path) {
  if (path.empty()) return false;
  // Non-blocking, so that a FIFO without a writer answers at once instead of waiting.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st;
  // A folder opens for reading here but is no file.
  const bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
  ::close(fd);
  return ok;
}

}  // namespace Utility
