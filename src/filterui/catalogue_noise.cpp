/*
 * Describes the noise dialogs in a constant table and passes their values to the matching CImage
 * operations. Each run reads the rows by slot number, and the noise run also reads a button group
 * and a tick box by control name. The entries take their names from the common caption table and
 * are checked against it while compiling.
 */
#include "filterui/catalogue_captions.h"
#include "filterui/catalogue_families.h"
#include "image/cimage.h"

namespace filterui::families {

namespace {

// Any button but the first is the Gaussian spread.
bool RunAddNoise(CImage& img, const FilterInputs& in) {
  // The index is folded to two values, so AddNoise receives 0 or 1 whatever the group answers: 0
  // stays 0, and 1, 2 or -1 all give 1.
  return img.AddNoise(in.S1, in.Option("OptNoise") == 0 ? 0 : 1, in.Checked("ChkHomochromy"));
}
bool RunReduceNoise(CImage& img, const FilterInputs& in) { return img.ReduceNoise(in.S1, in.S2); }
// S2 is a percentile from 1 to 100, with 50 as the default, and not a second radius as in the
// smallest and largest value filters.
bool RunMedian(CImage& img, const FilterInputs& in) { return img.Median(in.S1, in.S2); }
bool RunRemoveRedEye(CImage& img, const FilterInputs& in) {
  // Local copies for the call, so the const inputs keep what the dialog read.
  int32_t tolerence = in.S1, saturation = in.S2;
  return img.RemoveRedEye(tolerence, saturation);
}

// Shared by the noise reduction and the median, so both start and reset at 5 pixels. It names no
// position and takes the default one of RowSpec.
constexpr RowSpec kRadiusRow = {.slot = RowSlot::One, .label = "半径", .unit = "像素", .range = {1, 50},
                                .setting = "Radius", .setupDefault = 5, .factory = 5};

constexpr FilterEntry kNoise[] = {
    // "单色" is kept as a truth word; the reader takes the tick in any of its stored forms.
    {.key = "AddNoise", .caption = DialogCaption("AddNoise"), .widthTwips = 5650, .heightTwips = 7050,
     .rows = {{.slot = RowSlot::One, .label = "数量", .unit = "%", .range = {1, 400}, .setting = "Amount",
               .setupDefault = 12, .factory = 12}},
     .options = {{.group = Group::Noise, .setting = "Type", .factory = 0}},
     .checks = {{.box = Check::Homochromy, .setting = "Homochromy", .form = Stored::TickTruthText, .setupDefault = 0,
                 .factory = 0, .disabledOnGray = true}},
     .places = {{Control::NoisePanel, {6, 350}}, {Control::ChkHomochromy, {8, 415}}},
     .lastFilterName = RepeatName("AddNoise"), .run = RunAddNoise},
    {.key = "ReduceNoise", .caption = DialogCaption("ReduceNoise"), .widthTwips = 5650, .heightTwips = 6350,
     .rows = {kRadiusRow,
              {.slot = RowSlot::Two, .label = "强度", .unit = "", .range = {1, 200}, .setting = "Strength",
               .setupDefault = 50, .factory = 50, .at = {10, 348}}},
     .lastFilterName = RepeatName("ReduceNoise"), .run = RunReduceNoise},
    {.key = "Median", .caption = DialogCaption("Median"), .widthTwips = 5650, .heightTwips = 6350, .rows = {kRadiusRow,
              {.slot = RowSlot::Two, .label = "百分比", .unit = "", .range = {1, 100}, .setting = "Percentile",
               .setupDefault = 50, .factory = 50, .at = {10, 348}}},
     .lastFilterName = RepeatName("Median"), .run = RunMedian},
    {.key = "RemoveRedEye", .caption = DialogCaption("RemoveRedEye"), .widthTwips = 5650, .heightTwips = 6350,
     .rows = {{.slot = RowSlot::One, .label = "容限", .unit = "", .range = {0, 100}, .setting = "Tolerence",
               .setupDefault = 5, .factory = 5},
              {.slot = RowSlot::Two, .label = "饱和度", .unit = "", .range = {0, 100}, .setting = "NewSaturation",
               .setupDefault = 10, .factory = 10, .at = {10, 348}}},
     .lastFilterName = RepeatName("RemoveRedEye"), .run = RunRemoveRedEye},
};
// Runs on the finished table, so an entry with another key's caption or repeat name stops the
// build.
static_assert(CheckEntries(kNoise) && NamesOfOwnKeys(kNoise));

}  // namespace

// A view of static data; it needs no release and doesn't go stale.
std::span<const FilterEntry> Noise() { return kNoise; }

}  // namespace filterui::families
