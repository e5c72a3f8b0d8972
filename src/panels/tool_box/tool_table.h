#pragma once
#include <cstdint>
#include <optional>

namespace panels {

constexpr int16_t kToolCount = 13;
constexpr int32_t kKept = -1;

// The option frame a tool brings to the front of the options bar.
enum class OptionFrame { Kept, Selection, PickColor, Gradient, PaintBucket, Zoom, RedEye, Eraser };

// What selecting one tool sets; kKept / Kept / nullptr leave the value in force.
struct ToolEntry {
  const char* Tooltip;
  int32_t WorkingMode;
  OptionFrame Frame;
  const char* Picture;  // resource of type "ToolBox"
  const char* Hint;
};

inline bool IsToolId(int32_t id) { return id >= 0 && id < kToolCount; }
// The entry of a valid tool id.
const ToolEntry& ToolEntryOf(int16_t id);

// Working modes of the view that the tools set.
namespace WorkingMode {
constexpr int32_t Hand = 2, Selection = 3, Eyedropper = 7, RedEye = 10, Gradient = 11, ZoomIn = 12,
                  ZoomOut = 13, PaintBucket = 14, Eraser = 15;
}

// Sub-tools of the selection tools by their style or shape value 0..2; nothing for a
// value outside, which leaves the sub-tool as it was.
std::optional<int32_t> RectSubTool(int32_t style);
std::optional<int32_t> EllipseSubTool(int32_t style);
std::optional<int32_t> RowColSubTool(int32_t shape);

// The sub-tool ranges.
inline bool IsRectSubTool(int32_t s) { return s >= 1 && s <= 3; }
inline bool IsRowColSubTool(int32_t s) { return s >= 4 && s <= 6; }
inline bool IsEllipseSubTool(int32_t s) { return s >= 7 && s <= 9; }
constexpr int32_t kPolySubTool = 11, kLassoSubTool = 12, kMagicWandSubTool = 13;

// The hint the info panel shows before any tool has written one.
extern const char* const kInitialToolHint;

}  // namespace panels
