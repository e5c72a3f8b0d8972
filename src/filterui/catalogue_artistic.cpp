/*
 * Joins the artistic dialogs to their CImage operations. Each run function unpacks the inputs into
 * named local variables, makes one call and returns its bool; whatever the operation writes back
 * ends with those locals, so the dialog's own values stay as the user set them. The table pairs
 * every run with the rows, option groups, check boxes and panel places its dialog needs. A value
 * thus goes from a table row through the inputs to a local and on to the operation, and the order
 * of the slots has to match on both sides.
 */
#include "filterui/catalogue_captions.h"
#include "filterui/catalogue_families.h"

#include "image/cimage.h"

// The artistic filters. The operations write clamped values back into their arguments,
// so each run hands them copies.
namespace filterui::families {

namespace {

bool RunOilPainting(CImage& img, const FilterInputs& in) {
  // Slot One is the brush, 1 to 20, and slot Two the smoothness, 0 to 255. The defaults call the
  // operation with 3 and 100.
  int32_t brush = in.S1, smoothness = in.S2;
  return img.OilPainting(brush, smoothness);
}
bool RunSoftGlow(CImage& img, const FilterInputs& in) {
  int32_t radius = in.S1, brightness = in.S2, contrast = in.S3;
  return img.SoftGlow(radius, brightness, contrast);
}
bool RunSoftenPortrait(CImage& img, const FilterInputs& in) {
  int32_t softness = in.S1, lighting = in.S2, warmth = in.S3;
  return img.SoftenPortrait(softness, lighting, warmth);
}
bool RunIllusion(CImage& img, const FilterInputs& in) {
  // The row gives only the number of divisions. The centre comes from the inputs because the entry
  // sets hasCenter; without that flag the dialog would not ask for one.
  int32_t division = in.S1, x = in.CenterX, y = in.CenterY;
  return img.Illusion(division, x, y);
}
bool RunFillGrid(CImage& img, const FilterInputs& in) {
  // The grid type is the choice made in the option group and not a row, so the two rows still fill
  // S1 and S2.
  int32_t type = in.Option("OptGridType"), size = in.S1, depth = in.S2;
  // The colours are turned into signed integers bit for bit, so no channel changes: 0x00FFFFFF
  // arrives as 16777215.
  int32_t back = int32_t(in.BackColor), fore = int32_t(in.ForeColor);
  return img.FillGrid(type, size, depth, back, fore);
}
bool RunWeave(CImage& img, const FilterInputs& in) {
  // One width row and one gap row serve both directions: the defaults give 32 for distX and distY
  // and 16 for gapX and gapY. Four separate variables are needed all the same, because a value
  // clamped for one direction would otherwise change the other during the call.
  int32_t distX = in.S1, distY = in.S1, gapX = in.S2, gapY = in.S2, back = int32_t(in.BackColor);
  // The boxes are asked for by name here and listed as Check::RoundThreads and
  // Check::ShadeCrossings in the table. Both spellings have to mean the same boxes, and the call
  // takes round before shade although the table lists shade first.
  bool round = in.Checked("ChkRoundThreads"), shade = in.Checked("ChkShadeCrossings");
  return img.Weave(distX, distY, gapX, gapY, back, round, shade);
}

bool RunGradientBlocks(CImage& img, const FilterInputs& in) {
  // Here the two directions have rows of their own, unlike in RunWeave: S1 is the horizontal size
  // and S2 the vertical one, each 2 to 200.
  int32_t radiusX = in.S1, radiusY = in.S2;
  bool matchEdges = in.Checked("ChkMatchEdge");
  return img.GradientBlocks(radiusX, radiusY, matchEdges);
}
bool RunBlinds(CImage& img, const FilterInputs& in) {
  int32_t width = in.S1, blend = in.S2;
  bool vertical = in.Option("OptDirection") != 0;  // any button but the first
  // The colour keeps its own type here, where RunFillGrid and RunWeave pass it as a signed
  // integer.
  COLORREF back = in.BackColor;
  return img.Blinds(width, blend, vertical, back);
}

// Rows one to three where most of these dialogs have them.
constexpr Pos kRowTwoAt = {10, 348}, kRowThreeAt = {10, 394};

// Set-up and reset values are the same but in two places: GradientBlocks starts with edge matching
// off and resets it to on, and Blinds starts with a width of 10 and resets to 20. The first row
// leaves its place to the default, except in Blinds, while later rows name theirs. Dialog heights
// follow the content: 5650 twips for one row, 6350 for two, 7100 for three, and in between for
// GradientBlocks, which puts a check box under its rows, and for Blinds.
constexpr FilterEntry kArtistic[] = {
    {.key = "OilPainting", .caption = DialogCaption("OilPainting"), .widthTwips = 5650, .heightTwips = 6350,
     .rows = {{.slot = RowSlot::One, .label = "刷子", .unit = "", .range = {1, 20}, .setting = "BrushSize",
               .setupDefault = 3, .factory = 3},
              {.slot = RowSlot::Two, .label = "平滑度", .unit = "", .range = {0, 255}, .setting = "Smoothness",
               .setupDefault = 100, .factory = 100, .at = kRowTwoAt}},
     .lastFilterName = RepeatName("OilPainting"), .run = RunOilPainting},
    {.key = "SoftGlow", .caption = DialogCaption("SoftGlow"), .widthTwips = 5750, .heightTwips = 7100,
     .rows = {{.slot = RowSlot::One, .label = "半径", .unit = "像素", .range = {0, 100}, .setting = "Radius",
               .setupDefault = 10, .factory = 10},
              {.slot = RowSlot::Two, .label = "亮度", .unit = "", .range = {-100, 100}, .setting = "Brightness",
               .setupDefault = 0, .factory = 0, .at = kRowTwoAt},
              {.slot = RowSlot::Three, .label = "对比度", .unit = "", .range = {-100, 100}, .setting = "Contrast",
               .setupDefault = 0, .factory = 0, .at = kRowThreeAt}},
     .lastFilterName = RepeatName("SoftGlow"), .run = RunSoftGlow},
    {.key = "SoftenPortrait", .caption = DialogCaption("SoftenPortrait"), .widthTwips = 5750, .heightTwips = 7100,
     .rows = {{.slot = RowSlot::One, .label = "柔化", .unit = "像素", .range = {0, 100}, .setting = "Softness",
               .setupDefault = 5, .factory = 5},
              {.slot = RowSlot::Two, .label = "亮度", .unit = "", .range = {-20, 20}, .setting = "Lighting",
               .setupDefault = 0, .factory = 0, .at = kRowTwoAt},
              {.slot = RowSlot::Three, .label = "温暖", .unit = "", .range = {0, 20}, .setting = "Warmth",
               .setupDefault = 10, .factory = 10, .at = kRowThreeAt}},
     .lastFilterName = RepeatName("SoftenPortrait"), .run = RunSoftenPortrait},
    {.key = "Illusion", .caption = DialogCaption("Illusion"), .widthTwips = 5650, .heightTwips = 5650,
     .rows = {{.slot = RowSlot::One, .label = "数量", .unit = "像素", .range = {2, 100}, .setting = "Division",
               .setupDefault = 10, .factory = 10, .fill = Fill::TextFirst}},
     .hasCenter = true, .lastFilterName = RepeatName("Illusion"), .run = RunIllusion},
    // The reset has no values of the form's own here; it brings back those of an empty store.
    {.key = "FillGrid", .caption = DialogCaption("FillGrid"), .widthTwips = 5650, .heightTwips = 6350,
     .rows = {{.slot = RowSlot::One, .label = "网格大小", .unit = "像素", .range = {1, 256}, .setting = "GridSize",
               .setupDefault = 20, .factory = 20},
              {.slot = RowSlot::Two, .label = "深度", .unit = "", .range = {1, 200}, .setting = "Depth",
               .setupDefault = 100, .factory = 100, .at = kRowTwoAt}},
     .options = {{.group = Group::GridType, .setting = "GridType", .factory = 0}},
     .places = {{Control::GridTypePanel, {277, 110}}}, .lastFilterName = RepeatName("FillGrid"), .run = RunFillGrid},
    {.key = "Weave", .caption = DialogCaption("Weave"), .widthTwips = 5650, .heightTwips = 6350,
     .rows = {{.slot = RowSlot::One, .label = "宽度", .unit = "像素", .range = {1, 100}, .setting = "Dist",
               .setupDefault = 32, .factory = 32},
              {.slot = RowSlot::Two, .label = "间隙", .unit = "像素", .range = {1, 100}, .setting = "Gap",
               .setupDefault = 16, .factory = 16, .at = kRowTwoAt}},
     .checks = {{.box = Check::ShadeCrossings, .setting = "ShadeCrossings", .setupDefault = 1, .factory = 1},
                {.box = Check::RoundThreads, .setting = "RoundThreads", .setupDefault = 1, .factory = 1}},
     .places = {{Control::WeavePanel, {282, 110}}}, .lastFilterName = RepeatName("Weave"), .run = RunWeave},
    {.key = "GradientBlocks", .caption = DialogCaption("GradientBlocks"), .widthTwips = 5650, .heightTwips = 6800,
     .rows = {{.slot = RowSlot::One, .label = "水平方块", .unit = "", .range = {2, 200}, .setting = "RadiusX",
               .setupDefault = 20, .factory = 20},
              {.slot = RowSlot::Two, .label = "垂直方块", .unit = "", .range = {2, 200}, .setting = "RadiusY",
               .setupDefault = 20, .factory = 20, .at = kRowTwoAt}},
     .checks = {{.box = Check::MatchEdge, .setting = "MatchEdges", .setupDefault = 0, .factory = 1}},
     .places = {{Control::ChkMatchEdge, {10, 400}}}, .lastFilterName = RepeatName("GradientBlocks"),
     .run = RunGradientBlocks},
    // The rows stand lower than in the other dialogs of the family.
    {.key = "Blinds", .caption = DialogCaption("Blinds"), .widthTwips = 5650, .heightTwips = 7000,
     .rows = {{.slot = RowSlot::One, .label = "窗格大小", .unit = "", .range = {2, 200}, .setting = "Width",
               .setupDefault = 10, .factory = 20, .at = {10, 342}},
              {.slot = RowSlot::Two, .label = "透明度", .unit = "", .range = {10, 100}, .setting = "Blend",
               .setupDefault = 80, .factory = 80, .at = {10, 387}}},
     .options = {{.group = Group::Direction, .setting = "Orientation", .factory = 0}},
     .places = {{Control::DirectionPanel, {277, 110}}}, .lastFilterName = RepeatName("Blinds"), .run = RunBlinds},
};
// Runs at compile time, so a new entry that breaks either check is caught by the build.
static_assert(CheckEntries(kArtistic) && NamesOfOwnKeys(kArtistic));

}  // namespace

// Hands out a view and copies nothing; the entries live as long as the program, so callers may
// keep pointers into them.
std::span<const FilterEntry> Artistic() { return kArtistic; }

}  // namespace filterui::families
