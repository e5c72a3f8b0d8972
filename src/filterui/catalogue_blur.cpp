#include "filterui/catalogue_families.h"
#include "image/cimage.h"

namespace filterui::families {

namespace {

bool RunBoxBlur(CImage& img, const FilterInputs& in) { return img.BoxBlur(in.S1); }
bool RunGuassBlur(CImage& img, const FilterInputs& in) { return img.GaussianBlur(in.S1); }
bool RunFarBlur(CImage& img, const FilterInputs& in) { return img.FarBlur(in.S1); }
bool RunUnfocus(CImage& img, const FilterInputs& in) { return img.Unfocus(in.S1); }

constexpr FilterEntry kBlur[] = {
    {.key = "BoxBlur", .caption = "方框模糊", .widthTwips = 5650, .heightTwips = 5650,
     .rows = {{.slot = RowSlot::One, .range = {1, 999}, .rangeArgb = Range{1, 90}, .setting = "Radius",
               .setupDefault = 10, .factory = 10}},
     .lastFilterName = "方框模糊", .run = RunBoxBlur},
    {.key = "GuassBlur", .caption = "高斯模糊", .widthTwips = 5650, .heightTwips = 5650,
     .rows = {{.slot = RowSlot::One, .range = {1, 250}, .rangeArgb = Range{1, 180}, .setting = "Radius",
               .setupDefault = 1, .factory = 1}},
     .lastFilterName = "高斯模糊", .run = RunGuassBlur},
    {.key = "FarBlur", .caption = "远景模糊", .widthTwips = 5650, .heightTwips = 5650,
     .rows = {{.slot = RowSlot::One, .label = "半径", .unit = "像素", .range = {1, 250}, .rangeArgb = Range{1, 180},
               .setting = "Radius", .setupDefault = 10, .factory = 10, .fill = Fill::TextFirst}},
     .lastFilterName = "远景模糊", .run = RunFarBlur},
    {.key = "Unfocus", .caption = "失焦模糊", .widthTwips = 5650, .heightTwips = 5650,
     .rows = {{.slot = RowSlot::One, .label = "半径", .unit = "像素", .range = {1, 20}, .setting = "Radius",
               .setupDefault = 5, .factory = 5, .fill = Fill::TextFirst}},
     .lastFilterName = "失焦模糊", .run = RunUnfocus},
};
static_assert(CheckEntries(kBlur));

}  // namespace

std::span<const FilterEntry> Blur() { return kBlur; }

}  // namespace filterui::families
