#include "image/utility_files.h"

#include <cctype>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "settings/app_settings.h"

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

std::string SaveTargetPath(const std::string& path) {
  if (!AppSettings::UseUpperCase) return path;
  const size_t cut = path.find_last_of("/\\");
  std::string result = path;
  for (size_t i = cut == std::string::npos ? 0 : cut + 1; i < result.size(); ++i)
    result[i] = char(std::toupper(static_cast<unsigned char>(result[i])));
  return result;
}

}  // namespace Utility
