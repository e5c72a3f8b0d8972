// The bytes of the shear, the glass tiles and the polar inversion pinned on a picture
// wide enough for every row loop's full and partial strides, whole and under a soft
// selection, on one thread and on several. A faster loop must give these bytes.
// TL_GOLDEN_PRINT=1 prints the rows instead of checking them.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "filters/distortion/sample_cells.h"
#include "image/cimage.h"
#include "image/selection/cselection.h"
#include "support/pinned_checksums.h"

namespace {

using namespace golden;

// Checks the bytes that three filters leave behind, in two ways that back each other up. One way
// runs the named cases over pixel formats and selections and holds the checksums against the
// recorded table, which shows a result that has moved even if both paths moved together. The other
// runs a filter twice on twin pictures, once free and once capped to the plain path, and compares
// the two results, so it needs no recorded number. The second way can therefore take larger,
// narrower and odder inputs, and its run lists can grow without touching the table.
const std::vector<PinnedCase>& Cases() {
  // Built on the first call and kept until the program ends, so the returned reference stays good.
  // The names are repeated word for word in kExpected, nine rows to a name, so a case renamed or
  // added here needs its rows changed too. Mind the edge argument when adding one: the "wrap"
  // cases pass false to Shear but 1 to PolarInversion, and the "repeat" cases pass true and 0.
  static const std::vector<PinnedCase> cases = {
      {"Shear diagonal wrap", [](CImage& i) { i.Shear({{255, 0}, {0, 255}}, false); }},
      {"Shear curve wrap", [](CImage& i) { i.Shear({{255, 0}, {90, 120}, {0, 255}}, false); }},
      {"Shear curve repeat", [](CImage& i) { i.Shear({{60, 0}, {200, 100}, {127, 180}, {20, 255}}, true); }},
      {"Shear tiny shift repeat", [](CImage& i) { i.Shear({{127, 0}, {128, 255}}, true); }},
      // Rows one apart at the top swing the spline below them far past the image's width.
      {"Shear overshoot wrap", [](CImage& i) { i.Shear({{127, 0}, {255, 4}, {0, 8}, {127, 255}}, false); }},
      {"Shear overshoot repeat", [](CImage& i) { i.Shear({{127, 0}, {255, 4}, {0, 8}, {127, 255}}, true); }},
      {"Tile 30 40 8", [](CImage& i) { i.Tile(30, 40, 8); }},
      {"Tile 180 13 -20", [](CImage& i) { i.Tile(180, 13, -20); }},
      {"Tile 90 7 100", [](CImage& i) { i.Tile(90, 7, 100); }},
      {"Tile 0 1 0", [](CImage& i) { i.Tile(0, 1, 0); }},
      {"PolarInversion 100 5 wrap", [](CImage& i) { i.PolarInversion(100, 5, 1, 0, 0); }},
      {"PolarInversion -70 3 repeat", [](CImage& i) { i.PolarInversion(-70, 3, 0, 10, -5); }},
      {"PolarInversion 200 2 wrap far", [](CImage& i) { i.PolarInversion(200, 2, 1, -300, 90); }},
      {"PolarInversion 0 1 repeat", [](CImage& i) { i.PolarInversion(0, 1, 0, 0, 0); }},
      {"PolarInversion 150 4 wrap", [](CImage& i) { i.PolarInversion(150, 4, 1, 40, 20); }},
  };
  return cases;
}

// Makes one checksum for one cell of the table. The picture is asked for inside the call because a
// run changes the picture it is given; one picture held across calls would feed a case the
// leftovers of the case before, and the sums would depend on the order of the rows.
uint32_t ChecksumOf(const PinnedCase& c, Fmt format, Sel selection) {
  return ChecksumAfter(NoisyRamps(format), selection, c.run);
}

// Rows follow the order of Cases(), then the three formats, then the three selections: 15 cases x
// 3 x 3 = 135 rows. Any change of a filter's rounding, of the starting picture or of the selection
// shapes can change many of them at once. The rows of "PolarInversion 0 1 repeat" carry one sum
// per format whatever the selection, as a run that leaves the picture alone would give.
const std::vector<PinnedRow> kExpected = {
    {"Shear diagonal wrap", Grey8, Whole, 0xE3C48F7Cu},
    {"Shear diagonal wrap", Grey8, Box, 0x9261D11Du},
    {"Shear diagonal wrap", Grey8, SoftEllipse, 0x3F67BCA8u},
    {"Shear diagonal wrap", Rgb24, Whole, 0x63B6C76Bu},
    {"Shear diagonal wrap", Rgb24, Box, 0x8B575983u},
    {"Shear diagonal wrap", Rgb24, SoftEllipse, 0x5C41584Bu},
    {"Shear diagonal wrap", Argb32, Whole, 0x8CE4AF4Cu},
    {"Shear diagonal wrap", Argb32, Box, 0x66E057C3u},
    {"Shear diagonal wrap", Argb32, SoftEllipse, 0xD8438D61u},
    {"Shear curve wrap", Grey8, Whole, 0x743FEE23u},
    {"Shear curve wrap", Grey8, Box, 0x924BDE80u},
    {"Shear curve wrap", Grey8, SoftEllipse, 0x80451622u},
    {"Shear curve wrap", Rgb24, Whole, 0xC1BFBA32u},
    {"Shear curve wrap", Rgb24, Box, 0x07ACC72Eu},
    {"Shear curve wrap", Rgb24, SoftEllipse, 0x01FB0979u},
    {"Shear curve wrap", Argb32, Whole, 0xFEA3B23Au},
    {"Shear curve wrap", Argb32, Box, 0x569C4D9Bu},
    {"Shear curve wrap", Argb32, SoftEllipse, 0x41B09B7Fu},
    {"Shear curve repeat", Grey8, Whole, 0x3F003D6Fu},
    {"Shear curve repeat", Grey8, Box, 0xF1FE12A6u},
    {"Shear curve repeat", Grey8, SoftEllipse, 0xCA43C5DAu},
    {"Shear curve repeat", Rgb24, Whole, 0x5BDCC30Fu},
    {"Shear curve repeat", Rgb24, Box, 0x34392380u},
    {"Shear curve repeat", Rgb24, SoftEllipse, 0xA4E06F2Du},
    {"Shear curve repeat", Argb32, Whole, 0x4C27BB44u},
    {"Shear curve repeat", Argb32, Box, 0x301CA4F6u},
    {"Shear curve repeat", Argb32, SoftEllipse, 0x80F3AC61u},
    {"Shear tiny shift repeat", Grey8, Whole, 0xC960CAC2u},
    {"Shear tiny shift repeat", Grey8, Box, 0x165DFA7Fu},
    {"Shear tiny shift repeat", Grey8, SoftEllipse, 0xC054C80Bu},
    {"Shear tiny shift repeat", Rgb24, Whole, 0xFC060F81u},
    {"Shear tiny shift repeat", Rgb24, Box, 0x4F31DC4Bu},
    {"Shear tiny shift repeat", Rgb24, SoftEllipse, 0x01C2429Au},
    {"Shear tiny shift repeat", Argb32, Whole, 0xFFBB93ACu},
    {"Shear tiny shift repeat", Argb32, Box, 0x9C364BAAu},
    {"Shear tiny shift repeat", Argb32, SoftEllipse, 0x42A6EB0Au},
    {"Shear overshoot wrap", Grey8, Whole, 0xE7D6B2ECu},
    {"Shear overshoot wrap", Grey8, Box, 0x01505BAAu},
    {"Shear overshoot wrap", Grey8, SoftEllipse, 0xFF1A075Fu},
    {"Shear overshoot wrap", Rgb24, Whole, 0x998D8697u},
    {"Shear overshoot wrap", Rgb24, Box, 0x1CEB2583u},
    {"Shear overshoot wrap", Rgb24, SoftEllipse, 0x679786B8u},
    {"Shear overshoot wrap", Argb32, Whole, 0x24AC4CBDu},
    {"Shear overshoot wrap", Argb32, Box, 0x22F03C25u},
    {"Shear overshoot wrap", Argb32, SoftEllipse, 0x715D949Du},
    {"Shear overshoot repeat", Grey8, Whole, 0x5378EB88u},
    {"Shear overshoot repeat", Grey8, Box, 0x6E6E9F41u},
    {"Shear overshoot repeat", Grey8, SoftEllipse, 0xBDF76B1Fu},
    {"Shear overshoot repeat", Rgb24, Whole, 0xD11894CEu},
    {"Shear overshoot repeat", Rgb24, Box, 0x260DBA08u},
    {"Shear overshoot repeat", Rgb24, SoftEllipse, 0x584EBC75u},
    {"Shear overshoot repeat", Argb32, Whole, 0xA81C26C4u},
    {"Shear overshoot repeat", Argb32, Box, 0xAF4ED726u},
    {"Shear overshoot repeat", Argb32, SoftEllipse, 0xAF1099E5u},
    {"Tile 30 40 8", Grey8, Whole, 0xC2AA1A45u},
    {"Tile 30 40 8", Grey8, Box, 0x56E65E47u},
    {"Tile 30 40 8", Grey8, SoftEllipse, 0x14DF331Au},
    {"Tile 30 40 8", Rgb24, Whole, 0x6E210AB6u},
    {"Tile 30 40 8", Rgb24, Box, 0x98421339u},
    {"Tile 30 40 8", Rgb24, SoftEllipse, 0x92DCB2C8u},
    {"Tile 30 40 8", Argb32, Whole, 0x6880499Bu},
    {"Tile 30 40 8", Argb32, Box, 0x5C7A82CCu},
    {"Tile 30 40 8", Argb32, SoftEllipse, 0x0781AB16u},
    {"Tile 180 13 -20", Grey8, Whole, 0xDE851D41u},
    {"Tile 180 13 -20", Grey8, Box, 0x9D5C38DDu},
    {"Tile 180 13 -20", Grey8, SoftEllipse, 0x39CC2585u},
    {"Tile 180 13 -20", Rgb24, Whole, 0xBE77DCFAu},
    {"Tile 180 13 -20", Rgb24, Box, 0xD829C9B5u},
    {"Tile 180 13 -20", Rgb24, SoftEllipse, 0x080108B3u},
    {"Tile 180 13 -20", Argb32, Whole, 0x0F02C9C6u},
    {"Tile 180 13 -20", Argb32, Box, 0x3FB800BDu},
    {"Tile 180 13 -20", Argb32, SoftEllipse, 0x4963281Cu},
    {"Tile 90 7 100", Grey8, Whole, 0x7536F783u},
    {"Tile 90 7 100", Grey8, Box, 0x96FD1BF2u},
    {"Tile 90 7 100", Grey8, SoftEllipse, 0xC93659EAu},
    {"Tile 90 7 100", Rgb24, Whole, 0x89C8B0C8u},
    {"Tile 90 7 100", Rgb24, Box, 0x984C37C4u},
    {"Tile 90 7 100", Rgb24, SoftEllipse, 0x2F273AC1u},
    {"Tile 90 7 100", Argb32, Whole, 0x2A38649Eu},
    {"Tile 90 7 100", Argb32, Box, 0xC24B2C36u},
    {"Tile 90 7 100", Argb32, SoftEllipse, 0xB3C9387Eu},
    {"Tile 0 1 0", Grey8, Whole, 0x5A2D7A61u},
    {"Tile 0 1 0", Grey8, Box, 0x8FC77ABFu},
    {"Tile 0 1 0", Grey8, SoftEllipse, 0x61CEE410u},
    {"Tile 0 1 0", Rgb24, Whole, 0x111B76C0u},
    {"Tile 0 1 0", Rgb24, Box, 0x7090367Eu},
    {"Tile 0 1 0", Rgb24, SoftEllipse, 0x64881C66u},
    {"Tile 0 1 0", Argb32, Whole, 0xBA21ADBFu},
    {"Tile 0 1 0", Argb32, Box, 0xE6E3B6D3u},
    {"Tile 0 1 0", Argb32, SoftEllipse, 0x0FBD771Au},
    {"PolarInversion 100 5 wrap", Grey8, Whole, 0x7C5C031Fu},
    {"PolarInversion 100 5 wrap", Grey8, Box, 0xC6B8BA17u},
    {"PolarInversion 100 5 wrap", Grey8, SoftEllipse, 0x1514C282u},
    {"PolarInversion 100 5 wrap", Rgb24, Whole, 0xD0FEE386u},
    {"PolarInversion 100 5 wrap", Rgb24, Box, 0x5B13B919u},
    {"PolarInversion 100 5 wrap", Rgb24, SoftEllipse, 0x2D8591FCu},
    {"PolarInversion 100 5 wrap", Argb32, Whole, 0x43013DBCu},
    {"PolarInversion 100 5 wrap", Argb32, Box, 0x2872008Au},
    {"PolarInversion 100 5 wrap", Argb32, SoftEllipse, 0x5AB443E7u},
    {"PolarInversion -70 3 repeat", Grey8, Whole, 0x72414319u},
    {"PolarInversion -70 3 repeat", Grey8, Box, 0xDDA6BDDFu},
    {"PolarInversion -70 3 repeat", Grey8, SoftEllipse, 0xC375C0B0u},
    {"PolarInversion -70 3 repeat", Rgb24, Whole, 0xE70A8298u},
    {"PolarInversion -70 3 repeat", Rgb24, Box, 0x23B62822u},
    {"PolarInversion -70 3 repeat", Rgb24, SoftEllipse, 0x48820B61u},
    {"PolarInversion -70 3 repeat", Argb32, Whole, 0x3014560Au},
    {"PolarInversion -70 3 repeat", Argb32, Box, 0x7086D904u},
    {"PolarInversion -70 3 repeat", Argb32, SoftEllipse, 0x7E658AF8u},
    {"PolarInversion 200 2 wrap far", Grey8, Whole, 0xAC8664C5u},
    {"PolarInversion 200 2 wrap far", Grey8, Box, 0x33A2617Fu},
    {"PolarInversion 200 2 wrap far", Grey8, SoftEllipse, 0x745A3832u},
    {"PolarInversion 200 2 wrap far", Rgb24, Whole, 0x22A2368Du},
    {"PolarInversion 200 2 wrap far", Rgb24, Box, 0x97074D81u},
    {"PolarInversion 200 2 wrap far", Rgb24, SoftEllipse, 0x3BDB77DBu},
    {"PolarInversion 200 2 wrap far", Argb32, Whole, 0xFB4588C4u},
    {"PolarInversion 200 2 wrap far", Argb32, Box, 0x771D9D31u},
    {"PolarInversion 200 2 wrap far", Argb32, SoftEllipse, 0xCAABD399u},
    {"PolarInversion 0 1 repeat", Grey8, Whole, 0x2418E58Fu},
    {"PolarInversion 0 1 repeat", Grey8, Box, 0x2418E58Fu},
    {"PolarInversion 0 1 repeat", Grey8, SoftEllipse, 0x2418E58Fu},
    {"PolarInversion 0 1 repeat", Rgb24, Whole, 0x23952147u},
    {"PolarInversion 0 1 repeat", Rgb24, Box, 0x23952147u},
    {"PolarInversion 0 1 repeat", Rgb24, SoftEllipse, 0x23952147u},
    {"PolarInversion 0 1 repeat", Argb32, Whole, 0x36552B08u},
    {"PolarInversion 0 1 repeat", Argb32, Box, 0x36552B08u},
    {"PolarInversion 0 1 repeat", Argb32, SoftEllipse, 0x36552B08u},
    {"PolarInversion 150 4 wrap", Grey8, Whole, 0xAC22EFE1u},
    {"PolarInversion 150 4 wrap", Grey8, Box, 0x5A8E07BEu},
    {"PolarInversion 150 4 wrap", Grey8, SoftEllipse, 0xF6EC092Fu},
    {"PolarInversion 150 4 wrap", Rgb24, Whole, 0xE18FF3A6u},
    {"PolarInversion 150 4 wrap", Rgb24, Box, 0x9910B33Du},
    {"PolarInversion 150 4 wrap", Rgb24, SoftEllipse, 0xB072EC45u},
    {"PolarInversion 150 4 wrap", Argb32, Whole, 0xE53DE059u},
    {"PolarInversion 150 4 wrap", Argb32, Box, 0x83F408A9u},
    {"PolarInversion 150 4 wrap", Argb32, SoftEllipse, 0x895B327Bu},
};

TEST(ShearTileInversionChecksums, BytesStayTheSameOnAnyThreadCount) {
  // The table has no column for the thread count, so a single recorded sum has to hold for 1
  // thread and for 4. A filter whose result depended on where the rows are split would miss its
  // row at one of the two counts. The selections named here must be the ones the table has rows
  // for.
  ExpectPinned(Cases(), kExpected, ChecksumOf, {.selections = {Whole, Box, SoftEllipse}, .threadCounts = {1, 4}});
}

// Runs `run` on a width x height picture of the format, byte i of its pixel memory
// byte(i), under the selection, once with the wide lanes and once without: both must
// give the same bytes, and change the picture.
void ExpectLanesMatchOneAtATime(const std::function<void(CImage&)>& run, Fmt f, int32_t width, int32_t height,
                                Sel selection, uint8_t (*byte)(int64_t)) {
  // Two pictures of one format and size, because a run works in place: the second run must start
  // from the untouched bytes, not from the first one's result.
  CImagePtr a = Fixture(f, width, height), b = Fixture(f, width, height);
  // Counts whole strides, so bytes that pad a row are filled as well. The cast comes before the
  // product, which keeps the multiplication in 64 bits.
  const int64_t bytes = int64_t(a->Stride()) * a->Height();
  // The value goes by the offset in memory and not by the pixel, so the channels of one pixel
  // differ, the fourth byte of a 32-bit pixel included. As byte is a plain function pointer, the
  // lambda passed for it can't capture anything; that is why the calls below write their numbers
  // out.
  for (int64_t i = 0; i < bytes; ++i) a->Pointer()[i] = b->Pointer()[i] = byte(i);
  CSelection sa, sb;
  Select(*a, sa, selection);
  Select(*b, sb, selection);
  // Has to be taken before the first run overwrites the picture. One sum is enough for both, since
  // a and b were given the same bytes.
  const uint32_t before = Checksum(a);
  run(*a);
  {
    // The cap holds until the closing brace, so it covers run(*b) alone. Set before run(*a), it
    // would put both runs on the plain path and the comparison would prove nothing. It also needs
    // its name: an unnamed temporary would end at the semicolon, before the run it is meant for.
    const Simd::ScopedCap plainOnly(Simd::kPlain);
    run(*b);
  }
  EXPECT_EQ(Checksum(a), Checksum(b)) << NameOf(f) << " " << width << " x " << height;
  // Two runs that both did nothing would agree as well, so the picture must also differ from its
  // start. A run that leaves its picture as it was, whatever the paths do, can't be used with this
  // helper.
  EXPECT_NE(Checksum(a), before) << NameOf(f) << " " << width << " x " << height;
}

// The wide lanes settle most samples on their own and leave the rest to the one-at-a-time
// path (shear: nothing; tiles: tangents summed from a column's and a row's, with the
// library's where they cannot decide; polar inversion: wraps of far positions); on a
// larger picture with tangents near their poles and positions far off the image, both
// paths must give the same bytes.
TEST(ShearTileInversionChecksums, LanesGiveTheBytesOfTheOneAtATimePath) {
  // Fourteen runs: four tiles, four inversions and six shears. In each list of shear points the
  // second number climbs from 0 to 255 while the first may swing either way. The shear from {255,
  // 0} to {255, 255} keeps its first number, so it stands for the even shift beside the bent ones.
  // The amount 2000000000 still fits a 32-bit int, whose limit is 2147483647, and drives the
  // sample positions to extremes.
  const std::function<void(CImage&)> runs[] = {
      [](CImage& i) { i.Tile(30, 40, 8); },   [](CImage& i) { i.Tile(77, 3, 100); },
      [](CImage& i) { i.Tile(180, 1, -100); }, [](CImage& i) { i.Tile(301, 9, 45); },
      [](CImage& i) { i.PolarInversion(100, 5, 1, 0, 0); },
      [](CImage& i) { i.PolarInversion(200, 3, 1, 2000, -900); },
      [](CImage& i) { i.PolarInversion(-200, 2, 0, -50, 30); },
      [](CImage& i) { i.PolarInversion(2000000000, 2, 1, 7, 3); },
      [](CImage& i) { i.Shear({{255, 0}, {0, 255}}, false); },
      [](CImage& i) { i.Shear({{0, 0}, {250, 60}, {3, 200}, {255, 255}}, true); },
      [](CImage& i) { i.Shear({{127, 0}, {255, 4}, {0, 8}, {127, 255}}, false); },
      [](CImage& i) { i.Shear({{127, 0}, {0, 2}, {255, 5}, {127, 255}}, true); },
      [](CImage& i) { i.Shear({{127, 0}, {128, 255}}, false); },
      [](CImage& i) { i.Shear({{255, 0}, {255, 255}}, false); },
  };
  // The width is odd, so a stride of an even number of pixels can't divide it: at eight to a
  // stride, 613 = 76 x 8 + 5 leaves five over. Bytes climb by 7 and gain 3 more after every 613
  // bytes, which breaks up the 256-byte repeat that 7 alone would give. Byte 612 is 4284, stored
  // as 188; byte 613 is 4291 + 3 = 4294, stored as 198, a step of 10. The 613 counts bytes, so in
  // the wider formats the extra step falls several times within a row.
  for (const auto& run : runs)
    for (Fmt f : {Grey8, Rgb24, Argb32})
      ExpectLanesMatchOneAtATime(run, f, 613, 419, SoftEllipse, [](int64_t i) { return uint8_t(i * 7 + i / 613 * 3); });
}

// Pictures a few pixels across, where every sample wraps many times over or sits on the
// edge: each pixel its own value, so any index that differs shows.
TEST(ShearTileInversionChecksums, NarrowPicturesGiveTheBytesOfTheOneAtATimePath) {
  // Only inversions and shears stand here. The offsets and the swings of the shear points are
  // large beside pictures of 1 to 19 columns, so positions land many widths away, and an error in
  // bringing them back by even one column picks another pixel.
  const std::function<void(CImage&)> runs[] = {
      [](CImage& i) { i.PolarInversion(200, 5, 1, 0, 0); },  [](CImage& i) { i.PolarInversion(-200, 4, 1, 3, -2); },
      [](CImage& i) { i.PolarInversion(200, 3, 0, 1, 1); },  [](CImage& i) { i.PolarInversion(100, 1, 1, -40, 9); },
      [](CImage& i) { i.Shear({{255, 0}, {0, 255}}, false); }, [](CImage& i) { i.Shear({{0, 0}, {255, 255}}, true); },
      [](CImage& i) { i.Shear({{127, 0}, {255, 4}, {0, 8}, {127, 255}}, false); },
  };
  // Widths 1 to 5 leave little or nothing for a full stride, while 19 gives, at eight pixels to a
  // stride, two full ones and three pixels over. The whole picture is selected, so no soft edge
  // can thin out a wrong sample until rounding hides it. Since 29 is odd, any 256 bytes in a row
  // all differ: bytes 0, 1 and 9 become 11, 40 and 272, stored as 16. After 256 bytes the values
  // start over.
  for (const auto& run : runs)
    for (Fmt f : {Grey8, Rgb24, Argb32})
      for (const int32_t w : {1, 2, 3, 5, 19})
        ExpectLanesMatchOneAtATime(run, f, w, 37, Whole, [](int64_t i) { return uint8_t(i * 29 + 11); });
}

}  // namespace
