/*
 * Builds one colour table for a composed screen in two passes, first collecting its distinct
 * colours and giving up past 256, then extending the given table or, failing that, replacing it.
 */
#include "formats/codecs/gif_frame_table.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace GifFrameTable {

namespace {

constexpr size_t kTableSize = 256;

bool IsClear(uint32_t argb) { return (argb >> 24) == 0; }

}  // namespace

bool Fit(const uint32_t* screen, size_t count, ColorPalette& palette, int& transparent) {
  // The screen's colours in the order they first appear; clear pixels count once.
  std::unordered_set<uint32_t> seen;
  std::vector<uint32_t> colours;
  bool clear = false;
  uint32_t last = 0;
  bool haveLast = false;
  for (size_t i = 0; i < count; ++i) {
    const uint32_t c = screen[i];
    if (IsClear(c)) {
      clear = true;
      continue;
    }
    // Runs of one colour are the common case; the set is asked once per run.
    if (haveLast && c == last) continue;
    last = c;
    haveLast = true;
    if (seen.insert(c).second) {
      colours.push_back(c);
      if (colours.size() > kTableSize) return false;
    }
  }
  // Clear pixels need an entry as well, so 256 colours plus clear make 257 and fail.
  if (colours.size() + (clear ? 1 : 0) > kTableSize) return false;

  std::unordered_set<uint32_t> own;
  const size_t ownCount = std::min<size_t>(palette.Count, kTableSize);
  // The transparent entry is left out, since an opaque pixel of that value must not land on an
  // index that shows as clear.
  for (size_t i = 0; i < ownCount; ++i)
    if (int(i) != transparent) own.insert(palette.Entries[i]);
  std::vector<uint32_t> missing;
  for (uint32_t c : colours)
    if (!own.count(c)) missing.push_back(c);
  const bool addClear = clear && transparent < 0;

  ColorPalette table = palette;
  int clearIndex = transparent;
  // With 250 own entries and 10 missing colours the sum is 260, so the table is rebuilt from the
  // screen's colours alone.
  if (ownCount + missing.size() + (addClear ? 1 : 0) <= kTableSize) {
    table.Count = uint32_t(ownCount);
  } else {
    table = ColorPalette{};
    missing = colours;
    clearIndex = -1;
  }
  for (uint32_t c : missing) table.Entries[table.Count++] = c;
  if (clear && clearIndex < 0) {
    clearIndex = int(table.Count);
    table.Entries[table.Count++] = 0;
  }
  if (clearIndex >= 0) table.Flags |= 1;  // the table carries alpha
  palette = table;
  transparent = clearIndex;
  return true;
}

}  // namespace GifFrameTable
