// The golden rows of the blur filters: a case, its run and the checksums pinned for each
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
    {"Surface 10 10", [](CImage& i) { i.SurfaceBlur(10, 10); },
     {0x5AEC005Du, 0xBE7FE4CAu, 0x1679E069u, 0xD957A4EEu, 0xE74370B5u, 0xD75F30B5u}},
    {"Surface 3 2", [](CImage& i) { i.SurfaceBlur(3, 2); },
     {0xE700DDE6u, 0xCCC8C90Du, 0xC0479739u, 0x0AAD6289u, 0x77B2127Cu, 0xCD51E5D1u}},
    {"Surface 25 60", [](CImage& i) { i.SurfaceBlur(25, 60); },
     {0x1880B240u, 0x01F1AB79u, 0xBC310BA4u, 0x3FAC5B6Cu, 0xAB5D636Du, 0xA65613AAu}},
    {"Surface 90 255", [](CImage& i) { i.SurfaceBlur(90, 255); },
     {0x06B9B614u, 0x64AD76AEu, 0xF673436Au, 0x12042C99u, 0x951960D8u, 0x689BDCBDu}},
    {"Surface 6 1000", [](CImage& i) { i.SurfaceBlur(6, 1000); },
     {0x4AC3B426u, 0x19C377B2u, 0x30701103u, 0x744F18B6u, 0x41A6A6E5u, 0xC9688728u}},
    {"Surface 140 30", [](CImage& i) { i.SurfaceBlur(140, 30); },
     {0x71443248u, 0x0B2D7AE9u, 0x01F796C5u, 0x8BB88855u, 0xD715AA75u, 0xE000BC2Cu}},
    {"Radial 45 20", [](CImage& i) { i.RadialBlur(45, 20, 130, 35); },
     {0x0E0017A1u, 0x89D2C978u, 0xEAB28E29u, 0x92B8A091u, 0x527A640Cu, 0xB1E9C4E0u}},
    {"Radial 300 4 off the image", [](CImage& i) { i.RadialBlur(300, 4, -30, 40); },
     {0x1DFC67E4u, 0x3ECCB415u, 0xFF5CBCE2u, 0xC4C4505Du, 0x7F2B5BCCu, 0xB6CD83C6u}},
    {"Radial -90 7", [](CImage& i) { i.RadialBlur(-90, 7, 250, 3); },
     {0x38CE8C51u, 0xA8AA7EC5u, 0x2C419C27u, 0xFB47673Du, 0xF8AF2EDFu, 0x469FDB6Fu}},
    {"Radial 360 1", [](CImage& i) { i.RadialBlur(360, 1, 100, 30); },
     {0xB53AD8B4u, 0xAAA66F82u, 0x28CED91Cu, 0xD21B7266u, 0xEABB133Cu, 0xE5C8A46Au}},
    {"Zoom 50 50", [](CImage& i) { i.ZoomBlur(50, 50, 130, 35); },
     {0xA2ECF56Eu, 0x4502A228u, 0xCA3B83EEu, 0xCB93A1ECu, 0x509A1F70u, 0x513EE5F3u}},
    {"Zoom 2000 7 far off", [](CImage& i) { i.ZoomBlur(2000, 7, -500, 900); },
     {0x47F454A3u, 0xCDC5192Du, 0x5323B4CBu, 0xAFC66A3Au, 0xEC62D981u, 0x16F87B27u}},
    {"Zoom 300 30", [](CImage& i) { i.ZoomBlur(300, 30, 10, 60); },
     {0xF4A34226u, 0xF81137CBu, 0xA050DB50u, 0x7110B96Au, 0xB9675BDDu, 0x8BDE87FCu}},
    {"Zoom 32768 3", [](CImage& i) { i.ZoomBlur(32768, 3, 200, 20); },
     {0x2E63C4C5u, 0xABAEC946u, 0x6D6A25E7u, 0x7F92E0CFu, 0x683AF4F3u, 0x8A15B341u}},
    {"Variable stretched 20 40", [](CImage& i) {
       CImagePtr map = RadiusMap();
       i.VariableBlur(*map, 20, 40, true);
     },
     {0x9CEDC39Fu, 0x6D5137FAu, 0xB221118Cu, 0x8B576D5Cu, 0x105EEEC4u, 0x10889C85u}},
    {"Variable tiled 150 0", [](CImage& i) {
       CImagePtr map = RadiusMap();
       i.VariableBlur(*map, 150, 0, false);
     },
     {0x16639915u, 0x8A5AFE24u, 0x83DCC64Eu, 0x0B2672FBu, 0x9F02BEA9u, 0xC9DEB5FBu}},
    {"Box 7", [](CImage& i) { i.BoxBlur(7); },
     {0xFBC9F0F2u, 0xD86993EFu, 0xF86E9932u, 0xB0D7A9B6u, 0x3FE238BAu, 0x66FE79D2u}},
    {"Gaussian 10", [](CImage& i) { i.GaussianBlur(10); },
     {0xD58EDE0Eu, 0xDB11E3E0u, 0x3F42EA2Eu, 0xB0135441u, 0x4098D9C4u, 0x5A43E8A6u}},
    {"Gaussian 150", [](CImage& i) { i.GaussianBlur(150); },
     {0x7166823Eu, 0xE0CF9CD6u, 0x5EF7F068u, 0x03CEF78Du, 0x6D50A3FCu, 0x75F08FDBu}},
};

TEST(BlurCases, WalkPicture) { ExpectRows(kWalkPicture, WalkSum, {.threadCounts = {1, 5}}); }

// The same picture 420 rows tall, so planes blur in bands of row walks and tent windows lie inside it.
const std::vector<CaseRow> kTallWalkPicture = {
    {"Gaussian 10", [](CImage& i) { i.GaussianBlur(10); },
     {0x1CE5316Bu, 0xD0E65EBEu, 0xEFE3DBF6u, 0x63D7ED41u, 0xDD4E9A88u, 0x4A7AA3B0u}},
};

TEST(BlurCases, TallWalkPicture) { ExpectRows(kTallWalkPicture, TallWalkSum, {.threadCounts = {1, 5}}); }

}  // namespace
