// The bytes of the plasma, lens flare, nova and the texture menu's marble, checkerboard,
// brushed metal and texturize pinned on a picture of a few row bands, whole, in a box off
// the corner and under a soft selection, with the generator seeded and the clock frozen,
// on one thread and on several. A faster loop must give these bytes.
#include <gtest/gtest.h>

#include <vector>

#include "image/cimage.h"
#include "support/pinned_checksums.h"

namespace {

using namespace golden;

// A small texture of stripes and noise, so every relief direction sees differences.
const CImage& Tile() {
  // A function-local static, so the texture is built on the first call and then shared by the four
  // AddTexture cases, which call Tile() again in each of their runs. Handing out one finished
  // picture keeps those runs comparable: a checksum can differ only through the filter or the
  // picture it works on, not through the texture.
  static CImage tile;
  // A null pixel pointer marks the picture as not built yet. Once CreateNewImage has given it
  // pixels, later calls skip the fill and go straight to the return, so the noise is dealt a
  // single time.
  if (!tile.Pointer()) {
    // 37 x 23 is far smaller than the 301 x 307 picture of the test, so the texture has to be
    // tiled. At zoom 100 a whole-picture run takes 8 full tiles and 5 more columns across (8 x 37
    // = 296), and 13 full tiles and 8 more rows down (13 x 23 = 299). The seams between tiles and
    // the cut-off last tiles are therefore part of the pinned bytes. Another size here changes the
    // AddTexture checksums.
    tile.CreateNewImage(37, 23, 24, 0);
    // The noise has its own state with a fixed start, apart from the generator that is seeded for
    // the filters. The texture thus comes out the same whichever case asks for it first, and
    // building it takes no numbers away from the run that triggers it.
    uint32_t s = 99;
    // Rows, then columns, then channels: this nesting decides which draw lands on which byte, 23 x
    // 37 x 3 = 2553 draws in all. Swapping the loops would keep the stripes but deal the noise
    // differently, and the AddTexture rows of kExpected would no longer match.
    for (int32_t y = 0; y < 23; ++y)
      for (int32_t x = 0; x < 37; ++x)
        for (int32_t c = 0; c < 3; ++c) {
          // The state steps for stripe pixels too, although their draw is thrown away, so the draw
          // a byte gets depends only on its position: number (y x 37 + x) x 3 + c + 1. Moving the
          // step into the noise branch would shift all later values. The unsigned product wraps
          // modulo 2^32, which is well defined. The first step gives 99 x 1664525 + 1013904223 =
          // 1178692198.
          s = s * 1664525u + 1013904223u;
          // The conditional binds weaker than the plus, so a byte is either 40 or 140 plus noise
          // of 0 to 63, which is at most 203 and fits a byte. Stripes lie at columns 0, 9, 18, 27
          // and 36 and at rows 0, 7, 14 and 21. The noise comes from the top byte of the state
          // because the low bits of such a generator repeat after short periods. The first state
          // has top byte 70, and 70 & 63 = 6 would give 146, but (0, 0) is on a stripe and gets
          // 40. Rows are addressed through Stride(), which need not equal the 111 bytes of pixels.
          tile.Pointer()[y * tile.Stride() + x * 3 + c] =
              uint8_t((x % 9 == 0 || y % 7 == 0) ? 40 : 140 + int32_t((s >> 24) & 63));
        }
  }
  // The reference stays valid until the program ends, and it is const, so a case cannot alter the
  // texture for the ones after it.
  return tile;
}

// The 22 runs that the test puts through each format, selection and thread count. A name is the
// link to the pinned rows: its text is repeated letter for letter in kExpected, nine times per
// case, so a renamed, added or dropped case needs the same change there. The numbers in a name
// echo the arguments, and changing an argument calls for new checksums even when the name stays.
const std::vector<PinnedCase>& Cases() {
  // Filled on the first call from the test, and the lambdas capture nothing, so Tile() is not
  // touched until an AddTexture case runs. Checkerboard takes the width and height of a square,
  // the softness of its edges in percent, the angle in degrees and two colours. BrushedMetal takes
  // the colour, the smear radius, the noise amount, the shine and the monochrome flag. AddTexture
  // takes the texture, zoom, relief level, direction and invert flag. Thus "BrushedMetal 0 50 0"
  // is bare noise with neither smear nor sheen, and "Checkerboard 5 5 0 0" has sharp, unturned
  // squares.
  static const std::vector<PinnedCase> cases = {
      {"Plasma 2 normal", [](CImage& i) { i.Plasma(2, 255, 0); }},
      {"Plasma 0.3 screen half", [](CImage& i) { i.Plasma(0.3, 128, 5); }},
      {"LenFlares inside 100", [](CImage& i) { i.LenFlares(200, 60, 100); }},
      {"LenFlares outside 200", [](CImage& i) { i.LenFlares(-150, 400, 200); }},
      {"LenFlares corner 37", [](CImage& i) { i.LenFlares(3, 2, 37); }},
      {"Nova 20 100 30", [](CImage& i) { i.Nova(0x00FF8040, 20, 100, 30, 250, 90); }},
      {"Nova 3 7 200 outside", [](CImage& i) { i.Nova(0x0030C0A0, 3, 7, 200, -40, 300); }},
      {"Nova 60 1 0", [](CImage& i) { i.Nova(0x00808080, 60, 1, 0, 100, 100); }},
      {"Marble 20 10 wrap", [](CImage& i) { i.Marble(20, 10, 1); }},
      {"Marble 7 3 repeat", [](CImage& i) { i.Marble(7, 3, 0); }},
      // Displacements beyond the image's size: wrapped more than once, or held at the edge.
      {"Marble 900 40 wrap", [](CImage& i) { i.Marble(900, 40, 1); }},
      {"Marble 450 9 repeat", [](CImage& i) { i.Marble(450, 9, 0); }},
      {"Checkerboard 10 7 20 30", [](CImage& i) { i.Checkerboard(10, 7, 20, 30, 0x00C08040, 0x00203040); }},
      {"Checkerboard 5 5 0 0", [](CImage& i) { i.Checkerboard(5, 5, 0, 0, 0x00FFFFFF, 0); }},
      {"Checkerboard 33 12 100 -75", [](CImage& i) { i.Checkerboard(33, 12, 100, -75, 0x00102030, 0x00F0E0D0); }},
      {"BrushedMetal 5 30 100", [](CImage& i) { i.BrushedMetal(0x00203040, 5, 30, 100, false); }},
      {"BrushedMetal 40 10 200 mono", [](CImage& i) { i.BrushedMetal(0x00A0B0C0, 40, 10, 200, true); }},
      {"BrushedMetal 0 50 0", [](CImage& i) { i.BrushedMetal(0x00808080, 0, 50, 0, false); }},
      {"AddTexture 100 50 0", [](CImage& i) { i.AddTexture(Tile(), 100, 50, 0, false); }},
      {"AddTexture 50 100 3 invert", [](CImage& i) { i.AddTexture(Tile(), 50, 100, 3, true); }},
      {"AddTexture 200 70 6", [](CImage& i) { i.AddTexture(Tile(), 200, 70, 6, false); }},
      {"AddTexture 137 30 7", [](CImage& i) { i.AddTexture(Tile(), 137, 30, 7, false); }},
  };
  // The same vector on each call, so references to its elements hold for the whole test.
  return cases;
}

// Nine rows per case, in the order of Cases(): the three formats outermost, the three selections
// inside each. There is no column for the thread count, since one checksum has to hold for all of
// them. The 18 grey rows of LenFlares and Nova share 0xCA8D937E, the sum of the untouched grey
// picture, so it depends on the starting picture and not on the case or selection. The Marble,
// Checkerboard, BrushedMetal and AddTexture sums also stand in kTallSeededRamps of
// texture_cases.cpp, and an intended change to those filters has to update both tables.
const std::vector<PinnedRow> kExpected = {
    {"Plasma 2 normal", Grey8, Whole, 0x1E4A7948u},
    {"Plasma 2 normal", Grey8, Box, 0x648EBFA6u},
    {"Plasma 2 normal", Grey8, SoftEllipse, 0x498FD187u},
    {"Plasma 2 normal", Rgb24, Whole, 0x558A98BCu},
    {"Plasma 2 normal", Rgb24, Box, 0x781161A2u},
    {"Plasma 2 normal", Rgb24, SoftEllipse, 0xF73F062Au},
    {"Plasma 2 normal", Argb32, Whole, 0xEBC53705u},
    {"Plasma 2 normal", Argb32, Box, 0xB87632D1u},
    {"Plasma 2 normal", Argb32, SoftEllipse, 0x2876B18Bu},
    {"Plasma 0.3 screen half", Grey8, Whole, 0x937372ADu},
    {"Plasma 0.3 screen half", Grey8, Box, 0x1E3F0E96u},
    {"Plasma 0.3 screen half", Grey8, SoftEllipse, 0xFEEACFD5u},
    {"Plasma 0.3 screen half", Rgb24, Whole, 0xFEC36C87u},
    {"Plasma 0.3 screen half", Rgb24, Box, 0xA3CD3000u},
    {"Plasma 0.3 screen half", Rgb24, SoftEllipse, 0x66FC9A03u},
    {"Plasma 0.3 screen half", Argb32, Whole, 0x6E3F802Au},
    {"Plasma 0.3 screen half", Argb32, Box, 0x5543AFC2u},
    {"Plasma 0.3 screen half", Argb32, SoftEllipse, 0x74DF38B7u},
    {"LenFlares inside 100", Grey8, Whole, 0xCA8D937Eu},  // grey: left as it is
    {"LenFlares inside 100", Grey8, Box, 0xCA8D937Eu},  // grey: left as it is
    {"LenFlares inside 100", Grey8, SoftEllipse, 0xCA8D937Eu},  // grey: left as it is
    {"LenFlares inside 100", Rgb24, Whole, 0x1402A64Cu},
    {"LenFlares inside 100", Rgb24, Box, 0x23138C55u},
    {"LenFlares inside 100", Rgb24, SoftEllipse, 0xE924E946u},
    {"LenFlares inside 100", Argb32, Whole, 0x818556ADu},
    {"LenFlares inside 100", Argb32, Box, 0xDB00B0AAu},
    {"LenFlares inside 100", Argb32, SoftEllipse, 0x5D39CDEEu},
    {"LenFlares outside 200", Grey8, Whole, 0xCA8D937Eu},  // grey: left as it is
    {"LenFlares outside 200", Grey8, Box, 0xCA8D937Eu},  // grey: left as it is
    {"LenFlares outside 200", Grey8, SoftEllipse, 0xCA8D937Eu},  // grey: left as it is
    {"LenFlares outside 200", Rgb24, Whole, 0x9120336Au},
    {"LenFlares outside 200", Rgb24, Box, 0x6C4A7D53u},
    {"LenFlares outside 200", Rgb24, SoftEllipse, 0x2448762Bu},
    {"LenFlares outside 200", Argb32, Whole, 0xC265769Bu},
    {"LenFlares outside 200", Argb32, Box, 0x3A12D181u},
    {"LenFlares outside 200", Argb32, SoftEllipse, 0x473A4D72u},
    {"LenFlares corner 37", Grey8, Whole, 0xCA8D937Eu},  // grey: left as it is
    {"LenFlares corner 37", Grey8, Box, 0xCA8D937Eu},  // grey: left as it is
    {"LenFlares corner 37", Grey8, SoftEllipse, 0xCA8D937Eu},  // grey: left as it is
    {"LenFlares corner 37", Rgb24, Whole, 0x2CF20D65u},
    {"LenFlares corner 37", Rgb24, Box, 0x73AABB85u},
    {"LenFlares corner 37", Rgb24, SoftEllipse, 0xFFDA0D71u},
    {"LenFlares corner 37", Argb32, Whole, 0x72B4CAD5u},
    {"LenFlares corner 37", Argb32, Box, 0xEAF1C385u},
    {"LenFlares corner 37", Argb32, SoftEllipse, 0x2193787Bu},
    {"Nova 20 100 30", Grey8, Whole, 0xCA8D937Eu},  // grey: left as it is
    {"Nova 20 100 30", Grey8, Box, 0xCA8D937Eu},  // grey: left as it is
    {"Nova 20 100 30", Grey8, SoftEllipse, 0xCA8D937Eu},  // grey: left as it is
    {"Nova 20 100 30", Rgb24, Whole, 0xA6DA1FD6u},
    {"Nova 20 100 30", Rgb24, Box, 0x2ADB30D1u},
    {"Nova 20 100 30", Rgb24, SoftEllipse, 0xBC56C97Bu},
    {"Nova 20 100 30", Argb32, Whole, 0x2B1DBF00u},
    {"Nova 20 100 30", Argb32, Box, 0x96681F59u},
    {"Nova 20 100 30", Argb32, SoftEllipse, 0x9A9F4A68u},
    {"Nova 3 7 200 outside", Grey8, Whole, 0xCA8D937Eu},  // grey: left as it is
    {"Nova 3 7 200 outside", Grey8, Box, 0xCA8D937Eu},  // grey: left as it is
    {"Nova 3 7 200 outside", Grey8, SoftEllipse, 0xCA8D937Eu},  // grey: left as it is
    {"Nova 3 7 200 outside", Rgb24, Whole, 0xB8F20C8Eu},
    {"Nova 3 7 200 outside", Rgb24, Box, 0x2F0602E3u},
    {"Nova 3 7 200 outside", Rgb24, SoftEllipse, 0x6C9B9DBFu},
    {"Nova 3 7 200 outside", Argb32, Whole, 0xBF03C24Eu},
    {"Nova 3 7 200 outside", Argb32, Box, 0xA46BE011u},
    {"Nova 3 7 200 outside", Argb32, SoftEllipse, 0xD327B201u},
    {"Nova 60 1 0", Grey8, Whole, 0xCA8D937Eu},  // grey: left as it is
    {"Nova 60 1 0", Grey8, Box, 0xCA8D937Eu},  // grey: left as it is
    {"Nova 60 1 0", Grey8, SoftEllipse, 0xCA8D937Eu},  // grey: left as it is
    {"Nova 60 1 0", Rgb24, Whole, 0xD7DEDA36u},
    {"Nova 60 1 0", Rgb24, Box, 0x13563D60u},
    {"Nova 60 1 0", Rgb24, SoftEllipse, 0x9F2F9DF5u},
    {"Nova 60 1 0", Argb32, Whole, 0x9182216Du},
    {"Nova 60 1 0", Argb32, Box, 0x241420F1u},
    {"Nova 60 1 0", Argb32, SoftEllipse, 0x03936852u},
    {"Marble 20 10 wrap", Grey8, Whole, 0xA0A59208u},
    {"Marble 20 10 wrap", Grey8, Box, 0xE7CB2FBFu},
    {"Marble 20 10 wrap", Grey8, SoftEllipse, 0xA3A336AAu},
    {"Marble 20 10 wrap", Rgb24, Whole, 0x9F41D99Fu},
    {"Marble 20 10 wrap", Rgb24, Box, 0xA2D62A23u},
    {"Marble 20 10 wrap", Rgb24, SoftEllipse, 0x8A2418B0u},
    {"Marble 20 10 wrap", Argb32, Whole, 0x50557356u},
    {"Marble 20 10 wrap", Argb32, Box, 0xCBC7D0C0u},
    {"Marble 20 10 wrap", Argb32, SoftEllipse, 0x187D66B9u},
    {"Marble 7 3 repeat", Grey8, Whole, 0xA0C00BDBu},
    {"Marble 7 3 repeat", Grey8, Box, 0x3A27E9DDu},
    {"Marble 7 3 repeat", Grey8, SoftEllipse, 0x1E76BDE5u},
    {"Marble 7 3 repeat", Rgb24, Whole, 0xFDBE3721u},
    {"Marble 7 3 repeat", Rgb24, Box, 0x6CF9AAD1u},
    {"Marble 7 3 repeat", Rgb24, SoftEllipse, 0x93296540u},
    {"Marble 7 3 repeat", Argb32, Whole, 0xE142C772u},
    {"Marble 7 3 repeat", Argb32, Box, 0xDB2F4B81u},
    {"Marble 7 3 repeat", Argb32, SoftEllipse, 0x351A8B9Eu},
    {"Marble 900 40 wrap", Grey8, Whole, 0xC5BC46CAu},
    {"Marble 900 40 wrap", Grey8, Box, 0x320DE24Du},
    {"Marble 900 40 wrap", Grey8, SoftEllipse, 0xB5F2EA44u},
    {"Marble 900 40 wrap", Rgb24, Whole, 0x8E7AE6E2u},
    {"Marble 900 40 wrap", Rgb24, Box, 0x896E482Fu},
    {"Marble 900 40 wrap", Rgb24, SoftEllipse, 0x91A70A6Eu},
    {"Marble 900 40 wrap", Argb32, Whole, 0xA7151590u},
    {"Marble 900 40 wrap", Argb32, Box, 0x49CE8E6Eu},
    {"Marble 900 40 wrap", Argb32, SoftEllipse, 0x306F19C0u},
    {"Marble 450 9 repeat", Grey8, Whole, 0x46210E8Bu},
    {"Marble 450 9 repeat", Grey8, Box, 0x567801C4u},
    {"Marble 450 9 repeat", Grey8, SoftEllipse, 0x7BF258ADu},
    {"Marble 450 9 repeat", Rgb24, Whole, 0x7BB77F66u},
    {"Marble 450 9 repeat", Rgb24, Box, 0xA86AABB0u},
    {"Marble 450 9 repeat", Rgb24, SoftEllipse, 0xE237F212u},
    {"Marble 450 9 repeat", Argb32, Whole, 0xC4D0ED79u},
    {"Marble 450 9 repeat", Argb32, Box, 0xE9774EA0u},
    {"Marble 450 9 repeat", Argb32, SoftEllipse, 0x3629A651u},
    {"Checkerboard 10 7 20 30", Grey8, Whole, 0x02C069A8u},
    {"Checkerboard 10 7 20 30", Grey8, Box, 0x160880CFu},
    {"Checkerboard 10 7 20 30", Grey8, SoftEllipse, 0x1D23E05Au},
    {"Checkerboard 10 7 20 30", Rgb24, Whole, 0xB232E152u},
    {"Checkerboard 10 7 20 30", Rgb24, Box, 0x15CBE053u},
    {"Checkerboard 10 7 20 30", Rgb24, SoftEllipse, 0xB173E7CCu},
    {"Checkerboard 10 7 20 30", Argb32, Whole, 0x1B1DBEA6u},
    {"Checkerboard 10 7 20 30", Argb32, Box, 0x6B738EC2u},
    {"Checkerboard 10 7 20 30", Argb32, SoftEllipse, 0x08919826u},
    {"Checkerboard 5 5 0 0", Grey8, Whole, 0xCAC3F7C9u},
    {"Checkerboard 5 5 0 0", Grey8, Box, 0xDA511302u},
    {"Checkerboard 5 5 0 0", Grey8, SoftEllipse, 0x38DEE83Du},
    {"Checkerboard 5 5 0 0", Rgb24, Whole, 0x0D4787ADu},
    {"Checkerboard 5 5 0 0", Rgb24, Box, 0x5A4182CAu},
    {"Checkerboard 5 5 0 0", Rgb24, SoftEllipse, 0xADD6C76Bu},
    {"Checkerboard 5 5 0 0", Argb32, Whole, 0xC7E9DBB3u},
    {"Checkerboard 5 5 0 0", Argb32, Box, 0xE59FB047u},
    {"Checkerboard 5 5 0 0", Argb32, SoftEllipse, 0xE23A61DFu},
    {"Checkerboard 33 12 100 -75", Grey8, Whole, 0x8C7F7B0Bu},
    {"Checkerboard 33 12 100 -75", Grey8, Box, 0x9ADC9D89u},
    {"Checkerboard 33 12 100 -75", Grey8, SoftEllipse, 0xA51CDF2Eu},
    {"Checkerboard 33 12 100 -75", Rgb24, Whole, 0x986BE342u},
    {"Checkerboard 33 12 100 -75", Rgb24, Box, 0x562A92EDu},
    {"Checkerboard 33 12 100 -75", Rgb24, SoftEllipse, 0xD7F69243u},
    {"Checkerboard 33 12 100 -75", Argb32, Whole, 0xB02B8BEEu},
    {"Checkerboard 33 12 100 -75", Argb32, Box, 0x0B544F62u},
    {"Checkerboard 33 12 100 -75", Argb32, SoftEllipse, 0xEFF18EE0u},
    {"BrushedMetal 5 30 100", Grey8, Whole, 0xF4FBAA84u},
    {"BrushedMetal 5 30 100", Grey8, Box, 0xD3B92A48u},
    {"BrushedMetal 5 30 100", Grey8, SoftEllipse, 0x93A19C51u},
    {"BrushedMetal 5 30 100", Rgb24, Whole, 0xDBECE280u},
    {"BrushedMetal 5 30 100", Rgb24, Box, 0x113DD08Bu},
    {"BrushedMetal 5 30 100", Rgb24, SoftEllipse, 0xD780FEECu},
    {"BrushedMetal 5 30 100", Argb32, Whole, 0x39FDDCADu},
    {"BrushedMetal 5 30 100", Argb32, Box, 0x1E75BDE7u},
    {"BrushedMetal 5 30 100", Argb32, SoftEllipse, 0xA4AAD57Fu},
    {"BrushedMetal 40 10 200 mono", Grey8, Whole, 0xA1D81B4Au},
    {"BrushedMetal 40 10 200 mono", Grey8, Box, 0x7E5A9022u},
    {"BrushedMetal 40 10 200 mono", Grey8, SoftEllipse, 0xD5DB5500u},
    {"BrushedMetal 40 10 200 mono", Rgb24, Whole, 0xD5E14CD5u},
    {"BrushedMetal 40 10 200 mono", Rgb24, Box, 0x8E6D14C6u},
    {"BrushedMetal 40 10 200 mono", Rgb24, SoftEllipse, 0x4A9495C7u},
    {"BrushedMetal 40 10 200 mono", Argb32, Whole, 0x1C7EAEB2u},
    {"BrushedMetal 40 10 200 mono", Argb32, Box, 0x11351763u},
    {"BrushedMetal 40 10 200 mono", Argb32, SoftEllipse, 0xCCDE11DBu},
    {"BrushedMetal 0 50 0", Grey8, Whole, 0xB62B686Du},
    {"BrushedMetal 0 50 0", Grey8, Box, 0xDF3D8D3Au},
    {"BrushedMetal 0 50 0", Grey8, SoftEllipse, 0x653ABE2Bu},
    {"BrushedMetal 0 50 0", Rgb24, Whole, 0x2C8102B7u},
    {"BrushedMetal 0 50 0", Rgb24, Box, 0x784C9261u},
    {"BrushedMetal 0 50 0", Rgb24, SoftEllipse, 0xC01F86FCu},
    {"BrushedMetal 0 50 0", Argb32, Whole, 0x1C80F9B2u},
    {"BrushedMetal 0 50 0", Argb32, Box, 0x6BD40BA5u},
    {"BrushedMetal 0 50 0", Argb32, SoftEllipse, 0xA6A040B8u},
    {"AddTexture 100 50 0", Grey8, Whole, 0xB2F74622u},
    {"AddTexture 100 50 0", Grey8, Box, 0x0361863Eu},
    {"AddTexture 100 50 0", Grey8, SoftEllipse, 0xE67D0989u},
    {"AddTexture 100 50 0", Rgb24, Whole, 0x8850FE1Eu},
    {"AddTexture 100 50 0", Rgb24, Box, 0xA3B7DAF4u},
    {"AddTexture 100 50 0", Rgb24, SoftEllipse, 0xBD71B33Eu},
    {"AddTexture 100 50 0", Argb32, Whole, 0xDE9FE07Du},
    {"AddTexture 100 50 0", Argb32, Box, 0xAC0B18C4u},
    {"AddTexture 100 50 0", Argb32, SoftEllipse, 0xF7E0823Cu},
    {"AddTexture 50 100 3 invert", Grey8, Whole, 0xB5152FF0u},
    {"AddTexture 50 100 3 invert", Grey8, Box, 0xBE3B57ACu},
    {"AddTexture 50 100 3 invert", Grey8, SoftEllipse, 0x07E5A046u},
    {"AddTexture 50 100 3 invert", Rgb24, Whole, 0x77B4B1E2u},
    {"AddTexture 50 100 3 invert", Rgb24, Box, 0x3DA9F9C8u},
    {"AddTexture 50 100 3 invert", Rgb24, SoftEllipse, 0x7102176Eu},
    {"AddTexture 50 100 3 invert", Argb32, Whole, 0x99379ED7u},
    {"AddTexture 50 100 3 invert", Argb32, Box, 0x3E86E80Bu},
    {"AddTexture 50 100 3 invert", Argb32, SoftEllipse, 0x9FA1DB86u},
    {"AddTexture 200 70 6", Grey8, Whole, 0x890FD40Eu},
    {"AddTexture 200 70 6", Grey8, Box, 0xA73174B5u},
    {"AddTexture 200 70 6", Grey8, SoftEllipse, 0xEB2266C8u},
    {"AddTexture 200 70 6", Rgb24, Whole, 0xA62B223Du},
    {"AddTexture 200 70 6", Rgb24, Box, 0x9B5822F2u},
    {"AddTexture 200 70 6", Rgb24, SoftEllipse, 0xE983FFAFu},
    {"AddTexture 200 70 6", Argb32, Whole, 0x7763428Du},
    {"AddTexture 200 70 6", Argb32, Box, 0xC198342Cu},
    {"AddTexture 200 70 6", Argb32, SoftEllipse, 0x7984543Au},
    {"AddTexture 137 30 7", Grey8, Whole, 0xCCB3A559u},
    {"AddTexture 137 30 7", Grey8, Box, 0xA07D5D6Fu},
    {"AddTexture 137 30 7", Grey8, SoftEllipse, 0x540D4625u},
    {"AddTexture 137 30 7", Rgb24, Whole, 0x95251FD6u},
    {"AddTexture 137 30 7", Rgb24, Box, 0xD49C6E1Fu},
    {"AddTexture 137 30 7", Rgb24, SoftEllipse, 0x01AAABF4u},
    {"AddTexture 137 30 7", Argb32, Whole, 0xBD2AD773u},
    {"AddTexture 137 30 7", Argb32, Box, 0x83E55DDEu},
    {"AddTexture 137 30 7", Argb32, SoftEllipse, 0xB3F5884Fu},
};

// The lists span 22 cases x 3 formats x 3 selections x 2 thread counts = 396 combinations. The
// lambda makes a new NoisyRamps picture on each call, so no run starts from the output of another,
// and seeding for each run keeps the noise independent of how many numbers earlier cases drew. The
// 307 rows do not divide evenly by three threads (3 x 102 + 1). A filter whose random numbers
// depended on how its rows are shared out would match on one thread and fail on three.
TEST(RenderTextureChecksums, BytesStayTheSameOnAnyThreadCount) {
  // 301 x 307: more than one row band at 24 and 32 bits.
  ExpectPinned(
      Cases(), kExpected,
      [](const PinnedCase& c, Fmt f, Sel s) { return SeededChecksumAfter(NoisyRamps(f, 301, 307), s, c.run); },
      {{Grey8, Rgb24, Argb32}, {Whole, Box, SoftEllipse}, {1, 3}});
}

}  // namespace
