/*
 * Asks the file system once with stat, which follows links, and turns every failure into -1.
 */
#include "dialogs/file_dialog_file_check.h"

#include <sys/stat.h>

namespace CommonDialog {

int64_t RegularFileSize(const std::string& path) {
  struct stat st;
  if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return int64_t(st.st_size);
}

}  // namespace CommonDialog
