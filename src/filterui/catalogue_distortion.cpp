/*
 * Builds the constant table behind the distortion dialogs. Each entry describes one dialog (size,
 * value rows, angle, choices, panel places) and carries the function that applies it to an image.
 * That function takes the values read from the dialog and hands them to one CImage operation,
 * returning its bool as it comes. S1, S2 and S3 belong to the rows in slots One, Two and Three, so
 * an entry's rows and its run must be changed together. The table is verified while compiling and
 * holds no changing state; Distortion() gives out a view of it.
 */
#include "filterui/catalogue_captions.h"
#include "filterui/catalogue_families.h"

#include "image/cimage.h"

// The distortions. Those whose operations are not there yet carry no run, and the preview
// shows the image unchanged. The lens distortion takes its centre as
// FilterArgs::HalfScaleOffset (so that the effect sits under the cross), the polar
// inversion as FilterArgs::OffsetFromMiddle; the ripple takes the edge button's index,
// the polar inversion and the kaleidoscope FilterArgs::WrapEdgeFlag.
namespace filterui::families {

namespace {

// The centre goes to Wave as it stands, without the conversion that the lens distortion and the
// polar inversion need.
bool RunWave(CImage& img, const FilterInputs& in) {
  return img.Wave(in.S1, in.S2, in.Angle, in.Checked("ChkReflective"), in.CenterX, in.CenterY);
}
// The operation takes a truth value, not an index: button 0 gives true, any other answer gives
// false. This matches how the entry stores the choice, where a stored truth selects the first
// button, so a stored true reaches Polar as true again.
bool RunPolar(CImage& img, const FilterInputs& in) { return img.Polar(in.Angle, in.Option("OptPolar") == 0); }
// The angle control serves as the phase shift here, as the entry's label and setting say. The
// direction, wave and edge choices go in as plain button indexes, so reordering the buttons of
// those panels would change what Ripple receives.
bool RunRipple(CImage& img, const FilterInputs& in) {
  return img.Ripple(in.S1, in.S2, in.Angle, in.Option("OptDirection"), in.Option("OptWave"), in.Option("OptEdge"));
}
bool RunGlass(CImage& img, const FilterInputs& in) { return img.LookThroughGlass(in.S1, in.S2); }
// The direction passes through SecondChosen here, while the ripple hands on the raw index of the
// same button group. The two operations expect different arguments, so the calls can't be made
// alike.
bool RunShift(CImage& img, const FilterInputs& in) {
  return img.Shift(in.S1, FilterArgs::SecondChosen(in.Option("OptDirection")));
}
bool RunJumble(CImage& img, const FilterInputs& in) { return img.Jumble(in.S1, in.S2); }
bool RunPinch(CImage& img, const FilterInputs& in) { return img.Pinch(in.S1, in.CenterX, in.CenterY); }
bool RunTwist(CImage& img, const FilterInputs& in) { return img.Twist(in.S1, in.S2, in.CenterX, in.CenterY); }
// Each centre coordinate is converted with its own extent, x with the width and y with the height.
// Mixing them would go unnoticed on a square image and misplace the effect on others.
bool RunLensDistortion(CImage& img, const FilterInputs& in) {
  return img.LensDistortion(in.S1, in.S2, in.S3, FilterArgs::HalfScaleOffset(in.CenterX, in.Width),
                            FilterArgs::HalfScaleOffset(in.CenterY, in.Height), in.BackColor);
}
// The angle comes before the row values, unlike in Wave or Ripple. The arguments are plain
// numbers, so a wrong order would still compile.
bool RunTile(CImage& img, const FilterInputs& in) { return img.Tile(in.Angle, in.S1, in.S2); }
// S2 is the quality row, which runs from 1 to 5, and not a size. The centre offsets are again
// taken per axis, x from the width and y from the height.
bool RunPolarInversion(CImage& img, const FilterInputs& in) {
  return img.PolarInversion(in.S1, in.S2, FilterArgs::WrapEdgeFlag(in.Option("OptEdge")),
                            FilterArgs::OffsetFromMiddle(in.CenterX, in.Width),
                            FilterArgs::OffsetFromMiddle(in.CenterY, in.Height));
}
// The angle stands between the two row values: sides (S1), angle, radius (S2). The radius may be
// 0, which is also its default, while the sides start at 2.
bool RunKaleidoscope(CImage& img, const FilterInputs& in) {
  return img.Kaleidoscope(in.S1, in.Angle, in.S2, FilterArgs::WrapEdgeFlag(in.Option("OptEdge")), in.CenterX,
                          in.CenterY);
}

// Shared by the ripple, the polar inversion and the kaleidoscope, so a change here reaches all
// three dialogs. The reset selects button 0.
constexpr OptionSpec kEdgeOption = {.group = Group::Edge, .setting = "Edge", .factory = 0};

// The two sample rows of the glass and the jumble, which differ in settings and defaults.
constexpr RowSpec SampleRow(RowSlot slot, std::string_view setting, int32_t value, Pos at) {
  // The slot alone chooses the label: One reads as the horizontal sample, any other slot as the
  // vertical one. The value fills both the set-up default and the reset, so
  // SampleRow(RowSlot::One, "Hori", 20, ...) starts at 20 and resets to 20. The range of 1 to 200
  // pixels is the same for both filters.
  return {.slot = slot, .label = slot == RowSlot::One ? "水平取样" : "垂直取样", .unit = "像素", .range = {1, 200},
          .setting = setting, .setupDefault = value, .factory = value, .at = at};
}

// The set-up default and the factory value are separate: the polar angle is set up as 45 but reset
// to 0. Where an angle panel and value rows share a dialog, the rows move down to 342 and 387; a
// row without a position takes the default of RowSpec. The designated initialisers must keep the
// order in which the members are declared, or the table doesn't compile. An entry's key must also
// have a row in the table of filter names.
constexpr FilterEntry kDistortion[] = {
    {.key = "Wave", .caption = DialogCaption("Wave"), .widthTwips = 5650, .heightTwips = 7000,
     .rows = {{.slot = RowSlot::One, .label = "幅度", .unit = "", .range = {1, 100}, .setting = "Amplitude",
               .setupDefault = 10, .factory = 10, .at = {10, 342}},
              {.slot = RowSlot::Two, .label = "波长", .unit = "像素", .range = {1, 50}, .setting = "WaveLength",
               .setupDefault = 10, .factory = 10, .at = {10, 387}}},
     .angle = AngleSpec{.setupDefault = 0, .factory = 0},
     .checks = {{.box = Check::Reflective, .setting = "Reflective", .setupDefault = 0, .factory = 0}},
     .places = {{Control::ChkReflective, {282, 115}}}, .hasCenter = true, .lastFilterName = RepeatName("Wave"),
     .run = RunWave},
    {.key = "Ripple", .caption = DialogCaption("Ripple"), .widthTwips = 5650, .heightTwips = 7000,
     .rows = {{.slot = RowSlot::One, .label = "幅度", .unit = "", .range = {1, 200}, .setting = "Amplitude",
               .setupDefault = 5, .factory = 5, .at = {10, 342}},
              {.slot = RowSlot::Two, .label = "周期", .unit = "", .range = {1, 200}, .setting = "Period",
               .setupDefault = 20, .factory = 20, .at = {10, 387}}},
     .angle = AngleSpec{.label = "相移", .setting = "PhaseShift", .setupDefault = 0, .factory = 0},
     .options = {{.group = Group::Direction, .setting = "Orientation", .factory = 0},
                 {.group = Group::Wave, .setting = "WaveForm", .factory = 0},
                 kEdgeOption},
     .places = {{Control::DirectionPanel, {277, 110}}, {Control::WavePanel, {277, 185}},
                {Control::EdgePanel, {277, 260}}},
     .lastFilterName = RepeatName("Ripple"), .run = RunRipple},
    {.key = "LookThroughGlass", .caption = DialogCaption("LookThroughGlass"), .widthTwips = 5650, .heightTwips = 6350,
     .rows = {SampleRow(RowSlot::One, "SampleX", 10, {10, 302}), SampleRow(RowSlot::Two, "SampleY", 10, {10, 348})},
     .lastFilterName = RepeatName("LookThroughGlass"), .run = RunGlass},
    // The form selects neither direction: the stored truth, or its default, selects one.
    {.key = "Polar", .caption = DialogCaption("Polar"), .widthTwips = 5650, .heightTwips = 6500,
     .angle = AngleSpec{.setupDefault = 45, .factory = 0},
     .options = {{.group = Group::Polar, .setting = "R2P", .form = Stored::TruthSelectsFirst, .factory = 0}},
     .places = {{Control::PolarPanel, {10, 330}}}, .lastFilterName = RepeatName("Polar"), .run = RunPolar},
    {.key = "Pinch", .caption = DialogCaption("Pinch"), .widthTwips = 5650, .heightTwips = 5650,
     .rows = {{.slot = RowSlot::One, .label = "数量", .unit = "", .range = {-200, 200}, .setting = "Amount",
               .setupDefault = 45, .factory = 45}},
     .hasCenter = true, .lastFilterName = RepeatName("Pinch"), .run = RunPinch},
    {.key = "LensDistortion", .caption = DialogCaption("LensDistortion"), .widthTwips = 5750, .heightTwips = 7100,
     .rows = {{.slot = RowSlot::One, .label = "主要", .unit = "", .range = {-100, 100}, .setting = "Square",
               .setupDefault = 40, .factory = 40},
              {.slot = RowSlot::Two, .label = "边缘", .unit = "", .range = {-100, 100}, .setting = "Quad",
               .setupDefault = 30, .factory = 30, .at = {10, 348}},
              {.slot = RowSlot::Three, .label = "缩放", .unit = "", .range = {-100, 100}, .setting = "ScaleFactor",
               .setupDefault = 4, .factory = 4, .at = {10, 394}}},
     .hasCenter = true, .lastFilterName = RepeatName("LensDistortion"), .run = RunLensDistortion},
    {.key = "Twist", .caption = DialogCaption("Twist"), .widthTwips = 5650, .heightTwips = 6350,
     .rows = {{.slot = RowSlot::One, .label = "数量", .unit = "", .range = {-200, 200}, .setting = "Amount",
               .setupDefault = 30, .factory = 30},
              {.slot = RowSlot::Two, .label = "尺寸", .unit = "", .range = {1, 200}, .setting = "Size",
               .setupDefault = 100, .factory = 100, .at = {10, 348}}},
     .hasCenter = true, .lastFilterName = RepeatName("Twist"), .run = RunTwist},
    // OK names the filter as its menu item does.
    {.key = "Tile", .caption = DialogCaption("Tile"), .widthTwips = 5650, .heightTwips = 7000,
     .rows = {{.slot = RowSlot::One, .label = "瓷砖大小", .unit = "", .range = {1, 800}, .setting = "SquareSize",
               .setupDefault = 40, .factory = 40, .at = {10, 342}},
              {.slot = RowSlot::Two, .label = "曲率", .unit = "", .range = {-100, 100}, .setting = "Curvature",
               .setupDefault = 8, .factory = 8, .at = {10, 387}}},
     .angle = AngleSpec{.setupDefault = 30, .factory = 30}, .lastFilterName = RepeatName("Tile"), .run = RunTile},
    {.key = "PolarInversion", .caption = DialogCaption("PolarInversion"), .widthTwips = 5750, .heightTwips = 6350,
     .rows = {{.slot = RowSlot::One, .label = "数量", .unit = "", .range = {-200, 200}, .setting = "Amount",
               .setupDefault = 100, .factory = 100},
              {.slot = RowSlot::Two, .label = "质量", .unit = "", .range = {1, 5}, .setting = "Quality",
               .setupDefault = 2, .factory = 2, .at = {10, 348}}},
     .options = {kEdgeOption}, .places = {{Control::EdgePanel, {282, 116}}}, .hasCenter = true,
     .lastFilterName = RepeatName("PolarInversion"), .run = RunPolarInversion},
    {.key = "Shift", .caption = DialogCaption("Shift"), .widthTwips = 5650, .heightTwips = 5650,
     .rows = {{.slot = RowSlot::One, .label = "数量", .unit = "像素", .range = {1, 999}, .setting = "Amount",
               .setupDefault = 5, .factory = 5}},
     .options = {{.group = Group::Direction, .setting = "Direction", .factory = 0}},
     .places = {{Control::DirectionPanel, {277, 110}}}, .lastFilterName = RepeatName("Shift"), .run = RunShift},
    {.key = "Kaleidoscope", .caption = DialogCaption("Kaleidoscope"), .widthTwips = 5650, .heightTwips = 7000,
     .rows = {{.slot = RowSlot::One, .label = "边数", .unit = "", .range = {2, 200}, .setting = "Sides",
               .setupDefault = 5, .factory = 5, .fill = Fill::TextFirst, .at = {10, 342}},
              {.slot = RowSlot::Two, .label = "半径", .unit = "", .range = {0, 200}, .setting = "Radius",
               .setupDefault = 0, .factory = 0, .at = {10, 387}}},
     .angle = AngleSpec{.setupDefault = 45, .factory = 45}, .options = {kEdgeOption},
     .places = {{Control::EdgePanel, {277, 116}}}, .hasCenter = true, .lastFilterName = RepeatName("Kaleidoscope"),
     .run = RunKaleidoscope},
    {.key = "Jumble", .caption = DialogCaption("Jumble"), .widthTwips = 5650, .heightTwips = 6350,
     .rows = {SampleRow(RowSlot::One, "Hori", 20, {10, 302}), SampleRow(RowSlot::Two, "Vert", 20, {10, 348})},
     .lastFilterName = RepeatName("Jumble"), .run = RunJumble},
};
// Both checks run on the finished table, so a bad entry stops the build instead of appearing in a
// dialog. A Twist entry left with RepeatName("Pinch"), for instance, fails here unless both
// filters have the same repeat name.
static_assert(CheckEntries(kDistortion) && NamesOfOwnKeys(kDistortion));

}  // namespace

// The view refers to an array with static storage, so it stays valid while the program runs and
// the caller has nothing to free.
std::span<const FilterEntry> Distortion() { return kDistortion; }

}  // namespace filterui::families
