/*
 * Both edits work on a fresh copy of the entries, so holders of the old palette keep its colours;
 * a palette without entries counts as empty.
 */
#include "platform/metafile/palette_edit.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace platform::metafile {

namespace {

std::shared_ptr<std::vector<COLORREF>> Copy(const LogPalette& old) {
  return std::make_shared<std::vector<COLORREF>>(old.Entries ? *old.Entries : std::vector<COLORREF>());
}

}  // namespace

LogPalette WithEntries(const LogPalette& old, uint32_t start, const uint8_t* entries, uint32_t count) {
  auto copy = Copy(old);
  // The 64-bit i keeps start + i from wrapping at the 32-bit limit.
  for (uint64_t i = 0; i < count && start + i < copy->size(); ++i) {
    const uint8_t* e = entries + 4 * i;
    (*copy)[size_t(start + i)] = platform::Rgb(e[0], e[1], e[2]);
  }
  return LogPalette{copy};
}

LogPalette Resized(const LogPalette& old, uint32_t count) {
  auto copy = Copy(old);
  copy->resize(std::min<uint32_t>(count, 1024), 0);
  return LogPalette{copy};
}

}  // namespace platform::metafile
