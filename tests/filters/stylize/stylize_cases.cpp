// The golden rows of the stylize filters: a case, its run and the checksums pinned for each
// format and selection of its table (formats outermost). A faster loop must give these
// bytes. TL_GOLDEN_PRINT=1 prints the rows instead of checking them.
#include <gtest/gtest.h>

#include <vector>

#include "filters/case_pictures.h"
#include "filters/filter_cases.h"
#include "image/cimage.h"

namespace {

using namespace golden;

// A 263 x 71 picture like a photograph's texture, whole and under a soft selection, on one thread and on five.
const std::vector<CaseRow> kWalkPicture = {
    {"TiltShift 10 45 10 0", [](CImage& i) { i.TiltShift(10, 45, 10, 0); },
     {0x4A1C4F7Du, 0xA357BB47u, 0xB34EB909u, 0x79867700u, 0xBE6FF90Du, 0x67574AE8u}},
    {"TiltShift 40 -30 25 15", [](CImage& i) { i.TiltShift(40, -30, 25, 15); },
     {0x273C005Du, 0x18A85D22u, 0xD86A9B8Au, 0x00A7AD78u, 0x6BEBC02Du, 0x219F6175u}},
    {"Neon 10 10", [](CImage& i) { i.Neon(10, 10); },
     {0x8F633A5Bu, 0x01DBCFB1u, 0xF88DF633u, 0xED3A688Bu, 0x2EE8AD41u, 0x56599D2Eu}},
    {"Neon 1 0", [](CImage& i) { i.Neon(1, 0); },
     {0x4AB9FC2Fu, 0x9A5CD719u, 0x1858D476u, 0xE740E191u, 0xC9CF7FCBu, 0x887D8256u}},
    {"Neon 60 40", [](CImage& i) { i.Neon(60, 40); },
     {0xF17B0050u, 0x0EB52AFAu, 0x21B9C08Cu, 0xA372E4A9u, 0x8089BEF4u, 0x4C40F9C6u}},
};

TEST(StylizeCases, WalkPicture) { ExpectRows(kWalkPicture, WalkSum, {.threadCounts = {1, 5}}); }

// The same picture 420 rows tall, so planes blur in bands of row walks and tent windows lie inside it.
const std::vector<CaseRow> kTallWalkPicture = {
    {"TiltShift 100 20 25 -10", [](CImage& i) { i.TiltShift(100, 20, 25, -10); },
     {0x6290E32Fu, 0x10AC2091u, 0x9B04FBC8u, 0x43486D89u, 0x4311BF49u, 0x99EB6636u}},
};

TEST(StylizeCases, TallWalkPicture) { ExpectRows(kTallWalkPicture, TallWalkSum, {.threadCounts = {1, 5}}); }

// Noisy ramps, the generator seeded and the clock frozen.
const std::vector<CaseRow> kSeededRamps = {
    {"Splash normal", [](CImage& i) { i.Splash(10, 0); },
     {0x7E6A56F6u, 0x1CD960F3u, 0xD44EDF07u, 0xAA5C2150u, 0x52F3FEBFu, 0x082FF9BFu}},
    {"Splash darker", [](CImage& i) { i.Splash(6, 1); },
     {0x73FABBF8u, 0x58C04C33u, 0xDC9BFA49u, 0x70DFEE92u, 0xCDD49339u, 0x0DA6F421u}},
    {"Splash lighter", [](CImage& i) { i.Splash(6, 2); },
     {0xC3B6EA72u, 0x2930C43Bu, 0x81C4E90Au, 0xFCE00C6Du, 0xD5A17A61u, 0x09CD34D9u}},
    {"Splash halfway", [](CImage& i) { i.Splash(10, 3); },
     {0xF7C23D15u, 0x602977D5u, 0x1BAA135Du, 0x65872583u, 0x031009E4u, 0x3B93681Au}},
    {"Winds right", [](CImage& i) { i.Wind(0, 10, 10, 1, 0); },
     {0x6A9BD2C4u, 0x8722E5F8u, 0x3D70A2CFu, 0x4AF061EBu, 0xD088DC47u, 0x4EE50ACDu}},
    {"Winds left falls", [](CImage& i) { i.Wind(0, 5, 30, 0, 1); },
     {0x04E9D2E8u, 0xD229B9D4u, 0xDEAC8D15u, 0x1657B84Bu, 0xB08483C9u, 0x848D619Au}},
    {"Blast right rises", [](CImage& i) { i.Wind(1, 10, 10, 1, 2); },
     {0x740952E2u, 0x08F80019u, 0x27CB97E9u, 0x52B9CADCu, 0x3672B921u, 0xE409B6E1u}},
    {"Blast left", [](CImage& i) { i.Wind(1, 4, 3, 0, 0); },
     {0x83DFAF77u, 0xFAB582F4u, 0x055964ACu, 0xAC3901DFu, 0x0C465510u, 0x00D03EA7u}},
    {"FindEdges", [](CImage& i) { i.FindEdges(); },
     {0x7192C95Au, 0x82ABAF85u, 0x56DE751Cu, 0xE98DBC56u, 0x85241150u, 0x115040D0u}},
    {"Emboss 135 3 100", [](CImage& i) { i.Emboss(135, 3, 100); },
     {0xC82A2345u, 0xF2FA1168u, 0xD82955E5u, 0x332FA0BDu, 0x07605FADu, 0x70171E4Au}},
    {"Emboss -60 7 300", [](CImage& i) { i.Emboss(-60, 7, 300); },
     {0x44A7D6F4u, 0x3797BEACu, 0x5DE6C925u, 0xD7AA628Bu, 0x5DAB9E7Bu, 0x74925485u}},
    {"Relief 135 3", [](CImage& i) { i.Relief(135, 3); },
     {0xAA50BFEFu, 0x64FE11E7u, 0xD78874E1u, 0x4219A543u, 0xF7E94B98u, 0x655F160Fu}},
    {"Relief 20 5", [](CImage& i) { i.Relief(20, 5); },
     {0xA927C9A9u, 0xC839AB6Fu, 0x98BE6F93u, 0xF65A5E97u, 0xD9042CD3u, 0x012027B8u}},
    {"Exposal", [](CImage& i) { i.Exposal(); },
     {0x70422422u, 0x77F6DD18u, 0x3ADAFA95u, 0xB99CA191u, 0xAF4ADAEEu, 0xF3BCD80Au}},
    {"EdgeDetectEffects 45", [](CImage& i) { i.EdgeDetectEffects(45); },
     {0x53453017u, 0x50F15C05u, 0xB9DE3208u, 0x72C1288Au, 0x7417C202u, 0x5BFFAA3Eu}},
    {"EdgeDetectEffects 200", [](CImage& i) { i.EdgeDetectEffects(200); },
     {0x0C0E4852u, 0x071E2C56u, 0x8D051DE7u, 0x3A5FAE58u, 0x54740CAFu, 0x0354A4E7u}},
    {"OutLine 3 50", [](CImage& i) { i.OutLine(3, 50); },
     {0xADA74B5Eu, 0x80E684CAu, 0xC1800303u, 0x3077B1C8u, 0xEAC37112u, 0xFFDC9183u}},
    {"OutLine 1 90", [](CImage& i) { i.OutLine(1, 90); },
     {0x51D10D6Eu, 0xCA4D7A1Bu, 0xBDA8642Bu, 0x5113432Du, 0x11450E43u, 0x255D4866u}},
};

TEST(StylizeCases, SeededRamps) { ExpectRows(kSeededRamps, SeededRampsSum); }

}  // namespace
