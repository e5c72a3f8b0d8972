#pragma once
#include <cstdint>
#include <string>

// What the open dialog's preview may look at. Only attributes are read: opening a named
// pipe blocks until a writer comes and a device never ends, so nothing is opened here.
namespace CommonDialog {

// The size of the regular file a path names (links followed); -1 for folders, pipes,
// devices, sockets and paths that do not exist.
int64_t RegularFileSize(const std::string& path);

// A regular file of at least one byte.
inline bool IsPreviewableFile(const std::string& path) { return RegularFileSize(path) > 0; }

}  // namespace CommonDialog
