// The golden rows of the texture filters: a case, its run and the checksums pinned for each
// format and selection of its table (formats outermost). A faster loop must give these
// bytes. TL_GOLDEN_PRINT=1 prints the rows instead of checking them.
#include <gtest/gtest.h>

#include <vector>

#include "base/simd.h"
#include "filters/case_pictures.h"
#include "filters/filter_cases.h"
#include "image/cimage.h"
#include "platform/clock.h"

namespace {

using namespace golden;

template <class Run>
void WithClockAt(float seconds, Run run) {
  platform::Clock::FreezeSecondsSinceMidnight(seconds);
  run();
  platform::Clock::UnfreezeSecondsSinceMidnight();
}

// Noisy ramps on one thread, the generator seeded and the tick count frozen, with the lanes and without.
const std::vector<CaseRow> kCells = {
    {"Crystalize 10", [](CImage& i) { i.Crystalize(10); },
     {0x827281A5u, 0x911A95B8u, 0x918DF7B3u, 0x182833B6u, 0xDEBD5976u, 0x34015622u}},
    {"Crystalize 5", [](CImage& i) { i.Crystalize(5); },
     {0xF142E418u, 0x7ED63CD4u, 0xAF8ECCBBu, 0x91814532u, 0x50BE03EDu, 0x7B27F5C2u}},
};

TEST(TextureCases, Cells) { ExpectRows(kCells, CellSum); }

// The plain loops give the bytes of the wide lanes.
TEST(TextureCases, CellsWithoutTheLanes) {
  const Simd::ScopedCap plainOnly(Simd::kPlain);
  ExpectRows(kCells, CellSum);
}

TEST(TextureCases, CellsOnOneThreadAndOnFour) { ExpectCellsOnOneThreadAndOnFour(kCells); }

// 301 x 307 noisy ramps (more than one row band), seeded, on one thread and on three.
const std::vector<CaseRow> kTallSeededRamps = {
    {"Marble 20 10 wrap", [](CImage& i) { i.Marble(20, 10, 1); },
     {0xA0A59208u, 0xE7CB2FBFu, 0xA3A336AAu, 0x9F41D99Fu, 0xA2D62A23u, 0x8A2418B0u, 0x50557356u, 0xCBC7D0C0u, 0x187D66B9u}},
    {"Marble 7 3 repeat", [](CImage& i) { i.Marble(7, 3, 0); },
     {0xA0C00BDBu, 0x3A27E9DDu, 0x1E76BDE5u, 0xFDBE3721u, 0x6CF9AAD1u, 0x93296540u, 0xE142C772u, 0xDB2F4B81u, 0x351A8B9Eu}},
    // Displacements beyond the image's size: wrapped more than once, or held at the edge.
    {"Marble 900 40 wrap", [](CImage& i) { i.Marble(900, 40, 1); },
     {0xC5BC46CAu, 0x320DE24Du, 0xB5F2EA44u, 0x8E7AE6E2u, 0x896E482Fu, 0x91A70A6Eu, 0xA7151590u, 0x49CE8E6Eu, 0x306F19C0u}},
    {"Marble 450 9 repeat", [](CImage& i) { i.Marble(450, 9, 0); },
     {0x46210E8Bu, 0x567801C4u, 0x7BF258ADu, 0x7BB77F66u, 0xA86AABB0u, 0xE237F212u, 0xC4D0ED79u, 0xE9774EA0u, 0x3629A651u}},
    // The clock seeds the rays' jitter: held still for the run.
    {"Caustics 32 50 0", [](CImage& i) { WithClockAt(1234.5f, [&] { i.Caustics(32, 50, 0, 0x00C08040); }); },
     {0x77D2CBE8u, 0x5449CE38u, 0x715D06BBu, 0x22E1C165u, 0x58FB84F1u, 0xB0D5382Au, 0x3463EF9Du, 0xFE3B4E64u, 0xC662B08Au}},
    {"Caustics 6 40 60", [](CImage& i) { WithClockAt(77.0f, [&] { i.Caustics(6, 40, 60, 0x00102030); }); },
     {0xF5C90FDDu, 0xEBFEE7D2u, 0x7FC834FDu, 0x67275425u, 0xC7A166DCu, 0xE1E54FAEu, 0xECAEC147u, 0x7E11306Bu, 0x50F4F1D3u}},
    {"Caustics 1 100 100", [](CImage& i) { WithClockAt(9.75f, [&] { i.Caustics(1, 100, 100, 0x00FFFFFF); }); },
     {0x65FE7E04u, 0x7E5A9022u, 0x9408D4AFu, 0x8CC8A1EEu, 0x8E6D14C6u, 0x056373FEu, 0x0BA48E1Eu, 0x11351763u, 0x1E648AF9u}},
    {"Checkerboard 10 7 20 30", [](CImage& i) { i.Checkerboard(10, 7, 20, 30, 0x00C08040, 0x00203040); },
     {0x02C069A8u, 0x160880CFu, 0x1D23E05Au, 0xB232E152u, 0x15CBE053u, 0xB173E7CCu, 0x1B1DBEA6u, 0x6B738EC2u, 0x08919826u}},
    {"Checkerboard 5 5 0 0", [](CImage& i) { i.Checkerboard(5, 5, 0, 0, 0x00FFFFFF, 0); },
     {0xCAC3F7C9u, 0xDA511302u, 0x38DEE83Du, 0x0D4787ADu, 0x5A4182CAu, 0xADD6C76Bu, 0xC7E9DBB3u, 0xE59FB047u, 0xE23A61DFu}},
    {"Checkerboard 33 12 100 -75", [](CImage& i) { i.Checkerboard(33, 12, 100, -75, 0x00102030, 0x00F0E0D0); },
     {0x8C7F7B0Bu, 0x9ADC9D89u, 0xA51CDF2Eu, 0x986BE342u, 0x562A92EDu, 0xD7F69243u, 0xB02B8BEEu, 0x0B544F62u, 0xEFF18EE0u}},
    {"BrushedMetal 5 30 100", [](CImage& i) { i.BrushedMetal(0x00203040, 5, 30, 100, false); },
     {0xF4FBAA84u, 0xD3B92A48u, 0x93A19C51u, 0xDBECE280u, 0x113DD08Bu, 0xD780FEECu, 0x39FDDCADu, 0x1E75BDE7u, 0xA4AAD57Fu}},
    {"BrushedMetal 40 10 200 mono", [](CImage& i) { i.BrushedMetal(0x00A0B0C0, 40, 10, 200, true); },
     {0xA1D81B4Au, 0x7E5A9022u, 0xD5DB5500u, 0xD5E14CD5u, 0x8E6D14C6u, 0x4A9495C7u, 0x1C7EAEB2u, 0x11351763u, 0xCCDE11DBu}},
    {"BrushedMetal 0 50 0", [](CImage& i) { i.BrushedMetal(0x00808080, 0, 50, 0, false); },
     {0xB62B686Du, 0xDF3D8D3Au, 0x653ABE2Bu, 0x2C8102B7u, 0x784C9261u, 0xC01F86FCu, 0x1C80F9B2u, 0x6BD40BA5u, 0xA6A040B8u}},
    {"AddTexture 100 50 0", [](CImage& i) { i.AddTexture(Tile(), 100, 50, 0, false); },
     {0xB2F74622u, 0x0361863Eu, 0xE67D0989u, 0x8850FE1Eu, 0xA3B7DAF4u, 0xBD71B33Eu, 0xDE9FE07Du, 0xAC0B18C4u, 0xF7E0823Cu}},
    {"AddTexture 50 100 3 invert", [](CImage& i) { i.AddTexture(Tile(), 50, 100, 3, true); },
     {0xB5152FF0u, 0xBE3B57ACu, 0x07E5A046u, 0x77B4B1E2u, 0x3DA9F9C8u, 0x7102176Eu, 0x99379ED7u, 0x3E86E80Bu, 0x9FA1DB86u}},
    {"AddTexture 200 70 6", [](CImage& i) { i.AddTexture(Tile(), 200, 70, 6, false); },
     {0x890FD40Eu, 0xA73174B5u, 0xEB2266C8u, 0xA62B223Du, 0x9B5822F2u, 0xE983FFAFu, 0x7763428Du, 0xC198342Cu, 0x7984543Au}},
    {"AddTexture 137 30 7", [](CImage& i) { i.AddTexture(Tile(), 137, 30, 7, false); },
     {0xCCB3A559u, 0xA07D5D6Fu, 0x540D4625u, 0x95251FD6u, 0xD49C6E1Fu, 0x01AAABF4u, 0xBD2AD773u, 0x83E55DDEu, 0xB3F5884Fu}},
};

TEST(TextureCases, TallSeededRamps) { ExpectRows(kTallSeededRamps, TallSeededRampsSum, {{Grey8, Rgb24, Argb32}, {Whole, Box, SoftEllipse}, {1, 3}}); }

}  // namespace
