/*
 * Offers a small constant table of neighbourhood filters and links each dialog to its CImage
 * operation. The radius rows and the runs for the smallest and largest values are shared pieces
 * that are not defined here; the other two runs are local.
 */
#include "filterui/catalogue_captions.h"
#include "filterui/catalogue_families.h"
#include "filterui/catalogue_plain_rows.h"
#include "image/cimage.h"

// The other filters with a dialog: high pass, the smallest and largest values, the local
// deviation.
namespace filterui::families {

namespace {

bool RunHighPass(CImage& img, const FilterInputs& in) {
  // A modifiable copy for the call; the inputs themselves are const.
  int32_t radius = in.S1;
  return img.HighPass(radius);
}
bool RunMeanSquareError(CImage& img, const FilterInputs& in) { return img.ShowMeanSquareError(in.S1); }

// HighPass has a second, smaller limit in rangeArgb, 180 against 250, so a change of its range
// concerns both.
constexpr FilterEntry kOther[] = {
    {.key = "HighPass", .caption = DialogCaption("HighPass"), .widthTwips = 5650, .heightTwips = 5650,
     .rows = {{.slot = RowSlot::One, .label = "半径", .unit = "像素", .range = {1, 250}, .rangeArgb = Range{1, 180},
               .setting = "Radius", .setupDefault = 10, .factory = 10, .fill = Fill::TextFirst}},
     .lastFilterName = RepeatName("HighPass"), .run = RunHighPass},
    {.key = "MinFilter", .caption = DialogCaption("MinFilter"), .widthTwips = 5650, .heightTwips = 6350,
     .rows = {kRadiusXRow, kRadiusYRow}, .lastFilterName = RepeatName("MinFilter"), .run = RunMinFilter},
    {.key = "MaxFilter", .caption = DialogCaption("MaxFilter"), .widthTwips = 5650, .heightTwips = 6350,
     .rows = {kRadiusXRow, kRadiusYRow}, .lastFilterName = RepeatName("MaxFilter"), .run = RunMaxFilter},
    {.key = "ShowMeanSquareError", .caption = DialogCaption("ShowMeanSquareError"), .widthTwips = 5650,
     .heightTwips = 5650,
     .rows = {Row(RowSlot::One, "半径", "像素", {1, 100}, "Radius", 5, 5, Fill::TextFirst)},
     .lastFilterName = RepeatName("ShowMeanSquareError"), .run = RunMeanSquareError},
};
// A wrong name or a malformed entry is caught while compiling.
static_assert(CheckEntries(kOther) && NamesOfOwnKeys(kOther));

}  // namespace

// The span refers to static storage and may be kept.
std::span<const FilterEntry> Other() { return kOther; }

}  // namespace filterui::families
