// The golden rows of the artistic filters: a case, its run and the checksums pinned for each
// format and selection of its table (formats outermost). A faster loop must give these
// bytes. TL_GOLDEN_PRINT=1 prints the rows instead of checking them.
#include <gtest/gtest.h>

#include <vector>

#include "base/simd.h"
#include "filters/case_pictures.h"
#include "filters/filter_cases.h"
#include "image/cimage.h"

namespace {

using namespace golden;

// Noisy ramps on one thread, the generator seeded and the tick count frozen, with the lanes and without.
const std::vector<CaseRow> kCells = {
    {"Illusion 10", [](CImage& i) {
       int32_t d = 10, x = 131, y = 35;
       i.Illusion(d, x, y);
     },
     {0x187BA490u, 0xA8570BFEu, 0x36BA4C21u, 0xD4CE26FAu, 0xA1187046u, 0xFB1F2094u}},
    {"Illusion -3 off", [](CImage& i) {
       int32_t d = -3, x = 20, y = 60;
       i.Illusion(d, x, y);
     },
     {0x0C0D8F45u, 0x028AEA3Au, 0x231335FDu, 0xBE240B8Du, 0x443E7E87u, 0xFB8B43CFu}},
    {"Illusion 100 far", [](CImage& i) {
       int32_t d = 100, x = 400, y = -90;
       i.Illusion(d, x, y);
     },
     {0xC307C482u, 0x49948851u, 0x04DD895Fu, 0xE5DEC8AEu, 0x3E6CD036u, 0x1D285B3Du}},
    {"Illusion 2 corner", [](CImage& i) {
       int32_t d = 2, x = 0, y = 70;
       i.Illusion(d, x, y);
     },
     {0x425DB1A5u, 0xB65ED59Eu, 0x0C55C157u, 0x8A969517u, 0x0D72AD92u, 0x0A5CA3C4u}},
    {"Weave round shade", [](CImage& i) { Weave(i, 32, 32, 16, 16, true, true); },
     {0x9F0D6CDBu, 0x31EFD304u, 0x33417FB7u, 0x684688D2u, 0x34EC7C3Cu, 0xA86C0DFEu}},
    {"Weave 7 5 3 2 shade", [](CImage& i) { Weave(i, 7, 5, 3, 2, false, true); },
     {0xDC1A2AFAu, 0x4ED8837Du, 0x6013D7EAu, 0x7EAC95D3u, 0xD52F5694u, 0xBBC0BDEFu}},
    {"Weave 6 9 0 4 round", [](CImage& i) { Weave(i, 6, 9, 0, 4, true, false); },
     {0x47B69652u, 0x338CE54Eu, 0x07E1C5EAu, 0xAF6264A5u, 0x27152E16u, 0x39984009u}},
    {"Weave 1 2 3 1 round", [](CImage& i) { Weave(i, 1, 2, 3, 1, true, false); },
     {0xCD18D95Fu, 0x197F8C9Eu, 0x1937663Eu, 0x0556ADBDu, 0x91E9E9DDu, 0x0F8E8C7Au}},
    {"Weave 3 2 6 5 holes", [](CImage& i) { Weave(i, 3, 2, 6, 5, true, true); },
     {0xA51BB73Du, 0x143C23ADu, 0xFC764B02u, 0x10B8E43Du, 0x37905F21u, 0x5BC4CEAFu}},
    {"SoftGlow 15 10 20", [](CImage& i) {
       int32_t r = 15, b = 10, c = 20;
       i.SoftGlow(r, b, c);
     },
     {0x37751AF7u, 0xB5950742u, 0x6327ADC4u, 0x1FFA07E3u, 0xBBBD5EE4u, 0xECF11A9Fu}},
    {"SoftGlow 3 -40 60", [](CImage& i) {
       int32_t r = 3, b = -40, c = 60;
       i.SoftGlow(r, b, c);
     },
     {0x3A5DCD11u, 0x8E945B33u, 0xF7901C10u, 0x6C782124u, 0x9ECA74C5u, 0x8741A7B0u}},
    {"SoftenPortrait 5 5 10", [](CImage& i) {
       int32_t s = 5, l = 5, w = 10;
       i.SoftenPortrait(s, l, w);
     },
     {0xC6B284C5u, 0x61E55E30u, 0xDFF01B9Fu, 0x26472A7Au, 0x3D6B7A91u, 0x941D7DCAu}},
    {"SoftenPortrait 2 -8 -30", [](CImage& i) {
       int32_t s = 2, l = -8, w = -30;
       i.SoftenPortrait(s, l, w);
     },
     {0xCB19EA64u, 0xC5DD5540u, 0x3CD872EEu, 0x17D8ADA8u, 0xF8818319u, 0x0AE382FCu}},
};

TEST(ArtisticCases, Cells) { ExpectRows(kCells, CellSum); }

// The plain loops give the bytes of the wide lanes.
TEST(ArtisticCases, CellsWithoutTheLanes) {
  const Simd::ScopedCap plainOnly(Simd::kPlain);
  ExpectRows(kCells, CellSum);
}

TEST(ArtisticCases, CellsOnOneThreadAndOnFour) { ExpectCellsOnOneThreadAndOnFour(kCells); }

}  // namespace
