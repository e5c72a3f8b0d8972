// Golden table of clear and the solid and pattern fills over every format and selection.
#include <gtest/gtest.h>

#include "image/cimage.h"
#include "support/golden_table.h"

namespace {

using namespace golden;

// The operations the rows below refer to by their first field. Each has a name, the formats and
// selections it covers, the call to make and, for the two fills, a string of default parameters. A
// row's own string replaces only the values it mentions: "opacity=128 keepAlpha=0" keeps
// color=0x3366CC and blend=0, and an empty string runs the defaults as they stand. Clear has no
// defaults, so its rows must give back themselves. Changing a default changes the expected result
// of each row that doesn't override it.
const std::vector<Operation> kOps = {
    {"Clear", kAllFormats, kAllSelections, [](CImagePtr& img, const Params& p) { img->Clear(COLORREF(p.Int("back"))); }},
    {"FillWithColor", kAllFormats, kAllSelections,
     [](CImagePtr& img, const Params& p) {
       // Parameters arrive as text and are converted here. The opacity is narrowed to uint8_t, so
       // a row must stay within 0 to 255: 256 would become 0 without any message. The colour is a
       // COLORREF with red in the low byte, so the default 0x3366CC means red 0xCC, green 0x66,
       // blue 0x33. These are three different values, which lets a swapped channel show in the
       // result. The blend mode is passed on as a plain number; the rows use 0, 4, 7, 15, 23 and
       // 28.
       img->FillWithColor(COLORREF(p.Int("color")), uint8_t(p.Int("opacity")), p.Int("blend"), p.Bool("keepAlpha"));
     },
     "color=0x3366CC opacity=255 blend=0 keepAlpha=1"},
    // The pattern is the 24-bit fixture at 5 x 3, tiled from the top-left corner.
    {"FillWithPattern", kAllFormats, kAllSelections,
     [](CImagePtr& img, const Params& p) {
       // Built anew for each call, so no row can see a pattern changed by an earlier one, and held
       // by a local pointer that outlives the fill using it. The pattern stays 24-bit whatever the
       // format of the target, so the Grey8 and Argb32 rows fill from a source of another format.
       // Its size and format are part of the expected results: another size would tile differently
       // and change the values of the rows where the fill has an effect.
       const CImagePtr pattern = Fixture(Rgb24, 5, 3);
       img->FillWithPattern(*pattern, uint8_t(p.Int("opacity")), p.Int("blend"), p.Bool("keepAlpha"));
     },
     "opacity=255 blend=0 keepAlpha=1"},
};

// A row is operation, parameters, format, selection and expected value. Seven formats and four
// selections make 28 rows per parameter string; eleven strings make 308. Rows marked unchanged
// repeat one value per format, such as 0x14D9DF27 for Mono1, so an operation that leaves the image
// alone is tested too. That holds for Mono1, Pal4, Pal8 and Rgb555 throughout, and for the Empty
// selection in each format. Grey8 is also unchanged with blend=28, while Rgb24 and Argb32 change
// there. A new parameter string needs its rows for each format and selection.
TEST(FillCases, GoldenTable) {
  RunTable(kOps, {
    {"Clear", "back=0xC08040", Mono1, Whole, 0x14D9DF27u},  // unchanged
    {"Clear", "back=0xC08040", Mono1, Box, 0x14D9DF27u},  // unchanged
    {"Clear", "back=0xC08040", Mono1, SoftEllipse, 0x14D9DF27u},  // unchanged
    {"Clear", "back=0xC08040", Mono1, Empty, 0x14D9DF27u},  // unchanged
    {"Clear", "back=0xC08040", Pal4, Whole, 0x91E13756u},  // unchanged
    {"Clear", "back=0xC08040", Pal4, Box, 0x91E13756u},  // unchanged
    {"Clear", "back=0xC08040", Pal4, SoftEllipse, 0x91E13756u},  // unchanged
    {"Clear", "back=0xC08040", Pal4, Empty, 0x91E13756u},  // unchanged
    {"Clear", "back=0xC08040", Pal8, Whole, 0xBF010940u},  // unchanged
    {"Clear", "back=0xC08040", Pal8, Box, 0xBF010940u},  // unchanged
    {"Clear", "back=0xC08040", Pal8, SoftEllipse, 0xBF010940u},  // unchanged
    {"Clear", "back=0xC08040", Pal8, Empty, 0xBF010940u},  // unchanged
    {"Clear", "back=0xC08040", Grey8, Whole, 0x2DCC49EEu},
    {"Clear", "back=0xC08040", Grey8, Box, 0x0468E6F0u},
    {"Clear", "back=0xC08040", Grey8, SoftEllipse, 0xA27B36E6u},
    {"Clear", "back=0xC08040", Grey8, Empty, 0x28A27B50u},  // unchanged
    {"Clear", "back=0xC08040", Rgb555, Whole, 0xF3C6B3CBu},  // unchanged
    {"Clear", "back=0xC08040", Rgb555, Box, 0xF3C6B3CBu},  // unchanged
    {"Clear", "back=0xC08040", Rgb555, SoftEllipse, 0xF3C6B3CBu},  // unchanged
    {"Clear", "back=0xC08040", Rgb555, Empty, 0xF3C6B3CBu},  // unchanged
    {"Clear", "back=0xC08040", Rgb24, Whole, 0x99EAC8E1u},
    {"Clear", "back=0xC08040", Rgb24, Box, 0x9AFAAF70u},
    {"Clear", "back=0xC08040", Rgb24, SoftEllipse, 0x7161742Au},
    {"Clear", "back=0xC08040", Rgb24, Empty, 0x48EA11B4u},  // unchanged
    {"Clear", "back=0xC08040", Argb32, Whole, 0xCBA79A2Du},
    {"Clear", "back=0xC08040", Argb32, Box, 0x723E40FDu},
    {"Clear", "back=0xC08040", Argb32, SoftEllipse, 0x22BAF5C1u},
    {"Clear", "back=0xC08040", Argb32, Empty, 0x4A4514E4u},  // unchanged
    {"Clear", "back=-1", Mono1, Whole, 0x14D9DF27u},  // unchanged
    {"Clear", "back=-1", Mono1, Box, 0x14D9DF27u},  // unchanged
    {"Clear", "back=-1", Mono1, SoftEllipse, 0x14D9DF27u},  // unchanged
    {"Clear", "back=-1", Mono1, Empty, 0x14D9DF27u},  // unchanged
    {"Clear", "back=-1", Pal4, Whole, 0x91E13756u},  // unchanged
    {"Clear", "back=-1", Pal4, Box, 0x91E13756u},  // unchanged
    {"Clear", "back=-1", Pal4, SoftEllipse, 0x91E13756u},  // unchanged
    {"Clear", "back=-1", Pal4, Empty, 0x91E13756u},  // unchanged
    {"Clear", "back=-1", Pal8, Whole, 0xBF010940u},  // unchanged
    {"Clear", "back=-1", Pal8, Box, 0xBF010940u},  // unchanged
    {"Clear", "back=-1", Pal8, SoftEllipse, 0xBF010940u},  // unchanged
    {"Clear", "back=-1", Pal8, Empty, 0xBF010940u},  // unchanged
    {"Clear", "back=-1", Grey8, Whole, 0x08FF7F7Du},
    {"Clear", "back=-1", Grey8, Box, 0xD65EC1CFu},
    {"Clear", "back=-1", Grey8, SoftEllipse, 0xE3C57868u},
    {"Clear", "back=-1", Grey8, Empty, 0x28A27B50u},  // unchanged
    {"Clear", "back=-1", Rgb555, Whole, 0xF3C6B3CBu},  // unchanged
    {"Clear", "back=-1", Rgb555, Box, 0xF3C6B3CBu},  // unchanged
    {"Clear", "back=-1", Rgb555, SoftEllipse, 0xF3C6B3CBu},  // unchanged
    {"Clear", "back=-1", Rgb555, Empty, 0xF3C6B3CBu},  // unchanged
    {"Clear", "back=-1", Rgb24, Whole, 0xE38DF6E1u},
    {"Clear", "back=-1", Rgb24, Box, 0xFFCDBFF0u},
    {"Clear", "back=-1", Rgb24, SoftEllipse, 0x812B3B4Au},
    {"Clear", "back=-1", Rgb24, Empty, 0x48EA11B4u},  // unchanged
    {"Clear", "back=-1", Argb32, Whole, 0x3ECCDE2Du},
    {"Clear", "back=-1", Argb32, Box, 0xB9443FFDu},
    {"Clear", "back=-1", Argb32, SoftEllipse, 0x3A1755BFu},
    {"Clear", "back=-1", Argb32, Empty, 0x4A4514E4u},  // unchanged
    {"FillWithColor", "", Mono1, Whole, 0x14D9DF27u},  // unchanged
    {"FillWithColor", "", Mono1, Box, 0x14D9DF27u},  // unchanged
    {"FillWithColor", "", Mono1, SoftEllipse, 0x14D9DF27u},  // unchanged
    {"FillWithColor", "", Mono1, Empty, 0x14D9DF27u},  // unchanged
    {"FillWithColor", "", Pal4, Whole, 0x91E13756u},  // unchanged
    {"FillWithColor", "", Pal4, Box, 0x91E13756u},  // unchanged
    {"FillWithColor", "", Pal4, SoftEllipse, 0x91E13756u},  // unchanged
    {"FillWithColor", "", Pal4, Empty, 0x91E13756u},  // unchanged
    {"FillWithColor", "", Pal8, Whole, 0xBF010940u},  // unchanged
    {"FillWithColor", "", Pal8, Box, 0xBF010940u},  // unchanged
    {"FillWithColor", "", Pal8, SoftEllipse, 0xBF010940u},  // unchanged
    {"FillWithColor", "", Pal8, Empty, 0xBF010940u},  // unchanged
    {"FillWithColor", "", Grey8, Whole, 0xA7CC9CC9u},
    {"FillWithColor", "", Grey8, Box, 0x203B82C3u},
    {"FillWithColor", "", Grey8, SoftEllipse, 0xA943B367u},
    {"FillWithColor", "", Grey8, Empty, 0x28A27B50u},  // unchanged
    {"FillWithColor", "", Rgb555, Whole, 0xF3C6B3CBu},  // unchanged
    {"FillWithColor", "", Rgb555, Box, 0xF3C6B3CBu},  // unchanged
    {"FillWithColor", "", Rgb555, SoftEllipse, 0xF3C6B3CBu},  // unchanged
    {"FillWithColor", "", Rgb555, Empty, 0xF3C6B3CBu},  // unchanged
    {"FillWithColor", "", Rgb24, Whole, 0x7F6E269Eu},
    {"FillWithColor", "", Rgb24, Box, 0xAB4356DFu},
    {"FillWithColor", "", Rgb24, SoftEllipse, 0x97EFC011u},
    {"FillWithColor", "", Rgb24, Empty, 0x48EA11B4u},  // unchanged
    {"FillWithColor", "", Argb32, Whole, 0x806667CCu},
    {"FillWithColor", "", Argb32, Box, 0xD18EF673u},
    {"FillWithColor", "", Argb32, SoftEllipse, 0xA229C0CBu},
    {"FillWithColor", "", Argb32, Empty, 0x4A4514E4u},  // unchanged
    {"FillWithColor", "opacity=128 keepAlpha=0", Mono1, Whole, 0x14D9DF27u},  // unchanged
    {"FillWithColor", "opacity=128 keepAlpha=0", Mono1, Box, 0x14D9DF27u},  // unchanged
    {"FillWithColor", "opacity=128 keepAlpha=0", Mono1, SoftEllipse, 0x14D9DF27u},  // unchanged
    {"FillWithColor", "opacity=128 keepAlpha=0", Mono1, Empty, 0x14D9DF27u},  // unchanged
    {"FillWithColor", "opacity=128 keepAlpha=0", Pal4, Whole, 0x91E13756u},  // unchanged
    {"FillWithColor", "opacity=128 keepAlpha=0", Pal4, Box, 0x91E13756u},  // unchanged
    {"FillWithColor", "opacity=128 keepAlpha=0", Pal4, SoftEllipse, 0x91E13756u},  // unchanged
    {"FillWithColor", "opacity=128 keepAlpha=0", Pal4, Empty, 0x91E13756u},  // unchanged
    {"FillWithColor", "opacity=128 keepAlpha=0", Pal8, Whole, 0xBF010940u},  // unchanged
    {"FillWithColor", "opacity=128 keepAlpha=0", Pal8, Box, 0xBF010940u},  // unchanged
    {"FillWithColor", "opacity=128 keepAlpha=0", Pal8, SoftEllipse, 0xBF010940u},  // unchanged
    {"FillWithColor", "opacity=128 keepAlpha=0", Pal8, Empty, 0xBF010940u},  // unchanged
    {"FillWithColor", "opacity=128 keepAlpha=0", Grey8, Whole, 0x56F10F3Cu},
    {"FillWithColor", "opacity=128 keepAlpha=0", Grey8, Box, 0x7E023E02u},
    {"FillWithColor", "opacity=128 keepAlpha=0", Grey8, SoftEllipse, 0xFB4466CEu},
    {"FillWithColor", "opacity=128 keepAlpha=0", Grey8, Empty, 0x28A27B50u},  // unchanged
    {"FillWithColor", "opacity=128 keepAlpha=0", Rgb555, Whole, 0xF3C6B3CBu},  // unchanged
    {"FillWithColor", "opacity=128 keepAlpha=0", Rgb555, Box, 0xF3C6B3CBu},  // unchanged
    {"FillWithColor", "opacity=128 keepAlpha=0", Rgb555, SoftEllipse, 0xF3C6B3CBu},  // unchanged
    {"FillWithColor", "opacity=128 keepAlpha=0", Rgb555, Empty, 0xF3C6B3CBu},  // unchanged
    {"FillWithColor", "opacity=128 keepAlpha=0", Rgb24, Whole, 0x6E460EFEu},
    {"FillWithColor", "opacity=128 keepAlpha=0", Rgb24, Box, 0x0B090B30u},
    {"FillWithColor", "opacity=128 keepAlpha=0", Rgb24, SoftEllipse, 0x1363D31Au},
    {"FillWithColor", "opacity=128 keepAlpha=0", Rgb24, Empty, 0x48EA11B4u},  // unchanged
    {"FillWithColor", "opacity=128 keepAlpha=0", Argb32, Whole, 0x935087D2u},
    {"FillWithColor", "opacity=128 keepAlpha=0", Argb32, Box, 0x5285394Du},
    {"FillWithColor", "opacity=128 keepAlpha=0", Argb32, SoftEllipse, 0xF59F6CC8u},
    {"FillWithColor", "opacity=128 keepAlpha=0", Argb32, Empty, 0x4A4514E4u},  // unchanged
    {"FillWithColor", "opacity=200 blend=4", Mono1, Whole, 0x14D9DF27u},  // unchanged
    {"FillWithColor", "opacity=200 blend=4", Mono1, Box, 0x14D9DF27u},  // unchanged
    {"FillWithColor", "opacity=200 blend=4", Mono1, SoftEllipse, 0x14D9DF27u},  // unchanged
    {"FillWithColor", "opacity=200 blend=4", Mono1, Empty, 0x14D9DF27u},  // unchanged
    {"FillWithColor", "opacity=200 blend=4", Pal4, Whole, 0x91E13756u},  // unchanged
    {"FillWithColor", "opacity=200 blend=4", Pal4, Box, 0x91E13756u},  // unchanged
    {"FillWithColor", "opacity=200 blend=4", Pal4, SoftEllipse, 0x91E13756u},  // unchanged
    {"FillWithColor", "opacity=200 blend=4", Pal4, Empty, 0x91E13756u},  // unchanged
    {"FillWithColor", "opacity=200 blend=4", Pal8, Whole, 0xBF010940u},  // unchanged
    {"FillWithColor", "opacity=200 blend=4", Pal8, Box, 0xBF010940u},  // unchanged
    {"FillWithColor", "opacity=200 blend=4", Pal8, SoftEllipse, 0xBF010940u},  // unchanged
    {"FillWithColor", "opacity=200 blend=4", Pal8, Empty, 0xBF010940u},  // unchanged
    {"FillWithColor", "opacity=200 blend=4", Grey8, Whole, 0x0A47C19Du},
    {"FillWithColor", "opacity=200 blend=4", Grey8, Box, 0x1546301Au},
    {"FillWithColor", "opacity=200 blend=4", Grey8, SoftEllipse, 0xC354B17Du},
    {"FillWithColor", "opacity=200 blend=4", Grey8, Empty, 0x28A27B50u},  // unchanged
    {"FillWithColor", "opacity=200 blend=4", Rgb555, Whole, 0xF3C6B3CBu},  // unchanged
    {"FillWithColor", "opacity=200 blend=4", Rgb555, Box, 0xF3C6B3CBu},  // unchanged
    {"FillWithColor", "opacity=200 blend=4", Rgb555, SoftEllipse, 0xF3C6B3CBu},  // unchanged
    {"FillWithColor", "opacity=200 blend=4", Rgb555, Empty, 0xF3C6B3CBu},  // unchanged
    {"FillWithColor", "opacity=200 blend=4", Rgb24, Whole, 0x1071D6DCu},
    {"FillWithColor", "opacity=200 blend=4", Rgb24, Box, 0xBB7AA03Eu},
    {"FillWithColor", "opacity=200 blend=4", Rgb24, SoftEllipse, 0x0E7EA6CDu},
    {"FillWithColor", "opacity=200 blend=4", Rgb24, Empty, 0x48EA11B4u},  // unchanged
    {"FillWithColor", "opacity=200 blend=4", Argb32, Whole, 0x555A61A8u},
    {"FillWithColor", "opacity=200 blend=4", Argb32, Box, 0x74D7A6CAu},
    {"FillWithColor", "opacity=200 blend=4", Argb32, SoftEllipse, 0xCDEA2E5Du},
    {"FillWithColor", "opacity=200 blend=4", Argb32, Empty, 0x4A4514E4u},  // unchanged
    {"FillWithColor", "blend=15 keepAlpha=0", Mono1, Whole, 0x14D9DF27u},  // unchanged
    {"FillWithColor", "blend=15 keepAlpha=0", Mono1, Box, 0x14D9DF27u},  // unchanged
    {"FillWithColor", "blend=15 keepAlpha=0", Mono1, SoftEllipse, 0x14D9DF27u},  // unchanged
    {"FillWithColor", "blend=15 keepAlpha=0", Mono1, Empty, 0x14D9DF27u},  // unchanged
    {"FillWithColor", "blend=15 keepAlpha=0", Pal4, Whole, 0x91E13756u},  // unchanged
    {"FillWithColor", "blend=15 keepAlpha=0", Pal4, Box, 0x91E13756u},  // unchanged
    {"FillWithColor", "blend=15 keepAlpha=0", Pal4, SoftEllipse, 0x91E13756u},  // unchanged
    {"FillWithColor", "blend=15 keepAlpha=0", Pal4, Empty, 0x91E13756u},  // unchanged
    {"FillWithColor", "blend=15 keepAlpha=0", Pal8, Whole, 0xBF010940u},  // unchanged
    {"FillWithColor", "blend=15 keepAlpha=0", Pal8, Box, 0xBF010940u},  // unchanged
    {"FillWithColor", "blend=15 keepAlpha=0", Pal8, SoftEllipse, 0xBF010940u},  // unchanged
    {"FillWithColor", "blend=15 keepAlpha=0", Pal8, Empty, 0xBF010940u},  // unchanged
    {"FillWithColor", "blend=15 keepAlpha=0", Grey8, Whole, 0xD2806576u},
    {"FillWithColor", "blend=15 keepAlpha=0", Grey8, Box, 0xCFFAF729u},
    {"FillWithColor", "blend=15 keepAlpha=0", Grey8, SoftEllipse, 0x3F1D3D40u},
    {"FillWithColor", "blend=15 keepAlpha=0", Grey8, Empty, 0x28A27B50u},  // unchanged
    {"FillWithColor", "blend=15 keepAlpha=0", Rgb555, Whole, 0xF3C6B3CBu},  // unchanged
    {"FillWithColor", "blend=15 keepAlpha=0", Rgb555, Box, 0xF3C6B3CBu},  // unchanged
    {"FillWithColor", "blend=15 keepAlpha=0", Rgb555, SoftEllipse, 0xF3C6B3CBu},  // unchanged
    {"FillWithColor", "blend=15 keepAlpha=0", Rgb555, Empty, 0xF3C6B3CBu},  // unchanged
    {"FillWithColor", "blend=15 keepAlpha=0", Rgb24, Whole, 0x60B748D6u},
    {"FillWithColor", "blend=15 keepAlpha=0", Rgb24, Box, 0x656E9C28u},
    {"FillWithColor", "blend=15 keepAlpha=0", Rgb24, SoftEllipse, 0xE37BF2F8u},
    {"FillWithColor", "blend=15 keepAlpha=0", Rgb24, Empty, 0x48EA11B4u},  // unchanged
    {"FillWithColor", "blend=15 keepAlpha=0", Argb32, Whole, 0x40EC4DBAu},
    {"FillWithColor", "blend=15 keepAlpha=0", Argb32, Box, 0xC2CB8A23u},
    {"FillWithColor", "blend=15 keepAlpha=0", Argb32, SoftEllipse, 0x06AE7CC4u},
    {"FillWithColor", "blend=15 keepAlpha=0", Argb32, Empty, 0x4A4514E4u},  // unchanged
    {"FillWithColor", "blend=23", Mono1, Whole, 0x14D9DF27u},  // unchanged
    {"FillWithColor", "blend=23", Mono1, Box, 0x14D9DF27u},  // unchanged
    {"FillWithColor", "blend=23", Mono1, SoftEllipse, 0x14D9DF27u},  // unchanged
    {"FillWithColor", "blend=23", Mono1, Empty, 0x14D9DF27u},  // unchanged
    {"FillWithColor", "blend=23", Pal4, Whole, 0x91E13756u},  // unchanged
    {"FillWithColor", "blend=23", Pal4, Box, 0x91E13756u},  // unchanged
    {"FillWithColor", "blend=23", Pal4, SoftEllipse, 0x91E13756u},  // unchanged
    {"FillWithColor", "blend=23", Pal4, Empty, 0x91E13756u},  // unchanged
    {"FillWithColor", "blend=23", Pal8, Whole, 0xBF010940u},  // unchanged
    {"FillWithColor", "blend=23", Pal8, Box, 0xBF010940u},  // unchanged
    {"FillWithColor", "blend=23", Pal8, SoftEllipse, 0xBF010940u},  // unchanged
    {"FillWithColor", "blend=23", Pal8, Empty, 0xBF010940u},  // unchanged
    {"FillWithColor", "blend=23", Grey8, Whole, 0x0D7E2B88u},
    {"FillWithColor", "blend=23", Grey8, Box, 0x176DFAC4u},
    {"FillWithColor", "blend=23", Grey8, SoftEllipse, 0xFE5CD1D1u},
    {"FillWithColor", "blend=23", Grey8, Empty, 0x28A27B50u},  // unchanged
    {"FillWithColor", "blend=23", Rgb555, Whole, 0xF3C6B3CBu},  // unchanged
    {"FillWithColor", "blend=23", Rgb555, Box, 0xF3C6B3CBu},  // unchanged
    {"FillWithColor", "blend=23", Rgb555, SoftEllipse, 0xF3C6B3CBu},  // unchanged
    {"FillWithColor", "blend=23", Rgb555, Empty, 0xF3C6B3CBu},  // unchanged
    {"FillWithColor", "blend=23", Rgb24, Whole, 0xB9421F45u},
    {"FillWithColor", "blend=23", Rgb24, Box, 0xCA9FD8DFu},
    {"FillWithColor", "blend=23", Rgb24, SoftEllipse, 0x41A449CEu},
    {"FillWithColor", "blend=23", Rgb24, Empty, 0x48EA11B4u},  // unchanged
    {"FillWithColor", "blend=23", Argb32, Whole, 0xAD9C3B1Fu},
    {"FillWithColor", "blend=23", Argb32, Box, 0x3EB1D7A5u},
    {"FillWithColor", "blend=23", Argb32, SoftEllipse, 0xADFAE6D2u},
    {"FillWithColor", "blend=23", Argb32, Empty, 0x4A4514E4u},  // unchanged
    {"FillWithColor", "blend=7", Mono1, Whole, 0x14D9DF27u},  // unchanged
    {"FillWithColor", "blend=7", Mono1, Box, 0x14D9DF27u},  // unchanged
    {"FillWithColor", "blend=7", Mono1, SoftEllipse, 0x14D9DF27u},  // unchanged
    {"FillWithColor", "blend=7", Mono1, Empty, 0x14D9DF27u},  // unchanged
    {"FillWithColor", "blend=7", Pal4, Whole, 0x91E13756u},  // unchanged
    {"FillWithColor", "blend=7", Pal4, Box, 0x91E13756u},  // unchanged
    {"FillWithColor", "blend=7", Pal4, SoftEllipse, 0x91E13756u},  // unchanged
    {"FillWithColor", "blend=7", Pal4, Empty, 0x91E13756u},  // unchanged
    {"FillWithColor", "blend=7", Pal8, Whole, 0xBF010940u},  // unchanged
    {"FillWithColor", "blend=7", Pal8, Box, 0xBF010940u},  // unchanged
    {"FillWithColor", "blend=7", Pal8, SoftEllipse, 0xBF010940u},  // unchanged
    {"FillWithColor", "blend=7", Pal8, Empty, 0xBF010940u},  // unchanged
    {"FillWithColor", "blend=7", Grey8, Whole, 0x0CEA8B85u},
    {"FillWithColor", "blend=7", Grey8, Box, 0xAB8664B5u},
    {"FillWithColor", "blend=7", Grey8, SoftEllipse, 0xC5178600u},
    {"FillWithColor", "blend=7", Grey8, Empty, 0x28A27B50u},  // unchanged
    {"FillWithColor", "blend=7", Rgb555, Whole, 0xF3C6B3CBu},  // unchanged
    {"FillWithColor", "blend=7", Rgb555, Box, 0xF3C6B3CBu},  // unchanged
    {"FillWithColor", "blend=7", Rgb555, SoftEllipse, 0xF3C6B3CBu},  // unchanged
    {"FillWithColor", "blend=7", Rgb555, Empty, 0xF3C6B3CBu},  // unchanged
    {"FillWithColor", "blend=7", Rgb24, Whole, 0x88882E46u},
    {"FillWithColor", "blend=7", Rgb24, Box, 0xC4511D35u},
    {"FillWithColor", "blend=7", Rgb24, SoftEllipse, 0x8FC59CBBu},
    {"FillWithColor", "blend=7", Rgb24, Empty, 0x48EA11B4u},  // unchanged
    {"FillWithColor", "blend=7", Argb32, Whole, 0x2660B4CCu},
    {"FillWithColor", "blend=7", Argb32, Box, 0x8E4703FBu},
    {"FillWithColor", "blend=7", Argb32, SoftEllipse, 0x7CA8550Fu},
    {"FillWithColor", "blend=7", Argb32, Empty, 0x4A4514E4u},  // unchanged
    {"FillWithColor", "opacity=180 blend=28 keepAlpha=0", Mono1, Whole, 0x14D9DF27u},  // unchanged
    {"FillWithColor", "opacity=180 blend=28 keepAlpha=0", Mono1, Box, 0x14D9DF27u},  // unchanged
    {"FillWithColor", "opacity=180 blend=28 keepAlpha=0", Mono1, SoftEllipse, 0x14D9DF27u},  // unchanged
    {"FillWithColor", "opacity=180 blend=28 keepAlpha=0", Mono1, Empty, 0x14D9DF27u},  // unchanged
    {"FillWithColor", "opacity=180 blend=28 keepAlpha=0", Pal4, Whole, 0x91E13756u},  // unchanged
    {"FillWithColor", "opacity=180 blend=28 keepAlpha=0", Pal4, Box, 0x91E13756u},  // unchanged
    {"FillWithColor", "opacity=180 blend=28 keepAlpha=0", Pal4, SoftEllipse, 0x91E13756u},  // unchanged
    {"FillWithColor", "opacity=180 blend=28 keepAlpha=0", Pal4, Empty, 0x91E13756u},  // unchanged
    {"FillWithColor", "opacity=180 blend=28 keepAlpha=0", Pal8, Whole, 0xBF010940u},  // unchanged
    {"FillWithColor", "opacity=180 blend=28 keepAlpha=0", Pal8, Box, 0xBF010940u},  // unchanged
    {"FillWithColor", "opacity=180 blend=28 keepAlpha=0", Pal8, SoftEllipse, 0xBF010940u},  // unchanged
    {"FillWithColor", "opacity=180 blend=28 keepAlpha=0", Pal8, Empty, 0xBF010940u},  // unchanged
    {"FillWithColor", "opacity=180 blend=28 keepAlpha=0", Grey8, Whole, 0x28A27B50u},  // unchanged
    {"FillWithColor", "opacity=180 blend=28 keepAlpha=0", Grey8, Box, 0x28A27B50u},  // unchanged
    {"FillWithColor", "opacity=180 blend=28 keepAlpha=0", Grey8, SoftEllipse, 0x28A27B50u},  // unchanged
    {"FillWithColor", "opacity=180 blend=28 keepAlpha=0", Grey8, Empty, 0x28A27B50u},  // unchanged
    {"FillWithColor", "opacity=180 blend=28 keepAlpha=0", Rgb555, Whole, 0xF3C6B3CBu},  // unchanged
    {"FillWithColor", "opacity=180 blend=28 keepAlpha=0", Rgb555, Box, 0xF3C6B3CBu},  // unchanged
    {"FillWithColor", "opacity=180 blend=28 keepAlpha=0", Rgb555, SoftEllipse, 0xF3C6B3CBu},  // unchanged
    {"FillWithColor", "opacity=180 blend=28 keepAlpha=0", Rgb555, Empty, 0xF3C6B3CBu},  // unchanged
    {"FillWithColor", "opacity=180 blend=28 keepAlpha=0", Rgb24, Whole, 0xEA4EC94Au},
    {"FillWithColor", "opacity=180 blend=28 keepAlpha=0", Rgb24, Box, 0x5916C6C5u},
    {"FillWithColor", "opacity=180 blend=28 keepAlpha=0", Rgb24, SoftEllipse, 0x75940330u},
    {"FillWithColor", "opacity=180 blend=28 keepAlpha=0", Rgb24, Empty, 0x48EA11B4u},  // unchanged
    {"FillWithColor", "opacity=180 blend=28 keepAlpha=0", Argb32, Whole, 0x8E9D3211u},
    {"FillWithColor", "opacity=180 blend=28 keepAlpha=0", Argb32, Box, 0x23BD25C2u},
    {"FillWithColor", "opacity=180 blend=28 keepAlpha=0", Argb32, SoftEllipse, 0x63188BA5u},
    {"FillWithColor", "opacity=180 blend=28 keepAlpha=0", Argb32, Empty, 0x4A4514E4u},  // unchanged
    {"FillWithPattern", "", Mono1, Whole, 0x14D9DF27u},  // unchanged
    {"FillWithPattern", "", Mono1, Box, 0x14D9DF27u},  // unchanged
    {"FillWithPattern", "", Mono1, SoftEllipse, 0x14D9DF27u},  // unchanged
    {"FillWithPattern", "", Mono1, Empty, 0x14D9DF27u},  // unchanged
    {"FillWithPattern", "", Pal4, Whole, 0x91E13756u},  // unchanged
    {"FillWithPattern", "", Pal4, Box, 0x91E13756u},  // unchanged
    {"FillWithPattern", "", Pal4, SoftEllipse, 0x91E13756u},  // unchanged
    {"FillWithPattern", "", Pal4, Empty, 0x91E13756u},  // unchanged
    {"FillWithPattern", "", Pal8, Whole, 0xBF010940u},  // unchanged
    {"FillWithPattern", "", Pal8, Box, 0xBF010940u},  // unchanged
    {"FillWithPattern", "", Pal8, SoftEllipse, 0xBF010940u},  // unchanged
    {"FillWithPattern", "", Pal8, Empty, 0xBF010940u},  // unchanged
    {"FillWithPattern", "", Grey8, Whole, 0x39D23077u},
    {"FillWithPattern", "", Grey8, Box, 0xD4289698u},
    {"FillWithPattern", "", Grey8, SoftEllipse, 0xE44DD578u},
    {"FillWithPattern", "", Grey8, Empty, 0x28A27B50u},  // unchanged
    {"FillWithPattern", "", Rgb555, Whole, 0xF3C6B3CBu},  // unchanged
    {"FillWithPattern", "", Rgb555, Box, 0xF3C6B3CBu},  // unchanged
    {"FillWithPattern", "", Rgb555, SoftEllipse, 0xF3C6B3CBu},  // unchanged
    {"FillWithPattern", "", Rgb555, Empty, 0xF3C6B3CBu},  // unchanged
    {"FillWithPattern", "", Rgb24, Whole, 0x6DDCA0E0u},
    {"FillWithPattern", "", Rgb24, Box, 0x2E50F044u},
    {"FillWithPattern", "", Rgb24, SoftEllipse, 0x2621E34Cu},
    {"FillWithPattern", "", Rgb24, Empty, 0x48EA11B4u},  // unchanged
    {"FillWithPattern", "", Argb32, Whole, 0x5595C402u},
    {"FillWithPattern", "", Argb32, Box, 0x0A206C08u},
    {"FillWithPattern", "", Argb32, SoftEllipse, 0xF1F91296u},
    {"FillWithPattern", "", Argb32, Empty, 0x4A4514E4u},  // unchanged
    {"FillWithPattern", "opacity=100 blend=10 keepAlpha=0", Mono1, Whole, 0x14D9DF27u},  // unchanged
    {"FillWithPattern", "opacity=100 blend=10 keepAlpha=0", Mono1, Box, 0x14D9DF27u},  // unchanged
    {"FillWithPattern", "opacity=100 blend=10 keepAlpha=0", Mono1, SoftEllipse, 0x14D9DF27u},  // unchanged
    {"FillWithPattern", "opacity=100 blend=10 keepAlpha=0", Mono1, Empty, 0x14D9DF27u},  // unchanged
    {"FillWithPattern", "opacity=100 blend=10 keepAlpha=0", Pal4, Whole, 0x91E13756u},  // unchanged
    {"FillWithPattern", "opacity=100 blend=10 keepAlpha=0", Pal4, Box, 0x91E13756u},  // unchanged
    {"FillWithPattern", "opacity=100 blend=10 keepAlpha=0", Pal4, SoftEllipse, 0x91E13756u},  // unchanged
    {"FillWithPattern", "opacity=100 blend=10 keepAlpha=0", Pal4, Empty, 0x91E13756u},  // unchanged
    {"FillWithPattern", "opacity=100 blend=10 keepAlpha=0", Pal8, Whole, 0xBF010940u},  // unchanged
    {"FillWithPattern", "opacity=100 blend=10 keepAlpha=0", Pal8, Box, 0xBF010940u},  // unchanged
    {"FillWithPattern", "opacity=100 blend=10 keepAlpha=0", Pal8, SoftEllipse, 0xBF010940u},  // unchanged
    {"FillWithPattern", "opacity=100 blend=10 keepAlpha=0", Pal8, Empty, 0xBF010940u},  // unchanged
    {"FillWithPattern", "opacity=100 blend=10 keepAlpha=0", Grey8, Whole, 0xF2449A35u},
    {"FillWithPattern", "opacity=100 blend=10 keepAlpha=0", Grey8, Box, 0xB7438BC9u},
    {"FillWithPattern", "opacity=100 blend=10 keepAlpha=0", Grey8, SoftEllipse, 0x13FC6180u},
    {"FillWithPattern", "opacity=100 blend=10 keepAlpha=0", Grey8, Empty, 0x28A27B50u},  // unchanged
    {"FillWithPattern", "opacity=100 blend=10 keepAlpha=0", Rgb555, Whole, 0xF3C6B3CBu},  // unchanged
    {"FillWithPattern", "opacity=100 blend=10 keepAlpha=0", Rgb555, Box, 0xF3C6B3CBu},  // unchanged
    {"FillWithPattern", "opacity=100 blend=10 keepAlpha=0", Rgb555, SoftEllipse, 0xF3C6B3CBu},  // unchanged
    {"FillWithPattern", "opacity=100 blend=10 keepAlpha=0", Rgb555, Empty, 0xF3C6B3CBu},  // unchanged
    {"FillWithPattern", "opacity=100 blend=10 keepAlpha=0", Rgb24, Whole, 0x53404607u},
    {"FillWithPattern", "opacity=100 blend=10 keepAlpha=0", Rgb24, Box, 0x6F007C62u},
    {"FillWithPattern", "opacity=100 blend=10 keepAlpha=0", Rgb24, SoftEllipse, 0x7B9BA4E9u},
    {"FillWithPattern", "opacity=100 blend=10 keepAlpha=0", Rgb24, Empty, 0x48EA11B4u},  // unchanged
    {"FillWithPattern", "opacity=100 blend=10 keepAlpha=0", Argb32, Whole, 0x6BC5E856u},
    {"FillWithPattern", "opacity=100 blend=10 keepAlpha=0", Argb32, Box, 0xA631758Eu},
    {"FillWithPattern", "opacity=100 blend=10 keepAlpha=0", Argb32, SoftEllipse, 0x93FE3D4Eu},
    {"FillWithPattern", "opacity=100 blend=10 keepAlpha=0", Argb32, Empty, 0x4A4514E4u},  // unchanged
  });
}

}  // namespace
