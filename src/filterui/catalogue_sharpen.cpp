/*
 * Describes the two sharpening dialogs as table entries and connects each to its CImage operation.
 * The row values arrive in S1 to S3 in slot order, so a change of slots in the table must be
 * matched in the run function.
 */
#include "filterui/catalogue_captions.h"
#include "filterui/catalogue_families.h"
#include "image/cimage.h"

// The two sharpen filters with parameters; the plain ones run without a dialog.
namespace filterui::families {

namespace {

bool RunSharpByHistGram(CImage& img, const FilterInputs& in) { return img.SharpByHistGram(in.S1); }
bool RunUnsharpMask(CImage& img, const FilterInputs& in) {
  int32_t amount = in.S1, radius = in.S2, threshold = in.S3;
  return img.UnsharpMask(amount, radius, threshold);
}

// Both entries store a "Radius", but an entry without a section uses its key as one, so the two
// values stay apart. On 32-bit ARGB images the unsharp radius ends at 180 instead of 250, as
// RowParam also reports it.
constexpr FilterEntry kSharpen[] = {
    // The radius box keeps the text it was given; the slider holds what it can.
    {.key = "SharpByHistGram", .caption = DialogCaption("SharpByHistGram"), .widthTwips = 5650, .heightTwips = 5650,
     .rows = {{.slot = RowSlot::One, .label = "半径", .unit = "", .range = {1, 50}, .setting = "Radius",
               .setupDefault = 5, .factory = 5, .fill = Fill::TextFirst}},
     .lastFilterName = RepeatName("SharpByHistGram"), .run = RunSharpByHistGram},
    {.key = "UnsharpMask", .caption = DialogCaption("UnsharpMask"), .widthTwips = 5750, .heightTwips = 7100,
     .rows = {{.slot = RowSlot::One, .label = "数量", .unit = "", .range = {1, 500}, .setting = "Amount",
               .setupDefault = 50, .factory = 50},
              {.slot = RowSlot::Two, .label = "半径", .unit = "像素", .range = {1, 250}, .rangeArgb = Range{1, 180},
               .setting = "Radius", .setupDefault = 1, .factory = 1, .at = {10, 348}},
              {.slot = RowSlot::Three, .label = "阈值", .unit = "色阶", .range = {0, 255}, .setting = "Threshold",
               .setupDefault = 0, .factory = 0, .at = {10, 394}}},
     .lastFilterName = RepeatName("UnsharpMask"), .run = RunUnsharpMask},
};
// A reversed range, the ARGB one included, stops the build here; a default outside its range does
// not.
static_assert(CheckEntries(kSharpen) && NamesOfOwnKeys(kSharpen));

}  // namespace

std::span<const FilterEntry> Sharpen() { return kSharpen; }

}  // namespace filterui::families
