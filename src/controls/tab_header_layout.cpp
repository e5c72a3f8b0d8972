/*
 * Turns caption widths into tab positions in two passes: first the widths, by one of two rules,
 * then the left edges as their running sum.
 */
#include "controls/tab_header_layout.h"

#include <algorithm>

#include "base/pixel_math.h"

namespace controls {

std::vector<TabSlot> LayoutTabSlots(const std::vector<double>& captionWidths, int32_t current, int32_t stripWidth) {
  const size_t count = captionWidths.size();
  std::vector<TabSlot> places(count);
  if (count == 0) return places;
  // An index that names no tab falls back to the first.
  if (current < 0 || size_t(current) >= count) current = 0;

  std::vector<double> natural(count);
  int64_t total = 0;
  for (size_t i = 0; i < count; ++i) {
    natural[i] = captionWidths[i] + kTabPadding;
    total += RoundHalfEven64(natural[i]);
  }
  const int64_t currentWidth = RoundHalfEven64(natural[size_t(current)]);

  if (stripWidth > total) {
    for (size_t i = 0; i < count; ++i) places[i].Width = int32_t(RoundHalfEven64(natural[i]));
  } else {
    const double room = double(stripWidth) - double(currentWidth);
    const double others = double(total - currentWidth);
    double running = 0.0;
    int64_t edge = 0;
    for (size_t i = 0; i < count; ++i) {
      if (int32_t(i) == current) {
        places[i].Width = int32_t(currentWidth);
        continue;
      }
      if (room <= 0.0 || others <= 0.0) continue;  // width 0
      // Three tabs of 100 in a strip of 251, the first current, leave room 151 for two: the
      // running edge goes 75.5, 151, which rounds to 76 and 151, so the widths are 76 and 75.
      running += room * natural[i] / others;
      const int64_t next = std::max<int64_t>(edge, RoundHalfEven64(running));
      places[i].Width = int32_t(next - edge);
      edge = next;
    }
  }
  int64_t left = 0;
  for (TabSlot& slot : places) {
    slot.Left = int32_t(std::clamp<int64_t>(left, INT32_MIN, INT32_MAX));
    left += slot.Width;
  }
  return places;
}

}  // namespace controls
