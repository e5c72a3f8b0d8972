/*
 * Describes the pixelate dialogs in a constant table and converts their whole-number rows to the
 * units the CImage operations take. The dialogs deal in integers, so each run does its own scaling
 * just before the call. The two cell filters share their size row, shape choice and panel places,
 * but have different limits and defaults for the rest.
 */
#include "filterui/catalogue_captions.h"
#include "filterui/catalogue_families.h"
#include "image/cimage.h"

// The pixelate filters. An entry without a run shows the image unchanged.
namespace filterui::families {

namespace {

// One cell size and one gap for both directions; the ticked box paints the gaps with
// the foreground colour (fill mode 0).
bool RunMosaic(CImage& img, const FilterInputs& in) {
  // The tick and the stored text agree with the mode: a stored "0" shows as ticked and gives 0
  // here, a stored "1" shows as clear and gives 1.
  const int32_t fillMode = in.Checked("ChkMasic") ? 0 : 1;
  const COLORREF fore = in.ForeColor;
  // S1 serves as width and height, S2 as both gaps. With the defaults 4 and 0 the call starts
  // Mosaic(4, 4, 0, 0, ...).
  return img.Mosaic(in.S1, in.S1, in.S2, in.S2, fillMode, fore);
}

// The cell runs take their percent rows as fractions, the cubism its saturation in
// tenths, and the panes and dots the current background colour.
bool RunFragment(CImage& img, const FilterInputs& in) { return img.Fragment(in.S1, in.S2, in.Angle); }
// The divisor is a double, so the tenths survive: 50 gives 5.0 and 55 gives 5.5, where an integer
// division would give 5.
bool RunCubism(CImage& img, const FilterInputs& in) { return img.Cubism(in.S1, in.S2 / 10.0); }
// The dot radius has its own field because it comes from a separate box, which leaves S1 to S3 for
// the cyan, magenta and yellow angles in that order.
bool RunColorHalftone(CImage& img, const FilterInputs& in) { return img.ColorHalftone(in.DotRadius, in.S1, in.S2, in.S3); }
bool RunStainedGlass(CImage& img, const FilterInputs& in) {
  // Dividing by 100.0 keeps the fraction: the default edge of 10 becomes 0.1. An integer division
  // would turn every percentage below 100 into 0.
  return img.StainedGlass(in.S1, in.S2 / 100.0, in.S3 / 100.0, in.Angle, in.Checked("ChkFadeEdge"),
                          in.Option("CellGridType"), int32_t(in.BackColor));
}
// Takes its arguments in the same order as the stained glass run, but S3 is the fuzziness here.
// Both percent rows end at 50, so neither fraction exceeds 0.5.
bool RunPointillize(CImage& img, const FilterInputs& in) {
  return img.Pointillize(in.S1, in.S2 / 100.0, in.S3 / 100.0, in.Angle, in.Checked("ChkFadeEdge"),
                         in.Option("CellGridType"), int32_t(in.BackColor));
}

// Row positions for dialogs without an angle panel; those with one use kUnderAngle below.
constexpr Pos kRowTwoAt = {10, 348}, kRowThreeAt = {10, 394};
// The three rows under the angle panel.
constexpr Pos kUnderAngle[] = {{10, 342}, {10, 387}, {10, 435}};

// The cell shape follows the button shown: a stored shape no button has gives the
// hexagons the panel shows, also to the run.
constexpr OptionSpec kCellShape = {.group = Group::Crystal, .setting = "GridType", .setupDefault = 2, .factory = 2,
                                   .mirror = Mirror::CrystalGridType};
// The entries copy these one by one, since an array member can't be initialised from a whole
// array. A third place added here would not reach the dialogs until both entries name it.
constexpr Place kCellPlaces[] = {{Control::ChkFadeEdge, {282, 110}}, {Control::CrystalPanel, {280, 144}}};
// The cell size of the Crystallize and Pointillize dialogs; it takes the first position under the
// angle panel, so it suits entries that have one.
constexpr RowSpec kCellSizeRow = {.slot = RowSlot::One, .label = "晶格大小", .unit = "像素", .range = {5, 200},
                                  .setting = "CellSize", .setupDefault = 32, .factory = 32, .at = kUnderAngle[0]};

// Set-up and reset differ in Pointillize: the fuzziness is set up as 10 and reset to 0, the faded
// edge is set up clear and reset to ticked. In Crystallize both values agree. Crystallize runs the
// stained glass operation, so its key doesn't lead to a CImage method of that name. The mosaic's
// settings are called CellWidth and GapX, yet each serves both directions. Renaming a setting
// would lose touch with values already stored under the old name.
constexpr FilterEntry kPixelate[] = {
    {.key = "Fragment", .caption = DialogCaption("Fragment"), .widthTwips = 5650, .heightTwips = 7000,
     .rows = {{.slot = RowSlot::One, .label = "碎片数", .unit = "", .range = {2, 50}, .setting = "Fragments",
               .setupDefault = 4, .factory = 4, .at = kUnderAngle[0]},
              {.slot = RowSlot::Two, .label = "距离", .unit = "", .range = {0, 100}, .setting = "Distance",
               .setupDefault = 8, .factory = 8, .at = kUnderAngle[1]}},
     .angle = AngleSpec{.setupDefault = 0, .factory = 0}, .lastFilterName = RepeatName("Fragment"), .run = RunFragment},
    // "用前景色填充间隙" is kept inverted: "0" ticked, "1" clear.
    {.key = "Mosaic", .caption = DialogCaption("Mosaic"), .widthTwips = 5650, .heightTwips = 6800,
     .rows = {{.slot = RowSlot::One, .label = "半径", .unit = "像素", .range = {2, 200}, .setting = "CellWidth",
               .setupDefault = 4, .factory = 4},
              {.slot = RowSlot::Two, .label = "间隙", .unit = "像素", .range = {0, 100}, .setting = "GapX",
               .setupDefault = 0, .factory = 0, .at = kRowTwoAt}},
     .checks = {{.box = Check::Masic, .setting = "FillMode", .form = Stored::TickInverted01, .setupDefault = 0,
                 .factory = 0}},
     .places = {{Control::ChkMasic, {8, 394}}}, .lastFilterName = RepeatName("Mosaic"), .run = RunMosaic},
    {.key = "Cubism", .caption = DialogCaption("Cubism"), .widthTwips = 5650, .heightTwips = 6350,
     .rows = {{.slot = RowSlot::One, .label = "方块大小", .unit = "像素", .range = {1, 100}, .setting = "TileSize",
               .setupDefault = 5, .factory = 5},
              {.slot = RowSlot::Two, .label = "方块饱和度", .unit = "", .range = {0, 100}, .setting = "TileSaturation",
               .setupDefault = 50, .factory = 50, .at = kRowTwoAt}},
     .lastFilterName = RepeatName("Cubism"), .run = RunCubism},
    {.key = "Crystallize", .caption = DialogCaption("Crystallize"), .widthTwips = 5750, .heightTwips = 7700,
     .rows = {kCellSizeRow,
              {.slot = RowSlot::Two, .label = "边缘", .unit = "%", .range = {1, 100}, .setting = "EdgeThickNess",
               .setupDefault = 10, .factory = 10, .at = kUnderAngle[1]},
              {.slot = RowSlot::Three, .label = "变形", .unit = "%", .range = {0, 100}, .setting = "RandomNess",
               .setupDefault = 0, .factory = 0, .at = kUnderAngle[2]}},
     .angle = AngleSpec{.setupDefault = 0, .factory = 0}, .options = {kCellShape},
     .checks = {{.box = Check::FadeEdge, .setting = "FadeEdge", .setupDefault = 1, .factory = 1}},
     .places = {kCellPlaces[0], kCellPlaces[1]}, .lastFilterName = RepeatName("Crystallize"), .run = RunStainedGlass},
    {.key = "Pointillize", .caption = DialogCaption("Pointillize"), .widthTwips = 5750, .heightTwips = 7700,
     .rows = {kCellSizeRow,
              {.slot = RowSlot::Two, .label = "边缘", .unit = "%", .range = {1, 50}, .setting = "EdgeThickNess",
               .setupDefault = 10, .factory = 10, .at = kUnderAngle[1]},
              {.slot = RowSlot::Three, .label = "模糊度", .unit = "%", .range = {0, 50}, .setting = "FuzzyNess",
               .setupDefault = 10, .factory = 0, .at = kUnderAngle[2]}},
     .angle = AngleSpec{.setupDefault = 0, .factory = 0}, .options = {kCellShape},
     .checks = {{.box = Check::FadeEdge, .setting = "FadeEdge", .setupDefault = 0, .factory = 1}},
     .places = {kCellPlaces[0], kCellPlaces[1]}, .lastFilterName = RepeatName("Pointillize"), .run = RunPointillize},
    // The dot radius is a box without a slider; a stored text it refuses gives 8.
    {.key = "ColorHalftone", .caption = DialogCaption("ColorHalftone"), .widthTwips = 5750, .heightTwips = 7100,
     .rows = {{.slot = RowSlot::One, .label = "Cyan网角", .unit = "", .range = {0, 360},
               .setting = "CyanScreenAngle", .setupDefault = 108, .factory = 108},
              {.slot = RowSlot::Two, .label = "Magenta网角", .unit = "", .range = {0, 360},
               .setting = "MagentaScreenAngle", .setupDefault = 162, .factory = 162, .at = kRowTwoAt},
              {.slot = RowSlot::Three, .label = "Yellow网角", .unit = "", .range = {0, 360},
               .setting = "YellowScreenAngle", .setupDefault = 90, .factory = 90, .at = kRowThreeAt}},
     .places = {{Control::DotRadiusPanel, {280, 112}}}, .dotRadiusDefault = 8, .dotRadiusFactory = 8,
     .lastFilterName = RepeatName("ColorHalftone"), .run = RunColorHalftone},
};
// Every entry must pass both checks, or the build stops. This includes the shared rows and
// choices, since they are part of the entries by then.
static_assert(CheckEntries(kPixelate) && NamesOfOwnKeys(kPixelate));

}  // namespace

// The table is constant and static, so the view can be held without copying the entries.
std::span<const FilterEntry> Pixelate() { return kPixelate; }

}  // namespace filterui::families
