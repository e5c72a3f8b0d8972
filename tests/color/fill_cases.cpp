// Golden table of clear and the solid and pattern fills over every format and selection.
#include <gtest/gtest.h>

#include "image/cimage.h"
#include "support/golden_table.h"

namespace {

using namespace golden;

const std::vector<Operation> kOps = {
    {"Clear", kAllFormats, kAllSelections, [](CImagePtr& img, const Params& p) { img->Clear(COLORREF(p.Int("back"))); }},
    {"FillWithColor", kAllFormats, kAllSelections,
     [](CImagePtr& img, const Params& p) {
       img->FillWithColor(COLORREF(p.Int("color")), uint8_t(p.Int("opacity")), p.Int("blend"), p.Bool("keepAlpha"));
     },
     "color=0x3366CC opacity=255 blend=0 keepAlpha=1"},
    // The pattern is the 24-bit fixture at 5 x 3, tiled from the top-left corner.
    {"FillWithPattern", kAllFormats, kAllSelections,
     [](CImagePtr& img, const Params& p) {
       const CImagePtr pattern = Fixture(Rgb24, 5, 3);
       img->FillWithPattern(*pattern, uint8_t(p.Int("opacity")), p.Int("blend"), p.Bool("keepAlpha"));
     },
     "opacity=255 blend=0 keepAlpha=1"},
};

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
    {"Clear", "back=0xC08040", Grey8, Box, 0x2C103CDAu},
    {"Clear", "back=0xC08040", Grey8, SoftEllipse, 0x57AC9155u},
    {"Clear", "back=0xC08040", Grey8, Empty, 0x3EEBC696u},  // unchanged
    {"Clear", "back=0xC08040", Rgb555, Whole, 0xD5822A28u},  // unchanged
    {"Clear", "back=0xC08040", Rgb555, Box, 0xD5822A28u},  // unchanged
    {"Clear", "back=0xC08040", Rgb555, SoftEllipse, 0xD5822A28u},  // unchanged
    {"Clear", "back=0xC08040", Rgb555, Empty, 0xD5822A28u},  // unchanged
    {"Clear", "back=0xC08040", Rgb24, Whole, 0x99EAC8E1u},
    {"Clear", "back=0xC08040", Rgb24, Box, 0xCEE98070u},
    {"Clear", "back=0xC08040", Rgb24, SoftEllipse, 0x9422DC3Du},
    {"Clear", "back=0xC08040", Rgb24, Empty, 0x85FFA2B5u},  // unchanged
    {"Clear", "back=0xC08040", Argb32, Whole, 0xCBA79A2Du},
    {"Clear", "back=0xC08040", Argb32, Box, 0xC2FE9AC7u},
    {"Clear", "back=0xC08040", Argb32, SoftEllipse, 0x929394EAu},
    {"Clear", "back=0xC08040", Argb32, Empty, 0xCC2E511Fu},  // unchanged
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
    {"Clear", "back=-1", Grey8, Box, 0xF731B979u},
    {"Clear", "back=-1", Grey8, SoftEllipse, 0xB49C431Bu},
    {"Clear", "back=-1", Grey8, Empty, 0x3EEBC696u},  // unchanged
    {"Clear", "back=-1", Rgb555, Whole, 0xD5822A28u},  // unchanged
    {"Clear", "back=-1", Rgb555, Box, 0xD5822A28u},  // unchanged
    {"Clear", "back=-1", Rgb555, SoftEllipse, 0xD5822A28u},  // unchanged
    {"Clear", "back=-1", Rgb555, Empty, 0xD5822A28u},  // unchanged
    {"Clear", "back=-1", Rgb24, Whole, 0xE38DF6E1u},
    {"Clear", "back=-1", Rgb24, Box, 0x3378D6F0u},
    {"Clear", "back=-1", Rgb24, SoftEllipse, 0x7E7889DCu},
    {"Clear", "back=-1", Rgb24, Empty, 0x85FFA2B5u},  // unchanged
    {"Clear", "back=-1", Argb32, Whole, 0x3ECCDE2Du},
    {"Clear", "back=-1", Argb32, Box, 0x6435FCC7u},
    {"Clear", "back=-1", Argb32, SoftEllipse, 0x79A75975u},
    {"Clear", "back=-1", Argb32, Empty, 0xCC2E511Fu},  // unchanged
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
    {"FillWithColor", "", Grey8, Box, 0xB090C105u},
    {"FillWithColor", "", Grey8, SoftEllipse, 0xBED60595u},
    {"FillWithColor", "", Grey8, Empty, 0x3EEBC696u},  // unchanged
    {"FillWithColor", "", Rgb555, Whole, 0xD5822A28u},  // unchanged
    {"FillWithColor", "", Rgb555, Box, 0xD5822A28u},  // unchanged
    {"FillWithColor", "", Rgb555, SoftEllipse, 0xD5822A28u},  // unchanged
    {"FillWithColor", "", Rgb555, Empty, 0xD5822A28u},  // unchanged
    {"FillWithColor", "", Rgb24, Whole, 0x7F6E269Eu},
    {"FillWithColor", "", Rgb24, Box, 0xB6DA3ABBu},
    {"FillWithColor", "", Rgb24, SoftEllipse, 0x4802518Fu},
    {"FillWithColor", "", Rgb24, Empty, 0x85FFA2B5u},  // unchanged
    {"FillWithColor", "", Argb32, Whole, 0x806667CCu},
    {"FillWithColor", "", Argb32, Box, 0xDEE14E25u},
    {"FillWithColor", "", Argb32, SoftEllipse, 0x2B12C615u},
    {"FillWithColor", "", Argb32, Empty, 0xCC2E511Fu},  // unchanged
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
    {"FillWithColor", "opacity=128 keepAlpha=0", Grey8, Whole, 0xA9F89C6Eu},
    {"FillWithColor", "opacity=128 keepAlpha=0", Grey8, Box, 0x092A801Eu},
    {"FillWithColor", "opacity=128 keepAlpha=0", Grey8, SoftEllipse, 0x298E8DA9u},
    {"FillWithColor", "opacity=128 keepAlpha=0", Grey8, Empty, 0x3EEBC696u},  // unchanged
    {"FillWithColor", "opacity=128 keepAlpha=0", Rgb555, Whole, 0xD5822A28u},  // unchanged
    {"FillWithColor", "opacity=128 keepAlpha=0", Rgb555, Box, 0xD5822A28u},  // unchanged
    {"FillWithColor", "opacity=128 keepAlpha=0", Rgb555, SoftEllipse, 0xD5822A28u},  // unchanged
    {"FillWithColor", "opacity=128 keepAlpha=0", Rgb555, Empty, 0xD5822A28u},  // unchanged
    {"FillWithColor", "opacity=128 keepAlpha=0", Rgb24, Whole, 0x58532FF8u},
    {"FillWithColor", "opacity=128 keepAlpha=0", Rgb24, Box, 0x240A132Bu},
    {"FillWithColor", "opacity=128 keepAlpha=0", Rgb24, SoftEllipse, 0x4F99BC55u},
    {"FillWithColor", "opacity=128 keepAlpha=0", Rgb24, Empty, 0x85FFA2B5u},  // unchanged
    {"FillWithColor", "opacity=128 keepAlpha=0", Argb32, Whole, 0xE5461EE1u},
    {"FillWithColor", "opacity=128 keepAlpha=0", Argb32, Box, 0x49EAF378u},
    {"FillWithColor", "opacity=128 keepAlpha=0", Argb32, SoftEllipse, 0x7B344692u},
    {"FillWithColor", "opacity=128 keepAlpha=0", Argb32, Empty, 0xCC2E511Fu},  // unchanged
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
    {"FillWithColor", "opacity=200 blend=4", Grey8, Whole, 0x8DC10519u},
    {"FillWithColor", "opacity=200 blend=4", Grey8, Box, 0x23274F19u},
    {"FillWithColor", "opacity=200 blend=4", Grey8, SoftEllipse, 0xB6AAA438u},
    {"FillWithColor", "opacity=200 blend=4", Grey8, Empty, 0x3EEBC696u},  // unchanged
    {"FillWithColor", "opacity=200 blend=4", Rgb555, Whole, 0xD5822A28u},  // unchanged
    {"FillWithColor", "opacity=200 blend=4", Rgb555, Box, 0xD5822A28u},  // unchanged
    {"FillWithColor", "opacity=200 blend=4", Rgb555, SoftEllipse, 0xD5822A28u},  // unchanged
    {"FillWithColor", "opacity=200 blend=4", Rgb555, Empty, 0xD5822A28u},  // unchanged
    {"FillWithColor", "opacity=200 blend=4", Rgb24, Whole, 0xD9F46F3Fu},
    {"FillWithColor", "opacity=200 blend=4", Rgb24, Box, 0xBA6FAB4Au},
    {"FillWithColor", "opacity=200 blend=4", Rgb24, SoftEllipse, 0x1E1FF6ADu},
    {"FillWithColor", "opacity=200 blend=4", Rgb24, Empty, 0x85FFA2B5u},  // unchanged
    {"FillWithColor", "opacity=200 blend=4", Argb32, Whole, 0xAC281B23u},
    {"FillWithColor", "opacity=200 blend=4", Argb32, Box, 0xFEDEC20Eu},
    {"FillWithColor", "opacity=200 blend=4", Argb32, SoftEllipse, 0x424C7DE9u},
    {"FillWithColor", "opacity=200 blend=4", Argb32, Empty, 0xCC2E511Fu},  // unchanged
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
    {"FillWithColor", "blend=15 keepAlpha=0", Grey8, Whole, 0x5A8119DDu},
    {"FillWithColor", "blend=15 keepAlpha=0", Grey8, Box, 0x5B5EE14Du},
    {"FillWithColor", "blend=15 keepAlpha=0", Grey8, SoftEllipse, 0x4AC28736u},
    {"FillWithColor", "blend=15 keepAlpha=0", Grey8, Empty, 0x3EEBC696u},  // unchanged
    {"FillWithColor", "blend=15 keepAlpha=0", Rgb555, Whole, 0xD5822A28u},  // unchanged
    {"FillWithColor", "blend=15 keepAlpha=0", Rgb555, Box, 0xD5822A28u},  // unchanged
    {"FillWithColor", "blend=15 keepAlpha=0", Rgb555, SoftEllipse, 0xD5822A28u},  // unchanged
    {"FillWithColor", "blend=15 keepAlpha=0", Rgb555, Empty, 0xD5822A28u},  // unchanged
    {"FillWithColor", "blend=15 keepAlpha=0", Rgb24, Whole, 0xEAC350A7u},
    {"FillWithColor", "blend=15 keepAlpha=0", Rgb24, Box, 0x52F0FA82u},
    {"FillWithColor", "blend=15 keepAlpha=0", Rgb24, SoftEllipse, 0x1D17518Fu},
    {"FillWithColor", "blend=15 keepAlpha=0", Rgb24, Empty, 0x85FFA2B5u},  // unchanged
    {"FillWithColor", "blend=15 keepAlpha=0", Argb32, Whole, 0x6DCA00BAu},
    {"FillWithColor", "blend=15 keepAlpha=0", Argb32, Box, 0x0A587FC8u},
    {"FillWithColor", "blend=15 keepAlpha=0", Argb32, SoftEllipse, 0x9084DF4Au},
    {"FillWithColor", "blend=15 keepAlpha=0", Argb32, Empty, 0xCC2E511Fu},  // unchanged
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
    {"FillWithColor", "blend=23", Grey8, Whole, 0x8DF23356u},
    {"FillWithColor", "blend=23", Grey8, Box, 0xEA02E986u},
    {"FillWithColor", "blend=23", Grey8, SoftEllipse, 0xB3A497C8u},
    {"FillWithColor", "blend=23", Grey8, Empty, 0x3EEBC696u},  // unchanged
    {"FillWithColor", "blend=23", Rgb555, Whole, 0xD5822A28u},  // unchanged
    {"FillWithColor", "blend=23", Rgb555, Box, 0xD5822A28u},  // unchanged
    {"FillWithColor", "blend=23", Rgb555, SoftEllipse, 0xD5822A28u},  // unchanged
    {"FillWithColor", "blend=23", Rgb555, Empty, 0xD5822A28u},  // unchanged
    {"FillWithColor", "blend=23", Rgb24, Whole, 0x4F5DBDBAu},
    {"FillWithColor", "blend=23", Rgb24, Box, 0x338CB89Au},
    {"FillWithColor", "blend=23", Rgb24, SoftEllipse, 0xD4E90D09u},
    {"FillWithColor", "blend=23", Rgb24, Empty, 0x85FFA2B5u},  // unchanged
    {"FillWithColor", "blend=23", Argb32, Whole, 0x41738E62u},
    {"FillWithColor", "blend=23", Argb32, Box, 0x423955A2u},
    {"FillWithColor", "blend=23", Argb32, SoftEllipse, 0x5427667Bu},
    {"FillWithColor", "blend=23", Argb32, Empty, 0xCC2E511Fu},  // unchanged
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
    {"FillWithColor", "blend=7", Grey8, Whole, 0xCF38AF33u},
    {"FillWithColor", "blend=7", Grey8, Box, 0x41C4BDD9u},
    {"FillWithColor", "blend=7", Grey8, SoftEllipse, 0xEE08463Fu},
    {"FillWithColor", "blend=7", Grey8, Empty, 0x3EEBC696u},  // unchanged
    {"FillWithColor", "blend=7", Rgb555, Whole, 0xD5822A28u},  // unchanged
    {"FillWithColor", "blend=7", Rgb555, Box, 0xD5822A28u},  // unchanged
    {"FillWithColor", "blend=7", Rgb555, SoftEllipse, 0xD5822A28u},  // unchanged
    {"FillWithColor", "blend=7", Rgb555, Empty, 0xD5822A28u},  // unchanged
    {"FillWithColor", "blend=7", Rgb24, Whole, 0x74F09316u},
    {"FillWithColor", "blend=7", Rgb24, Box, 0xED30EA54u},
    {"FillWithColor", "blend=7", Rgb24, SoftEllipse, 0xC9AFAA1Eu},
    {"FillWithColor", "blend=7", Rgb24, Empty, 0x85FFA2B5u},  // unchanged
    {"FillWithColor", "blend=7", Argb32, Whole, 0x9F6FA978u},
    {"FillWithColor", "blend=7", Argb32, Box, 0xBCB6BDF6u},
    {"FillWithColor", "blend=7", Argb32, SoftEllipse, 0xF5D2E1B0u},
    {"FillWithColor", "blend=7", Argb32, Empty, 0xCC2E511Fu},  // unchanged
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
    {"FillWithColor", "opacity=180 blend=28 keepAlpha=0", Grey8, Whole, 0x3EEBC696u},  // unchanged
    {"FillWithColor", "opacity=180 blend=28 keepAlpha=0", Grey8, Box, 0x3EEBC696u},  // unchanged
    {"FillWithColor", "opacity=180 blend=28 keepAlpha=0", Grey8, SoftEllipse, 0x3EEBC696u},  // unchanged
    {"FillWithColor", "opacity=180 blend=28 keepAlpha=0", Grey8, Empty, 0x3EEBC696u},  // unchanged
    {"FillWithColor", "opacity=180 blend=28 keepAlpha=0", Rgb555, Whole, 0xD5822A28u},  // unchanged
    {"FillWithColor", "opacity=180 blend=28 keepAlpha=0", Rgb555, Box, 0xD5822A28u},  // unchanged
    {"FillWithColor", "opacity=180 blend=28 keepAlpha=0", Rgb555, SoftEllipse, 0xD5822A28u},  // unchanged
    {"FillWithColor", "opacity=180 blend=28 keepAlpha=0", Rgb555, Empty, 0xD5822A28u},  // unchanged
    {"FillWithColor", "opacity=180 blend=28 keepAlpha=0", Rgb24, Whole, 0x19B68B9Bu},
    {"FillWithColor", "opacity=180 blend=28 keepAlpha=0", Rgb24, Box, 0xFE5CF3AAu},
    {"FillWithColor", "opacity=180 blend=28 keepAlpha=0", Rgb24, SoftEllipse, 0xC681D866u},
    {"FillWithColor", "opacity=180 blend=28 keepAlpha=0", Rgb24, Empty, 0x85FFA2B5u},  // unchanged
    {"FillWithColor", "opacity=180 blend=28 keepAlpha=0", Argb32, Whole, 0x42EF46F1u},
    {"FillWithColor", "opacity=180 blend=28 keepAlpha=0", Argb32, Box, 0xEA0F55A5u},
    {"FillWithColor", "opacity=180 blend=28 keepAlpha=0", Argb32, SoftEllipse, 0xBF3CDD35u},
    {"FillWithColor", "opacity=180 blend=28 keepAlpha=0", Argb32, Empty, 0xCC2E511Fu},  // unchanged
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
    {"FillWithPattern", "", Grey8, Whole, 0x8CC85027u},
    {"FillWithPattern", "", Grey8, Box, 0x2F3892E6u},
    {"FillWithPattern", "", Grey8, SoftEllipse, 0x405C8C8Bu},
    {"FillWithPattern", "", Grey8, Empty, 0x3EEBC696u},  // unchanged
    {"FillWithPattern", "", Rgb555, Whole, 0xD5822A28u},  // unchanged
    {"FillWithPattern", "", Rgb555, Box, 0xD5822A28u},  // unchanged
    {"FillWithPattern", "", Rgb555, SoftEllipse, 0xD5822A28u},  // unchanged
    {"FillWithPattern", "", Rgb555, Empty, 0xD5822A28u},  // unchanged
    {"FillWithPattern", "", Rgb24, Whole, 0xE9BF0E17u},
    {"FillWithPattern", "", Rgb24, Box, 0x24160ABFu},
    {"FillWithPattern", "", Rgb24, SoftEllipse, 0xC338FFC5u},
    {"FillWithPattern", "", Rgb24, Empty, 0x85FFA2B5u},  // unchanged
    {"FillWithPattern", "", Argb32, Whole, 0xCA20D28Du},
    {"FillWithPattern", "", Argb32, Box, 0x0E9C38F1u},
    {"FillWithPattern", "", Argb32, SoftEllipse, 0x74B9AF37u},
    {"FillWithPattern", "", Argb32, Empty, 0xCC2E511Fu},  // unchanged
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
    {"FillWithPattern", "opacity=100 blend=10 keepAlpha=0", Grey8, Whole, 0x8C31D266u},
    {"FillWithPattern", "opacity=100 blend=10 keepAlpha=0", Grey8, Box, 0xF2B5BD1Du},
    {"FillWithPattern", "opacity=100 blend=10 keepAlpha=0", Grey8, SoftEllipse, 0x5D40BAABu},
    {"FillWithPattern", "opacity=100 blend=10 keepAlpha=0", Grey8, Empty, 0x3EEBC696u},  // unchanged
    {"FillWithPattern", "opacity=100 blend=10 keepAlpha=0", Rgb555, Whole, 0xD5822A28u},  // unchanged
    {"FillWithPattern", "opacity=100 blend=10 keepAlpha=0", Rgb555, Box, 0xD5822A28u},  // unchanged
    {"FillWithPattern", "opacity=100 blend=10 keepAlpha=0", Rgb555, SoftEllipse, 0xD5822A28u},  // unchanged
    {"FillWithPattern", "opacity=100 blend=10 keepAlpha=0", Rgb555, Empty, 0xD5822A28u},  // unchanged
    {"FillWithPattern", "opacity=100 blend=10 keepAlpha=0", Rgb24, Whole, 0x72987725u},
    {"FillWithPattern", "opacity=100 blend=10 keepAlpha=0", Rgb24, Box, 0x3544DD09u},
    {"FillWithPattern", "opacity=100 blend=10 keepAlpha=0", Rgb24, SoftEllipse, 0x4C439D33u},
    {"FillWithPattern", "opacity=100 blend=10 keepAlpha=0", Rgb24, Empty, 0x85FFA2B5u},  // unchanged
    {"FillWithPattern", "opacity=100 blend=10 keepAlpha=0", Argb32, Whole, 0x382E2B88u},
    {"FillWithPattern", "opacity=100 blend=10 keepAlpha=0", Argb32, Box, 0x180AA07Fu},
    {"FillWithPattern", "opacity=100 blend=10 keepAlpha=0", Argb32, SoftEllipse, 0x1DA9F39Eu},
    {"FillWithPattern", "opacity=100 blend=10 keepAlpha=0", Argb32, Empty, 0xCC2E511Fu},  // unchanged
  });
}

}  // namespace
