// Golden table of the gradient kinds over every format and selection.
#include <gtest/gtest.h>

#include "image/cimage.h"
#include "support/golden_table.h"

namespace {

using namespace golden;

const std::vector<Operation> kOps = {
    {"FillGradient", kAllFormats, kAllSelections,
     [](CImagePtr& img, const Params& p) {
       const std::vector<int32_t> at = p.Ints("from");
       const std::vector<int32_t> to = p.Ints("to");
       img->FillGradient(at.at(0), at.at(1), to.at(0), to.at(1), p.Ints("colors"), p.Floats("positions"),
                         p.Int("kind"), p.Int("blend"), p.Int("opacity"), p.Bool("invert"), p.Bool("dither"),
                         p.Bool("useTransparent"), p.Int("edges"));
     },
     "colors=0xFF102030,0xFFF0C020 positions=0,1 blend=0 opacity=255 invert=0 dither=0 useTransparent=1 edges=4"},
};

TEST(GradientCases, GoldenTable) {
  RunTable(kOps, {
    {"FillGradient", "from=1,2 to=11,6 kind=0", Mono1, Whole, 0x14D9DF27u},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0", Mono1, Box, 0x14D9DF27u},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0", Mono1, SoftEllipse, 0x14D9DF27u},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0", Mono1, Empty, 0x14D9DF27u},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0", Pal4, Whole, 0x91E13756u},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0", Pal4, Box, 0x91E13756u},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0", Pal4, SoftEllipse, 0x91E13756u},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0", Pal4, Empty, 0x91E13756u},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0", Pal8, Whole, 0xBF010940u},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0", Pal8, Box, 0xBF010940u},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0", Pal8, SoftEllipse, 0xBF010940u},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0", Pal8, Empty, 0xBF010940u},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0", Grey8, Whole, 0x46DA9DECu},
    {"FillGradient", "from=1,2 to=11,6 kind=0", Grey8, Box, 0xDE235A8Fu},
    {"FillGradient", "from=1,2 to=11,6 kind=0", Grey8, SoftEllipse, 0xE20010E5u},
    {"FillGradient", "from=1,2 to=11,6 kind=0", Grey8, Empty, 0x3EEBC696u},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0", Rgb555, Whole, 0xD5822A28u},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0", Rgb555, Box, 0xD5822A28u},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0", Rgb555, SoftEllipse, 0xD5822A28u},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0", Rgb555, Empty, 0xD5822A28u},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0", Rgb24, Whole, 0x958AE633u},
    {"FillGradient", "from=1,2 to=11,6 kind=0", Rgb24, Box, 0xE0115B80u},
    {"FillGradient", "from=1,2 to=11,6 kind=0", Rgb24, SoftEllipse, 0x84FAF594u},
    {"FillGradient", "from=1,2 to=11,6 kind=0", Rgb24, Empty, 0x85FFA2B5u},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0", Argb32, Whole, 0x027557EFu},
    {"FillGradient", "from=1,2 to=11,6 kind=0", Argb32, Box, 0xFCF185B4u},
    {"FillGradient", "from=1,2 to=11,6 kind=0", Argb32, SoftEllipse, 0xCCA59072u},
    {"FillGradient", "from=1,2 to=11,6 kind=0", Argb32, Empty, 0xCC2E511Fu},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 opacity=200 invert=1", Mono1, Whole, 0x14D9DF27u},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 opacity=200 invert=1", Mono1, Box, 0x14D9DF27u},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 opacity=200 invert=1", Mono1, SoftEllipse, 0x14D9DF27u},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 opacity=200 invert=1", Mono1, Empty, 0x14D9DF27u},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 opacity=200 invert=1", Pal4, Whole, 0x91E13756u},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 opacity=200 invert=1", Pal4, Box, 0x91E13756u},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 opacity=200 invert=1", Pal4, SoftEllipse, 0x91E13756u},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 opacity=200 invert=1", Pal4, Empty, 0x91E13756u},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 opacity=200 invert=1", Pal8, Whole, 0xBF010940u},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 opacity=200 invert=1", Pal8, Box, 0xBF010940u},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 opacity=200 invert=1", Pal8, SoftEllipse, 0xBF010940u},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 opacity=200 invert=1", Pal8, Empty, 0xBF010940u},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 opacity=200 invert=1", Grey8, Whole, 0x880D8928u},
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 opacity=200 invert=1", Grey8, Box, 0xFDD99E5Du},
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 opacity=200 invert=1", Grey8, SoftEllipse, 0xC9FBEE64u},
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 opacity=200 invert=1", Grey8, Empty, 0x3EEBC696u},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 opacity=200 invert=1", Rgb555, Whole, 0xD5822A28u},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 opacity=200 invert=1", Rgb555, Box, 0xD5822A28u},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 opacity=200 invert=1", Rgb555, SoftEllipse, 0xD5822A28u},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 opacity=200 invert=1", Rgb555, Empty, 0xD5822A28u},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 opacity=200 invert=1", Rgb24, Whole, 0xC944B76Fu},
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 opacity=200 invert=1", Rgb24, Box, 0x552459F6u},
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 opacity=200 invert=1", Rgb24, SoftEllipse, 0xE51380D3u},
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 opacity=200 invert=1", Rgb24, Empty, 0x85FFA2B5u},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 opacity=200 invert=1", Argb32, Whole, 0xDA528A87u},
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 opacity=200 invert=1", Argb32, Box, 0x334208C0u},
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 opacity=200 invert=1", Argb32, SoftEllipse, 0xCCB05385u},
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 opacity=200 invert=1", Argb32, Empty, 0xCC2E511Fu},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 dither=1 useTransparent=0", Mono1, Whole, 0x14D9DF27u},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 dither=1 useTransparent=0", Mono1, Box, 0x14D9DF27u},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 dither=1 useTransparent=0", Mono1, SoftEllipse, 0x14D9DF27u},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 dither=1 useTransparent=0", Mono1, Empty, 0x14D9DF27u},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 dither=1 useTransparent=0", Pal4, Whole, 0x91E13756u},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 dither=1 useTransparent=0", Pal4, Box, 0x91E13756u},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 dither=1 useTransparent=0", Pal4, SoftEllipse, 0x91E13756u},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 dither=1 useTransparent=0", Pal4, Empty, 0x91E13756u},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 dither=1 useTransparent=0", Pal8, Whole, 0xBF010940u},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 dither=1 useTransparent=0", Pal8, Box, 0xBF010940u},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 dither=1 useTransparent=0", Pal8, SoftEllipse, 0xBF010940u},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 dither=1 useTransparent=0", Pal8, Empty, 0xBF010940u},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 dither=1 useTransparent=0", Grey8, Whole, 0x00B0017Bu},
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 dither=1 useTransparent=0", Grey8, Box, 0x09772B8Au},
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 dither=1 useTransparent=0", Grey8, SoftEllipse, 0xC5641986u},
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 dither=1 useTransparent=0", Grey8, Empty, 0x3EEBC696u},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 dither=1 useTransparent=0", Rgb555, Whole, 0xD5822A28u},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 dither=1 useTransparent=0", Rgb555, Box, 0xD5822A28u},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 dither=1 useTransparent=0", Rgb555, SoftEllipse, 0xD5822A28u},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 dither=1 useTransparent=0", Rgb555, Empty, 0xD5822A28u},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 dither=1 useTransparent=0", Rgb24, Whole, 0x0527FBA0u},
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 dither=1 useTransparent=0", Rgb24, Box, 0x07938B4Cu},
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 dither=1 useTransparent=0", Rgb24, SoftEllipse, 0x1C0721A7u},
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 dither=1 useTransparent=0", Rgb24, Empty, 0x85FFA2B5u},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 dither=1 useTransparent=0", Argb32, Whole, 0xE45BF9CAu},
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 dither=1 useTransparent=0", Argb32, Box, 0x1A45C604u},
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 dither=1 useTransparent=0", Argb32, SoftEllipse, 0x78B89317u},
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 dither=1 useTransparent=0", Argb32, Empty, 0xCC2E511Fu},  // unchanged
    {"FillGradient", "from=6,4 to=12,4 kind=1", Mono1, Whole, 0x14D9DF27u},  // unchanged
    {"FillGradient", "from=6,4 to=12,4 kind=1", Mono1, Box, 0x14D9DF27u},  // unchanged
    {"FillGradient", "from=6,4 to=12,4 kind=1", Mono1, SoftEllipse, 0x14D9DF27u},  // unchanged
    {"FillGradient", "from=6,4 to=12,4 kind=1", Mono1, Empty, 0x14D9DF27u},  // unchanged
    {"FillGradient", "from=6,4 to=12,4 kind=1", Pal4, Whole, 0x91E13756u},  // unchanged
    {"FillGradient", "from=6,4 to=12,4 kind=1", Pal4, Box, 0x91E13756u},  // unchanged
    {"FillGradient", "from=6,4 to=12,4 kind=1", Pal4, SoftEllipse, 0x91E13756u},  // unchanged
    {"FillGradient", "from=6,4 to=12,4 kind=1", Pal4, Empty, 0x91E13756u},  // unchanged
    {"FillGradient", "from=6,4 to=12,4 kind=1", Pal8, Whole, 0xBF010940u},  // unchanged
    {"FillGradient", "from=6,4 to=12,4 kind=1", Pal8, Box, 0xBF010940u},  // unchanged
    {"FillGradient", "from=6,4 to=12,4 kind=1", Pal8, SoftEllipse, 0xBF010940u},  // unchanged
    {"FillGradient", "from=6,4 to=12,4 kind=1", Pal8, Empty, 0xBF010940u},  // unchanged
    {"FillGradient", "from=6,4 to=12,4 kind=1", Grey8, Whole, 0x4E855AFDu},
    {"FillGradient", "from=6,4 to=12,4 kind=1", Grey8, Box, 0x5F43B979u},
    {"FillGradient", "from=6,4 to=12,4 kind=1", Grey8, SoftEllipse, 0xDB825399u},
    {"FillGradient", "from=6,4 to=12,4 kind=1", Grey8, Empty, 0x3EEBC696u},  // unchanged
    {"FillGradient", "from=6,4 to=12,4 kind=1", Rgb555, Whole, 0xD5822A28u},  // unchanged
    {"FillGradient", "from=6,4 to=12,4 kind=1", Rgb555, Box, 0xD5822A28u},  // unchanged
    {"FillGradient", "from=6,4 to=12,4 kind=1", Rgb555, SoftEllipse, 0xD5822A28u},  // unchanged
    {"FillGradient", "from=6,4 to=12,4 kind=1", Rgb555, Empty, 0xD5822A28u},  // unchanged
    {"FillGradient", "from=6,4 to=12,4 kind=1", Rgb24, Whole, 0x26330E39u},
    {"FillGradient", "from=6,4 to=12,4 kind=1", Rgb24, Box, 0xE080BACCu},
    {"FillGradient", "from=6,4 to=12,4 kind=1", Rgb24, SoftEllipse, 0xC1223535u},
    {"FillGradient", "from=6,4 to=12,4 kind=1", Rgb24, Empty, 0x85FFA2B5u},  // unchanged
    {"FillGradient", "from=6,4 to=12,4 kind=1", Argb32, Whole, 0x2B45337Du},
    {"FillGradient", "from=6,4 to=12,4 kind=1", Argb32, Box, 0xCE5E82D0u},
    {"FillGradient", "from=6,4 to=12,4 kind=1", Argb32, SoftEllipse, 0x22B98F55u},
    {"FillGradient", "from=6,4 to=12,4 kind=1", Argb32, Empty, 0xCC2E511Fu},  // unchanged
    {"FillGradient", "from=6,4 to=2,0 kind=2 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=4", Mono1, Whole, 0x14D9DF27u},  // unchanged
    {"FillGradient", "from=6,4 to=2,0 kind=2 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=4", Mono1, Box, 0x14D9DF27u},  // unchanged
    {"FillGradient", "from=6,4 to=2,0 kind=2 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=4", Mono1, SoftEllipse, 0x14D9DF27u},  // unchanged
    {"FillGradient", "from=6,4 to=2,0 kind=2 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=4", Mono1, Empty, 0x14D9DF27u},  // unchanged
    {"FillGradient", "from=6,4 to=2,0 kind=2 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=4", Pal4, Whole, 0x91E13756u},  // unchanged
    {"FillGradient", "from=6,4 to=2,0 kind=2 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=4", Pal4, Box, 0x91E13756u},  // unchanged
    {"FillGradient", "from=6,4 to=2,0 kind=2 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=4", Pal4, SoftEllipse, 0x91E13756u},  // unchanged
    {"FillGradient", "from=6,4 to=2,0 kind=2 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=4", Pal4, Empty, 0x91E13756u},  // unchanged
    {"FillGradient", "from=6,4 to=2,0 kind=2 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=4", Pal8, Whole, 0xBF010940u},  // unchanged
    {"FillGradient", "from=6,4 to=2,0 kind=2 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=4", Pal8, Box, 0xBF010940u},  // unchanged
    {"FillGradient", "from=6,4 to=2,0 kind=2 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=4", Pal8, SoftEllipse, 0xBF010940u},  // unchanged
    {"FillGradient", "from=6,4 to=2,0 kind=2 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=4", Pal8, Empty, 0xBF010940u},  // unchanged
    {"FillGradient", "from=6,4 to=2,0 kind=2 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=4", Grey8, Whole, 0x5759834Eu},
    {"FillGradient", "from=6,4 to=2,0 kind=2 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=4", Grey8, Box, 0x26A76A10u},
    {"FillGradient", "from=6,4 to=2,0 kind=2 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=4", Grey8, SoftEllipse, 0x58E7DBA9u},
    {"FillGradient", "from=6,4 to=2,0 kind=2 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=4", Grey8, Empty, 0x3EEBC696u},  // unchanged
    {"FillGradient", "from=6,4 to=2,0 kind=2 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=4", Rgb555, Whole, 0xD5822A28u},  // unchanged
    {"FillGradient", "from=6,4 to=2,0 kind=2 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=4", Rgb555, Box, 0xD5822A28u},  // unchanged
    {"FillGradient", "from=6,4 to=2,0 kind=2 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=4", Rgb555, SoftEllipse, 0xD5822A28u},  // unchanged
    {"FillGradient", "from=6,4 to=2,0 kind=2 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=4", Rgb555, Empty, 0xD5822A28u},  // unchanged
    {"FillGradient", "from=6,4 to=2,0 kind=2 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=4", Rgb24, Whole, 0x68453583u},
    {"FillGradient", "from=6,4 to=2,0 kind=2 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=4", Rgb24, Box, 0x96A021A4u},
    {"FillGradient", "from=6,4 to=2,0 kind=2 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=4", Rgb24, SoftEllipse, 0x53F5D864u},
    {"FillGradient", "from=6,4 to=2,0 kind=2 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=4", Rgb24, Empty, 0x85FFA2B5u},  // unchanged
    {"FillGradient", "from=6,4 to=2,0 kind=2 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=4", Argb32, Whole, 0xC5D4F749u},
    {"FillGradient", "from=6,4 to=2,0 kind=2 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=4", Argb32, Box, 0x2CF1D6AEu},
    {"FillGradient", "from=6,4 to=2,0 kind=2 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=4", Argb32, SoftEllipse, 0xFB87CF32u},
    {"FillGradient", "from=6,4 to=2,0 kind=2 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=4", Argb32, Empty, 0xCC2E511Fu},  // unchanged
    {"FillGradient", "from=6,4 to=10,8 kind=3 opacity=128 dither=1", Mono1, Whole, 0x14D9DF27u},  // unchanged
    {"FillGradient", "from=6,4 to=10,8 kind=3 opacity=128 dither=1", Mono1, Box, 0x14D9DF27u},  // unchanged
    {"FillGradient", "from=6,4 to=10,8 kind=3 opacity=128 dither=1", Mono1, SoftEllipse, 0x14D9DF27u},  // unchanged
    {"FillGradient", "from=6,4 to=10,8 kind=3 opacity=128 dither=1", Mono1, Empty, 0x14D9DF27u},  // unchanged
    {"FillGradient", "from=6,4 to=10,8 kind=3 opacity=128 dither=1", Pal4, Whole, 0x91E13756u},  // unchanged
    {"FillGradient", "from=6,4 to=10,8 kind=3 opacity=128 dither=1", Pal4, Box, 0x91E13756u},  // unchanged
    {"FillGradient", "from=6,4 to=10,8 kind=3 opacity=128 dither=1", Pal4, SoftEllipse, 0x91E13756u},  // unchanged
    {"FillGradient", "from=6,4 to=10,8 kind=3 opacity=128 dither=1", Pal4, Empty, 0x91E13756u},  // unchanged
    {"FillGradient", "from=6,4 to=10,8 kind=3 opacity=128 dither=1", Pal8, Whole, 0xBF010940u},  // unchanged
    {"FillGradient", "from=6,4 to=10,8 kind=3 opacity=128 dither=1", Pal8, Box, 0xBF010940u},  // unchanged
    {"FillGradient", "from=6,4 to=10,8 kind=3 opacity=128 dither=1", Pal8, SoftEllipse, 0xBF010940u},  // unchanged
    {"FillGradient", "from=6,4 to=10,8 kind=3 opacity=128 dither=1", Pal8, Empty, 0xBF010940u},  // unchanged
    {"FillGradient", "from=6,4 to=10,8 kind=3 opacity=128 dither=1", Grey8, Whole, 0xD3C093F8u},
    {"FillGradient", "from=6,4 to=10,8 kind=3 opacity=128 dither=1", Grey8, Box, 0xFE6C4DFCu},
    {"FillGradient", "from=6,4 to=10,8 kind=3 opacity=128 dither=1", Grey8, SoftEllipse, 0xFDE3261Du},
    {"FillGradient", "from=6,4 to=10,8 kind=3 opacity=128 dither=1", Grey8, Empty, 0x3EEBC696u},  // unchanged
    {"FillGradient", "from=6,4 to=10,8 kind=3 opacity=128 dither=1", Rgb555, Whole, 0xD5822A28u},  // unchanged
    {"FillGradient", "from=6,4 to=10,8 kind=3 opacity=128 dither=1", Rgb555, Box, 0xD5822A28u},  // unchanged
    {"FillGradient", "from=6,4 to=10,8 kind=3 opacity=128 dither=1", Rgb555, SoftEllipse, 0xD5822A28u},  // unchanged
    {"FillGradient", "from=6,4 to=10,8 kind=3 opacity=128 dither=1", Rgb555, Empty, 0xD5822A28u},  // unchanged
    {"FillGradient", "from=6,4 to=10,8 kind=3 opacity=128 dither=1", Rgb24, Whole, 0x1A816783u},
    {"FillGradient", "from=6,4 to=10,8 kind=3 opacity=128 dither=1", Rgb24, Box, 0x3AB1B1B5u},
    {"FillGradient", "from=6,4 to=10,8 kind=3 opacity=128 dither=1", Rgb24, SoftEllipse, 0x871BAE61u},
    {"FillGradient", "from=6,4 to=10,8 kind=3 opacity=128 dither=1", Rgb24, Empty, 0x85FFA2B5u},  // unchanged
    {"FillGradient", "from=6,4 to=10,8 kind=3 opacity=128 dither=1", Argb32, Whole, 0xCB3A9E25u},
    {"FillGradient", "from=6,4 to=10,8 kind=3 opacity=128 dither=1", Argb32, Box, 0xE909CFBFu},
    {"FillGradient", "from=6,4 to=10,8 kind=3 opacity=128 dither=1", Argb32, SoftEllipse, 0x4891D41Fu},
    {"FillGradient", "from=6,4 to=10,8 kind=3 opacity=128 dither=1", Argb32, Empty, 0xCC2E511Fu},  // unchanged
    {"FillGradient", "from=6,4 to=12,4 kind=4", Mono1, Whole, 0x14D9DF27u},  // unchanged
    {"FillGradient", "from=6,4 to=12,4 kind=4", Mono1, Box, 0x14D9DF27u},  // unchanged
    {"FillGradient", "from=6,4 to=12,4 kind=4", Mono1, SoftEllipse, 0x14D9DF27u},  // unchanged
    {"FillGradient", "from=6,4 to=12,4 kind=4", Mono1, Empty, 0x14D9DF27u},  // unchanged
    {"FillGradient", "from=6,4 to=12,4 kind=4", Pal4, Whole, 0x91E13756u},  // unchanged
    {"FillGradient", "from=6,4 to=12,4 kind=4", Pal4, Box, 0x91E13756u},  // unchanged
    {"FillGradient", "from=6,4 to=12,4 kind=4", Pal4, SoftEllipse, 0x91E13756u},  // unchanged
    {"FillGradient", "from=6,4 to=12,4 kind=4", Pal4, Empty, 0x91E13756u},  // unchanged
    {"FillGradient", "from=6,4 to=12,4 kind=4", Pal8, Whole, 0xBF010940u},  // unchanged
    {"FillGradient", "from=6,4 to=12,4 kind=4", Pal8, Box, 0xBF010940u},  // unchanged
    {"FillGradient", "from=6,4 to=12,4 kind=4", Pal8, SoftEllipse, 0xBF010940u},  // unchanged
    {"FillGradient", "from=6,4 to=12,4 kind=4", Pal8, Empty, 0xBF010940u},  // unchanged
    {"FillGradient", "from=6,4 to=12,4 kind=4", Grey8, Whole, 0x742A00F1u},
    {"FillGradient", "from=6,4 to=12,4 kind=4", Grey8, Box, 0xF34F4DB5u},
    {"FillGradient", "from=6,4 to=12,4 kind=4", Grey8, SoftEllipse, 0x607511AAu},
    {"FillGradient", "from=6,4 to=12,4 kind=4", Grey8, Empty, 0x3EEBC696u},  // unchanged
    {"FillGradient", "from=6,4 to=12,4 kind=4", Rgb555, Whole, 0xD5822A28u},  // unchanged
    {"FillGradient", "from=6,4 to=12,4 kind=4", Rgb555, Box, 0xD5822A28u},  // unchanged
    {"FillGradient", "from=6,4 to=12,4 kind=4", Rgb555, SoftEllipse, 0xD5822A28u},  // unchanged
    {"FillGradient", "from=6,4 to=12,4 kind=4", Rgb555, Empty, 0xD5822A28u},  // unchanged
    {"FillGradient", "from=6,4 to=12,4 kind=4", Rgb24, Whole, 0x35AB89C9u},
    {"FillGradient", "from=6,4 to=12,4 kind=4", Rgb24, Box, 0xE943B504u},
    {"FillGradient", "from=6,4 to=12,4 kind=4", Rgb24, SoftEllipse, 0x98E772E0u},
    {"FillGradient", "from=6,4 to=12,4 kind=4", Rgb24, Empty, 0x85FFA2B5u},  // unchanged
    {"FillGradient", "from=6,4 to=12,4 kind=4", Argb32, Whole, 0x39E40225u},
    {"FillGradient", "from=6,4 to=12,4 kind=4", Argb32, Box, 0xFABC18B0u},
    {"FillGradient", "from=6,4 to=12,4 kind=4", Argb32, SoftEllipse, 0xE8F9D224u},
    {"FillGradient", "from=6,4 to=12,4 kind=4", Argb32, Empty, 0xCC2E511Fu},  // unchanged
    {"FillGradient", "from=6,4 to=6,9 kind=4 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=23 invert=1 useTransparent=0 edges=5", Mono1, Whole, 0x14D9DF27u},  // unchanged
    {"FillGradient", "from=6,4 to=6,9 kind=4 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=23 invert=1 useTransparent=0 edges=5", Mono1, Box, 0x14D9DF27u},  // unchanged
    {"FillGradient", "from=6,4 to=6,9 kind=4 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=23 invert=1 useTransparent=0 edges=5", Mono1, SoftEllipse, 0x14D9DF27u},  // unchanged
    {"FillGradient", "from=6,4 to=6,9 kind=4 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=23 invert=1 useTransparent=0 edges=5", Mono1, Empty, 0x14D9DF27u},  // unchanged
    {"FillGradient", "from=6,4 to=6,9 kind=4 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=23 invert=1 useTransparent=0 edges=5", Pal4, Whole, 0x91E13756u},  // unchanged
    {"FillGradient", "from=6,4 to=6,9 kind=4 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=23 invert=1 useTransparent=0 edges=5", Pal4, Box, 0x91E13756u},  // unchanged
    {"FillGradient", "from=6,4 to=6,9 kind=4 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=23 invert=1 useTransparent=0 edges=5", Pal4, SoftEllipse, 0x91E13756u},  // unchanged
    {"FillGradient", "from=6,4 to=6,9 kind=4 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=23 invert=1 useTransparent=0 edges=5", Pal4, Empty, 0x91E13756u},  // unchanged
    {"FillGradient", "from=6,4 to=6,9 kind=4 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=23 invert=1 useTransparent=0 edges=5", Pal8, Whole, 0xBF010940u},  // unchanged
    {"FillGradient", "from=6,4 to=6,9 kind=4 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=23 invert=1 useTransparent=0 edges=5", Pal8, Box, 0xBF010940u},  // unchanged
    {"FillGradient", "from=6,4 to=6,9 kind=4 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=23 invert=1 useTransparent=0 edges=5", Pal8, SoftEllipse, 0xBF010940u},  // unchanged
    {"FillGradient", "from=6,4 to=6,9 kind=4 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=23 invert=1 useTransparent=0 edges=5", Pal8, Empty, 0xBF010940u},  // unchanged
    {"FillGradient", "from=6,4 to=6,9 kind=4 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=23 invert=1 useTransparent=0 edges=5", Grey8, Whole, 0x597BA63Cu},
    {"FillGradient", "from=6,4 to=6,9 kind=4 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=23 invert=1 useTransparent=0 edges=5", Grey8, Box, 0x9758D5ECu},
    {"FillGradient", "from=6,4 to=6,9 kind=4 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=23 invert=1 useTransparent=0 edges=5", Grey8, SoftEllipse, 0xD7888BE9u},
    {"FillGradient", "from=6,4 to=6,9 kind=4 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=23 invert=1 useTransparent=0 edges=5", Grey8, Empty, 0x3EEBC696u},  // unchanged
    {"FillGradient", "from=6,4 to=6,9 kind=4 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=23 invert=1 useTransparent=0 edges=5", Rgb555, Whole, 0xD5822A28u},  // unchanged
    {"FillGradient", "from=6,4 to=6,9 kind=4 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=23 invert=1 useTransparent=0 edges=5", Rgb555, Box, 0xD5822A28u},  // unchanged
    {"FillGradient", "from=6,4 to=6,9 kind=4 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=23 invert=1 useTransparent=0 edges=5", Rgb555, SoftEllipse, 0xD5822A28u},  // unchanged
    {"FillGradient", "from=6,4 to=6,9 kind=4 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=23 invert=1 useTransparent=0 edges=5", Rgb555, Empty, 0xD5822A28u},  // unchanged
    {"FillGradient", "from=6,4 to=6,9 kind=4 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=23 invert=1 useTransparent=0 edges=5", Rgb24, Whole, 0x26A5A5EFu},
    {"FillGradient", "from=6,4 to=6,9 kind=4 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=23 invert=1 useTransparent=0 edges=5", Rgb24, Box, 0x3EF21FC2u},
    {"FillGradient", "from=6,4 to=6,9 kind=4 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=23 invert=1 useTransparent=0 edges=5", Rgb24, SoftEllipse, 0x3D3A892Bu},
    {"FillGradient", "from=6,4 to=6,9 kind=4 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=23 invert=1 useTransparent=0 edges=5", Rgb24, Empty, 0x85FFA2B5u},  // unchanged
    {"FillGradient", "from=6,4 to=6,9 kind=4 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=23 invert=1 useTransparent=0 edges=5", Argb32, Whole, 0xA1DA4AFFu},
    {"FillGradient", "from=6,4 to=6,9 kind=4 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=23 invert=1 useTransparent=0 edges=5", Argb32, Box, 0x52CFABA4u},
    {"FillGradient", "from=6,4 to=6,9 kind=4 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=23 invert=1 useTransparent=0 edges=5", Argb32, SoftEllipse, 0x439EDDA3u},
    {"FillGradient", "from=6,4 to=6,9 kind=4 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=23 invert=1 useTransparent=0 edges=5", Argb32, Empty, 0xCC2E511Fu},  // unchanged
  });
}

}  // namespace
