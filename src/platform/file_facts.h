#pragma once
#include <cstdint>
#include <optional>
#include <string>

// What the properties window shows of a file on disk.
namespace platform {

// Calendar fields of a file time in UTC, as the file system keeps it.
struct CalendarTime {
  int32_t Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
};

struct FileFacts {
  uint64_t Size = 0;
  // Only where the file system records a birth time; never the inode change time.
  std::optional<CalendarTime> Created;
  std::optional<CalendarTime> Modified;
  // No write permission for us, or no write bit at all (a privileged user may write
  // anything, yet the file is still marked read-only).
  bool ReadOnly = false;
  // The name starts with ".".
  bool Hidden = false;
  // No POSIX counterpart: always false.
  bool Archive = false;
  bool System = false;
};

// Nothing when the path cannot be opened for reading (missing, no access, a folder).
std::optional<FileFacts> ReadFileFacts(const std::string& path);

}  // namespace platform
