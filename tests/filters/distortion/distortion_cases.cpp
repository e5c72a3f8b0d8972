// The golden rows of the distortion filters: a case, its run and the checksums pinned for each
// format and selection of its table (formats outermost). A faster loop must give these
// bytes. TL_GOLDEN_PRINT=1 prints the rows instead of checking them.
#include <gtest/gtest.h>

#include <vector>

#include "filters/case_pictures.h"
#include "filters/filter_cases.h"
#include "image/cimage.h"

namespace {

using namespace golden;

// Noisy ramps, whole and under a soft selection, on one thread and on four.
const std::vector<CaseRow> kRamps = {
    {"Wave 10 10 0", [](CImage& i) { i.Wave(10, 10, 0, false, 130, 35); },
     {0xE9AA1A07u, 0x6C0D57ACu, 0x2F01762Eu, 0xFA62ED72u, 0x4A04F6ADu, 0x05D18A83u}},
    {"Wave 37 3 200 off-centre", [](CImage& i) { i.Wave(37, 3, 200, false, -40, 90); },
     {0x31B91A82u, 0xF184F9C7u, 0xF28C2E06u, 0xC3B68318u, 0xEEBD470Bu, 0x0F1E7843u}},
    {"Wave reflective 2 10 0", [](CImage& i) { i.Wave(2, 10, 0, true, 130, 35); },
     {0x26D789CEu, 0x79B46912u, 0x8E4EA9B0u, 0xF967541Fu, 0x827D028Eu, 0xD96599BBu}},
    {"Wave reflective 1 5 77", [](CImage& i) { i.Wave(1, 5, 77, true, 300, -20); },
     {0xC51E4544u, 0x5BDFE829u, 0x1BC3D3D4u, 0x8A3CA361u, 0x60163BE9u, 0xC1C8BF10u}},
    {"Polar to polar 45", [](CImage& i) { i.Polar(45, true); },
     {0x6B43A49Du, 0xFED96133u, 0x78E6D4E4u, 0xECAE789Cu, 0x75F4156Du, 0x46E96750u}},
    {"Polar to polar 300", [](CImage& i) { i.Polar(300, true); },
     {0x0F5B83F2u, 0xE465D4A7u, 0x3B8DDA51u, 0x358C6E40u, 0xDC2F19DAu, 0x7A68956Au}},
    {"Polar to rectangular 45", [](CImage& i) { i.Polar(45, false); },
     {0x4DBA677Fu, 0x5E5D9190u, 0x95A6046Bu, 0x6B7043A6u, 0xAED52C53u, 0x0C1BC684u}},
    {"Polar to rectangular 0", [](CImage& i) { i.Polar(0, false); },
     {0x71D56377u, 0x8D5BC7C5u, 0xEE21472Bu, 0x0C8DEABFu, 0xA6542EC2u, 0x260647E5u}},
    {"Pinch 45", [](CImage& i) { i.Pinch(45, 130, 35); },
     {0xFA6BB3C0u, 0x6E5D0994u, 0x89E61840u, 0x909E06A2u, 0x567F6916u, 0xB2A3C59Fu}},
    {"Pinch -80", [](CImage& i) { i.Pinch(-80, 20, 60); },
     {0x79E49207u, 0x7E9869A5u, 0x621D58EEu, 0xB2F5CC92u, 0x111CF735u, 0x52C79537u}},
    {"Twist 30 100", [](CImage& i) { i.Twist(30, 100, 130, 35); },
     {0xCC8928A1u, 0x6AAD21F0u, 0x5DC9125Fu, 0x89FCBBEFu, 0x074D2C28u, 0x24543FC8u}},
    {"Twist -150 170", [](CImage& i) { i.Twist(-150, 170, 10, 50); },
     {0xD5C6B9C0u, 0x5C3C4235u, 0x4D647E2Du, 0x15CBB1CAu, 0x2A5759A6u, 0x88394CFCu}},
    {"Twist 0 100", [](CImage& i) { i.Twist(0, 100, 130, 35); },
     {0x70BD5AA2u, 0x1811E2A3u, 0xD482F694u, 0xA8262BF9u, 0x3F26B64Au, 0x117DA562u}},
    {"Kaleidoscope", [](CImage& i) { i.Kaleidoscope(5, 45, 0, 1, 130, 35); },
     {0xA0754253u, 0x2246BF48u, 0xD3E10E58u, 0xCB53D01Cu, 0x9D965E1Bu, 0xAD3A4973u}},
    {"Ripple rows triangle wrap", [](CImage& i) { i.Ripple(5, 20, 0, 0, 0, 0); },
     {0x225A8DA2u, 0x184CD9C3u, 0x51796571u, 0xAE3FF252u, 0x0B152786u, 0x548D326Eu}},
    {"Ripple rows sine repeat", [](CImage& i) { i.Ripple(9, 7, 90, 0, 1, 1); },
     {0xF6566C65u, 0x58C4A124u, 0x70F0397Du, 0xF53099EEu, 0x44059D07u, 0x2D2A062Au}},
    {"Ripple columns sine repeat", [](CImage& i) { i.Ripple(5, 20, 0, 1, 1, 1); },
     {0xDFBEDF2Bu, 0x6EAD44CCu, 0x5D63686Fu, 0xFD50E146u, 0x98F1D94Au, 0x3FD08571u}},
    {"Ripple columns triangle wrap", [](CImage& i) { i.Ripple(12, 13, 250, 1, 0, 0); },
     {0x233E21C1u, 0x9C599C93u, 0xA165A816u, 0xCAEBC667u, 0x9B18F3ACu, 0xAD4BD055u}},
    {"Lens 40 30 4", [](CImage& i) { i.LensDistortion(40, 30, 4, 0, 0, 0xFFFFFF); },
     {0x0E959DD7u, 0x3AE52CFFu, 0xCD710375u, 0x8F32D6D1u, 0x78F90CA2u, 0xAFEC2062u}},
    {"Lens -70 90 -60 off-centre", [](CImage& i) { i.LensDistortion(-70, 90, -60, 131, -20, 0x00336699); },
     {0x1300C5BBu, 0xFE5DB0C6u, 0xC63EA88Au, 0x36C34BCDu, 0x0BBF7213u, 0x190BC6DCu}},
    {"Lens 100 -100 100", [](CImage& i) { i.LensDistortion(100, -100, 100, 0, 0, 0); },
     {0x2D1579A8u, 0x2FA4FDD2u, 0xD9FC05CBu, 0xA681A255u, 0xBA02785Bu, 0x23DC453Eu}},
    {"Shear", [](CImage& i) { i.Shear({{255, 0}, {0, 255}}, false); },
     {0xE3C48F7Cu, 0x3F67BCA8u, 0x63B6C76Bu, 0x5C41584Bu, 0x8CE4AF4Cu, 0xD8438D61u}},
    {"Tile", [](CImage& i) { i.Tile(30, 40, 8); },
     {0xC2AA1A45u, 0x14DF331Au, 0x6E210AB6u, 0x92DCB2C8u, 0x6880499Bu, 0x0781AB16u}},
};

// The six numbers of a row are three formats, each whole and then under the soft selection. A row
// has no separate numbers for the thread counts, so one and four threads must agree on the same
// bytes. "Twist 0 100" is no identity case: its whole and soft sums differ within each format
// (0x70BD5AA2 and 0x1811E2A3 in the first), which a run that left the picture alone could not
// produce. "Shear" and "Tile" repeat cases of the box table below with the same arguments, so a
// change to their pins here belongs there too.
TEST(DistortionCases, Ramps) { ExpectRows(kRamps, RampsSum, {.threadCounts = {1, 4}}); }

// Noisy ramps, whole, in a box and under a soft selection, on one thread and on four.
const std::vector<CaseRow> kRampsInABox = {
    {"Shear diagonal wrap", [](CImage& i) { i.Shear({{255, 0}, {0, 255}}, false); },
     {0xE3C48F7Cu, 0x9261D11Du, 0x3F67BCA8u, 0x63B6C76Bu, 0x8B575983u, 0x5C41584Bu, 0x8CE4AF4Cu, 0x66E057C3u, 0xD8438D61u}},
    {"Shear curve wrap", [](CImage& i) { i.Shear({{255, 0}, {90, 120}, {0, 255}}, false); },
     {0x743FEE23u, 0x924BDE80u, 0x80451622u, 0xC1BFBA32u, 0x07ACC72Eu, 0x01FB0979u, 0xFEA3B23Au, 0x569C4D9Bu, 0x41B09B7Fu}},
    {"Shear curve repeat", [](CImage& i) { i.Shear({{60, 0}, {200, 100}, {127, 180}, {20, 255}}, true); },
     {0x3F003D6Fu, 0xF1FE12A6u, 0xCA43C5DAu, 0x5BDCC30Fu, 0x34392380u, 0xA4E06F2Du, 0x4C27BB44u, 0x301CA4F6u, 0x80F3AC61u}},
    {"Shear tiny shift repeat", [](CImage& i) { i.Shear({{127, 0}, {128, 255}}, true); },
     {0xC960CAC2u, 0x165DFA7Fu, 0xC054C80Bu, 0xFC060F81u, 0x4F31DC4Bu, 0x01C2429Au, 0xFFBB93ACu, 0x9C364BAAu, 0x42A6EB0Au}},
    // Rows one apart at the top swing the spline below them far past the image's width.
    {"Shear overshoot wrap", [](CImage& i) { i.Shear({{127, 0}, {255, 4}, {0, 8}, {127, 255}}, false); },
     {0xE7D6B2ECu, 0x01505BAAu, 0xFF1A075Fu, 0x998D8697u, 0x1CEB2583u, 0x679786B8u, 0x24AC4CBDu, 0x22F03C25u, 0x715D949Du}},
    {"Shear overshoot repeat", [](CImage& i) { i.Shear({{127, 0}, {255, 4}, {0, 8}, {127, 255}}, true); },
     {0x5378EB88u, 0x6E6E9F41u, 0xBDF76B1Fu, 0xD11894CEu, 0x260DBA08u, 0x584EBC75u, 0xA81C26C4u, 0xAF4ED726u, 0xAF1099E5u}},
    {"Tile 30 40 8", [](CImage& i) { i.Tile(30, 40, 8); },
     {0xC2AA1A45u, 0x56E65E47u, 0x14DF331Au, 0x6E210AB6u, 0x98421339u, 0x92DCB2C8u, 0x6880499Bu, 0x5C7A82CCu, 0x0781AB16u}},
    {"Tile 180 13 -20", [](CImage& i) { i.Tile(180, 13, -20); },
     {0xDE851D41u, 0x9D5C38DDu, 0x39CC2585u, 0xBE77DCFAu, 0xD829C9B5u, 0x080108B3u, 0x0F02C9C6u, 0x3FB800BDu, 0x4963281Cu}},
    {"Tile 90 7 100", [](CImage& i) { i.Tile(90, 7, 100); },
     {0x7536F783u, 0x96FD1BF2u, 0xC93659EAu, 0x89C8B0C8u, 0x984C37C4u, 0x2F273AC1u, 0x2A38649Eu, 0xC24B2C36u, 0xB3C9387Eu}},
    {"Tile 0 1 0", [](CImage& i) { i.Tile(0, 1, 0); },
     {0x5A2D7A61u, 0x8FC77ABFu, 0x61CEE410u, 0x111B76C0u, 0x7090367Eu, 0x64881C66u, 0xBA21ADBFu, 0xE6E3B6D3u, 0x0FBD771Au}},
    {"PolarInversion 100 5 wrap", [](CImage& i) { i.PolarInversion(100, 5, 1, 0, 0); },
     {0x7C5C031Fu, 0xC6B8BA17u, 0x1514C282u, 0xD0FEE386u, 0x5B13B919u, 0x2D8591FCu, 0x43013DBCu, 0x2872008Au, 0x5AB443E7u}},
    {"PolarInversion -70 3 repeat", [](CImage& i) { i.PolarInversion(-70, 3, 0, 10, -5); },
     {0x72414319u, 0xDDA6BDDFu, 0xC375C0B0u, 0xE70A8298u, 0x23B62822u, 0x48820B61u, 0x3014560Au, 0x7086D904u, 0x7E658AF8u}},
    {"PolarInversion 200 2 wrap far", [](CImage& i) { i.PolarInversion(200, 2, 1, -300, 90); },
     {0xAC8664C5u, 0x33A2617Fu, 0x745A3832u, 0x22A2368Du, 0x97074D81u, 0x3BDB77DBu, 0xFB4588C4u, 0x771D9D31u, 0xCAABD399u}},
    {"PolarInversion 0 1 repeat", [](CImage& i) { i.PolarInversion(0, 1, 0, 0, 0); },
     {0x2418E58Fu, 0x2418E58Fu, 0x2418E58Fu, 0x23952147u, 0x23952147u, 0x23952147u, 0x36552B08u, 0x36552B08u, 0x36552B08u}},
    {"PolarInversion 150 4 wrap", [](CImage& i) { i.PolarInversion(150, 4, 1, 40, 20); },
     {0xAC22EFE1u, 0x5A8E07BEu, 0xF6EC092Fu, 0xE18FF3A6u, 0x9910B33Du, 0xB072EC45u, 0xE53DE059u, 0x83F408A9u, 0x895B327Bu}},
};

// The selections listed here set the order within each format, so number 3 * format + selection,
// counted from 0, belongs to a pair: the box of the second format is number 4, 0x8B575983 for
// "Shear diagonal wrap". Adding or moving a selection means re-pinning each row. Leaving out the
// box columns of that row and of "Tile 30 40 8" gives the six numbers of "Shear" and "Tile" above.
// "PolarInversion 0 1 repeat" has one sum per format for all three selections, as a run that
// changes no pixel gives.
TEST(DistortionCases, RampsInABox) { ExpectRows(kRampsInABox, RampsSum, {.selections = {Whole, Box, SoftEllipse}, .threadCounts = {1, 4}}); }

// Noisy ramps, the generator seeded and the clock frozen.
const std::vector<CaseRow> kSeededRamps = {
    {"Glass 10 10", [](CImage& i) { i.LookThroughGlass(10, 10); },
     {0x0A75577Au, 0x448E7AD4u, 0x022B10CCu, 0x72DBE184u, 0x170C7ABDu, 0x84EFE071u}},
    {"Glass 3 7", [](CImage& i) { i.LookThroughGlass(3, 7); },
     {0x13FC4AA0u, 0x9BCC1931u, 0x199AA3C5u, 0x98A8CEF5u, 0x7D2D8C1Fu, 0x0E83EB65u}},
    {"Shift rows", [](CImage& i) { i.Shift(5, 0); },
     {0x64D1659Fu, 0x58425E89u, 0x1CA2B773u, 0x779C2CE5u, 0x19CE2510u, 0x1CEE27E4u}},
    {"Shift columns", [](CImage& i) { i.Shift(40, 1); },
     {0x6EBACBE5u, 0xB560B4F9u, 0x94355F3Du, 0xBD90E2B5u, 0xB5022654u, 0x9D20B9A2u}},
    {"Jumble 20 20", [](CImage& i) { i.Jumble(20, 20); },
     {0x8A4D9AE3u, 0x71DF1532u, 0x03E39D0Bu, 0x320E44A0u, 0xD4FD4C90u, 0x98550136u}},
    {"Jumble 7 5", [](CImage& i) { i.Jumble(7, 5); },
     {0x6C8C1CC6u, 0x66A990CDu, 0x055116A3u, 0x3A2B01E8u, 0x170C9FD0u, 0x42D38E9Cu}},
};

// Seeding makes a run repeatable only while it takes its draws in the same number and order. A
// loop that visits pixels in another order, or skips a draw for an unselected pixel, can therefore
// change these sums even if its remap is right. The maker has to be the seeded one: with RampsSum
// the result could depend on draws made by earlier tests. Unlike the two tables above, this one
// names no thread counts and leaves them to the defaults of ExpectRows.
TEST(DistortionCases, SeededRamps) { ExpectRows(kSeededRamps, SeededRampsSum); }

}  // namespace
