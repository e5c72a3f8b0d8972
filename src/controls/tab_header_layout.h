#pragma once
#include <cstdint>
#include <vector>

namespace controls {

// Where one document tab stands in its strip (top 1, height 19 for every tab).
struct TabSlot {
  int32_t Left = 0;
  int32_t Width = 0;
};

constexpr int32_t kTabTop = 1, kTabHeight = 19;
// A tab is its caption plus this much room for the margins and the close box.
constexpr double kTabPadding = 35.0;

// Lays out tabs in one row of stripWidth pixels from their caption widths. When the
// natural widths (caption + padding) fit, every tab gets its natural width; otherwise
// the current tab keeps its natural width and the others share the rest in proportion
// to theirs. Shares are turned into pixels by rounding the running edge (halves to
// even), so the tabs fill the strip with neither gaps nor overlaps; with no room left
// beside the current tab the others get width 0.
std::vector<TabSlot> LayoutTabSlots(const std::vector<double>& captionWidths, int32_t current, int32_t stripWidth);

}  // namespace controls
