#pragma once
#include <string>

namespace Utility {

// True when the path names anything whose attributes can be read, a folder too.
bool FileExists(const std::string& path);
// True when the path is a file that opens for reading and holds at least one byte
// (sizes are 64-bit, so files of 2 GiB and more count too).
bool IsFileNotEmpty(const std::string& path);

}  // namespace Utility
