/*
 * Holds the set-up of eight stylizing dialogs and the functions that carry their values to the
 * CImage operations. Angles and option buttons need the most care on that way: some operations
 * take a signed angle and others the dial's own number, and button indices are reduced to what the
 * operation expects. Emboss and Relief share their angle and height constants, so a change to
 * these reaches both dialogs. Stylize returns the table for FilterCatalogue to copy.
 */
#include "filterui/catalogue_captions.h"
#include "filterui/catalogue_families.h"
#include "image/cimage.h"

namespace filterui::families {

namespace {

// The emboss sampling holds its direction to -180..180: a dial at 270 is -90 there.
bool RunEmboss(CImage& img, const FilterInputs& in) {
  return img.Emboss(FilterArgs::SignedAngle(in.Angle), in.S1, in.S2);
}
// Takes the same signed direction as the emboss, so one dial position means the same angle to both
// operations.
bool RunRelief(CImage& img, const FilterInputs& in) { return img.Relief(FilterArgs::SignedAngle(in.Angle), in.S1); }
// The dial's number goes on as it is here, without the signed conversion of the emboss and the
// relief.
bool RunEdgeDetectEffects(CImage& img, const FilterInputs& in) { return img.EdgeDetectEffects(in.Angle); }
bool RunOutLine(CImage& img, const FilterInputs& in) { return img.OutLine(in.S1, in.S2); }
// The angle stands between the radius and the two percent rows, so the arguments do not follow the
// row order without a break.
bool RunTiltShift(CImage& img, const FilterInputs& in) { return img.TiltShift(in.S1, in.Angle, in.S2, in.S3); }
// Reads the field that mirrors the button group, not the group itself; the table entry must keep
// its mirror for the two to agree.
bool RunSplash(CImage& img, const FilterInputs& in) { return img.Splash(in.S1, in.Option("SplashMode")); }
// The edge buttons in order, "两者皆有" also when none is selected.
bool RunWind(CImage& img, const FilterInputs& in) {
  // An index of -1, for no button, falls outside 0 and 1 and so becomes 2 in the call below.
  const int32_t edge = in.Option("OptWindEdge");
  // Type and direction are groups of two buttons and are each reduced by SecondChosen; the edge
  // group has three, so its index is passed on as a number.
  return img.Wind(FilterArgs::SecondChosen(in.Option("OptWindType")), in.S1, in.S2,
                  FilterArgs::SecondChosen(in.Option("OptWindDirection")), edge == 0 || edge == 1 ? edge : 2);
}
bool RunNeon(CImage& img, const FilterInputs& in) { return img.Neon(in.S1, in.S2); }

// Shared by two entries, but only as a default: each stores its "Angle" in the section of its own
// key.
constexpr AngleSpec kLightAngle = {.setupDefault = 135, .factory = 135};
// The angle panel stands at 300 and is 37 high, so it ends at 337; the row therefore starts at 342
// instead of the usual 302.
constexpr RowSpec kHeightRow = {.slot = RowSlot::One, .label = "高度", .unit = "像素", .range = {1, 100},
                                .setting = "Radius", .setupDefault = 3, .factory = 3, .at = {10, 342}};

// Relief rebuilds the shared height row by position, only to fill the text box first. Its values
// must follow the field order of RowSpec, with {} for the ARGB range and the repeat default; a
// field added in the middle of RowSpec would shift them. EdgeDetectEffects has no rows, so its
// angle panel moves down two pixels to the first row's place at 302.
constexpr FilterEntry kStylize[] = {
    // The dialog bears the menu's and the operation's name.
    {.key = "Emboss", .caption = DialogCaption("Emboss"), .widthTwips = 5650, .heightTwips = 7000, .rows = {kHeightRow,
              {.slot = RowSlot::Two, .label = "数量", .unit = "%", .range = {1, 500}, .setting = "Amount",
               .setupDefault = 100, .factory = 100, .at = {10, 387}}},
     .angle = kLightAngle, .lastFilterName = RepeatName("Emboss"), .run = RunEmboss},
    {.key = "Relief", .caption = DialogCaption("Relief"), .widthTwips = 5650, .heightTwips = 6250,
     .rows = {RowSpec{kHeightRow.slot, kHeightRow.label, kHeightRow.unit, kHeightRow.range, {}, kHeightRow.setting,
                      kHeightRow.setupDefault, kHeightRow.factory, {}, Fill::TextFirst, kHeightRow.at}},
     .angle = kLightAngle, .lastFilterName = RepeatName("Relief"), .run = RunRelief},
    // The mode the run takes follows the button shown, so no stored number outside the
    // four modes reaches the operation.
    {.key = "Splash", .caption = DialogCaption("Splash"), .widthTwips = 5650, .heightTwips = 5650,
     .rows = {{.slot = RowSlot::One, .label = "数量", .unit = "像素", .range = {1, 100}, .setting = "Radius",
               .setupDefault = 5, .factory = 5}},
     .options = {{.group = Group::Splash, .setting = "SplashMode", .factory = 0, .mirror = Mirror::SplashMode}},
     .places = {{Control::SplashPanel, {277, 110}}}, .lastFilterName = RepeatName("Splash"), .run = RunSplash},
    {.key = "EdgeDetectEffects", .caption = DialogCaption("EdgeDetectEffects"), .widthTwips = 5650, .heightTwips = 5650,
     .angle = AngleSpec{.setupDefault = 45, .factory = 45, .at = {10, 302}},
     .lastFilterName = RepeatName("EdgeDetectEffects"),
     .run = RunEdgeDetectEffects},
    {.key = "Wind", .caption = DialogCaption("Wind"), .widthTwips = 5750, .heightTwips = 6350,
     .rows = {{.slot = RowSlot::One, .label = "阈值", .unit = "", .range = {0, 50}, .setting = "Threshold",
               .setupDefault = 10, .factory = 10},
              {.slot = RowSlot::Two, .label = "力度", .unit = "", .range = {0, 100}, .setting = "Strength",
               .setupDefault = 10, .factory = 10, .at = {10, 348}}},
     .options = {{.group = Group::WindType, .setting = "Type", .factory = 0},
                 {.group = Group::WindDirection, .setting = "Direction", .factory = 0},
                 {.group = Group::WindEdge, .setting = "Edge", .factory = 0}},
     .places = {{Control::WindPanel, {282, 116}}}, .lastFilterName = RepeatName("Wind"), .run = RunWind},
    {.key = "OutLine", .caption = DialogCaption("OutLine"), .widthTwips = 5650, .heightTwips = 6350,
     .rows = {{.slot = RowSlot::One, .label = "厚度", .unit = "", .range = {1, 20}, .setting = "Thickness",
               .setupDefault = 3, .factory = 3},
              {.slot = RowSlot::Two, .label = "强度", .unit = "", .range = {0, 100}, .setting = "Intensity",
               .setupDefault = 50, .factory = 50, .at = {10, 348}}},
     .lastFilterName = RepeatName("OutLine"), .run = RunOutLine},
    {.key = "TiltShift", .caption = DialogCaption("TiltShift"), .widthTwips = 5750, .heightTwips = 7700,
     .rows = {{.slot = RowSlot::One, .label = "半径", .unit = "", .range = {1, 250}, .rangeArgb = Range{1, 180},
               .setting = "Radius", .setupDefault = 10, .factory = 10, .at = {10, 342}},
              {.slot = RowSlot::Two, .label = "比例", .unit = "%", .range = {1, 50}, .setting = "Range",
               .setupDefault = 10, .factory = 10, .at = {10, 387}},
              {.slot = RowSlot::Three, .label = "偏移", .unit = "%", .range = {-50, 50}, .setting = "Offset",
               .setupDefault = 0, .factory = 0, .at = {10, 435}}},
     .angle = AngleSpec{.setupDefault = 45, .factory = 45}, .lastFilterName = RepeatName("TiltShift"),
     .run = RunTiltShift},
    {.key = "Neon", .caption = DialogCaption("Neon"), .widthTwips = 5650, .heightTwips = 6350,
     .rows = {{.slot = RowSlot::One, .label = "半径", .unit = "", .range = {1, 100}, .setting = "Radius",
               .setupDefault = 10, .factory = 10},
              {.slot = RowSlot::Two, .label = "数量", .unit = "", .range = {0, 100}, .setting = "Amount",
               .setupDefault = 10, .factory = 10, .at = {10, 348}}},
     .lastFilterName = RepeatName("Neon"), .run = RunNeon},
};
// The check also refuses two option specs of one group in an entry, which matters for Wind with
// its three groups, and any panel that leaves the client area: the wind panel ends at 282 + 92 =
// 374 of 377 pixels.
static_assert(CheckEntries(kStylize) && NamesOfOwnKeys(kStylize));

}  // namespace

std::span<const FilterEntry> Stylize() { return kStylize; }

}  // namespace filterui::families
