/*
 * Sets up five sketch dialogs and turns their values into the arguments of the CImage operations.
 * The table gives ranges, defaults and places, and the run functions bridge the differences
 * between what a row shows and what an operation counts in. Sketch exposes the table, which
 * FilterCatalogue copies whole, in this order.
 */
#include "filterui/catalogue_captions.h"
#include "filterui/catalogue_families.h"
#include "image/cimage.h"

// The sketch filters. The operations write clamped values back into their arguments,
// so each run hands them copies.
namespace filterui::families {

namespace {

// The smear's style is its button, 0 to 2; with none of them chosen, the line (3).
bool RunSmearIt(CImage& img, const FilterInputs& in) {
  const int32_t chosen = in.Option("OptSmear");
  // Button 1 goes through as 1, while 3, -1 or a stray 7 all give 3, so the operation gets a style
  // from 0 to 3 whatever the option holds.
  int32_t amount = in.S1, distance = in.S2, smear = chosen >= 0 && chosen <= 2 ? chosen : 3, angle = in.Angle;
  return img.SmearIt(amount, distance, smear, angle);
}
bool RunPencilSketch(CImage& img, const FilterInputs& in) {
  // The range row is signed, -20 to 20 with 0 in the middle, so it must stay a signed number on
  // its way.
  int32_t tip = in.S1, range = in.S2;
  return img.PencilSketch(tip, range);
}
bool RunInkSketch(CImage& img, const FilterInputs& in) {
  // Both rows run from 0 to 100, so swapped arguments would compile and pass every range check;
  // only the order here keeps outline and colouring apart.
  int32_t outline = in.S1, coloring = in.S2;
  return img.InkSketch(outline, coloring);
}
bool RunDream(CImage& img, const FilterInputs& in) {
  // The copy is needed even for a single value: `in` is const, so its field could not bind to a
  // parameter that is written back.
  int32_t radius = in.S1;
  return img.Dream(radius);
}
// The detail row counts from one below the radius, the dark row in halves of the threshold.
bool RunPhotoCopy(CImage& img, const FilterInputs& in) {
  // The defaults 15 and 10 arrive as 16 and 20, and the full ranges of 1 to 50 as 2 to 51 and 2 to
  // 100. The background colour goes before the foreground colour.
  return img.PhotoCopy(in.S1 + 1, in.S2 * 2, in.BackColor, in.ForeColor);
}

// One row height (46) below the default place of row one, 302, so the two rows meet without
// overlapping.
constexpr Pos kRowTwoAt = {10, 348};

// The first default applies when nothing is stored, the factory value on the Alt reset, and they
// may differ: the smear distance starts at 32 but resets to 50. The smear panel leaves little room
// to move: it ends at 280 + 89 = 369, and a width of 5650 twips gives 376 - 6 = 370 pixels.
constexpr FilterEntry kSketch[] = {
    // The smear style sets the ranges of both rows before their values are read.
    {.key = "SmearIt", .caption = DialogCaption("SmearIt"), .widthTwips = 5650, .heightTwips = 7000,
     .rows = {{.slot = RowSlot::One, .label = "数量", .unit = "", .range = {2, 2000}, .setting = "Amount",
               .setupDefault = 100, .factory = 100, .at = {10, 342}},
              {.slot = RowSlot::Two, .label = "距离", .unit = "", .range = {1, 200}, .setting = "Distance",
               .setupDefault = 32, .factory = 50, .at = {10, 387}}},
     .angle = AngleSpec{.setupDefault = 0, .factory = 45},
     .options = {{.group = Group::Smear, .setting = "SmearType", .factory = 0}},
     .places = {{Control::SmearPanel, {280, 110}}}, .hook = Hook::SmearRanges, .lastFilterName = RepeatName("SmearIt"),
     .run = RunSmearIt},
    {.key = "PencilSketch", .caption = DialogCaption("PencilSketch"), .widthTwips = 5650, .heightTwips = 6350,
     .rows = {{.slot = RowSlot::One, .label = "铅笔尖尺寸", .unit = "", .range = {1, 20}, .setting = "PencilTipSize",
               .setupDefault = 2, .factory = 2},
              {.slot = RowSlot::Two, .label = "范围", .unit = "", .range = {-20, 20}, .setting = "Range",
               .setupDefault = 0, .factory = 0, .at = kRowTwoAt}},
     .lastFilterName = RepeatName("PencilSketch"), .run = RunPencilSketch},
    {.key = "Dream", .caption = DialogCaption("Dream"), .widthTwips = 5650, .heightTwips = 5650,
     .rows = {{.slot = RowSlot::One, .label = "焦点", .unit = "", .range = {1, 100}, .setting = "Radius",
               .setupDefault = 15, .factory = 15}},
     .lastFilterName = RepeatName("Dream"), .run = RunDream},
    {.key = "InkSketch", .caption = DialogCaption("InkSketch"), .widthTwips = 5650, .heightTwips = 6350,
     .rows = {{.slot = RowSlot::One, .label = "轮廓", .unit = "", .range = {0, 100}, .setting = "InkOutline",
               .setupDefault = 10, .factory = 10},
              {.slot = RowSlot::Two, .label = "色彩", .unit = "", .range = {0, 100}, .setting = "Coloring",
               .setupDefault = 10, .factory = 10, .at = kRowTwoAt}},
     .lastFilterName = RepeatName("InkSketch"), .run = RunInkSketch},
    {.key = "PhotoCopy", .caption = DialogCaption("PhotoCopy"), .widthTwips = 5650, .heightTwips = 6350,
     .rows = {{.slot = RowSlot::One, .label = "细节", .unit = "", .range = {1, 50}, .setting = "Radius",
               .setupDefault = 15, .factory = 15},
              {.slot = RowSlot::Two, .label = "暗部", .unit = "", .range = {1, 50}, .setting = "Threshold",
               .setupDefault = 10, .factory = 5, .at = kRowTwoAt}},
     .lastFilterName = RepeatName("PhotoCopy"), .run = RunPhotoCopy},
};
static_assert(CheckEntries(kSketch) && NamesOfOwnKeys(kSketch));

}  // namespace

std::span<const FilterEntry> Sketch() { return kSketch; }

}  // namespace filterui::families
