// The golden rows of the render filters: a case, its run and the checksums pinned for each
// format and selection of its table (formats outermost). A faster loop must give these
// bytes. TL_GOLDEN_PRINT=1 prints the rows instead of checking them.
#include <gtest/gtest.h>

#include <vector>

#include "filters/case_pictures.h"
#include "filters/filter_cases.h"
#include "image/cimage.h"

namespace {

using namespace golden;

// Noisy ramps, the generator seeded and the clock frozen.
const std::vector<CaseRow> kSeededRamps = {
    {"Clouds normal", [](CImage& i) { i.Clouds(250, 0.5f, 128, 255, 0, kBlack, kWhite); },
     {0x3872F11Bu, 0xBD88F56Bu, 0x1883A542u, 0xBB468B90u, 0xBD0D9527u, 0x77A3EBB2u}},
    {"Clouds hue", [](CImage& i) { i.Clouds(60, 0.7f, 77, 200, 28, kBlack, 0x0030A0F0); },
     {0x7FF0F0F3u, 0x3CB56008u, 0x43328F7Eu, 0xC725DC7Cu, 0x29429AA7u, 0x975CFC4Bu}},
    {"Clouds multiply", [](CImage& i) { i.Clouds(33, 0.4f, 3, 180, 3, 0x00102030, 0x00F0E0D0); },
     {0x0C7BF078u, 0x5A25C772u, 0xFF1D0F23u, 0xF4A39990u, 0x799DF11Du, 0xCFACD545u}},
    {"DifferentClouds", [](CImage& i) { i.DifferentClouds(77, kBlack, kWhite); },
     {0x735B9E38u, 0x66369FCEu, 0xB239936Eu, 0x62BB0A3Du, 0x7098F527u, 0xF3C73842u}},
    {"DifferentClouds colours", [](CImage& i) { i.DifferentClouds(200, 0x00204060, 0x00C0A080); },
     {0x52E05DD3u, 0xCC978744u, 0x5D919500u, 0xA3A09F2Cu, 0x88F1B7B1u, 0xB353F034u}},
    {"Fires 250 4", [](CImage& i) { i.Fires(250, 0.5f, 4, 99); },
     {0x2418E58Fu, 0x2418E58Fu, 0x7150B05Bu, 0x90474E9Eu, 0x31665DEAu, 0x2166CFBFu}},
    {"Fires 40 2", [](CImage& i) { i.Fires(40, 0.8f, 2, 5); },
     {0x2418E58Fu, 0x2418E58Fu, 0x4678C819u, 0xF8C67D62u, 0x829E032Fu, 0xAFCD819Eu}},
};

// No axes are passed, so the rows use the default formats and selections, and each row's six sums
// must stay in that order. The sums depend on the random draws as well as the pixel arithmetic: a
// filter that draws one number more, or the same numbers in another order, changes its sums even
// if the picture looks alike. The two Fires rows share 0x2418E58F in their first two places
// despite different arguments, as expected where the filter leaves the picture as it was.
TEST(RenderCases, SeededRamps) { ExpectRows(kSeededRamps, SeededRampsSum); }

// 301 x 307 noisy ramps (more than one row band), seeded, on one thread and on three.
const std::vector<CaseRow> kTallSeededRamps = {
    {"Plasma 2 normal", [](CImage& i) { i.Plasma(2, 255, 0); },
     {0x1E4A7948u, 0x648EBFA6u, 0x498FD187u, 0x558A98BCu, 0x781161A2u, 0xF73F062Au, 0xEBC53705u, 0xB87632D1u, 0x2876B18Bu}},
    {"Plasma 0.3 screen half", [](CImage& i) { i.Plasma(0.3, 128, 5); },
     {0x937372ADu, 0x1E3F0E96u, 0xFEEACFD5u, 0xFEC36C87u, 0xA3CD3000u, 0x66FC9A03u, 0x6E3F802Au, 0x5543AFC2u, 0x74DF38B7u}},
    {"LenFlares inside 100", [](CImage& i) { i.LenFlares(200, 60, 100); },
     {0xCA8D937Eu, 0xCA8D937Eu, 0xCA8D937Eu, 0x1402A64Cu, 0x23138C55u, 0xE924E946u, 0x818556ADu, 0xDB00B0AAu, 0x5D39CDEEu}},
    {"LenFlares outside 200", [](CImage& i) { i.LenFlares(-150, 400, 200); },
     {0xCA8D937Eu, 0xCA8D937Eu, 0xCA8D937Eu, 0x9120336Au, 0x6C4A7D53u, 0x2448762Bu, 0xC265769Bu, 0x3A12D181u, 0x473A4D72u}},
    {"LenFlares corner 37", [](CImage& i) { i.LenFlares(3, 2, 37); },
     {0xCA8D937Eu, 0xCA8D937Eu, 0xCA8D937Eu, 0x2CF20D65u, 0x73AABB85u, 0xFFDA0D71u, 0x72B4CAD5u, 0xEAF1C385u, 0x2193787Bu}},
    {"Nova 20 100 30", [](CImage& i) { i.Nova(0x00FF8040, 20, 100, 30, 250, 90); },
     {0xCA8D937Eu, 0xCA8D937Eu, 0xCA8D937Eu, 0xA6DA1FD6u, 0x2ADB30D1u, 0xBC56C97Bu, 0x2B1DBF00u, 0x96681F59u, 0x9A9F4A68u}},
    {"Nova 3 7 200 outside", [](CImage& i) { i.Nova(0x0030C0A0, 3, 7, 200, -40, 300); },
     {0xCA8D937Eu, 0xCA8D937Eu, 0xCA8D937Eu, 0xB8F20C8Eu, 0x2F0602E3u, 0x6C9B9DBFu, 0xBF03C24Eu, 0xA46BE011u, 0xD327B201u}},
    {"Nova 60 1 0", [](CImage& i) { i.Nova(0x00808080, 60, 1, 0, 100, 100); },
     {0xCA8D937Eu, 0xCA8D937Eu, 0xCA8D937Eu, 0xD7DEDA36u, 0x13563D60u, 0x9F2F9DF5u, 0x9182216Du, 0x241420F1u, 0x03936852u}},
};

// Three formats by three selections make the nine sums of a row; the thread counts 1 and 3 get
// none of their own, so both must give the same bytes. The place of a sum is format x 3 +
// selection: Argb32 with Box is 2 x 3 + 1 = 7, counted from 0, which is 0xB87632D1 in the first
// Plasma row. The flare and nova rows all start with 0xCA8D937E three times because those filters
// leave grey pictures unchanged, whatever the selection. Plasma does draw on grey, so its first
// three sums differ.
TEST(RenderCases, TallSeededRamps) { ExpectRows(kTallSeededRamps, TallSeededRampsSum, {{Grey8, Rgb24, Argb32}, {Whole, Box, SoftEllipse}, {1, 3}}); }

}  // namespace
