/*
 * Opens the path once and reads size, times and mode through that descriptor, so they describe one
 * file even if the path is replaced meanwhile. The write check and the hidden flag use the path
 * itself.
 */
#include "platform/file_facts.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

namespace platform {

namespace {

std::optional<CalendarTime> Calendar(int64_t seconds) {
  const time_t t = time_t(seconds);
  std::tm fields{};
  if (!gmtime_r(&t, &fields)) return std::nullopt;
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 become January 2024.
  return CalendarTime{fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday,
                      fields.tm_hour,        fields.tm_min,     fields.tm_sec};
}

std::string BaseName(const std::string& path) {
  const size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace

std::optional<FileFacts> ReadFileFacts(const std::string& path) {
  // O_NONBLOCK: a pipe or device named like an image must not stall the window.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct statx sx {};
  const bool ok = ::statx(fd, "", AT_EMPTY_PATH, STATX_SIZE | STATX_MTIME | STATX_BTIME | STATX_MODE | STATX_TYPE,
                          &sx) == 0;
  ::close(fd);
  // A folder also opens read-only, so the mode is what turns it away.
  if (!ok || !S_ISREG(sx.stx_mode)) return std::nullopt;
  FileFacts f;
  f.Size = sx.stx_size;
  // The mask tells which fields were filled in; a time without its bit stays empty.
  if (sx.stx_mask & STATX_MTIME) f.Modified = Calendar(sx.stx_mtime.tv_sec);
  if (sx.stx_mask & STATX_BTIME) f.Created = Calendar(sx.stx_btime.tv_sec);
  f.ReadOnly = ::access(path.c_str(), W_OK) != 0 || (sx.stx_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
  const std::string name = BaseName(path);
  f.Hidden = !name.empty() && name[0] == '.';
  return f;
}

}  // namespace platform
