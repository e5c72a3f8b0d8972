/*
 * Feeds the preview filter dialog three generated effects, as one constant table whose entries
 * pair a dialog's layout, stored settings and defaults with the function that runs it. The
 * dialog's values reach that function in a FilterInputs, rows one to three as S1 to S3, and it
 * passes them on to a CImage operation whose bool result it returns. Render hands the table to
 * FilterCatalogue, which copies the entries into the full list.
 */
#include "filterui/catalogue_captions.h"
#include "filterui/catalogue_families.h"
#include "base/pixel_math.h"
#include "image/cimage.h"
#include "platform/rnd.h"

namespace filterui::families {

namespace {

// Every run draws a new seed: the dialog has no seed control.
bool RunFires(CImage& img, const FilterInputs& in) {
  const int32_t seed = RoundHalfEven(platform::Rnd::Next() * 255.0);
  // The roughness row holds percent and the operation takes a fraction: 50 becomes 0.5. The cast
  // must come before the division, since in whole numbers every value below 100 would give 0.
  return img.Fires(in.S1, float(in.S2) / 100.0f, in.S3, seed);
}

bool RunLenFlares(CImage& img, const FilterInputs& in) { return img.LenFlares(in.CenterX, in.CenterY, in.S1); }

bool RunNova(CImage& img, const FilterInputs& in) {
  return img.Nova(in.ForeColor, in.S1, in.S2, in.S3, in.CenterX, in.CenterY);
}

// Sizes and places depend on each other: a height of 7100 twips leaves 7100 / 15 - 26 = 447
// pixels, and a third row at 394 ends at 394 + 46 = 440.
constexpr FilterEntry kRender[] = {
    {.key = "Fires", .caption = DialogCaption("Fires"), .widthTwips = 5750, .heightTwips = 7100,
     .rows = {{.slot = RowSlot::One, .label = "比例", .unit = "", .range = {2, 1000}, .setting = "ScaleXY",
               .setupDefault = 250, .factory = 250},
              {.slot = RowSlot::Two, .label = "粗糙", .unit = "", .range = {1, 100}, .setting = "Power",
               .setupDefault = 50, .factory = 50, .at = {10, 348}},
              {.slot = RowSlot::Three, .label = "缕数", .unit = "", .range = {1, 10}, .setting = "Wisp",
               .setupDefault = 4, .factory = 2, .at = {10, 394}}},
     .lastFilterName = RepeatName("Fires"), .run = RunFires},
    {.key = "LenFlares", .caption = DialogCaption("LenFlares"), .widthTwips = 5650, .heightTwips = 5650,
     .rows = {{.slot = RowSlot::One, .label = "比例", .unit = "", .range = {10, 200}, .setting = "ScaleXY",
               .setupDefault = 100, .factory = 100}},
     .hasCenter = true, .lastFilterName = RepeatName("LenFlares"), .run = RunLenFlares},
    // The hue's default lies below its range; the slider shows 1, and so does the box
    // after a reset.
    {.key = "Nova", .caption = DialogCaption("Nova"), .widthTwips = 5750, .heightTwips = 7100,
     .rows = {{.slot = RowSlot::One, .label = "半径", .unit = "", .range = {1, 100}, .setting = "Radius",
               .setupDefault = 20, .factory = 20},
              {.slot = RowSlot::Two, .label = "幅条", .unit = "", .range = {1, 1024}, .setting = "SpokeAmount",
               .setupDefault = 100, .factory = 100, .at = {10, 348}},
              {.slot = RowSlot::Three, .label = "随机色调", .unit = "", .range = {1, 360}, .setting = "RandomHue",
               .setupDefault = 0, .factory = 0, .at = {10, 394}}},
     .hasCenter = true, .keepCenterOnReset = true, .lastFilterName = RepeatName("Nova"), .run = RunNova},
};
static_assert(CheckEntries(kRender) && NamesOfOwnKeys(kRender));

}  // namespace

// The span views an array of static storage, so it stays valid for the whole run of the program.
std::span<const FilterEntry> Render() { return kRender; }

}  // namespace filterui::families
