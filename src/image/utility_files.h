#pragma once
#include <string>

namespace Utility {

// True when the path names anything whose attributes can be read, a folder too.
bool FileExists(const std::string& path);
// True when the path is a file that opens for reading and holds at least one byte
// (sizes are 64-bit, so files of 2 GiB and more count too).
bool IsFileNotEmpty(const std::string& path);
// The path a save writes to: with the upper-case setting on, the file's own name and
// extension upper-cased. The folders keep their case: on a case-sensitive file system
// another spelling is another (usually missing) folder.
std::string SaveTargetPath(const std::string& path);

}  // namespace Utility
