// Golden table of the gradient kinds over every format and selection.
#include <gtest/gtest.h>

#include "image/cimage.h"
#include "support/golden_table.h"

namespace {

using namespace golden;

// The only operation of this table. Its name is what the first field of each row refers to, and
// the lambda turns the row's parameters into one call on the image. The string at the end supplies
// the keys that a row may leave out, and a row names such a key again to use another value, as
// with opacity=200 in place of 255. The keys from, to and kind are not in that string, so each row
// has to give them. A new argument needs a key read in the lambda and, unless all rows are to name
// it, a value in this string.
const std::vector<Operation> kOps = {
    {"FillGradient", kAllFormats, kAllSelections,
     [](CImagePtr& img, const Params& p) {
       // Both points are read as lists and taken apart with at(), which checks the index: a row
       // with a single number, such as from=1, throws std::out_of_range instead of reading past
       // the end of the vector. Numbers after the second would be ignored without a message. The
       // two numbers differ in each point of the table, for example 1,2 or 6,4, so exchanging them
       // in the call would name another point and not pass unnoticed as the same input.
       const std::vector<int32_t> at = p.Ints("from");
       // The end point is absolute and not an offset from the start: from=6,4 to=12,4 spans 6 in
       // the first number and 0 in the second, and from=6,4 to=6,9 spans 0 and 5. It may also lie
       // before the start, as in from=6,4 to=2,0, where both differences are -4, so nothing here
       // sorts the points or takes absolute values. The two points never coincide in the table, so
       // each row describes a gradient with a length above zero.
       const std::vector<int32_t> to = p.Ints("to");
       // Arguments go by position, and kind, blend and opacity are all read with Int, as the three
       // switches are all read with Bool, so exchanging two neighbours would still compile and
       // show up only in the golden values. Colours and positions belong together by index: in the
       // longer lists 0x80FFFFFF is the stop at 0.4. Colours share the integer list reader with
       // the points, and 0xFF102030 is above the int32_t maximum of 2147483647, so as a signed
       // value its bits read as -15720400. The lambda returns nothing, so a call that draws
       // nothing can be noticed only by the image staying the same.
       img->FillGradient(at.at(0), at.at(1), to.at(0), to.at(1), p.Ints("colors"), p.Floats("positions"),
                         p.Int("kind"), p.Int("blend"), p.Int("opacity"), p.Bool("invert"), p.Bool("dither"),
                         p.Bool("useTransparent"), p.Int("edges"));
     },
     "colors=0xFF102030,0xFFF0C020 positions=0,1 blend=0 opacity=255 invert=0 dither=0 useTransparent=1 edges=4"},
};

// The rows form eight parameter sets, each run over seven formats and four selections: 8 * 7 * 4 =
// 224 rows. Only Grey8, Rgb24 and Argb32 are drawn on, and only with a selection other than Empty,
// which makes 9 changed rows in a set and 72 in all. Mono1, Pal4, Pal8 and Rgb555 keep their
// pixels whatever the kind, blend or opacity, so the gradient has to leave these formats alone
// rather than convert them or draw an approximation. Empty is not taken to mean the whole image:
// for Rgb24 it keeps 0x48EA11B4 in each set, while Whole gives a new value each time.
TEST(GradientCases, GoldenTable) {
  // A row holds the operation, its parameters, the format, the selection and the expected value.
  // Rows marked unchanged repeat one value per format, such as 0x28A27B50 for Grey8, so if one of
  // them moves, either the starting image differs or something was drawn where nothing may be. A
  // change to rounding, blending or dithering moves only unmarked rows. The second and third sets
  // share points, colours and positions and differ in opacity, invert, dither and useTransparent,
  // which helps to narrow a failure down. Their middle colour has alpha 0x80, 128 of 255, whereas
  // both default colours are opaque, so transparency within the gradient is exercised only by rows
  // that name their own colours.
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
    {"FillGradient", "from=1,2 to=11,6 kind=0", Grey8, Box, 0xA6CF0705u},
    {"FillGradient", "from=1,2 to=11,6 kind=0", Grey8, SoftEllipse, 0x51116B27u},
    {"FillGradient", "from=1,2 to=11,6 kind=0", Grey8, Empty, 0x28A27B50u},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0", Rgb555, Whole, 0xF3C6B3CBu},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0", Rgb555, Box, 0xF3C6B3CBu},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0", Rgb555, SoftEllipse, 0xF3C6B3CBu},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0", Rgb555, Empty, 0xF3C6B3CBu},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0", Rgb24, Whole, 0x958AE633u},
    {"FillGradient", "from=1,2 to=11,6 kind=0", Rgb24, Box, 0xC2FBC4FCu},
    {"FillGradient", "from=1,2 to=11,6 kind=0", Rgb24, SoftEllipse, 0x47B13D2Cu},
    {"FillGradient", "from=1,2 to=11,6 kind=0", Rgb24, Empty, 0x48EA11B4u},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0", Argb32, Whole, 0x027557EFu},
    {"FillGradient", "from=1,2 to=11,6 kind=0", Argb32, Box, 0xB2BFA88Eu},
    {"FillGradient", "from=1,2 to=11,6 kind=0", Argb32, SoftEllipse, 0xB9FEB6B6u},
    {"FillGradient", "from=1,2 to=11,6 kind=0", Argb32, Empty, 0x4A4514E4u},  // unchanged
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
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 opacity=200 invert=1", Grey8, Whole, 0x2F98BEA4u},
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 opacity=200 invert=1", Grey8, Box, 0x513ABAD8u},
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 opacity=200 invert=1", Grey8, SoftEllipse, 0x3C0FF721u},
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 opacity=200 invert=1", Grey8, Empty, 0x28A27B50u},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 opacity=200 invert=1", Rgb555, Whole, 0xF3C6B3CBu},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 opacity=200 invert=1", Rgb555, Box, 0xF3C6B3CBu},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 opacity=200 invert=1", Rgb555, SoftEllipse, 0xF3C6B3CBu},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 opacity=200 invert=1", Rgb555, Empty, 0xF3C6B3CBu},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 opacity=200 invert=1", Rgb24, Whole, 0xD28F9421u},
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 opacity=200 invert=1", Rgb24, Box, 0xE4CC74DFu},
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 opacity=200 invert=1", Rgb24, SoftEllipse, 0xA55061E0u},
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 opacity=200 invert=1", Rgb24, Empty, 0x48EA11B4u},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 opacity=200 invert=1", Argb32, Whole, 0x9BE6DE63u},
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 opacity=200 invert=1", Argb32, Box, 0xEDB5A247u},
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 opacity=200 invert=1", Argb32, SoftEllipse, 0x1739BDE8u},
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 opacity=200 invert=1", Argb32, Empty, 0x4A4514E4u},  // unchanged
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
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 dither=1 useTransparent=0", Grey8, Box, 0xE5CBD048u},
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 dither=1 useTransparent=0", Grey8, SoftEllipse, 0xD9D2B6EDu},
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 dither=1 useTransparent=0", Grey8, Empty, 0x28A27B50u},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 dither=1 useTransparent=0", Rgb555, Whole, 0xF3C6B3CBu},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 dither=1 useTransparent=0", Rgb555, Box, 0xF3C6B3CBu},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 dither=1 useTransparent=0", Rgb555, SoftEllipse, 0xF3C6B3CBu},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 dither=1 useTransparent=0", Rgb555, Empty, 0xF3C6B3CBu},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 dither=1 useTransparent=0", Rgb24, Whole, 0x0527FBA0u},
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 dither=1 useTransparent=0", Rgb24, Box, 0xF25A48F0u},
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 dither=1 useTransparent=0", Rgb24, SoftEllipse, 0x0CC3384Du},
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 dither=1 useTransparent=0", Rgb24, Empty, 0x48EA11B4u},  // unchanged
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 dither=1 useTransparent=0", Argb32, Whole, 0xE45BF9CAu},
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 dither=1 useTransparent=0", Argb32, Box, 0x8F5E6B96u},
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 dither=1 useTransparent=0", Argb32, SoftEllipse, 0x1864B065u},
    {"FillGradient", "from=1,2 to=11,6 kind=0 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 dither=1 useTransparent=0", Argb32, Empty, 0x4A4514E4u},  // unchanged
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
    {"FillGradient", "from=6,4 to=12,4 kind=1", Grey8, Box, 0x343B577Bu},
    {"FillGradient", "from=6,4 to=12,4 kind=1", Grey8, SoftEllipse, 0x0C061ADBu},
    {"FillGradient", "from=6,4 to=12,4 kind=1", Grey8, Empty, 0x28A27B50u},  // unchanged
    {"FillGradient", "from=6,4 to=12,4 kind=1", Rgb555, Whole, 0xF3C6B3CBu},  // unchanged
    {"FillGradient", "from=6,4 to=12,4 kind=1", Rgb555, Box, 0xF3C6B3CBu},  // unchanged
    {"FillGradient", "from=6,4 to=12,4 kind=1", Rgb555, SoftEllipse, 0xF3C6B3CBu},  // unchanged
    {"FillGradient", "from=6,4 to=12,4 kind=1", Rgb555, Empty, 0xF3C6B3CBu},  // unchanged
    {"FillGradient", "from=6,4 to=12,4 kind=1", Rgb24, Whole, 0x26330E39u},
    {"FillGradient", "from=6,4 to=12,4 kind=1", Rgb24, Box, 0x752A0238u},
    {"FillGradient", "from=6,4 to=12,4 kind=1", Rgb24, SoftEllipse, 0x80C2A898u},
    {"FillGradient", "from=6,4 to=12,4 kind=1", Rgb24, Empty, 0x48EA11B4u},  // unchanged
    {"FillGradient", "from=6,4 to=12,4 kind=1", Argb32, Whole, 0x2B45337Du},
    {"FillGradient", "from=6,4 to=12,4 kind=1", Argb32, Box, 0xB2BC1D32u},
    {"FillGradient", "from=6,4 to=12,4 kind=1", Argb32, SoftEllipse, 0xCB6970BEu},
    {"FillGradient", "from=6,4 to=12,4 kind=1", Argb32, Empty, 0x4A4514E4u},  // unchanged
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
    {"FillGradient", "from=6,4 to=2,0 kind=2 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=4", Grey8, Whole, 0x5064642Du},
    {"FillGradient", "from=6,4 to=2,0 kind=2 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=4", Grey8, Box, 0x6887B3C5u},
    {"FillGradient", "from=6,4 to=2,0 kind=2 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=4", Grey8, SoftEllipse, 0xB4A9E358u},
    {"FillGradient", "from=6,4 to=2,0 kind=2 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=4", Grey8, Empty, 0x28A27B50u},  // unchanged
    {"FillGradient", "from=6,4 to=2,0 kind=2 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=4", Rgb555, Whole, 0xF3C6B3CBu},  // unchanged
    {"FillGradient", "from=6,4 to=2,0 kind=2 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=4", Rgb555, Box, 0xF3C6B3CBu},  // unchanged
    {"FillGradient", "from=6,4 to=2,0 kind=2 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=4", Rgb555, SoftEllipse, 0xF3C6B3CBu},  // unchanged
    {"FillGradient", "from=6,4 to=2,0 kind=2 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=4", Rgb555, Empty, 0xF3C6B3CBu},  // unchanged
    {"FillGradient", "from=6,4 to=2,0 kind=2 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=4", Rgb24, Whole, 0xBB91CD97u},
    {"FillGradient", "from=6,4 to=2,0 kind=2 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=4", Rgb24, Box, 0xD894DA3Cu},
    {"FillGradient", "from=6,4 to=2,0 kind=2 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=4", Rgb24, SoftEllipse, 0x3F4A7510u},
    {"FillGradient", "from=6,4 to=2,0 kind=2 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=4", Rgb24, Empty, 0x48EA11B4u},  // unchanged
    {"FillGradient", "from=6,4 to=2,0 kind=2 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=4", Argb32, Whole, 0x750AD859u},
    {"FillGradient", "from=6,4 to=2,0 kind=2 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=4", Argb32, Box, 0xBB34E6ECu},
    {"FillGradient", "from=6,4 to=2,0 kind=2 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=4", Argb32, SoftEllipse, 0xD1C75ACEu},
    {"FillGradient", "from=6,4 to=2,0 kind=2 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=4", Argb32, Empty, 0x4A4514E4u},  // unchanged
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
    {"FillGradient", "from=6,4 to=10,8 kind=3 opacity=128 dither=1", Grey8, Whole, 0x27A2F211u},
    {"FillGradient", "from=6,4 to=10,8 kind=3 opacity=128 dither=1", Grey8, Box, 0xA7316BEAu},
    {"FillGradient", "from=6,4 to=10,8 kind=3 opacity=128 dither=1", Grey8, SoftEllipse, 0xFC16543Bu},
    {"FillGradient", "from=6,4 to=10,8 kind=3 opacity=128 dither=1", Grey8, Empty, 0x28A27B50u},  // unchanged
    {"FillGradient", "from=6,4 to=10,8 kind=3 opacity=128 dither=1", Rgb555, Whole, 0xF3C6B3CBu},  // unchanged
    {"FillGradient", "from=6,4 to=10,8 kind=3 opacity=128 dither=1", Rgb555, Box, 0xF3C6B3CBu},  // unchanged
    {"FillGradient", "from=6,4 to=10,8 kind=3 opacity=128 dither=1", Rgb555, SoftEllipse, 0xF3C6B3CBu},  // unchanged
    {"FillGradient", "from=6,4 to=10,8 kind=3 opacity=128 dither=1", Rgb555, Empty, 0xF3C6B3CBu},  // unchanged
    {"FillGradient", "from=6,4 to=10,8 kind=3 opacity=128 dither=1", Rgb24, Whole, 0x4BD71D6Au},
    {"FillGradient", "from=6,4 to=10,8 kind=3 opacity=128 dither=1", Rgb24, Box, 0x040D0C73u},
    {"FillGradient", "from=6,4 to=10,8 kind=3 opacity=128 dither=1", Rgb24, SoftEllipse, 0x19E93882u},
    {"FillGradient", "from=6,4 to=10,8 kind=3 opacity=128 dither=1", Rgb24, Empty, 0x48EA11B4u},  // unchanged
    {"FillGradient", "from=6,4 to=10,8 kind=3 opacity=128 dither=1", Argb32, Whole, 0xE6EE3134u},
    {"FillGradient", "from=6,4 to=10,8 kind=3 opacity=128 dither=1", Argb32, Box, 0x4DB66AB1u},
    {"FillGradient", "from=6,4 to=10,8 kind=3 opacity=128 dither=1", Argb32, SoftEllipse, 0x7D3DC4C2u},
    {"FillGradient", "from=6,4 to=10,8 kind=3 opacity=128 dither=1", Argb32, Empty, 0x4A4514E4u},  // unchanged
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
    {"FillGradient", "from=6,4 to=12,4 kind=4", Grey8, Box, 0xE52681EFu},
    {"FillGradient", "from=6,4 to=12,4 kind=4", Grey8, SoftEllipse, 0x8F3CAAD1u},
    {"FillGradient", "from=6,4 to=12,4 kind=4", Grey8, Empty, 0x28A27B50u},  // unchanged
    {"FillGradient", "from=6,4 to=12,4 kind=4", Rgb555, Whole, 0xF3C6B3CBu},  // unchanged
    {"FillGradient", "from=6,4 to=12,4 kind=4", Rgb555, Box, 0xF3C6B3CBu},  // unchanged
    {"FillGradient", "from=6,4 to=12,4 kind=4", Rgb555, SoftEllipse, 0xF3C6B3CBu},  // unchanged
    {"FillGradient", "from=6,4 to=12,4 kind=4", Rgb555, Empty, 0xF3C6B3CBu},  // unchanged
    {"FillGradient", "from=6,4 to=12,4 kind=4", Rgb24, Whole, 0x35AB89C9u},
    {"FillGradient", "from=6,4 to=12,4 kind=4", Rgb24, Box, 0xEE8626B4u},
    {"FillGradient", "from=6,4 to=12,4 kind=4", Rgb24, SoftEllipse, 0x9957705Bu},
    {"FillGradient", "from=6,4 to=12,4 kind=4", Rgb24, Empty, 0x48EA11B4u},  // unchanged
    {"FillGradient", "from=6,4 to=12,4 kind=4", Argb32, Whole, 0x39E40225u},
    {"FillGradient", "from=6,4 to=12,4 kind=4", Argb32, Box, 0x5D4885BAu},
    {"FillGradient", "from=6,4 to=12,4 kind=4", Argb32, SoftEllipse, 0x0A6F5F8Bu},
    {"FillGradient", "from=6,4 to=12,4 kind=4", Argb32, Empty, 0x4A4514E4u},  // unchanged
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
    {"FillGradient", "from=6,4 to=6,9 kind=4 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=23 invert=1 useTransparent=0 edges=5", Grey8, Whole, 0xAAA368EAu},
    {"FillGradient", "from=6,4 to=6,9 kind=4 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=23 invert=1 useTransparent=0 edges=5", Grey8, Box, 0xBF006ED7u},
    {"FillGradient", "from=6,4 to=6,9 kind=4 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=23 invert=1 useTransparent=0 edges=5", Grey8, SoftEllipse, 0x3EDD4395u},
    {"FillGradient", "from=6,4 to=6,9 kind=4 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=23 invert=1 useTransparent=0 edges=5", Grey8, Empty, 0x28A27B50u},  // unchanged
    {"FillGradient", "from=6,4 to=6,9 kind=4 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=23 invert=1 useTransparent=0 edges=5", Rgb555, Whole, 0xF3C6B3CBu},  // unchanged
    {"FillGradient", "from=6,4 to=6,9 kind=4 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=23 invert=1 useTransparent=0 edges=5", Rgb555, Box, 0xF3C6B3CBu},  // unchanged
    {"FillGradient", "from=6,4 to=6,9 kind=4 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=23 invert=1 useTransparent=0 edges=5", Rgb555, SoftEllipse, 0xF3C6B3CBu},  // unchanged
    {"FillGradient", "from=6,4 to=6,9 kind=4 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=23 invert=1 useTransparent=0 edges=5", Rgb555, Empty, 0xF3C6B3CBu},  // unchanged
    {"FillGradient", "from=6,4 to=6,9 kind=4 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=23 invert=1 useTransparent=0 edges=5", Rgb24, Whole, 0xBF050E7Fu},
    {"FillGradient", "from=6,4 to=6,9 kind=4 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=23 invert=1 useTransparent=0 edges=5", Rgb24, Box, 0x8BDEADEDu},
    {"FillGradient", "from=6,4 to=6,9 kind=4 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=23 invert=1 useTransparent=0 edges=5", Rgb24, SoftEllipse, 0x2C28DCE7u},
    {"FillGradient", "from=6,4 to=6,9 kind=4 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=23 invert=1 useTransparent=0 edges=5", Rgb24, Empty, 0x48EA11B4u},  // unchanged
    {"FillGradient", "from=6,4 to=6,9 kind=4 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=23 invert=1 useTransparent=0 edges=5", Argb32, Whole, 0x73CB6715u},
    {"FillGradient", "from=6,4 to=6,9 kind=4 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=23 invert=1 useTransparent=0 edges=5", Argb32, Box, 0xE561A8BFu},
    {"FillGradient", "from=6,4 to=6,9 kind=4 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=23 invert=1 useTransparent=0 edges=5", Argb32, SoftEllipse, 0xA1686B21u},
    {"FillGradient", "from=6,4 to=6,9 kind=4 colors=0xFF0000FF,0x80FFFFFF,0xFFFF0000 positions=0,0.4,1 blend=23 invert=1 useTransparent=0 edges=5", Argb32, Empty, 0x4A4514E4u},  // unchanged
  });
}

}  // namespace
