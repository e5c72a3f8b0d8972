/*
 * Holds what each tool sets when it is chosen, and turns the style and shape rows of the options
 * bar into sub-tool numbers. Tool ids index a constant table, and ToolEntryOf checks the bounds in
 * front of it. The sub-tool lookups share Pick and give nothing for a row outside 0 to 2.
 */
#include "panels/tool_box/tool_table.h"

namespace panels {

namespace {

using F = OptionFrame;
// The position in the list is the tool id, so moving an entry gives its tool another id.
const ToolEntry kTools[kToolCount] = {
    {"矩形选框工具(M)", WorkingMode::Selection, F::Selection, "NormalRectangle",
     "绘制矩形选区或移动选区外框。要用附加选项，使用Shift、Alt和Ctrl键。"},
    {"椭圆选框工具(E)", WorkingMode::Selection, F::Selection, "Ellicpse",
     "绘制椭圆选区或移动选区外框。要用附加选项，使用Shift、Alt和Ctrl键。"},
    {"多边形套索工具(P)", WorkingMode::Selection, F::Selection, "Poly",
     "点按以设置选区断点。要用附加选项，使用Shift、Alt和Ctrl键。"},
    {"套索工具(L)", WorkingMode::Selection, F::Selection, "Lasso",
     "绘制任意选区或移动选区外框。要用附加选项，使用Shift、Alt和Ctrl键。"},
    {"单行单列工具", WorkingMode::Selection, F::Selection, "SingleRowAndCol",
     "绘制单行、单列选区或移动选区外框。要用附加选项，使用Shift、Alt和Ctrl键。"},
    {"魔棒工具(W)", WorkingMode::Selection, F::Selection, "MagicWand",
     "点按以选取在具有相似颜色的邻近区域像素或移动选区外框。要用附加选项，使用Shift、Alt和Ctrl键。"},
    {"吸管工具(I)", WorkingMode::Eyedropper, F::PickColor, "PickColor",
     "点按图像以选取新的前景色。要用附加选项，使用Shift、Alt和Ctrl键。"},
    {"渐变工具(G)", WorkingMode::Gradient, F::Gradient, "Gradient", nullptr},
    {"油漆桶工具(B)", WorkingMode::PaintBucket, F::PaintBucket, "PaintBucket", nullptr},
    // Both keep the hint of the tool before them.
    {"红眼工具 (J)", WorkingMode::RedEye, F::RedEye, "RedEye", nullptr},
    {"橡皮擦工具(E)", WorkingMode::Eraser, F::Eraser, "Eraser", nullptr},
    {"抓手工具 (H)", WorkingMode::Hand, F::Zoom, "MoveImage",
     "点按并拖动以沿想要的方向滚动图像。要用附加选项，使用Alt和Ctrl键。"},
    // The zoom tool's mode follows ZoomMode (12 or 13); the tool selection sets it.
    {"缩放工具(Z)", WorkingMode::ZoomIn, F::Zoom, "Zoom", "点按或拖移所要扩大的区域，在选项栏中更改缩放状态。"},
};

std::optional<int32_t> Pick(int32_t value, int32_t a, int32_t b, int32_t c) {
  switch (value) {
    case 0: return a;
    case 1: return b;
    case 2: return c;
    default: return std::nullopt;
  }
}

}  // namespace

const char* const kInitialToolHint = "绘制矩形选区或移动选区外框，要用附加选项，使用Shift,Alt和Ctrl键。";

// An id outside 0 to 12 falls back to the first entry, so the table is not read past its ends.
const ToolEntry& ToolEntryOf(int16_t id) { return kTools[IsToolId(id) ? id : 0]; }

// The numbers do not follow the rows: row 1 gives 3 and row 2 gives 2.
std::optional<int32_t> RectSubTool(int32_t style) { return Pick(style, 1, 3, 2); }
std::optional<int32_t> EllipseSubTool(int32_t style) { return Pick(style, 7, 9, 8); }
std::optional<int32_t> RowColSubTool(int32_t shape) { return Pick(shape, 4, 5, 6); }

}  // namespace panels
