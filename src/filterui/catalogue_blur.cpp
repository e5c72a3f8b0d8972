/*
 * Describes the blur dialogs and starts their operations. The runs pass the row values straight to
 * CImage, adding the angle or the centre for the blurs that have one, and return its bool. Which
 * of these a run may read is settled by its table entry: the rows fill S1 and S2, an AngleSpec
 * goes with the angle and hasCenter with the centre. A change to one side therefore needs the
 * other.
 */
#include "filterui/catalogue_captions.h"
#include "filterui/catalogue_families.h"
#include "image/cimage.h"

namespace filterui::families {

namespace {

bool RunBoxBlur(CImage& img, const FilterInputs& in) { return img.BoxBlur(in.S1); }
bool RunGuassBlur(CImage& img, const FilterInputs& in) { return img.GaussianBlur(in.S1); }
// Radius first, then threshold, as in RunSurfaceBlur. The two dialogs differ in their ranges: the
// radius ends at 10 here and at 90 there.
bool RunSelectiveGuassBlur(CImage& img, const FilterInputs& in) { return img.SelectiveGaussianBlur(in.S1, in.S2); }
bool RunRadialBlur(CImage& img, const FilterInputs& in) {
  // The angle leads and the sample count, from kSampleRow, comes second. With the defaults the
  // call starts with 45 and 20.
  return img.RadialBlur(in.Angle, in.S1, in.CenterX, in.CenterY);
}
// Takes the amount and then the sample count, both 1 to 200, so a swap of the two would go
// unnoticed by any range.
bool RunZoomBlur(CImage& img, const FilterInputs& in) { return img.ZoomBlur(in.S1, in.S2, in.CenterX, in.CenterY); }
// The angle comes before the distance; the defaults pass 0 and 10.
bool RunMotionBlur(CImage& img, const FilterInputs& in) { return img.MotionBlur(in.Angle, in.S1); }
bool RunSurfaceBlur(CImage& img, const FilterInputs& in) { return img.SurfaceBlur(in.S1, in.S2); }
bool RunFarBlur(CImage& img, const FilterInputs& in) { return img.FarBlur(in.S1); }
bool RunUnfocus(CImage& img, const FilterInputs& in) { return img.Unfocus(in.S1); }

// Used by RadialBlur. ZoomBlur also stores a SampleRadius, but in its second slot and with a
// default of 50, so it has a row of its own. The place is that of MotionBlur's row, the other
// dialog with an angle.
constexpr RowSpec kSampleRow = {.slot = RowSlot::One, .label = "取样数", .unit = "", .range = {1, 200},
                                .setting = "SampleRadius", .setupDefault = 20, .factory = 20,
                                .fill = Fill::TextFirst, .at = {10, 342}};

// Three rows carry a second range, rangeArgb, with a lower top: BoxBlur goes to 90 instead of 999,
// GuassBlur and FarBlur to 180 instead of 250. Set-up and reset values differ only in
// SelectiveGuassBlur, 2 and 10 against 5 and 5, and in SurfaceBlur, 10 and 10 against 5 and 15.
// Each entry writes its key three times, for itself, the caption and the repeat name, and the
// three must agree, the spelling GuassBlur included.
constexpr FilterEntry kBlur[] = {
    {.key = "BoxBlur", .caption = DialogCaption("BoxBlur"), .widthTwips = 5650, .heightTwips = 5650,
     .rows = {{.slot = RowSlot::One, .range = {1, 999}, .rangeArgb = Range{1, 90}, .setting = "Radius",
               .setupDefault = 10, .factory = 10}},
     .lastFilterName = RepeatName("BoxBlur"), .run = RunBoxBlur},
    {.key = "GuassBlur", .caption = DialogCaption("GuassBlur"), .widthTwips = 5650, .heightTwips = 5650,
     .rows = {{.slot = RowSlot::One, .range = {1, 250}, .rangeArgb = Range{1, 180}, .setting = "Radius",
               .setupDefault = 1, .factory = 1}},
     .lastFilterName = RepeatName("GuassBlur"), .run = RunGuassBlur},
    {.key = "SelectiveGuassBlur", .caption = DialogCaption("SelectiveGuassBlur"), .widthTwips = 5650,
     .heightTwips = 6350,
     .rows = {{.slot = RowSlot::One, .label = "半径", .unit = "像素", .range = {1, 10}, .setting = "Radius",
               .setupDefault = 2, .factory = 5},
              {.slot = RowSlot::Two, .label = "阈值", .unit = "色阶", .range = {0, 255}, .setting = "Threshold",
               .setupDefault = 10, .factory = 5, .at = {10, 348}}},
     .lastFilterName = RepeatName("SelectiveGuassBlur"), .run = RunSelectiveGuassBlur},
    {.key = "RadialBlur", .caption = DialogCaption("RadialBlur"), .widthTwips = 5650, .heightTwips = 6250,
     .rows = {kSampleRow}, .angle = AngleSpec{.setupDefault = 45, .factory = 45}, .hasCenter = true,
     .lastFilterName = RepeatName("RadialBlur"), .run = RunRadialBlur},
    {.key = "ZoomBlur", .caption = DialogCaption("ZoomBlur"), .widthTwips = 5650, .heightTwips = 6350,
     .rows = {{.slot = RowSlot::One, .label = "数量", .unit = "", .range = {1, 200}, .setting = "Amount",
               .setupDefault = 50, .factory = 50},
              {.slot = RowSlot::Two, .label = "取样数", .unit = "", .range = {1, 200}, .setting = "SampleRadius",
               .setupDefault = 50, .factory = 50, .at = {10, 348}}},
     .hasCenter = true, .lastFilterName = RepeatName("ZoomBlur"), .run = RunZoomBlur},
    {.key = "MotionBlur", .caption = DialogCaption("MotionBlur"), .widthTwips = 5650, .heightTwips = 6250,
     .rows = {{.slot = RowSlot::One, .label = "距离", .unit = "", .range = {1, 999}, .setting = "Distance",
               .setupDefault = 10, .factory = 10, .fill = Fill::TextFirst, .at = {10, 342}}},
     .angle = AngleSpec{.setupDefault = 0, .factory = 0}, .lastFilterName = RepeatName("MotionBlur"),
     .run = RunMotionBlur},
    {.key = "SurfaceBlur", .caption = DialogCaption("SurfaceBlur"), .widthTwips = 5650, .heightTwips = 6350,
     .rows = {{.slot = RowSlot::One, .label = "半径", .unit = "像素", .range = {1, 90}, .setting = "Radius",
               .setupDefault = 10, .factory = 5},
              {.slot = RowSlot::Two, .label = "阈值", .unit = "色阶", .range = {2, 255}, .setting = "Threshold",
               .setupDefault = 10, .factory = 15, .at = {10, 348}}},
     .lastFilterName = RepeatName("SurfaceBlur"), .run = RunSurfaceBlur},
    {.key = "FarBlur", .caption = DialogCaption("FarBlur"), .widthTwips = 5650, .heightTwips = 5650,
     .rows = {{.slot = RowSlot::One, .label = "半径", .unit = "像素", .range = {1, 250}, .rangeArgb = Range{1, 180},
               .setting = "Radius", .setupDefault = 10, .factory = 10, .fill = Fill::TextFirst}},
     .lastFilterName = RepeatName("FarBlur"), .run = RunFarBlur},
    {.key = "Unfocus", .caption = DialogCaption("Unfocus"), .widthTwips = 5650, .heightTwips = 5650,
     .rows = {{.slot = RowSlot::One, .label = "半径", .unit = "像素", .range = {1, 20}, .setting = "Radius",
               .setupDefault = 5, .factory = 5, .fill = Fill::TextFirst}},
     .lastFilterName = RepeatName("Unfocus"), .run = RunUnfocus},
};
// Both checks run in the compiler, so an entry they refuse never reaches a running dialog.
static_assert(CheckEntries(kBlur) && NamesOfOwnKeys(kBlur));

}  // namespace

// The span covers the entries in the order written above and stays valid throughout the program.
std::span<const FilterEntry> Blur() { return kBlur; }

}  // namespace filterui::families
