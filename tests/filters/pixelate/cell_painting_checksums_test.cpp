// The bytes of the cell, pixelate and painting operations pinned on a picture wide enough
// for many cells, whole and under a soft selection, on one thread and on four, with the
// generator seeded and the clock frozen. A faster loop must give these bytes.
// TL_GOLDEN_PRINT=1 prints the rows instead of checking them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "filters/lane_math.h"
#include "image/cimage.h"
#include "image/ops/thread_pool.h"
#include "platform/clock.h"
#include "platform/rnd.h"
#include "support/pinned_checksums.h"

namespace {

using namespace golden;

using Case = PinnedCase;

// COLORREF keeps red in its lowest byte, so kTeal is red 0x20, green 0x80 and blue 0xA0. Its three
// bytes all differ, which makes swapped channels show up in the checksums, where white would hide
// them.
constexpr COLORREF kWhite = 0x00FFFFFF, kTeal = 0x00A08020;

// Shortens the weave cases by fixing the background to kTeal. The two flags come in the order
// round, shade, so "Weave 7 5 3 2 shade" passes false, true. The numbers in the case names are the
// first four arguments in order.
void Weave(CImage& i, int32_t dx, int32_t dy, int32_t gx, int32_t gy, bool round, bool shade) {
  // The colour goes in as a signed integer. The top byte of kTeal is 0, so the conversion keeps
  // its value.
  int32_t back = int32_t(kTeal);
  i.Weave(dx, dy, gx, gy, back, round, shade);
}

// The order of this list is tied to kExpected, which holds six rows per case: three formats, each
// whole and then under the soft selection. The 34 cases make 204 rows. A case added, moved or
// renamed here needs the same change there, while a case appended at the end leaves the other rows
// where they are.
const std::vector<Case>& Cases() {
  // In the stained glass and pointillize cases the sixth argument picks the cell shape, as the
  // names tell: 0 rect, 1 tri, 2 hex, 3 oct. The fifth is the fade flag. Angles below 0 and
  // fractional sizes such as 9.5 and 0.7 are there on purpose, since a faster loop that assumes
  // whole or positive numbers would differ on them.
  static const std::vector<Case> cases = {
      {"Crystalize 10", [](CImage& i) { i.Crystalize(10); }},
      {"Crystalize 5", [](CImage& i) { i.Crystalize(5); }},
      {"StainedGlass hex fade jitter", [](CImage& i) { i.StainedGlass(10, 0.1, 0.3, 30, true, 2, kWhite); }},
      {"StainedGlass rect", [](CImage& i) { i.StainedGlass(7, 0.2, 0, 0, false, 0, kTeal); }},
      {"StainedGlass tri jitter", [](CImage& i) { i.StainedGlass(12, 0.3, 0.6, -75, false, 1, kTeal); }},
      {"StainedGlass oct fade", [](CImage& i) { i.StainedGlass(9, 0.15, 0.5, 45, true, 3, kWhite); }},
      {"Pointillize hex", [](CImage& i) { i.Pointillize(10, 0.1, 0.1, 30, false, 2, kWhite); }},
      {"Pointillize tri fade", [](CImage& i) { i.Pointillize(8, 0.2, 0.3, 100, true, 1, kTeal); }},
      {"Pointillize oct sharp", [](CImage& i) { i.Pointillize(11, 0.3, 0, -20, false, 3, kTeal); }},
      {"ColorHalftone 8", [](CImage& i) { i.ColorHalftone(8, 108, 162, 90); }},
      {"ColorHalftone 3", [](CImage& i) { i.ColorHalftone(3, 0, 45, -30); }},
      {"ColorHalftone 1", [](CImage& i) { i.ColorHalftone(1, 200, -17, 359); }},
      {"ColorHalftone 40", [](CImage& i) { i.ColorHalftone(40, 30, 60, 75); }},
      {"Cubism 5 5", [](CImage& i) { i.Cubism(5, 5); }},
      {"Cubism 5 10", [](CImage& i) { i.Cubism(5, 10); }},
      {"Cubism 9.5 2.5", [](CImage& i) { i.Cubism(9.5, 2.5); }},
      {"Cubism 1 1", [](CImage& i) { i.Cubism(1, 1); }},
      {"Cubism 3 0.7", [](CImage& i) { i.Cubism(3, 0.7); }},
      {"Cubism 100 10", [](CImage& i) { i.Cubism(100, 10); }},
      {"Fragment 50 8 0", [](CImage& i) { i.Fragment(50, 8, 0); }},
      {"Fragment 4 10 90", [](CImage& i) { i.Fragment(4, 10, 90); }},
      {"Illusion 10", [](CImage& i) {
         // For the default picture of 263 x 71 this is the middle pixel: 263 / 2 = 131 and 71 / 2
         // = 35. The effect thus runs on all sides of its centre, including the row and column
         // that pass through it.
         int32_t d = 10, x = 131, y = 35;
         i.Illusion(d, x, y);
       }},
      {"Illusion -3 off", [](CImage& i) {
         // A negative division with the centre inside the picture but well away from the middle,
         // so the two sides are of very different width: 20 columns to the left and 242 to the
         // right.
         int32_t d = -3, x = 20, y = 60;
         i.Illusion(d, x, y);
       }},
      {"Illusion 100 far", [](CImage& i) {
         // The centre lies outside, beyond the last column and above row 0, so no pixel of the
         // picture shares its row or column. In the larger picture of the thread test, 400 is
         // still one past the last column, 399.
         int32_t d = 100, x = 400, y = -90;
         i.Illusion(d, x, y);
       }},
      {"Illusion 2 corner", [](CImage& i) {
         // Column 0 and row 70, the last of 71, put the centre on a corner pixel. All other pixels
         // then lie on one side of it in each direction.
         int32_t d = 2, x = 0, y = 70;
         i.Illusion(d, x, y);
       }},
      {"Weave round shade", [](CImage& i) { Weave(i, 32, 32, 16, 16, true, true); }},
      {"Weave 7 5 3 2 shade", [](CImage& i) { Weave(i, 7, 5, 3, 2, false, true); }},
      {"Weave 6 9 0 4 round", [](CImage& i) { Weave(i, 6, 9, 0, 4, true, false); }},
      {"Weave 1 2 3 1 round", [](CImage& i) { Weave(i, 1, 2, 3, 1, true, false); }},
      {"Weave 3 2 6 5 holes", [](CImage& i) { Weave(i, 3, 2, 6, 5, true, true); }},
      {"SoftGlow 15 10 20", [](CImage& i) {
         int32_t r = 15, b = 10, c = 20;
         i.SoftGlow(r, b, c);
       }},
      {"SoftGlow 3 -40 60", [](CImage& i) {
         // Negative second argument here, positive in the case before, so both signs of it are
         // pinned. The small first argument also differs strongly from the 15 above.
         int32_t r = 3, b = -40, c = 60;
         i.SoftGlow(r, b, c);
       }},
      {"SoftenPortrait 5 5 10", [](CImage& i) {
         int32_t s = 5, l = 5, w = 10;
         i.SoftenPortrait(s, l, w);
       }},
      {"SoftenPortrait 2 -8 -30", [](CImage& i) {
         // The last two arguments are negative here and positive in the case before, which pins
         // both directions of each.
         int32_t s = 2, l = -8, w = -30;
         i.SoftenPortrait(s, l, w);
       }},
  };
  return cases;
}

// The bytes of one case on `threads` pool threads, the generator and clock fixed.
uint32_t ChecksumOf(const Case& c, Fmt format, Sel selection, int32_t threads, int32_t width = 263,
                    int32_t height = 71) {
  // The pool size is global, so it is set for this run and put back to 0 below. The default width
  // leaves a rest in wide loops: 263 = 16 * 16 + 7, so a loop that takes 8 or 16 pixels at a time
  // must also finish 7 single ones. That rest is where a faster loop most easily goes wrong.
  ThreadPool::SetThreadCount(threads);
  // The sum is kept in a variable because the thread count still has to be restored before
  // returning. The lambda may hold the case by reference, as it is used only within this call.
  const uint32_t sum = ChecksumAfter(NoisyRamps(format, width, height), selection, [&c](CImage& i) {
    // Clock and generator are fixed inside the callback, right before the operation, so that
    // random draws made while the picture or the selection is prepared cannot shift the sequence.
    // Moving these lines out, or running two cases after one seeding, could change the checksum of
    // every operation that draws random numbers.
    platform::Clock::FreezeTickCount(7);
    platform::Rnd::Seed(1234);
    c.run(i);
    // The tick count is released after each run, so a frozen clock does not leak into other tests.
    // The generator needs no such step here, because every run seeds it again.
    platform::Clock::UnfreezeTickCount();
  });
  ThreadPool::SetThreadCount(0);
  return sum;
}

// The rows follow Cases() in order: the case, then Grey8, Rgb24, Argb32, and for each format Whole
// before SoftEllipse. The eight Grey8 rows of ColorHalftone share one checksum, whatever the case
// or selection, which is what an operation that leaves grey pictures alone gives; a differing
// value there would mean that grey is now being painted. The sums belong to the default size of
// 263 x 71, to seed 1234 and to tick count 7, so changing any of these calls for a new table.
const std::vector<PinnedRow> kExpected = {
    {"Crystalize 10", Grey8, Whole, 0x827281A5u},
    {"Crystalize 10", Grey8, SoftEllipse, 0x911A95B8u},
    {"Crystalize 10", Rgb24, Whole, 0x918DF7B3u},
    {"Crystalize 10", Rgb24, SoftEllipse, 0x182833B6u},
    {"Crystalize 10", Argb32, Whole, 0xDEBD5976u},
    {"Crystalize 10", Argb32, SoftEllipse, 0x34015622u},
    {"Crystalize 5", Grey8, Whole, 0xF142E418u},
    {"Crystalize 5", Grey8, SoftEllipse, 0x7ED63CD4u},
    {"Crystalize 5", Rgb24, Whole, 0xAF8ECCBBu},
    {"Crystalize 5", Rgb24, SoftEllipse, 0x91814532u},
    {"Crystalize 5", Argb32, Whole, 0x50BE03EDu},
    {"Crystalize 5", Argb32, SoftEllipse, 0x7B27F5C2u},
    {"StainedGlass hex fade jitter", Grey8, Whole, 0xA1A732A5u},
    {"StainedGlass hex fade jitter", Grey8, SoftEllipse, 0xD7BED0B8u},
    {"StainedGlass hex fade jitter", Rgb24, Whole, 0xA768AB9Fu},
    {"StainedGlass hex fade jitter", Rgb24, SoftEllipse, 0x07814EDBu},
    {"StainedGlass hex fade jitter", Argb32, Whole, 0xED00F16Au},
    {"StainedGlass hex fade jitter", Argb32, SoftEllipse, 0x5A758263u},
    {"StainedGlass rect", Grey8, Whole, 0x1F70A030u},
    {"StainedGlass rect", Grey8, SoftEllipse, 0xAE92E886u},
    {"StainedGlass rect", Rgb24, Whole, 0xB14F2820u},
    {"StainedGlass rect", Rgb24, SoftEllipse, 0x1884D0E4u},
    {"StainedGlass rect", Argb32, Whole, 0xB5FD79AFu},
    {"StainedGlass rect", Argb32, SoftEllipse, 0x6076ABC9u},
    {"StainedGlass tri jitter", Grey8, Whole, 0x61F78ED0u},
    {"StainedGlass tri jitter", Grey8, SoftEllipse, 0x721E22A5u},
    {"StainedGlass tri jitter", Rgb24, Whole, 0x95C6A8D1u},
    {"StainedGlass tri jitter", Rgb24, SoftEllipse, 0xC0252827u},
    {"StainedGlass tri jitter", Argb32, Whole, 0xB13CF214u},
    {"StainedGlass tri jitter", Argb32, SoftEllipse, 0xF8F18BB4u},
    {"StainedGlass oct fade", Grey8, Whole, 0x57D42F9Du},
    {"StainedGlass oct fade", Grey8, SoftEllipse, 0x03C122FDu},
    {"StainedGlass oct fade", Rgb24, Whole, 0xAEE51E57u},
    {"StainedGlass oct fade", Rgb24, SoftEllipse, 0x0F80C93Bu},
    {"StainedGlass oct fade", Argb32, Whole, 0xEC2DBD0Fu},
    {"StainedGlass oct fade", Argb32, SoftEllipse, 0x9DB59E5Au},
    {"Pointillize hex", Grey8, Whole, 0x3E6DC199u},
    {"Pointillize hex", Grey8, SoftEllipse, 0x8C0BA69Bu},
    {"Pointillize hex", Rgb24, Whole, 0xE951117Fu},
    {"Pointillize hex", Rgb24, SoftEllipse, 0xFA6F616Eu},
    {"Pointillize hex", Argb32, Whole, 0x258188F8u},
    {"Pointillize hex", Argb32, SoftEllipse, 0x3AD81D2Au},
    {"Pointillize tri fade", Grey8, Whole, 0xA05C2FF8u},
    {"Pointillize tri fade", Grey8, SoftEllipse, 0x1B8AD83Cu},
    {"Pointillize tri fade", Rgb24, Whole, 0x5BBEF91Eu},
    {"Pointillize tri fade", Rgb24, SoftEllipse, 0x90F3EB43u},
    {"Pointillize tri fade", Argb32, Whole, 0x62AF91CFu},
    {"Pointillize tri fade", Argb32, SoftEllipse, 0x67EF98E1u},
    {"Pointillize oct sharp", Grey8, Whole, 0xB303EF05u},
    {"Pointillize oct sharp", Grey8, SoftEllipse, 0x9D2CACE9u},
    {"Pointillize oct sharp", Rgb24, Whole, 0x77C5F4EFu},
    {"Pointillize oct sharp", Rgb24, SoftEllipse, 0x33CDB3B4u},
    {"Pointillize oct sharp", Argb32, Whole, 0xD24A35DEu},
    {"Pointillize oct sharp", Argb32, SoftEllipse, 0x5DD28FB8u},
    {"ColorHalftone 8", Grey8, Whole, 0x2418E58Fu},
    {"ColorHalftone 8", Grey8, SoftEllipse, 0x2418E58Fu},
    {"ColorHalftone 8", Rgb24, Whole, 0xCA2D4211u},
    {"ColorHalftone 8", Rgb24, SoftEllipse, 0xCEE57A43u},
    {"ColorHalftone 8", Argb32, Whole, 0x004EFDDBu},
    {"ColorHalftone 8", Argb32, SoftEllipse, 0xD0CFA556u},
    {"ColorHalftone 3", Grey8, Whole, 0x2418E58Fu},
    {"ColorHalftone 3", Grey8, SoftEllipse, 0x2418E58Fu},
    {"ColorHalftone 3", Rgb24, Whole, 0xE42C14DBu},
    {"ColorHalftone 3", Rgb24, SoftEllipse, 0x4907E60Du},
    {"ColorHalftone 3", Argb32, Whole, 0x1A2CB8A6u},
    {"ColorHalftone 3", Argb32, SoftEllipse, 0x9D26BCCEu},
    {"ColorHalftone 1", Grey8, Whole, 0x2418E58Fu},
    {"ColorHalftone 1", Grey8, SoftEllipse, 0x2418E58Fu},
    {"ColorHalftone 1", Rgb24, Whole, 0x81B5A113u},
    {"ColorHalftone 1", Rgb24, SoftEllipse, 0x9BF0DCAEu},
    {"ColorHalftone 1", Argb32, Whole, 0xAEB80798u},
    {"ColorHalftone 1", Argb32, SoftEllipse, 0xCF4E222Eu},
    {"ColorHalftone 40", Grey8, Whole, 0x2418E58Fu},
    {"ColorHalftone 40", Grey8, SoftEllipse, 0x2418E58Fu},
    {"ColorHalftone 40", Rgb24, Whole, 0xE40FCF2Bu},
    {"ColorHalftone 40", Rgb24, SoftEllipse, 0x1700938Eu},
    {"ColorHalftone 40", Argb32, Whole, 0x84068181u},
    {"ColorHalftone 40", Argb32, SoftEllipse, 0x905E677Fu},
    {"Cubism 5 5", Grey8, Whole, 0xD926F404u},
    {"Cubism 5 5", Grey8, SoftEllipse, 0xD070F343u},
    {"Cubism 5 5", Rgb24, Whole, 0x25F99EC1u},
    {"Cubism 5 5", Rgb24, SoftEllipse, 0x02B0BF96u},
    {"Cubism 5 5", Argb32, Whole, 0xAFCE1101u},
    {"Cubism 5 5", Argb32, SoftEllipse, 0xFA676EB8u},
    {"Cubism 5 10", Grey8, Whole, 0xFAD0EB4Au},
    {"Cubism 5 10", Grey8, SoftEllipse, 0xF0FA433Du},
    {"Cubism 5 10", Rgb24, Whole, 0x17559A4Au},
    {"Cubism 5 10", Rgb24, SoftEllipse, 0xE7FA66D8u},
    {"Cubism 5 10", Argb32, Whole, 0xDA93B669u},
    {"Cubism 5 10", Argb32, SoftEllipse, 0xA4F3F337u},
    {"Cubism 9.5 2.5", Grey8, Whole, 0x4679B122u},
    {"Cubism 9.5 2.5", Grey8, SoftEllipse, 0x6F64EBD2u},
    {"Cubism 9.5 2.5", Rgb24, Whole, 0x624F7651u},
    {"Cubism 9.5 2.5", Rgb24, SoftEllipse, 0x18F4A8DAu},
    {"Cubism 9.5 2.5", Argb32, Whole, 0xF4E5118Cu},
    {"Cubism 9.5 2.5", Argb32, SoftEllipse, 0x90DD6C32u},
    {"Cubism 1 1", Grey8, Whole, 0x0CBA882Au},
    {"Cubism 1 1", Grey8, SoftEllipse, 0xDCDB5436u},
    {"Cubism 1 1", Rgb24, Whole, 0x9186A431u},
    {"Cubism 1 1", Rgb24, SoftEllipse, 0x504C128Bu},
    {"Cubism 1 1", Argb32, Whole, 0x485EF679u},
    {"Cubism 1 1", Argb32, SoftEllipse, 0xE90BBD16u},
    {"Cubism 3 0.7", Grey8, Whole, 0xBE8F0840u},
    {"Cubism 3 0.7", Grey8, SoftEllipse, 0x716CF420u},
    {"Cubism 3 0.7", Rgb24, Whole, 0x954EE708u},
    {"Cubism 3 0.7", Rgb24, SoftEllipse, 0x5B78B065u},
    {"Cubism 3 0.7", Argb32, Whole, 0x17FF84D5u},
    {"Cubism 3 0.7", Argb32, SoftEllipse, 0x3611949Eu},
    {"Cubism 100 10", Grey8, Whole, 0x15E1DF61u},
    {"Cubism 100 10", Grey8, SoftEllipse, 0xDBACFC5Fu},
    {"Cubism 100 10", Rgb24, Whole, 0x1BA79782u},
    {"Cubism 100 10", Rgb24, SoftEllipse, 0xD7F2377Fu},
    {"Cubism 100 10", Argb32, Whole, 0x6C777EFDu},
    {"Cubism 100 10", Argb32, SoftEllipse, 0xE5C0CA9Fu},
    {"Fragment 50 8 0", Grey8, Whole, 0xCFEB66A7u},
    {"Fragment 50 8 0", Grey8, SoftEllipse, 0x9BAB740Au},
    {"Fragment 50 8 0", Rgb24, Whole, 0xEBC310AFu},
    {"Fragment 50 8 0", Rgb24, SoftEllipse, 0x5EF0D05Au},
    {"Fragment 50 8 0", Argb32, Whole, 0x512829E2u},
    {"Fragment 50 8 0", Argb32, SoftEllipse, 0x884B6FACu},
    {"Fragment 4 10 90", Grey8, Whole, 0x119CB387u},
    {"Fragment 4 10 90", Grey8, SoftEllipse, 0x820363F9u},
    {"Fragment 4 10 90", Rgb24, Whole, 0x9B44B00Fu},
    {"Fragment 4 10 90", Rgb24, SoftEllipse, 0x856D4E53u},
    {"Fragment 4 10 90", Argb32, Whole, 0x7561C67Bu},
    {"Fragment 4 10 90", Argb32, SoftEllipse, 0x898F35C3u},
    {"Illusion 10", Grey8, Whole, 0x187BA490u},
    {"Illusion 10", Grey8, SoftEllipse, 0xA8570BFEu},
    {"Illusion 10", Rgb24, Whole, 0x36BA4C21u},
    {"Illusion 10", Rgb24, SoftEllipse, 0xD4CE26FAu},
    {"Illusion 10", Argb32, Whole, 0xA1187046u},
    {"Illusion 10", Argb32, SoftEllipse, 0xFB1F2094u},
    {"Illusion -3 off", Grey8, Whole, 0x0C0D8F45u},
    {"Illusion -3 off", Grey8, SoftEllipse, 0x028AEA3Au},
    {"Illusion -3 off", Rgb24, Whole, 0x231335FDu},
    {"Illusion -3 off", Rgb24, SoftEllipse, 0xBE240B8Du},
    {"Illusion -3 off", Argb32, Whole, 0x443E7E87u},
    {"Illusion -3 off", Argb32, SoftEllipse, 0xFB8B43CFu},
    {"Illusion 100 far", Grey8, Whole, 0xC307C482u},
    {"Illusion 100 far", Grey8, SoftEllipse, 0x49948851u},
    {"Illusion 100 far", Rgb24, Whole, 0x04DD895Fu},
    {"Illusion 100 far", Rgb24, SoftEllipse, 0xE5DEC8AEu},
    {"Illusion 100 far", Argb32, Whole, 0x3E6CD036u},
    {"Illusion 100 far", Argb32, SoftEllipse, 0x1D285B3Du},
    {"Illusion 2 corner", Grey8, Whole, 0x425DB1A5u},
    {"Illusion 2 corner", Grey8, SoftEllipse, 0xB65ED59Eu},
    {"Illusion 2 corner", Rgb24, Whole, 0x0C55C157u},
    {"Illusion 2 corner", Rgb24, SoftEllipse, 0x8A969517u},
    {"Illusion 2 corner", Argb32, Whole, 0x0D72AD92u},
    {"Illusion 2 corner", Argb32, SoftEllipse, 0x0A5CA3C4u},
    {"Weave round shade", Grey8, Whole, 0x9F0D6CDBu},
    {"Weave round shade", Grey8, SoftEllipse, 0x31EFD304u},
    {"Weave round shade", Rgb24, Whole, 0x33417FB7u},
    {"Weave round shade", Rgb24, SoftEllipse, 0x684688D2u},
    {"Weave round shade", Argb32, Whole, 0x34EC7C3Cu},
    {"Weave round shade", Argb32, SoftEllipse, 0xA86C0DFEu},
    {"Weave 7 5 3 2 shade", Grey8, Whole, 0xDC1A2AFAu},
    {"Weave 7 5 3 2 shade", Grey8, SoftEllipse, 0x4ED8837Du},
    {"Weave 7 5 3 2 shade", Rgb24, Whole, 0x6013D7EAu},
    {"Weave 7 5 3 2 shade", Rgb24, SoftEllipse, 0x7EAC95D3u},
    {"Weave 7 5 3 2 shade", Argb32, Whole, 0xD52F5694u},
    {"Weave 7 5 3 2 shade", Argb32, SoftEllipse, 0xBBC0BDEFu},
    {"Weave 6 9 0 4 round", Grey8, Whole, 0x47B69652u},
    {"Weave 6 9 0 4 round", Grey8, SoftEllipse, 0x338CE54Eu},
    {"Weave 6 9 0 4 round", Rgb24, Whole, 0x07E1C5EAu},
    {"Weave 6 9 0 4 round", Rgb24, SoftEllipse, 0xAF6264A5u},
    {"Weave 6 9 0 4 round", Argb32, Whole, 0x27152E16u},
    {"Weave 6 9 0 4 round", Argb32, SoftEllipse, 0x39984009u},
    {"Weave 1 2 3 1 round", Grey8, Whole, 0xCD18D95Fu},
    {"Weave 1 2 3 1 round", Grey8, SoftEllipse, 0x197F8C9Eu},
    {"Weave 1 2 3 1 round", Rgb24, Whole, 0x1937663Eu},
    {"Weave 1 2 3 1 round", Rgb24, SoftEllipse, 0x0556ADBDu},
    {"Weave 1 2 3 1 round", Argb32, Whole, 0x91E9E9DDu},
    {"Weave 1 2 3 1 round", Argb32, SoftEllipse, 0x0F8E8C7Au},
    {"Weave 3 2 6 5 holes", Grey8, Whole, 0xA51BB73Du},
    {"Weave 3 2 6 5 holes", Grey8, SoftEllipse, 0x143C23ADu},
    {"Weave 3 2 6 5 holes", Rgb24, Whole, 0xFC764B02u},
    {"Weave 3 2 6 5 holes", Rgb24, SoftEllipse, 0x10B8E43Du},
    {"Weave 3 2 6 5 holes", Argb32, Whole, 0x37905F21u},
    {"Weave 3 2 6 5 holes", Argb32, SoftEllipse, 0x5BC4CEAFu},
    {"SoftGlow 15 10 20", Grey8, Whole, 0x37751AF7u},
    {"SoftGlow 15 10 20", Grey8, SoftEllipse, 0xB5950742u},
    {"SoftGlow 15 10 20", Rgb24, Whole, 0x6327ADC4u},
    {"SoftGlow 15 10 20", Rgb24, SoftEllipse, 0x1FFA07E3u},
    {"SoftGlow 15 10 20", Argb32, Whole, 0xBBBD5EE4u},
    {"SoftGlow 15 10 20", Argb32, SoftEllipse, 0xECF11A9Fu},
    {"SoftGlow 3 -40 60", Grey8, Whole, 0x3A5DCD11u},
    {"SoftGlow 3 -40 60", Grey8, SoftEllipse, 0x8E945B33u},
    {"SoftGlow 3 -40 60", Rgb24, Whole, 0xF7901C10u},
    {"SoftGlow 3 -40 60", Rgb24, SoftEllipse, 0x6C782124u},
    {"SoftGlow 3 -40 60", Argb32, Whole, 0x9ECA74C5u},
    {"SoftGlow 3 -40 60", Argb32, SoftEllipse, 0x8741A7B0u},
    {"SoftenPortrait 5 5 10", Grey8, Whole, 0xC6B284C5u},
    {"SoftenPortrait 5 5 10", Grey8, SoftEllipse, 0x61E55E30u},
    {"SoftenPortrait 5 5 10", Rgb24, Whole, 0xDFF01B9Fu},
    {"SoftenPortrait 5 5 10", Rgb24, SoftEllipse, 0x26472A7Au},
    {"SoftenPortrait 5 5 10", Argb32, Whole, 0x3D6B7A91u},
    {"SoftenPortrait 5 5 10", Argb32, SoftEllipse, 0x941D7DCAu},
    {"SoftenPortrait 2 -8 -30", Grey8, Whole, 0xCB19EA64u},
    {"SoftenPortrait 2 -8 -30", Grey8, SoftEllipse, 0xC5DD5540u},
    {"SoftenPortrait 2 -8 -30", Rgb24, Whole, 0x3CD872EEu},
    {"SoftenPortrait 2 -8 -30", Rgb24, SoftEllipse, 0x17D8ADA8u},
    {"SoftenPortrait 2 -8 -30", Argb32, Whole, 0xF8818319u},
    {"SoftenPortrait 2 -8 -30", Argb32, SoftEllipse, 0x0AE382FCu},
};

// Runs on one thread with whatever lanes the processor offers. Together with the next test, which
// uses the same rows, it ties both kinds of loop to one result, so a row must not be updated to
// suit just one of them.
TEST(CellPaintingChecksums, BytesStayTheSame) {
  ExpectPinned(Cases(), kExpected, [](const Case& c, Fmt f, Sel s) { return ChecksumOf(c, f, s, 1); });
}

// The plain loops give the bytes of the wide lanes.
TEST(CellPaintingChecksums, BytesStayTheSameWithoutTheLanes) {
  // The cap needs a name: it lasts as long as this object, to the end of the test, while an
  // unnamed temporary would be gone before the next statement. On a processor without lanes this
  // test simply repeats the one above.
  const Simd::ScopedCap plainOnly(Simd::kPlain);
  ExpectPinned(Cases(), kExpected, [](const Case& c, Fmt f, Sel s) { return ChecksumOf(c, f, s, 1); });
}

// A picture of several row bands: four threads give the bytes of one.
TEST(CellPaintingChecksums, SameBytesOnOneThreadAndOnFour) {
  // The two runs are compared with each other and not with kExpected, whose sums hold for the
  // smaller picture only. Each run seeds the generator afresh, so a difference points to work that
  // depends on how the rows are split, such as random numbers drawn inside a band or cells painted
  // in another order. With 34 cases, two formats and two selections this makes 136 comparisons.
  for (const Case& c : Cases())
    for (Fmt f : {Rgb24, Argb32})
      for (Sel s : {Whole, SoftEllipse})
        EXPECT_EQ(ChecksumOf(c, f, s, 1, 400, 300), ChecksumOf(c, f, s, 4, 400, 300))
            << c.name << " " << NameOf(f) << " " << NameOf(s);
}

// Rows wide enough for several bands, whose tiles and screens cross the bands' borders.
TEST(CellPaintingChecksums, PictureOfSeveralBands) {
  // Two cases from the main list again, with the same arguments, but on a picture of 3000 x 240.
  // They need their own rows because the size changes every checksum.
  const std::vector<Case> cases = {
      {"ColorHalftone 8", [](CImage& i) { i.ColorHalftone(8, 108, 162, 90); }},
      {"Cubism 9.5 2.5", [](CImage& i) { i.Cubism(9.5, 2.5); }},
  };
  // Two cases times two formats times two selections give eight rows, in the same nesting as
  // kExpected. Grey8 is absent here, so the formats passed below have to leave it out as well.
  const std::vector<PinnedRow> rows = {
      {"ColorHalftone 8", Rgb24, Whole, 0x489BF6EAu},
      {"ColorHalftone 8", Rgb24, SoftEllipse, 0x2A9F6CDAu},
      {"ColorHalftone 8", Argb32, Whole, 0x15825A18u},
      {"ColorHalftone 8", Argb32, SoftEllipse, 0x66B347F2u},
      {"Cubism 9.5 2.5", Rgb24, Whole, 0x17536423u},
      {"Cubism 9.5 2.5", Rgb24, SoftEllipse, 0x05B2EE6Au},
      {"Cubism 9.5 2.5", Argb32, Whole, 0xE27ADF35u},
      {"Cubism 9.5 2.5", Argb32, SoftEllipse, 0xA627F2B4u},
  };
  // Both thread counts are held to the same rows. If only the pass with 4 threads fails, the split
  // into bands is at fault; if both fail, the operation itself gives other bytes. The explicit
  // PinnedRuns limits the run to the formats and selections that the short table holds, and has to
  // change together with it.
  for (int32_t threads : {1, 4})
    ExpectPinned(
        cases, rows, [&](const Case& c, Fmt f, Sel s) { return ChecksumOf(c, f, s, threads, 3000, 240); },
        PinnedRuns{{Rgb24, Argb32}, {Whole, SoftEllipse}});
}

}  // namespace
