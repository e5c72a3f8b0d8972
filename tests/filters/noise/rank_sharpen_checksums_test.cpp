// The bytes of the rank, extreme, kernel, edge-smoothing and sharpening filters pinned on
// a picture wide enough for every row loop's full and partial strides and tall enough for
// several row bands, whole and under a soft selection, and the same at any thread count.
// A faster loop must give these bytes. TL_GOLDEN_PRINT=1 prints the rows instead of
// checking them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "filters/frame_checks.h"
#include "image/cimage.h"
#include "support/pinned_checksums.h"

namespace {

using namespace golden;

using Case = PinnedCase;

// The array reference accepts exactly 25 values, so a table of another length does not compile.
// Entry i goes to row i / 5 and column i % 5: entry 11 lands in m[2][1] and entry 12 in the
// centre, m[2][2].
void Kernel(CImage& img, const int32_t (&values)[25], int32_t offset, int32_t divider) {
  // Each run fills its own array, so whatever the filter does with it cannot reach the shared
  // constant tables.
  int32_t m[5][5];
  for (int32_t i = 0; i < 25; ++i) m[i / 5][i % 5] = values[i];
  img.Convolute(m, offset, divider);
}

// The numbers in the case names follow this order: "UnsharpMask 250 10 5" is amount 250, radius 10
// and threshold 5.
void Unsharp(CImage& img, int32_t amount, int32_t radius, int32_t threshold) {
  img.UnsharpMask(amount, radius, threshold);
}

// The list is built on the first call and then shared by both tests. The tables are static as
// well, which lets the lambdas use them without a capture and keeps them alive as long as the
// list.
const std::vector<Case>& Cases() {
  // The weights add up to 17. The table changes when it is mirrored or transposed, so a loop that
  // swaps rows with columns or left with right gives other bytes. A half turn leaves it as it is
  // and would not show.
  static const int32_t kMixed[25] = {1, 0, -2, 0, 1, 0, 3, 0, -1, 0, -2, 4, 9, 4, -2, 0, -1, 0, 3, 0, 1, 0, -2, 0, 1};
  // The weights add up to zero: 16 in the centre against -16 around it. Over a flat area the
  // weighted sum is therefore 0 whatever the divider, and only edges and noise leave something to
  // divide.
  static const int32_t kEdges[25] = {0,  0,  -1, 0,  0,  0, -1, -2, -1, 0, -1, -2, 16,
                                     -2, -1, 0,  -1, -2, -1, 0, 0,  0,  -1, 0, 0};
  // The name ties a case to its rows in kExpected, so a renamed or added case needs its rows
  // changed too. The median cases reach several ranks: of nine values, 30 % takes the third, 50 %
  // the fifth and 100 % the largest. At radius 40 the window is 81 rows high, more than the
  // picture's 71, so it is clipped at every pixel.
  static const std::vector<Case> cases = {
      {"Median 1 50", [](CImage& i) { i.Median(1, 50); }},
      {"Median 1 30", [](CImage& i) { i.Median(1, 30); }},
      {"Median 1 100", [](CImage& i) { i.Median(1, 100); }},
      {"Median 2 50", [](CImage& i) { i.Median(2, 50); }},
      {"Median 5 50", [](CImage& i) { i.Median(5, 50); }},
      {"Median 12 70", [](CImage& i) { i.Median(12, 70); }},
      {"Median 40 20", [](CImage& i) { i.Median(40, 20); }},
      {"MaxFilters 2 3", [](CImage& i) { i.MaxFilters(2, 3); }},
      {"MaxFilters 5 5", [](CImage& i) { i.MaxFilters(5, 5); }},
      {"MaxFilters 50 30", [](CImage& i) { i.MaxFilters(50, 30); }},
      {"MinFilters 5 1", [](CImage& i) { i.MinFilters(5, 1); }},
      {"MinFilters 0 4", [](CImage& i) { i.MinFilters(0, 4); }},
      {"MinFilters 7 40", [](CImage& i) { i.MinFilters(7, 40); }},
      {"Convolute mixed", [](CImage& i) { Kernel(i, kMixed, 10, 3); }},
      {"Convolute edges", [](CImage& i) { Kernel(i, kEdges, -20, 7); }},
      {"Convolute negative divider", [](CImage& i) { Kernel(i, kMixed, 128, -4); }},
      {"AntiAlias", [](CImage& i) { i.AntiAlias(); }},
      {"SharpByHistGram 1", [](CImage& i) { i.SharpByHistGram(1); }},
      {"SharpByHistGram 5", [](CImage& i) { i.SharpByHistGram(5); }},
      {"SharpByHistGram 25", [](CImage& i) { i.SharpByHistGram(25); }},
      {"UnsharpMask 100 4 0", [](CImage& i) { Unsharp(i, 100, 4, 0); }},
      {"UnsharpMask 250 10 5", [](CImage& i) { Unsharp(i, 250, 10, 5); }},
      {"UnsharpMask 37 1 2", [](CImage& i) { Unsharp(i, 37, 1, 2); }},
  };
  return cases;
}

// A 263 x 71 picture of the format: noisy ramps that wrap round, with patches of flat
// colour and of stair-stepped diagonals (what the edge smoothing and the rank windows
// treat apart), alpha included.
CImagePtr Picture(Fmt format) {
  // Size and seed are fixed, so each call for a format gives the same picture. Changing either, or
  // any formula below, makes every pinned checksum stale.
  return SeededPicture(format, 263, 71, 777, [](int32_t x, int32_t y, int32_t c, int32_t draw) {
    // Blocks of 23 x 17 pixels take the three kinds in turn, along rows and down columns alike: x
    // from 0 to 22 in the top rows is a ramp, 23 to 45 the diagonals, 46 to 68 the flat bars, and
    // then the ramp returns.
    const int32_t patch = (x / 23 + y / 17) % 3;
    // Stripes four pixels wide that step one pixel to the left every two rows. Neighbouring
    // channels are in opposite phase: at (24, 0) channel 0 is 20 while channel 1 is 190. For
    // channel 3 both formulas give 110, so alpha is constant in these blocks.
    if (patch == 1) return ((x + y / 2) / 4 + c) % 2 ? 230 - 40 * c : 20 + 30 * c;
    // Only the odd groups of five columns are flat; the others fall through to the ramp. In the
    // first such block of the top row, columns 46 to 49 are flat and 50 to 54 are ramp.
    if (patch == 2 && (x / 5) % 2) return 90 + 50 * c;
    // The slope differs by channel, and the noise adds 0 to 31. At (70, 10) channel 0 is 210 + 50
    // plus noise, already past 255.
    return x * (3 + c) + y * (5 - c) + (draw & 31);
  });
}

// Each of the 23 cases has six rows, 138 in all: the three formats in the order grey, 24-bit,
// 32-bit, and for each the whole picture before the soft selection. The Median and AntiAlias rows
// hold the same checksums as the table in noise_cases.cpp, so a deliberate change to those filters
// has to be carried into both.
const std::vector<PinnedRow> kExpected = {
    {"Median 1 50", Grey8, Whole, 0x69D4C5C3u},
    {"Median 1 50", Grey8, SoftEllipse, 0x46EFC62Eu},
    {"Median 1 50", Rgb24, Whole, 0x43ADD5C9u},
    {"Median 1 50", Rgb24, SoftEllipse, 0x8286D2ABu},
    {"Median 1 50", Argb32, Whole, 0x2CCDB0F6u},
    {"Median 1 50", Argb32, SoftEllipse, 0x389B20D1u},
    {"Median 1 30", Grey8, Whole, 0xA74ED6C0u},
    {"Median 1 30", Grey8, SoftEllipse, 0x96043015u},
    {"Median 1 30", Rgb24, Whole, 0x5525AB84u},
    {"Median 1 30", Rgb24, SoftEllipse, 0xD8778342u},
    {"Median 1 30", Argb32, Whole, 0xF8A4C619u},
    {"Median 1 30", Argb32, SoftEllipse, 0x39913489u},
    {"Median 1 100", Grey8, Whole, 0xA35BB2B9u},
    {"Median 1 100", Grey8, SoftEllipse, 0x95DA88B7u},
    {"Median 1 100", Rgb24, Whole, 0x85C7E87Eu},
    {"Median 1 100", Rgb24, SoftEllipse, 0xF5BD1049u},
    {"Median 1 100", Argb32, Whole, 0xFA76753Eu},
    {"Median 1 100", Argb32, SoftEllipse, 0xCE75639Du},
    {"Median 2 50", Grey8, Whole, 0x12B3F3D5u},
    {"Median 2 50", Grey8, SoftEllipse, 0xE3E3696Bu},
    {"Median 2 50", Rgb24, Whole, 0x6242D103u},
    {"Median 2 50", Rgb24, SoftEllipse, 0xC243EA0Du},
    {"Median 2 50", Argb32, Whole, 0x9901CDC0u},
    {"Median 2 50", Argb32, SoftEllipse, 0x9984E084u},
    {"Median 5 50", Grey8, Whole, 0xCEB2B621u},
    {"Median 5 50", Grey8, SoftEllipse, 0xD1E5C072u},
    {"Median 5 50", Rgb24, Whole, 0x0C97C4C9u},
    {"Median 5 50", Rgb24, SoftEllipse, 0x249AD940u},
    {"Median 5 50", Argb32, Whole, 0x836EBF11u},
    {"Median 5 50", Argb32, SoftEllipse, 0xC9524D96u},
    {"Median 12 70", Grey8, Whole, 0x34CFC65Au},
    {"Median 12 70", Grey8, SoftEllipse, 0xD8162C76u},
    {"Median 12 70", Rgb24, Whole, 0xEF9714D6u},
    {"Median 12 70", Rgb24, SoftEllipse, 0x509F7395u},
    {"Median 12 70", Argb32, Whole, 0x00AE091Fu},
    {"Median 12 70", Argb32, SoftEllipse, 0x5298E330u},
    {"Median 40 20", Grey8, Whole, 0x239C6597u},
    {"Median 40 20", Grey8, SoftEllipse, 0xE36311B2u},
    {"Median 40 20", Rgb24, Whole, 0x9121F6FEu},
    {"Median 40 20", Rgb24, SoftEllipse, 0xAABD4974u},
    {"Median 40 20", Argb32, Whole, 0xDC2BD90Cu},
    {"Median 40 20", Argb32, SoftEllipse, 0x78BB6B41u},
    {"MaxFilters 2 3", Grey8, Whole, 0x415A90B3u},
    {"MaxFilters 2 3", Grey8, SoftEllipse, 0x808F795Au},
    {"MaxFilters 2 3", Rgb24, Whole, 0x19A0C6DAu},
    {"MaxFilters 2 3", Rgb24, SoftEllipse, 0xEF8B7D3Eu},
    {"MaxFilters 2 3", Argb32, Whole, 0x1AB33413u},
    {"MaxFilters 2 3", Argb32, SoftEllipse, 0x55B79BF1u},
    {"MaxFilters 5 5", Grey8, Whole, 0xF3B22F3Fu},
    {"MaxFilters 5 5", Grey8, SoftEllipse, 0x0B71EBACu},
    {"MaxFilters 5 5", Rgb24, Whole, 0x765EE556u},
    {"MaxFilters 5 5", Rgb24, SoftEllipse, 0xA1AECBFDu},
    {"MaxFilters 5 5", Argb32, Whole, 0x19B5EE8Bu},
    {"MaxFilters 5 5", Argb32, SoftEllipse, 0xC5763C8Au},
    {"MaxFilters 50 30", Grey8, Whole, 0x1BBC09B1u},
    {"MaxFilters 50 30", Grey8, SoftEllipse, 0xC4013ACAu},
    {"MaxFilters 50 30", Rgb24, Whole, 0x2F91CA37u},
    {"MaxFilters 50 30", Rgb24, SoftEllipse, 0x5ACB6FF6u},
    {"MaxFilters 50 30", Argb32, Whole, 0xDE7A5CAEu},
    {"MaxFilters 50 30", Argb32, SoftEllipse, 0xC1623273u},
    {"MinFilters 5 1", Grey8, Whole, 0xB2A84E65u},
    {"MinFilters 5 1", Grey8, SoftEllipse, 0xF4880D33u},
    {"MinFilters 5 1", Rgb24, Whole, 0x3FBD4F41u},
    {"MinFilters 5 1", Rgb24, SoftEllipse, 0x96CCC062u},
    {"MinFilters 5 1", Argb32, Whole, 0xF2165A87u},
    {"MinFilters 5 1", Argb32, SoftEllipse, 0xFDFF23E7u},
    {"MinFilters 0 4", Grey8, Whole, 0x727AB26Bu},
    {"MinFilters 0 4", Grey8, SoftEllipse, 0x7E248A2Fu},
    {"MinFilters 0 4", Rgb24, Whole, 0xF20B784Eu},
    {"MinFilters 0 4", Rgb24, SoftEllipse, 0x47D9E517u},
    {"MinFilters 0 4", Argb32, Whole, 0x290617E3u},
    {"MinFilters 0 4", Argb32, SoftEllipse, 0x7145935Au},
    {"MinFilters 7 40", Grey8, Whole, 0x8391B558u},
    {"MinFilters 7 40", Grey8, SoftEllipse, 0x290CDCAAu},
    {"MinFilters 7 40", Rgb24, Whole, 0x337D4C7Au},
    {"MinFilters 7 40", Rgb24, SoftEllipse, 0x9B17DDCCu},
    {"MinFilters 7 40", Argb32, Whole, 0x2495A820u},
    {"MinFilters 7 40", Argb32, SoftEllipse, 0x34326E7Cu},
    {"Convolute mixed", Grey8, Whole, 0x550EBF40u},
    {"Convolute mixed", Grey8, SoftEllipse, 0x15A1A170u},
    {"Convolute mixed", Rgb24, Whole, 0xB20C70EBu},
    {"Convolute mixed", Rgb24, SoftEllipse, 0xB104CF3Bu},
    {"Convolute mixed", Argb32, Whole, 0xF7076463u},
    {"Convolute mixed", Argb32, SoftEllipse, 0x26F4724Eu},
    {"Convolute edges", Grey8, Whole, 0xA00D0143u},
    {"Convolute edges", Grey8, SoftEllipse, 0x725E38EFu},
    {"Convolute edges", Rgb24, Whole, 0xBD8E23F0u},
    {"Convolute edges", Rgb24, SoftEllipse, 0x4810C9CAu},
    {"Convolute edges", Argb32, Whole, 0x55DDE341u},
    {"Convolute edges", Argb32, SoftEllipse, 0xB995A3B1u},
    {"Convolute negative divider", Grey8, Whole, 0xEB1DC58Au},
    {"Convolute negative divider", Grey8, SoftEllipse, 0x864AAAF6u},
    {"Convolute negative divider", Rgb24, Whole, 0x91608661u},
    {"Convolute negative divider", Rgb24, SoftEllipse, 0xF0B9F76Fu},
    {"Convolute negative divider", Argb32, Whole, 0x3BA1AABBu},
    {"Convolute negative divider", Argb32, SoftEllipse, 0xEFCD89DEu},
    {"AntiAlias", Grey8, Whole, 0xB05730AAu},
    {"AntiAlias", Grey8, SoftEllipse, 0x6FC9C241u},
    {"AntiAlias", Rgb24, Whole, 0xA7B1D4B1u},
    {"AntiAlias", Rgb24, SoftEllipse, 0xC0427CFDu},
    {"AntiAlias", Argb32, Whole, 0xD44FAC74u},
    {"AntiAlias", Argb32, SoftEllipse, 0xEA5FEF9Fu},
    {"SharpByHistGram 1", Grey8, Whole, 0x2BB9428Fu},
    {"SharpByHistGram 1", Grey8, SoftEllipse, 0xD5536EADu},
    {"SharpByHistGram 1", Rgb24, Whole, 0x35474CFFu},
    {"SharpByHistGram 1", Rgb24, SoftEllipse, 0x90F12DCFu},
    {"SharpByHistGram 1", Argb32, Whole, 0xC43D3F0Eu},
    {"SharpByHistGram 1", Argb32, SoftEllipse, 0x8EC0365Au},
    {"SharpByHistGram 5", Grey8, Whole, 0x3DCB150Bu},
    {"SharpByHistGram 5", Grey8, SoftEllipse, 0x7979BA45u},
    {"SharpByHistGram 5", Rgb24, Whole, 0xD5F1302Eu},
    {"SharpByHistGram 5", Rgb24, SoftEllipse, 0x9EE2F875u},
    {"SharpByHistGram 5", Argb32, Whole, 0x1164B956u},
    {"SharpByHistGram 5", Argb32, SoftEllipse, 0x8A81A847u},
    {"SharpByHistGram 25", Grey8, Whole, 0xFA61E25Cu},
    {"SharpByHistGram 25", Grey8, SoftEllipse, 0xE09060C8u},
    {"SharpByHistGram 25", Rgb24, Whole, 0xE6F5A727u},
    {"SharpByHistGram 25", Rgb24, SoftEllipse, 0x975FF1C5u},
    {"SharpByHistGram 25", Argb32, Whole, 0x92D244B1u},
    {"SharpByHistGram 25", Argb32, SoftEllipse, 0xA02441F0u},
    {"UnsharpMask 100 4 0", Grey8, Whole, 0x7E9D3905u},
    {"UnsharpMask 100 4 0", Grey8, SoftEllipse, 0x82F4F962u},
    {"UnsharpMask 100 4 0", Rgb24, Whole, 0xD6FEE4ECu},
    {"UnsharpMask 100 4 0", Rgb24, SoftEllipse, 0xF8322907u},
    {"UnsharpMask 100 4 0", Argb32, Whole, 0xC48E19CAu},
    {"UnsharpMask 100 4 0", Argb32, SoftEllipse, 0xCC84C711u},
    {"UnsharpMask 250 10 5", Grey8, Whole, 0x5E5188E7u},
    {"UnsharpMask 250 10 5", Grey8, SoftEllipse, 0x7DDD7895u},
    {"UnsharpMask 250 10 5", Rgb24, Whole, 0x02F6D643u},
    {"UnsharpMask 250 10 5", Rgb24, SoftEllipse, 0xD255DA56u},
    {"UnsharpMask 250 10 5", Argb32, Whole, 0x6B0B0F86u},
    {"UnsharpMask 250 10 5", Argb32, SoftEllipse, 0xDA156586u},
    {"UnsharpMask 37 1 2", Grey8, Whole, 0xA2B1C134u},
    {"UnsharpMask 37 1 2", Grey8, SoftEllipse, 0x64AA5855u},
    {"UnsharpMask 37 1 2", Rgb24, Whole, 0x3076AC8Cu},
    {"UnsharpMask 37 1 2", Rgb24, SoftEllipse, 0xB87F8074u},
    {"UnsharpMask 37 1 2", Argb32, Whole, 0xDF0490BFu},
    {"UnsharpMask 37 1 2", Argb32, SoftEllipse, 0x84530FEDu},
};

TEST(RankSharpenChecksums, BytesStayTheSame) {
  // The picture is made anew for each call, so no filter works on the output of another and a
  // failing row points at its own case.
  ExpectPinned(Cases(), kExpected,
               [](const Case& c, Fmt f, Sel s) { return SeededChecksumAfter(Picture(f), s, c.run); });
}

TEST(RankSharpenChecksums, SameBytesOnAnyThreadCount) {
  // No pinned value is used here, so this test can still pass when a change of the filter has made
  // the rows above stale.
  for (const Case& c : Cases())
    blurtest::ExpectSameBytesOnAnyThreadCount(c.name, [&](CImage& i) {
      // The cases return nothing, so the wrapper reports success for them.
      c.run(i);
      return true;
    }, false);
}

}  // namespace
