/*
 * Checks bar codes from the lookup functions up to pixels on an image. The table tests call the
 * check digit and pattern functions directly. The drawing tests pass a CBarCode through Draw,
 * which sets its properties and generates its bitmap, then read rows back with Modules as strings
 * of 1 and 0 to compare with patterns written out by hand. Later tests centre that bitmap on
 * canvases of several depths with Render, run the whole operation through CImage::GenerateBarCode,
 * and let an external reader decode the result.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "filters/blur_fixture.h"
#include "filters/make/bar_code.h"
#include "filters/make/bar_code_tables.h"
#include "platform/dc.h"

namespace {

using blurtest::Canvas;

// The dark ("1") and light ("0") pixels of a bitmap row from x over n pixels.
std::string Modules(const platform::DibSection& s, int32_t x, int32_t y, int32_t n, int32_t module = 1) {
  std::string out;
  // Only pure black counts as dark, so any other colour, grey included, reads as 0. The step of
  // `module` samples one pixel per module and does not check the pixels between.
  for (int32_t i = 0; i < n; ++i) out += platform::ReadPixelColor(s, x + i * module, y) == 0 ? '1' : '0';
  return out;
}

// Lets the expected patterns be written with a gap between characters, while Modules returns them
// unbroken.
std::string NoSpaces(std::string s) {
  std::erase(s, ' ');
  return s;
}

// Sets each of these five properties on every call, so a reused object keeps none of them from an
// earlier drawing. The description is not among them and must be set before the call, because the
// bitmap is generated here.
CBarCode& Draw(CBarCode& code, int32_t type, const std::string& message, int32_t n = 1, int32_t ratio = 2,
                int32_t height = 30) {
  code.SetBarCodeType(type);
  code.SetMessage(message);
  code.SetBarHeight(height);
  code.SetNarrowBarWidth(n);
  // The ratio has to follow the narrow width: the wide width is worked out from the narrow one at
  // the moment the ratio is set, and a later change of the narrow width leaves it as it was.
  code.SetRatio(ratio);
  code.GenerateBarCode();
  return code;
}

TEST(BarCodeTables, CheckCharacters) {
  // The weights alternate 3 and 1 from the last digit leftwards. Here the weighted sum is 89, so 1
  // brings it to 90. The 11-digit case below starts with weight 3 instead of 1 on its first digit:
  // its sum is 58, giving 2.
  EXPECT_EQ(barcode::EanCheckDigit("400638133393"), 1);
  EXPECT_EQ(barcode::EanCheckDigit("693363020047"), 9);
  EXPECT_EQ(barcode::EanCheckDigit("03600029145"), 2);
  // The check digit fills the plain digit sum up to a multiple of ten: 25 needs 5, and 1 + 0 + 2 =
  // 3 needs 7.
  EXPECT_EQ(barcode::DigitSumCheck("55555"), 5);
  EXPECT_EQ(barcode::DigitSumCheck("1x2"), 7) << "a non-digit counts 0";
  // The values of T, E, S, T, 9, 3. Weighted 1 to 6 from the right they sum to 464, and 464 mod 47
  // = 41. The second check includes the first as its rightmost value: 617 mod 47 = 6.
  const int32_t test93[] = {29, 14, 28, 29, 9, 3};
  int32_t c = 0, k = 0;
  barcode::Code93Checks(test93, 6, c, k);
  EXPECT_EQ(c, 41);
  EXPECT_EQ(k, 6);

  // A second value of -1 means that one symbol is enough. Otherwise the first value is a shift
  // symbol (43 to 46) and the second the letter after it, as 'a' gives 46 and then 10, the value
  // of A. Codes beyond ASCII give -1 twice.
  struct Ascii { int32_t code, first, second; };
  const Ascii ascii[] = {{'A', 10, -1}, {'*', 45, 19}, {'a', 46, 10}, {0, 44, 30}, {1, 43, 10},
                         {'$', 39, -1}, {'@', 44, 31}, {127, 44, 29},  {200, -1, -1}};
  for (const Ascii& a : ascii) {
    int32_t first = 0, second = 0;
    barcode::Code93Values(a.code, first, second);
    EXPECT_EQ(first, a.first) << a.code;
    EXPECT_EQ(second, a.second) << a.code;
  }
  EXPECT_EQ(barcode::Interleaved25Pattern(12), "wnnwnnnnww") << "the bars of 1 (wnnnw), the spaces of 2 (nwnnw)";
  // A pattern covers one pair of digits, so 100 is out of range and yields an empty string.
  EXPECT_EQ(barcode::Interleaved25Pattern(100), "");
}

TEST(BarCode, Ean13ModulesAndGuards) {
  CBarCode code;
  Draw(code, BarCodeEAN13, "400638133393");
  ASSERT_NE(code.Bitmap(), nullptr);
  // 121 = 4 + 113 + 4: the symbol's 95 modules with 9 light ones on each side make 113, and a
  // margin of 4 pixels lies outside them. Reading from x = 4 therefore starts at the light zone.
  EXPECT_EQ(code.TotalWidth(), 121);
  const std::string row = NoSpaces(
      "000000000 101 0001101 0100111 0101111 0111101 0001001 0110011 01010 1000010 1000010 1000010 1110100 1000010 "
      "1100110 101 000000000");
  // The leading 4 has no bars of its own. It shows in the choice of left-hand sets, A B A A B B
  // for the digits 0 0 6 3 8 1. The last 1 on the right is the computed check digit.
  EXPECT_EQ(Modules(*code.Bitmap(), 4, code.BarTop() + 5, 113), row);
  // Below the bars only the guards reach on, 8 rows further.
  const std::string guards = NoSpaces(
      "000000000 101 0000000 0000000 0000000 0000000 0000000 0000000 01010 0000000 0000000 0000000 0000000 0000000 "
      "0000000 101 000000000");
  EXPECT_EQ(Modules(*code.Bitmap(), 4, code.BarTop() + 30, 113), guards);
  // The bars are 30 high and the guards 38, so row 38 is the first one where the left guard, at
  // modules 9 to 11, is gone.
  EXPECT_EQ(Modules(*code.Bitmap(), 4, code.BarTop() + 38, 113).substr(9, 3), "000");

  CBarCode wide;
  Draw(wide, BarCodeEAN13, "693363020047", 2);
  // Only the modules scale with the narrow width, the margins do not: 2 * 113 + 8 = 234.
  EXPECT_EQ(wide.TotalWidth(), 234);
  EXPECT_EQ(wide.Bitmap()->Width(), 234);

  // UPC-A: the first and the check digit reach down like the guards.
  CBarCode upc;
  Draw(upc, BarCodeUPCA, "03600029145");
  const std::string upcGuards = Modules(*upc.Bitmap(), 4, upc.BarTop() + 30, 113);
  EXPECT_EQ(upcGuards.substr(9, 10), "1010001101") << "guard and the set-A 0";
  // Modules 19 to 53 hold the other five left-hand digits, which must stop with the ordinary bars.
  EXPECT_EQ(upcGuards.substr(19, 35), std::string(35, '0'));
  EXPECT_EQ(upcGuards.substr(54, 5), "01010");
  EXPECT_EQ(upcGuards.substr(94, 10), "1101100101") << "check digit 2 in set C, then the guard";
}

TEST(BarCode, Code93AndPostnetPatterns) {
  CBarCode code93;
  Draw(code93, BarCodeCode93, "TEST93");
  const int32_t quiet = code93.QuietSpace();
  EXPECT_EQ(quiet, 10);
  // Start, six data symbols, two checks and stop are ten symbols of 9 modules, plus one closing
  // bar: 91. The quiet space of 10 is added on both sides.
  EXPECT_EQ(code93.TotalWidth(), 91 + 20);
  EXPECT_EQ(Modules(*code93.Bitmap(), quiet, code93.BarTop() + 5, 91),
            NoSpaces("101011110 110100110 110010010 110101100 110100110 100001010 101000010 101110110 100100010 "
                     "101011110 1"));
  CBarCode star;
  Draw(star, BarCodeCode93, "A*");
  EXPECT_EQ(star.TotalWidth(), 9 * 7 + 1 + 20) << "A, then the shift pair of the star";

  CBarCode post;
  Draw(post, BarCodePostnet, "55555", 1, 2, 20);
  // Five digits and a check digit of 5 bars each, with a frame bar at either end, make 32 bars. At
  // two pixels a bar that is 64, plus margins of 4 on each side.
  EXPECT_EQ(post.TotalWidth(), 64 + 8);
  // Each bar is a pixel followed by a space: full bars reach the top row, half bars not.
  const std::string top = Modules(*post.Bitmap(), 4, post.BarTop() + 1, 32, 2);
  // Every bar, full or half, stands on the bottom line, so this row is all dark where the top row
  // spells out the digits. Starting one pixel further right reads the spaces between.
  const std::string bottom = Modules(*post.Bitmap(), 4, post.BarTop() + 18, 32, 2);
  EXPECT_EQ(top, NoSpaces("1 01010 01010 01010 01010 01010 01010 1"));
  EXPECT_EQ(bottom, std::string(32, '1'));
  EXPECT_EQ(Modules(*post.Bitmap(), 5, post.BarTop() + 18, 32, 2), std::string(32, '0')) << "the spaces";
}

TEST(BarCode, WidthsQuietZonesAndMessageMends) {
  struct Case { int32_t type; const char* message; int32_t n, ratio, width; const char* encoded; };
  // The widths are sums of elements. Code 39 "A1" has four characters with start and stop, each 6
  // narrow and 3 wide elements = 12, plus 3 gaps: 51. Codabar counts a gap after each character,
  // so A and B take 11 and a digit 10. Interleaved 2 of 5 needs an even count, so "123" gains a
  // leading 0. An unknown type keeps only the margins, 8.
  const Case cases[] = {
      {BarCodeEAN13, "400638133393", 1, 2, 121, "400638133393"},
      {BarCodeCode39, "A1", 1, 2, 51 + 20, "A1"},
      {BarCodeCodabar, "A1B", 1, 2, 32 + 20, "A1B"},
      {BarCodeCodabar, "12345", 1, 2, 2 * 11 + 5 * 10 + 20, "A12345B"},
      {BarCodeI2of5, "123", 1, 2, 4 + 4 * 7 + 2 + 2 + 20, "0123"},
      {BarCodeI2of5, "1234", 1, 3, 4 + 4 * 9 + 3 + 2 + 20, "1234"},
      {BarCodeCode39, "A1", 1, 1, 51 + 20, "A1"},  // ratio 1 draws wide elements twice as wide
      {BarCodeCode39, "A1", 0, 2, 51 + 20, "A1"},  // a narrow width of 0 acts as 1
      {9, "xyz", 1, 2, 8, "xyz"},
  };
  for (const Case& c : cases) {
    CBarCode code;
    Draw(code, c.type, c.message, c.n, c.ratio);
    EXPECT_EQ(code.TotalWidth(), c.width) << c.type << " " << c.message;
    EXPECT_EQ(code.EncodedMessage(), c.encoded) << c.type << " " << c.message;
  }

  CBarCode order;
  order.SetRatio(3);
  EXPECT_EQ(order.WideBarWidth(), 3);
  order.SetNarrowBarWidth(2);
  EXPECT_EQ(order.WideBarWidth(), 3) << "the ratio reads the narrow width when written";
  // Ratio() is the whole-number quotient of the two widths, here 3 / 2 = 1, and not the 3 that was
  // set.
  EXPECT_EQ(order.Ratio(), 1);
}

TEST(BarCode, RedrawClearsAndLayoutFollowsTheDescription) {
  CBarCode again, fresh;
  Draw(again, BarCodeEAN13, "400638133393");
  // The second message has the same size but other bars, so any dark pixel left from the first
  // drawing would make the bitmaps differ.
  Draw(again, BarCodeEAN13, "693363020047");
  Draw(fresh, BarCodeEAN13, "693363020047");
  const platform::DibSection& a = *again.Bitmap();
  const platform::DibSection& b = *fresh.Bitmap();
  ASSERT_EQ(a.ByteSize(), b.ByteSize());
  EXPECT_EQ(std::vector<uint8_t>(a.Bits(), a.Bits() + a.ByteSize()), std::vector<uint8_t>(b.Bits(), b.Bits() + b.ByteSize()));

  EXPECT_EQ(fresh.BarTop(), 1) << "no description: the bars start at the gap";
  CBarCode described;
  described.SetBarDescription("Dravn Tessaline 2.1");
  Draw(described, BarCodeEAN13, "693363020047");
  EXPECT_GT(described.BarTop(), 1);
  // The row halfway between the top and the bars must contain some dark pixel, which shows that
  // the description was drawn there.
  EXPECT_NE(Modules(*described.Bitmap(), 0, described.BarTop() / 2, 121).find('1'), std::string::npos);
  // A wrong EAN-13 length leaves only the white bitmap and the description.
  CBarCode wrong;
  Draw(wrong, BarCodeEAN13, "12345");
  for (int32_t y = 0; y < wrong.Bitmap()->Height(); ++y)
    EXPECT_EQ(Modules(*wrong.Bitmap(), 0, y, 121), std::string(121, '0'));
}

TEST(BarCode, RenderPlacesClipsAndKeepsFormats) {
  CBarCode code;
  Draw(code, BarCodeEAN13, "400638133393");
  {
    Canvas c(200, 100, 24);
    std::fill(c.Img.Pointer(), c.Img.Pointer() + c.Img.Stride() * 100, uint8_t(77));
    // The position is the centre of the bitmap. 100 - 60.5 = 39.5 goes to 40, so the 121 columns
    // cover 40 to 160.
    code.Render(c.Img, 100, 50);
    EXPECT_EQ(c.At(39, 50)[0], 77) << "left of the bitmap";
    EXPECT_EQ(c.At(40, 50)[0], 255) << "121 wide at 100: the left edge at 40";
    EXPECT_EQ(c.At(160, 50)[0], 255);
    EXPECT_EQ(c.At(161, 50)[0], 77);
    EXPECT_EQ(c.At(40 + 4 + 9, 50)[0], 0) << "the left guard";
  }
  for (int32_t bits : {8, 32, 1, 4}) {
    Canvas c(130, 80, bits);
    if (bits <= 4) {  // grey levels with black and white somewhere inside the table
      platform::ColorPalette p;
      p.Count = 1u << bits;
      for (uint32_t i = 0; i < p.Count; ++i) p.Entries[i] = 0xFF404040u + 0x00111111u * i;
      // White at index 0 and black at the last one reverses the usual order, so the bars come out
      // right only if the colours are looked up in the palette rather than assumed to be at fixed
      // indices.
      p.Entries[p.Count - 1] = 0xFF000000u;
      p.Entries[0] = 0xFFFFFFFFu;
      c.Img.SetPalette(p);
    }
    code.Render(c.Img, 65, 40);
    // 121 wide at 65: the left edge at 4 (60.5 rounds to even), the left guard 13 further.
    if (bits == 8) {
      EXPECT_EQ(c.At(4 + 4 + 9, 40)[0], 0);
      EXPECT_EQ(c.At(4 + 4 + 10, 40)[0], 255);
    }
    if (bits == 32) {
      EXPECT_EQ(c.At(4 + 4 + 9, 40)[3], 255) << "drawn opaque";
      EXPECT_EQ(c.At(4 + 4 + 10, 40)[2], 255);
      EXPECT_EQ(c.At(3, 40)[3], 0) << "outside untouched";
    }
    if (bits == 1 || bits == 4) {
      const platform::DibSection& s = *c.Img.Section();
      EXPECT_EQ(platform::ReadPixelColor(s, 4 + 4 + 9, 40), 0u);
      EXPECT_EQ(platform::ReadPixelColor(s, 4 + 4 + 10, 40), 0xFFFFFFu);
    }
  }
  // Centred on a corner: only the quarter on the image is written.
  Canvas corner(200, 100, 24);
  std::fill(corner.Img.Pointer(), corner.Img.Pointer() + corner.Img.Stride() * 100, uint8_t(77));
  code.Render(corner.Img, 0, 0);
  EXPECT_EQ(corner.At(0, 0)[0], 255);
  // The left edge is 0 - 60.5, rounded to -60, so the last bitmap column falls on image column 60.
  EXPECT_EQ(corner.At(60, 0)[0], 255);
  EXPECT_EQ(corner.At(61, 0)[0], 77);
  code.Render(corner.Img, -500, 900);
  EXPECT_EQ(corner.At(0, 99)[0], 77);
}

TEST(BarCode, OperationIsOneStepAndIgnoresTheSelection) {
  Canvas c(300, 160, 24);
  c.Noise(5);
  c.Select([](int32_t x, int32_t y) { return x < 10 && y < 10 ? 255 : 0; });
  EXPECT_TRUE(c.Img.GenerateBarCode(BarCodeEAN13, "693363020047", 1, "Dravn Tessaline 2.1", 1, 2, 2, 50, 4, nullptr,
                                    nullptr, 150, 80));
  ASSERT_EQ(c.Log.Entries.size(), 2u);
  EXPECT_EQ(c.Log.Entries[0].Name, "条形码");
  EXPECT_EQ(c.Log.Steps(), 1);
  // With a narrow width of 2 the bitmap is 234 wide and begins at 150 - 117 = 33. Margin 4 and
  // light zone 2 * 9 lead to column 55, far from the selected 10 x 10 corner.
  EXPECT_EQ(c.At(150 - 117 + 4 + 18, 80)[1], 0) << "a guard bar outside the selection";

  // Code 39 data with its own start character is refused before anything happens.
  const std::vector<uint8_t> before = c.Bytes();
  c.Log.Entries.clear();
  EXPECT_FALSE(c.Img.GenerateBarCode(BarCodeCode39, "AB*CD", 1, "", 1, 2, 2, 50, 4, nullptr, nullptr, 150, 80));
  EXPECT_TRUE(c.Log.Entries.empty());
  EXPECT_EQ(c.Bytes(), before);

  // Odd sizes and types draw what they can without a fault.
  for (int32_t type : {-1, 7, int32_t(BarCodePostnet)}) {
    Canvas tiny(1, 1, 24);
    // An empty message with all sizes zero on a single pixel still counts as done and returns
    // true.
    EXPECT_TRUE(tiny.Img.GenerateBarCode(type, "", 0, "", 0, 0, 0, 0, 0, nullptr, nullptr, 0, 0));
  }
}

// Decoding by an independent reader, where one is installed.
TEST(BarCode, ReadersDecodeEverySymbologyOnAnySurround) {
  const QString reader = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
  // The test is skipped without the reader, so a passing run on such a machine says nothing about
  // decoding.
  if (reader.isEmpty()) GTEST_SKIP() << "zbarimg is not installed";
  struct Case { int32_t type; const char* message; const char* decoded; };
  const Case cases[] = {
      {BarCodeEAN13, "400638133393", "EAN-13:4006381333931"}, {BarCodeUPCA, "03600029145", "UPC-A:036000291452"},
      {BarCodeCode39, "TESS-39", "CODE-39:TESS-39"},           {BarCodeCode93, "Tess93*", "CODE-93:Tess93*"},
      {BarCodeCode93, "AB*", "CODE-93:AB*"},
      {BarCodeI2of5, "12345", "I2/5:012345"},                  {BarCodeCodabar, "12345", "Codabar:A12345B"},
  };
  QTemporaryDir dir;
  for (const Case& c : cases)
    for (int surround = 0; surround < 3; ++surround) {
      Canvas canvas(400, 160, 24);
      if (surround == 0) std::fill(canvas.Img.Pointer(), canvas.Img.Pointer() + canvas.Img.Stride() * 160, uint8_t(255));
      // White, the canvas as created, and noise. On noise the reader finds a quiet zone only if
      // the drawn bitmap brings its own.
      if (surround == 2) canvas.Noise(11);
      ASSERT_TRUE(canvas.Img.GenerateBarCode(c.type, c.message, 1, "", 1, 2, 2, 60, 4, nullptr, nullptr, 200, 80));
      // QImage wraps the canvas memory without copying it, so the canvas must outlive the picture.
      // BGR888 matches the blue-first byte order of the 24-bit canvas.
      QImage picture(canvas.Img.Pointer(), 400, 160, canvas.Img.Stride(), QImage::Format_BGR888);
      const QString file = dir.filePath(QStringLiteral("code.png"));
      ASSERT_TRUE(picture.save(file));
      QProcess run;
      run.start(reader, {QStringLiteral("--quiet"), QStringLiteral("-Supca.enable"), QStringLiteral("-Si25.enable"),
                         QStringLiteral("-Scodabar.enable"), QStringLiteral("-Scode93.enable"), file});
      ASSERT_TRUE(run.waitForFinished(20000));
      const QString out = QString::fromUtf8(run.readAllStandardOutput()).trimmed();
      // A whole output line must match, symbology name and added digits included, while further
      // lines are tolerated.
      EXPECT_TRUE(out.split('\n').contains(QString::fromUtf8(c.decoded)))
          << c.message << " surround " << surround << ": " << out.toStdString();
    }
}

}  // namespace
