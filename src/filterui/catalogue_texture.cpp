/*
 * Defines eight texture dialogs and passes their rows, angle, colours and options to the CImage
 * operations. A local row maker picks each row's place from its slot and one of two position
 * lists, depending on whether an angle panel stands above the rows. FilterCatalogue splits the
 * table after the sixth entry, so the order of entries matters beyond this table.
 */
#include "filterui/catalogue_captions.h"
#include "filterui/catalogue_families.h"

#include "image/cimage.h"

// The texture filters. None has a colour of its own: the runs take the current
// background and foreground colours.
namespace filterui::families {

namespace {

bool RunBrushedMetal(CImage& img, const FilterInputs& in) {
  // The only run here that starts from the foreground colour alone; the tick of the single-colour
  // box goes last.
  return img.BrushedMetal(int32_t(in.ForeColor), in.S1, in.S2, in.S3, in.Checked("ChkHomochromy"));
}
bool RunWood(CImage& img, const FilterInputs& in) {
  // Rows come first, then the angle, then the background colour; the Texture operation takes the
  // same order.
  return img.Wood(in.S1, in.S2, in.S3, in.Angle, int32_t(in.BackColor));
}
bool RunTexture(CImage& img, const FilterInputs& in) {
  return img.Texture(in.S1, in.S2, in.S3, in.Angle, int32_t(in.BackColor));
}
bool RunMarble(CImage& img, const FilterInputs& in) {
  // The edge choice is a button index, which WrapEdgeFlag turns into the flag the operation takes.
  return img.Marble(in.S1, in.S2, FilterArgs::WrapEdgeFlag(in.Option("OptEdge")));
}
bool RunCaustics(CImage& img, const FilterInputs& in) {
  return img.Caustics(in.S1, in.S2, in.S3, int32_t(in.BackColor));
}
bool RunCheckerboard(CImage& img, const FilterInputs& in) {
  // Background before foreground: swapping the two would compile and exchange the colours of the
  // squares.
  return img.Checkerboard(in.S1, in.S2, in.S3, in.Angle, int32_t(in.BackColor), int32_t(in.ForeColor));
}
// The dialog always has a texture picture by the first preview; without one nothing runs.
bool RunAddTexture(CImage& img, const FilterInputs& in) {
  // The null test must stay first: && stops there, so the pointer is not dereferenced and the
  // image is left alone. The caller then gets false, just as when the operation itself returns
  // false.
  return in.Texture &&
         img.AddTexture(*in.Texture, in.S1, in.S2, in.Option("CmbDirection"), in.Checked("ChkTextureInvert"));
}
bool RunCrystalize(CImage& img, const FilterInputs& in) { return img.Crystalize(in.S1); }

// The three rows under the angle panel, and the three rows of a dialog without one.
constexpr Pos kUnderAngle[] = {{10, 342}, {10, 387}, {10, 435}};
// The steps of 46 equal the row height, so the rows touch: 302 to 348, 348 to 394, 394 to 440.
constexpr Pos kPlain[] = {{10, 302}, {10, 348}, {10, 394}};

// The reference to an array of exactly three places makes a shorter or longer list a compile
// error.
constexpr RowSpec Row(RowSlot slot, std::string_view label, std::string_view unit, Range range,
                      std::string_view setting, int32_t setupDefault, int32_t factory, const Pos (&at)[3]) {
  // The slot is the index: slot Two with kUnderAngle gives index 1 and the place {10, 387}. Fields
  // not named keep their defaults, so these rows fill the slider first and have no separate ARGB
  // range.
  return {.slot = slot, .label = label, .unit = unit, .range = range, .setting = setting,
          .setupDefault = setupDefault, .factory = factory, .at = at[size_t(slot)]};
}

// The first six entries, up to Checkerboard, form one piece of the catalogue and the rest come
// after the Pixelate family. An entry inserted among the first six would push Checkerboard into
// the later piece; a new one belongs at the end. Start and reset values often differ: the wood
// scale starts at 100 and resets to 50.
constexpr FilterEntry kTexture[] = {
    // "单色" is kept as "1" or "0" here, unlike the noise dialog's truth word.
    {.key = "BrushedMetal", .caption = DialogCaption("BrushedMetal"), .widthTwips = 5750, .heightTwips = 7600,
     .rows = {Row(RowSlot::One, "半径", "像素", {1, 200}, "Radius", 40, 40, kPlain),
              Row(RowSlot::Two, "数量", "%", {0, 400}, "Amount", 30, 30, kPlain),
              Row(RowSlot::Three, "光亮", "%", {0, 200}, "Shine", 100, 100, kPlain)},
     .checks = {{.box = Check::Homochromy, .setting = "Homochromy", .form = Stored::Tick01, .setupDefault = 0,
                 .disabledOnGray = true}},
     .places = {{Control::ChkHomochromy, {8, 445}}}, .lastFilterName = RepeatName("BrushedMetal"),
     .run = RunBrushedMetal},
    {.key = "Wood", .caption = DialogCaption("Wood"), .widthTwips = 5750, .heightTwips = 7700,
     .rows = {Row(RowSlot::One, "缩放", "%", {1, 200}, "ScaleXY", 100, 50, kUnderAngle),
              Row(RowSlot::Two, "水平拉伸", "", {1, 15}, "Stretch", 3, 1, kUnderAngle),
              Row(RowSlot::Three, "环", "", {1, 100}, "Rings", 50, 10, kUnderAngle)},
     .angle = AngleSpec{.setupDefault = 90, .factory = 45}, .lastFilterName = RepeatName("Wood"), .run = RunWood},
    {.key = "Texture", .caption = DialogCaption("Texture"), .widthTwips = 5650, .heightTwips = 7700,
     .rows = {Row(RowSlot::One, "缩放", "%", {1, 200}, "ScaleXY", 50, 50, kUnderAngle),
              Row(RowSlot::Two, "水平拉伸", "", {1, 15}, "Stretch", 1, 1, kUnderAngle),
              Row(RowSlot::Three, "倍频", "", {1, 10}, "Octaves", 2, 10, kUnderAngle)},
     .angle = AngleSpec{.setupDefault = 45, .factory = 45}, .lastFilterName = RepeatName("Texture"), .run = RunTexture},
    {.key = "Marble", .caption = DialogCaption("Marble"), .widthTwips = 5650, .heightTwips = 6350,
     .rows = {Row(RowSlot::One, "比例", "", {1, 50}, "ScaleXY", 20, 50, kPlain),
              Row(RowSlot::Two, "粗糙", "", {1, 20}, "Turbulence", 10, 10, kPlain)},
     .options = {{.group = Group::Edge, .setting = "Edge", .factory = 0}},
     .places = {{Control::EdgePanel, {277, 116}}}, .lastFilterName = RepeatName("Marble"), .run = RunMarble},
    {.key = "Caustics", .caption = DialogCaption("Caustics"), .widthTwips = 5750, .heightTwips = 7100,
     .rows = {Row(RowSlot::One, "缩放", "", {1, 200}, "ScaleXY", 32, 32, kPlain),
              Row(RowSlot::Two, "数量", "", {0, 100}, "Amount", 50, 50, kPlain),
              Row(RowSlot::Three, "离散度", "", {0, 100}, "Dispersion", 0, 0, kPlain)},
     .lastFilterName = RepeatName("Caustics"), .run = RunCaustics},
    {.key = "Checkerboard", .caption = DialogCaption("Checkerboard"), .widthTwips = 5750, .heightTwips = 7700,
     .rows = {Row(RowSlot::One, "水平", "像素", {1, 200}, "ScaleX", 40, 50, kUnderAngle),
              Row(RowSlot::Two, "垂直", "像素", {1, 200}, "ScaleY", 40, 50, kUnderAngle),
              Row(RowSlot::Three, "模糊边缘", "%", {0, 50}, "Fuzziness", 0, 0, kUnderAngle)},
     .angle = AngleSpec{.setupDefault = 0, .factory = 0}, .lastFilterName = RepeatName("Checkerboard"),
     .run = RunCheckerboard},
    {.key = "AddTexture", .caption = DialogCaption("AddTexture"), .widthTwips = 5650, .heightTwips = 7800,
     .rows = {Row(RowSlot::One, "缩放", "%", {50, 200}, "Zoom", 100, 100, kPlain),
              Row(RowSlot::Two, "凸现", "", {1, 100}, "Level", 50, 50, kPlain)},
     .places = {{Control::TexturePanel, {10, 395}}}, .hook = Hook::AddTexture,
     .lastFilterName = RepeatName("AddTexture"), .run = RunAddTexture},
    {.key = "Crystalize", .caption = DialogCaption("Crystalize"), .widthTwips = 5650, .heightTwips = 5650,
     .rows = {Row(RowSlot::One, "单元格大小", "", {3, 300}, "CellSize", 10, 10, kPlain)},
     .lastFilterName = RepeatName("Crystalize"), .run = RunCrystalize},
};
// Moving a control or shrinking a dialog can fail here: the texture panel ends at 395 + 92 = 487,
// and 7800 twips leave 520 - 26 = 494 pixels.
static_assert(CheckEntries(kTexture) && NamesOfOwnKeys(kTexture));

}  // namespace

// Returns all eight entries; the split into two pieces is made by FilterCatalogue with its own
// count of six.
std::span<const FilterEntry> Texture() { return kTexture; }

}  // namespace filterui::families
