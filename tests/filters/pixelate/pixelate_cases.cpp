// The golden rows of the pixelate filters: a case, its run and the checksums pinned for each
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
    {"StainedGlass hex fade jitter", [](CImage& i) { i.StainedGlass(10, 0.1, 0.3, 30, true, 2, kWhite); },
     {0xA1A732A5u, 0xD7BED0B8u, 0xA768AB9Fu, 0x07814EDBu, 0xED00F16Au, 0x5A758263u}},
    {"StainedGlass rect", [](CImage& i) { i.StainedGlass(7, 0.2, 0, 0, false, 0, kTeal); },
     {0x1F70A030u, 0xAE92E886u, 0xB14F2820u, 0x1884D0E4u, 0xB5FD79AFu, 0x6076ABC9u}},
    {"StainedGlass tri jitter", [](CImage& i) { i.StainedGlass(12, 0.3, 0.6, -75, false, 1, kTeal); },
     {0x61F78ED0u, 0x721E22A5u, 0x95C6A8D1u, 0xC0252827u, 0xB13CF214u, 0xF8F18BB4u}},
    {"StainedGlass oct fade", [](CImage& i) { i.StainedGlass(9, 0.15, 0.5, 45, true, 3, kWhite); },
     {0x57D42F9Du, 0x03C122FDu, 0xAEE51E57u, 0x0F80C93Bu, 0xEC2DBD0Fu, 0x9DB59E5Au}},
    {"Pointillize hex", [](CImage& i) { i.Pointillize(10, 0.1, 0.1, 30, false, 2, kWhite); },
     {0x3E6DC199u, 0x8C0BA69Bu, 0xE951117Fu, 0xFA6F616Eu, 0x258188F8u, 0x3AD81D2Au}},
    {"Pointillize tri fade", [](CImage& i) { i.Pointillize(8, 0.2, 0.3, 100, true, 1, kTeal); },
     {0xA05C2FF8u, 0x1B8AD83Cu, 0x5BBEF91Eu, 0x90F3EB43u, 0x62AF91CFu, 0x67EF98E1u}},
    {"Pointillize oct sharp", [](CImage& i) { i.Pointillize(11, 0.3, 0, -20, false, 3, kTeal); },
     {0xB303EF05u, 0x9D2CACE9u, 0x77C5F4EFu, 0x33CDB3B4u, 0xD24A35DEu, 0x5DD28FB8u}},
    {"ColorHalftone 8", [](CImage& i) { i.ColorHalftone(8, 108, 162, 90); },
     {0x2418E58Fu, 0x2418E58Fu, 0xCA2D4211u, 0xCEE57A43u, 0x004EFDDBu, 0xD0CFA556u}},
    {"ColorHalftone 3", [](CImage& i) { i.ColorHalftone(3, 0, 45, -30); },
     {0x2418E58Fu, 0x2418E58Fu, 0xE42C14DBu, 0x4907E60Du, 0x1A2CB8A6u, 0x9D26BCCEu}},
    {"ColorHalftone 1", [](CImage& i) { i.ColorHalftone(1, 200, -17, 359); },
     {0x2418E58Fu, 0x2418E58Fu, 0x81B5A113u, 0x9BF0DCAEu, 0xAEB80798u, 0xCF4E222Eu}},
    {"ColorHalftone 40", [](CImage& i) { i.ColorHalftone(40, 30, 60, 75); },
     {0x2418E58Fu, 0x2418E58Fu, 0xE40FCF2Bu, 0x1700938Eu, 0x84068181u, 0x905E677Fu}},
    {"Cubism 5 5", [](CImage& i) { i.Cubism(5, 5); },
     {0xD926F404u, 0xD070F343u, 0x25F99EC1u, 0x02B0BF96u, 0xAFCE1101u, 0xFA676EB8u}},
    {"Cubism 5 10", [](CImage& i) { i.Cubism(5, 10); },
     {0xFAD0EB4Au, 0xF0FA433Du, 0x17559A4Au, 0xE7FA66D8u, 0xDA93B669u, 0xA4F3F337u}},
    {"Cubism 9.5 2.5", [](CImage& i) { i.Cubism(9.5, 2.5); },
     {0x4679B122u, 0x6F64EBD2u, 0x624F7651u, 0x18F4A8DAu, 0xF4E5118Cu, 0x90DD6C32u}},
    {"Cubism 1 1", [](CImage& i) { i.Cubism(1, 1); },
     {0x0CBA882Au, 0xDCDB5436u, 0x9186A431u, 0x504C128Bu, 0x485EF679u, 0xE90BBD16u}},
    {"Cubism 3 0.7", [](CImage& i) { i.Cubism(3, 0.7); },
     {0xBE8F0840u, 0x716CF420u, 0x954EE708u, 0x5B78B065u, 0x17FF84D5u, 0x3611949Eu}},
    {"Cubism 100 10", [](CImage& i) { i.Cubism(100, 10); },
     {0x15E1DF61u, 0xDBACFC5Fu, 0x1BA79782u, 0xD7F2377Fu, 0x6C777EFDu, 0xE5C0CA9Fu}},
    {"Fragment 50 8 0", [](CImage& i) { i.Fragment(50, 8, 0); },
     {0xCFEB66A7u, 0x9BAB740Au, 0xEBC310AFu, 0x5EF0D05Au, 0x512829E2u, 0x884B6FACu}},
    {"Fragment 4 10 90", [](CImage& i) { i.Fragment(4, 10, 90); },
     {0x119CB387u, 0x820363F9u, 0x9B44B00Fu, 0x856D4E53u, 0x7561C67Bu, 0x898F35C3u}},
};

TEST(PixelateCases, Cells) { ExpectRows(kCells, CellSum); }

// The plain loops give the bytes of the wide lanes.
TEST(PixelateCases, CellsWithoutTheLanes) {
  const Simd::ScopedCap plainOnly(Simd::kPlain);
  ExpectRows(kCells, CellSum);
}

TEST(PixelateCases, CellsOnOneThreadAndOnFour) { ExpectCellsOnOneThreadAndOnFour(kCells); }

// A 3000 x 240 picture whose tiles and screens cross the bands' borders, on one thread and on four.
const std::vector<CaseRow> kWideBands = {
    {"ColorHalftone 8", [](CImage& i) { i.ColorHalftone(8, 108, 162, 90); },
     {0x489BF6EAu, 0x2A9F6CDAu, 0x15825A18u, 0x66B347F2u}},
    {"Cubism 9.5 2.5", [](CImage& i) { i.Cubism(9.5, 2.5); }, {0x17536423u, 0x05B2EE6Au, 0xE27ADF35u, 0xA627F2B4u}},
};

TEST(PixelateCases, WideBands) {
  for (int32_t threads : {1, 4}) ExpectRows(kWideBands, WideBandsSum(threads), PinnedRuns{{Rgb24, Argb32}, {Whole, SoftEllipse}});
}

}  // namespace
