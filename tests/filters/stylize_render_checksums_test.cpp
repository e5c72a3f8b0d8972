// The bytes of the scatter, stylize and cloud operations pinned on a picture wide enough
// for every row loop's full and partial strides, whole and under a soft selection, with
// the generator seeded and the clock frozen. A faster loop must give these bytes.
// TL_GOLDEN_PRINT=1 prints the rows instead of checking them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "image/cimage.h"
#include "image/selection/cselection.h"
#include "platform/clock.h"
#include "platform/rnd.h"
#include "support/golden_table.h"

namespace {

using namespace golden;

// The name is what ties a run to its pinned rows, so it has to be spelled the same in kExpected.
// The run returns nothing: what an operation reports is dropped and its bytes alone are judged.
struct Case {
  const char* name;
  std::function<void(CImage&)> run;
};

// A COLORREF holds red in its lowest byte, then green, then blue. Black and white read the same
// either way, but 0x0030A0F0 in the cases below is red F0, green A0, blue 30.
constexpr COLORREF kBlack = 0, kWhite = 0x00FFFFFF;

// The order of this list is part of the test, because BytesStayTheSame walks it in step with
// kExpected. A case added, moved or removed here needs its six rows, three formats by two
// selections, added, moved or removed at the same place there.
const std::vector<Case>& Cases() {
  // Built on the first call and kept until the program ends, so the returned reference outlives
  // the loop that uses it.
  static const std::vector<Case> cases = {
      {"Glass 10 10", [](CImage& i) { i.LookThroughGlass(10, 10); }},
      {"Glass 3 7", [](CImage& i) { i.LookThroughGlass(3, 7); }},
      {"Shift rows", [](CImage& i) { i.Shift(5, 0); }},
      {"Shift columns", [](CImage& i) { i.Shift(40, 1); }},
      {"Jumble 20 20", [](CImage& i) { i.Jumble(20, 20); }},
      {"Jumble 7 5", [](CImage& i) { i.Jumble(7, 5); }},
      {"Splash normal", [](CImage& i) { i.Splash(10, 0); }},
      {"Splash darker", [](CImage& i) { i.Splash(6, 1); }},
      {"Splash lighter", [](CImage& i) { i.Splash(6, 2); }},
      {"Splash halfway", [](CImage& i) { i.Splash(10, 3); }},
      {"Winds right", [](CImage& i) { i.Wind(0, 10, 10, 1, 0); }},
      {"Winds left falls", [](CImage& i) { i.Wind(0, 5, 30, 0, 1); }},
      {"Blast right rises", [](CImage& i) { i.Wind(1, 10, 10, 1, 2); }},
      {"Blast left", [](CImage& i) { i.Wind(1, 4, 3, 0, 0); }},
      {"FindEdges", [](CImage& i) { i.FindEdges(); }},
      {"Emboss 135 3 100", [](CImage& i) { i.Emboss(135, 3, 100); }},
      {"Emboss -60 7 300", [](CImage& i) { i.Emboss(-60, 7, 300); }},
      {"Relief 135 3", [](CImage& i) { i.Relief(135, 3); }},
      {"Relief 20 5", [](CImage& i) { i.Relief(20, 5); }},
      {"Exposal", [](CImage& i) { i.Exposal(); }},
      {"EdgeDetectEffects 45", [](CImage& i) { i.EdgeDetectEffects(45); }},
      {"EdgeDetectEffects 200", [](CImage& i) { i.EdgeDetectEffects(200); }},
      {"OutLine 3 50", [](CImage& i) { i.OutLine(3, 50); }},
      {"OutLine 1 90", [](CImage& i) { i.OutLine(1, 90); }},
      {"Clouds normal", [](CImage& i) { i.Clouds(250, 0.5f, 128, 255, 0, kBlack, kWhite); }},
      {"Clouds hue", [](CImage& i) { i.Clouds(60, 0.7f, 77, 200, 28, kBlack, 0x0030A0F0); }},
      {"Clouds multiply", [](CImage& i) { i.Clouds(33, 0.4f, 3, 180, 3, 0x00102030, 0x00F0E0D0); }},
      {"DifferentClouds", [](CImage& i) { i.DifferentClouds(77, kBlack, kWhite); }},
      {"DifferentClouds colours", [](CImage& i) { i.DifferentClouds(200, 0x00204060, 0x00C0A080); }},
      {"Fires 250 4", [](CImage& i) { i.Fires(250, 0.5f, 4, 99); }},
      {"Fires 40 2", [](CImage& i) { i.Fires(40, 0.8f, 2, 5); }},
  };
  return cases;
}

// One pinned result. The name, format and selection are stored beside the checksum although the
// position already implies them, so that a table out of step with the cases shows up as a wrong
// label and not just as a wrong number.
struct Expected {
  const char* name;
  Fmt format;
  Sel selection;
  uint32_t checksum;
};


// The bytes of one case, the generator and clock fixed.
uint32_t ChecksumOf(const Case& c, Fmt format, Sel selection) {
  // Each checksum starts from a fresh picture, so no case sees what an earlier one left behind. A
  // width of 263 is no multiple of the usual vector sizes: a grey row is 263 = 8 * 32 + 7 bytes, a
  // 24-bit row 789 = 24 * 32 + 21, a 32-bit row 1052 = 32 * 32 + 28, so loops in steps of 32 bytes
  // have a tail in each format.
  CImagePtr img = WrappingRamps(format, 263, 71);
  // The selection is a local of this function, so it lives through the run and the checksum.
  CSelection sel;
  Select(*img, sel, selection);
  // The clock is stopped before the run, so that an operation reading the time gets the same value
  // on each machine and day. 5000.25 is exact in a float, so no rounding enters here.
  platform::Clock::FreezeSecondsSinceMidnight(5000.25f);
  // Seeding anew for each checksum, right before the run and after the picture is made, keeps the
  // rows independent: a case that draws more numbers, or a new case in the middle of the list,
  // does not shift the random numbers of those after it. Changing the seed or the frozen time
  // means pinning the rows of the operations that use them again.
  platform::Rnd::Seed(1234);
  c.run(*img);
  // The clock is shared by the whole process, so it must run again before other tests in the same
  // program ask for the time.
  platform::Clock::UnfreezeSecondsSinceMidnight();
  return Checksum(img);
}

// The rows stand in the order of the loops below: case, then format, then selection, the last
// changing fastest. Row 15, counted from 0, is case 2, format 1, selection 1, as 2 * 6 + 1 * 2 + 1
// = 15: "Shift rows", Rgb24, SoftEllipse. The 31 cases make 186 rows. The rows from Splash to
// OutLine hold the same numbers as kSeededRamps in stylize_cases.cpp, so an intended change of
// those operations has to be pinned in both. The four grey Fires rows are equal, so on grey
// neither the parameters nor the selection show in the bytes.
const std::vector<Expected> kExpected = {
    {"Glass 10 10", Grey8, Whole, 0x0A75577Au},
    {"Glass 10 10", Grey8, SoftEllipse, 0x448E7AD4u},
    {"Glass 10 10", Rgb24, Whole, 0x022B10CCu},
    {"Glass 10 10", Rgb24, SoftEllipse, 0x72DBE184u},
    {"Glass 10 10", Argb32, Whole, 0x170C7ABDu},
    {"Glass 10 10", Argb32, SoftEllipse, 0x84EFE071u},
    {"Glass 3 7", Grey8, Whole, 0x13FC4AA0u},
    {"Glass 3 7", Grey8, SoftEllipse, 0x9BCC1931u},
    {"Glass 3 7", Rgb24, Whole, 0x199AA3C5u},
    {"Glass 3 7", Rgb24, SoftEllipse, 0x98A8CEF5u},
    {"Glass 3 7", Argb32, Whole, 0x7D2D8C1Fu},
    {"Glass 3 7", Argb32, SoftEllipse, 0x0E83EB65u},
    {"Shift rows", Grey8, Whole, 0x64D1659Fu},
    {"Shift rows", Grey8, SoftEllipse, 0x58425E89u},
    {"Shift rows", Rgb24, Whole, 0x1CA2B773u},
    {"Shift rows", Rgb24, SoftEllipse, 0x779C2CE5u},
    {"Shift rows", Argb32, Whole, 0x19CE2510u},
    {"Shift rows", Argb32, SoftEllipse, 0x1CEE27E4u},
    {"Shift columns", Grey8, Whole, 0x6EBACBE5u},
    {"Shift columns", Grey8, SoftEllipse, 0xB560B4F9u},
    {"Shift columns", Rgb24, Whole, 0x94355F3Du},
    {"Shift columns", Rgb24, SoftEllipse, 0xBD90E2B5u},
    {"Shift columns", Argb32, Whole, 0xB5022654u},
    {"Shift columns", Argb32, SoftEllipse, 0x9D20B9A2u},
    {"Jumble 20 20", Grey8, Whole, 0x8A4D9AE3u},
    {"Jumble 20 20", Grey8, SoftEllipse, 0x71DF1532u},
    {"Jumble 20 20", Rgb24, Whole, 0x03E39D0Bu},
    {"Jumble 20 20", Rgb24, SoftEllipse, 0x320E44A0u},
    {"Jumble 20 20", Argb32, Whole, 0xD4FD4C90u},
    {"Jumble 20 20", Argb32, SoftEllipse, 0x98550136u},
    {"Jumble 7 5", Grey8, Whole, 0x6C8C1CC6u},
    {"Jumble 7 5", Grey8, SoftEllipse, 0x66A990CDu},
    {"Jumble 7 5", Rgb24, Whole, 0x055116A3u},
    {"Jumble 7 5", Rgb24, SoftEllipse, 0x3A2B01E8u},
    {"Jumble 7 5", Argb32, Whole, 0x170C9FD0u},
    {"Jumble 7 5", Argb32, SoftEllipse, 0x42D38E9Cu},
    {"Splash normal", Grey8, Whole, 0x7E6A56F6u},
    {"Splash normal", Grey8, SoftEllipse, 0x1CD960F3u},
    {"Splash normal", Rgb24, Whole, 0xD44EDF07u},
    {"Splash normal", Rgb24, SoftEllipse, 0xAA5C2150u},
    {"Splash normal", Argb32, Whole, 0x52F3FEBFu},
    {"Splash normal", Argb32, SoftEllipse, 0x082FF9BFu},
    {"Splash darker", Grey8, Whole, 0x73FABBF8u},
    {"Splash darker", Grey8, SoftEllipse, 0x58C04C33u},
    {"Splash darker", Rgb24, Whole, 0xDC9BFA49u},
    {"Splash darker", Rgb24, SoftEllipse, 0x70DFEE92u},
    {"Splash darker", Argb32, Whole, 0xCDD49339u},
    {"Splash darker", Argb32, SoftEllipse, 0x0DA6F421u},
    {"Splash lighter", Grey8, Whole, 0xC3B6EA72u},
    {"Splash lighter", Grey8, SoftEllipse, 0x2930C43Bu},
    {"Splash lighter", Rgb24, Whole, 0x81C4E90Au},
    {"Splash lighter", Rgb24, SoftEllipse, 0xFCE00C6Du},
    {"Splash lighter", Argb32, Whole, 0xD5A17A61u},
    {"Splash lighter", Argb32, SoftEllipse, 0x09CD34D9u},
    {"Splash halfway", Grey8, Whole, 0xF7C23D15u},
    {"Splash halfway", Grey8, SoftEllipse, 0x602977D5u},
    {"Splash halfway", Rgb24, Whole, 0x1BAA135Du},
    {"Splash halfway", Rgb24, SoftEllipse, 0x65872583u},
    {"Splash halfway", Argb32, Whole, 0x031009E4u},
    {"Splash halfway", Argb32, SoftEllipse, 0x3B93681Au},
    {"Winds right", Grey8, Whole, 0x6A9BD2C4u},
    {"Winds right", Grey8, SoftEllipse, 0x8722E5F8u},
    {"Winds right", Rgb24, Whole, 0x3D70A2CFu},
    {"Winds right", Rgb24, SoftEllipse, 0x4AF061EBu},
    {"Winds right", Argb32, Whole, 0xD088DC47u},
    {"Winds right", Argb32, SoftEllipse, 0x4EE50ACDu},
    {"Winds left falls", Grey8, Whole, 0x04E9D2E8u},
    {"Winds left falls", Grey8, SoftEllipse, 0xD229B9D4u},
    {"Winds left falls", Rgb24, Whole, 0xDEAC8D15u},
    {"Winds left falls", Rgb24, SoftEllipse, 0x1657B84Bu},
    {"Winds left falls", Argb32, Whole, 0xB08483C9u},
    {"Winds left falls", Argb32, SoftEllipse, 0x848D619Au},
    {"Blast right rises", Grey8, Whole, 0x740952E2u},
    {"Blast right rises", Grey8, SoftEllipse, 0x08F80019u},
    {"Blast right rises", Rgb24, Whole, 0x27CB97E9u},
    {"Blast right rises", Rgb24, SoftEllipse, 0x52B9CADCu},
    {"Blast right rises", Argb32, Whole, 0x3672B921u},
    {"Blast right rises", Argb32, SoftEllipse, 0xE409B6E1u},
    {"Blast left", Grey8, Whole, 0x83DFAF77u},
    {"Blast left", Grey8, SoftEllipse, 0xFAB582F4u},
    {"Blast left", Rgb24, Whole, 0x055964ACu},
    {"Blast left", Rgb24, SoftEllipse, 0xAC3901DFu},
    {"Blast left", Argb32, Whole, 0x0C465510u},
    {"Blast left", Argb32, SoftEllipse, 0x00D03EA7u},
    {"FindEdges", Grey8, Whole, 0x7192C95Au},
    {"FindEdges", Grey8, SoftEllipse, 0x82ABAF85u},
    {"FindEdges", Rgb24, Whole, 0x56DE751Cu},
    {"FindEdges", Rgb24, SoftEllipse, 0xE98DBC56u},
    {"FindEdges", Argb32, Whole, 0x85241150u},
    {"FindEdges", Argb32, SoftEllipse, 0x115040D0u},
    {"Emboss 135 3 100", Grey8, Whole, 0xC82A2345u},
    {"Emboss 135 3 100", Grey8, SoftEllipse, 0xF2FA1168u},
    {"Emboss 135 3 100", Rgb24, Whole, 0xD82955E5u},
    {"Emboss 135 3 100", Rgb24, SoftEllipse, 0x332FA0BDu},
    {"Emboss 135 3 100", Argb32, Whole, 0x07605FADu},
    {"Emboss 135 3 100", Argb32, SoftEllipse, 0x70171E4Au},
    {"Emboss -60 7 300", Grey8, Whole, 0x44A7D6F4u},
    {"Emboss -60 7 300", Grey8, SoftEllipse, 0x3797BEACu},
    {"Emboss -60 7 300", Rgb24, Whole, 0x5DE6C925u},
    {"Emboss -60 7 300", Rgb24, SoftEllipse, 0xD7AA628Bu},
    {"Emboss -60 7 300", Argb32, Whole, 0x5DAB9E7Bu},
    {"Emboss -60 7 300", Argb32, SoftEllipse, 0x74925485u},
    {"Relief 135 3", Grey8, Whole, 0xAA50BFEFu},
    {"Relief 135 3", Grey8, SoftEllipse, 0x64FE11E7u},
    {"Relief 135 3", Rgb24, Whole, 0xD78874E1u},
    {"Relief 135 3", Rgb24, SoftEllipse, 0x4219A543u},
    {"Relief 135 3", Argb32, Whole, 0xF7E94B98u},
    {"Relief 135 3", Argb32, SoftEllipse, 0x655F160Fu},
    {"Relief 20 5", Grey8, Whole, 0xA927C9A9u},
    {"Relief 20 5", Grey8, SoftEllipse, 0xC839AB6Fu},
    {"Relief 20 5", Rgb24, Whole, 0x98BE6F93u},
    {"Relief 20 5", Rgb24, SoftEllipse, 0xF65A5E97u},
    {"Relief 20 5", Argb32, Whole, 0xD9042CD3u},
    {"Relief 20 5", Argb32, SoftEllipse, 0x012027B8u},
    {"Exposal", Grey8, Whole, 0x70422422u},
    {"Exposal", Grey8, SoftEllipse, 0x77F6DD18u},
    {"Exposal", Rgb24, Whole, 0x3ADAFA95u},
    {"Exposal", Rgb24, SoftEllipse, 0xB99CA191u},
    {"Exposal", Argb32, Whole, 0xAF4ADAEEu},
    {"Exposal", Argb32, SoftEllipse, 0xF3BCD80Au},
    {"EdgeDetectEffects 45", Grey8, Whole, 0x53453017u},
    {"EdgeDetectEffects 45", Grey8, SoftEllipse, 0x50F15C05u},
    {"EdgeDetectEffects 45", Rgb24, Whole, 0xB9DE3208u},
    {"EdgeDetectEffects 45", Rgb24, SoftEllipse, 0x72C1288Au},
    {"EdgeDetectEffects 45", Argb32, Whole, 0x7417C202u},
    {"EdgeDetectEffects 45", Argb32, SoftEllipse, 0x5BFFAA3Eu},
    {"EdgeDetectEffects 200", Grey8, Whole, 0x0C0E4852u},
    {"EdgeDetectEffects 200", Grey8, SoftEllipse, 0x071E2C56u},
    {"EdgeDetectEffects 200", Rgb24, Whole, 0x8D051DE7u},
    {"EdgeDetectEffects 200", Rgb24, SoftEllipse, 0x3A5FAE58u},
    {"EdgeDetectEffects 200", Argb32, Whole, 0x54740CAFu},
    {"EdgeDetectEffects 200", Argb32, SoftEllipse, 0x0354A4E7u},
    {"OutLine 3 50", Grey8, Whole, 0xADA74B5Eu},
    {"OutLine 3 50", Grey8, SoftEllipse, 0x80E684CAu},
    {"OutLine 3 50", Rgb24, Whole, 0xC1800303u},
    {"OutLine 3 50", Rgb24, SoftEllipse, 0x3077B1C8u},
    {"OutLine 3 50", Argb32, Whole, 0xEAC37112u},
    {"OutLine 3 50", Argb32, SoftEllipse, 0xFFDC9183u},
    {"OutLine 1 90", Grey8, Whole, 0x51D10D6Eu},
    {"OutLine 1 90", Grey8, SoftEllipse, 0xCA4D7A1Bu},
    {"OutLine 1 90", Rgb24, Whole, 0xBDA8642Bu},
    {"OutLine 1 90", Rgb24, SoftEllipse, 0x5113432Du},
    {"OutLine 1 90", Argb32, Whole, 0x11450E43u},
    {"OutLine 1 90", Argb32, SoftEllipse, 0x255D4866u},
    {"Clouds normal", Grey8, Whole, 0x0D8B3BA4u},
    {"Clouds normal", Grey8, SoftEllipse, 0xCD7D6703u},
    {"Clouds normal", Rgb24, Whole, 0xDF0F6C94u},
    {"Clouds normal", Rgb24, SoftEllipse, 0x4A032B45u},
    {"Clouds normal", Argb32, Whole, 0xBF368C65u},
    {"Clouds normal", Argb32, SoftEllipse, 0xA035AE4Eu},
    {"Clouds hue", Grey8, Whole, 0xCCA6C4DAu},
    {"Clouds hue", Grey8, SoftEllipse, 0x29E57716u},
    {"Clouds hue", Rgb24, Whole, 0xF1156FB9u},
    {"Clouds hue", Rgb24, SoftEllipse, 0x4E7AE7A7u},
    {"Clouds hue", Argb32, Whole, 0xD3D07735u},
    {"Clouds hue", Argb32, SoftEllipse, 0xFCB37987u},
    {"Clouds multiply", Grey8, Whole, 0xB1996DFEu},
    {"Clouds multiply", Grey8, SoftEllipse, 0xCF843D99u},
    {"Clouds multiply", Rgb24, Whole, 0x3EE5D432u},
    {"Clouds multiply", Rgb24, SoftEllipse, 0x26235196u},
    {"Clouds multiply", Argb32, Whole, 0xB9028C9Eu},
    {"Clouds multiply", Argb32, SoftEllipse, 0xB1700D22u},
    {"DifferentClouds", Grey8, Whole, 0x41B88809u},
    {"DifferentClouds", Grey8, SoftEllipse, 0xA16E1E74u},
    {"DifferentClouds", Rgb24, Whole, 0x72B8B695u},
    {"DifferentClouds", Rgb24, SoftEllipse, 0x5AC488F5u},
    {"DifferentClouds", Argb32, Whole, 0x61BA92FCu},
    {"DifferentClouds", Argb32, SoftEllipse, 0xD35CF71Cu},
    {"DifferentClouds colours", Grey8, Whole, 0x587D32C6u},
    {"DifferentClouds colours", Grey8, SoftEllipse, 0x7BF7B399u},
    {"DifferentClouds colours", Rgb24, Whole, 0xC5B39953u},
    {"DifferentClouds colours", Rgb24, SoftEllipse, 0xCDFA48CDu},
    {"DifferentClouds colours", Argb32, Whole, 0x519C2868u},
    {"DifferentClouds colours", Argb32, SoftEllipse, 0x77CCE738u},
    {"Fires 250 4", Grey8, Whole, 0x2418E58Fu},
    {"Fires 250 4", Grey8, SoftEllipse, 0x2418E58Fu},
    {"Fires 250 4", Rgb24, Whole, 0x7150B05Bu},
    {"Fires 250 4", Rgb24, SoftEllipse, 0x90474E9Eu},
    {"Fires 250 4", Argb32, Whole, 0x31665DEAu},
    {"Fires 250 4", Argb32, SoftEllipse, 0x2166CFBFu},
    {"Fires 40 2", Grey8, Whole, 0x2418E58Fu},
    {"Fires 40 2", Grey8, SoftEllipse, 0x2418E58Fu},
    {"Fires 40 2", Rgb24, Whole, 0x4678C819u},
    {"Fires 40 2", Rgb24, SoftEllipse, 0xF8C67D62u},
    {"Fires 40 2", Argb32, Whole, 0x829E032Fu},
    {"Fires 40 2", Argb32, SoftEllipse, 0xAFCD819Eu},
};

// One index runs through kExpected while three nested loops produce the combinations, so the test
// compares by position and then confirms the labels. In print mode no row is compared and the test
// passes whatever the bytes are.
TEST(StylizeRenderChecksums, BytesStayTheSame) {
  // Being set is what counts, not the value: TL_GOLDEN_PRINT=0 or an empty value that the platform
  // keeps as set prints as well.
  const bool print = std::getenv("TL_GOLDEN_PRINT") != nullptr;
  // This order and that of the selections are baked into kExpected; swapping two entries would put
  // the labels out of step from the first case on.
  const Fmt formats[] = {Grey8, Rgb24, Argb32};
  const Sel selections[] = {Whole, SoftEllipse};
  // The next pinned row to use. It advances once for each combination checked and stays 0 when
  // printing.
  size_t next = 0;
  for (const Case& c : Cases())
    for (Fmt f : formats)
      for (Sel s : selections) {
        // The run happens in both modes, so the printed number comes from the same path as the
        // checked one.
        const uint32_t got = ChecksumOf(c, f, s);
        if (print) {
          // The line is printed as source text with the table's own indentation and closing comma,
          // so the output can replace the rows of kExpected as it is. %08X keeps leading zeros, as
          // in 0x022B10CC.
          std::printf("    {\"%s\", %s, %s, 0x%08Xu},\n", c.name, NameOf(f), NameOf(s), got);
          // Skipping the rest lets new cases be printed before they have rows; otherwise the
          // assertion below would stop the test at the first one without.
          continue;
        }
        // This has to be an ASSERT, which leaves the test at once: going on would read past the
        // end of kExpected. It fails when the cases need more rows than are pinned.
        ASSERT_LT(next, kExpected.size()) << "no pinned row for " << c.name;
        const Expected& e = kExpected[next++];
        // The std::string makes this a comparison of characters; two const char pointers would be
        // compared by address, which differs or agrees by chance of how literals are stored.
        EXPECT_EQ(std::string(e.name), c.name);
        // A row missing from the middle of the table makes these labels disagree from that place
        // on. When the labels agree and the checksum alone fails, the bytes have changed.
        EXPECT_EQ(e.format, f);
        EXPECT_EQ(e.selection, s);
        // EXPECT lets the loop go on after a mismatch, so one run lists each combination that
        // changed, which helps tell a fault in one format from one under the soft selection.
        EXPECT_EQ(e.checksum, got) << c.name << " " << NameOf(f) << " " << NameOf(s);
      }
  // Catches rows left over at the end: with the last case removed from Cases but not from the
  // table, next stops at 180 while 186 rows are pinned, and no check in the loop would notice.
  // Printing leaves next at 0, hence the condition.
  if (!print) {
    EXPECT_EQ(next, kExpected.size());
  }
}

}  // namespace
