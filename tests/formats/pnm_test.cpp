/*
 * Checks PnmParser by loading fixtures and small hand-written files into a CImage, and by saving
 * images and loading them again. Fixture pixels are compared with stored .rgba bytes, and saved
 * files with both a second load and an outside tool. The refusal tests expect false from a load or
 * a save, and the last test feeds the reader randomly damaged copies. The tests share no objects,
 * so they can run in any order.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "format_test_support.h"
#include "formats/image_format.h"
#include "formats/pnm_parser.h"
#include "image/cimage.h"

using namespace formats_test;

namespace {

// LoadDamagedCopy takes this function as it stands. A new parser per call carries nothing over
// from an earlier load.
bool Load(const std::string& path, CImage& img) { return PnmParser().LoadPictureFromFile(path, img); }

// A literal passed here becomes a std::string first and so ends at its first zero byte; binary
// samples written in such literals must avoid 0.
std::string Made(const std::string& text, const std::string& name = "made.pnm") { return WriteTemp(Bytes(text.begin(), text.end()), name); }

Bytes Expected(const std::string& fixture) { return ReadBytes(Fixture(fixture + ".rgba")); }

}  // namespace

TEST(PnmReader, FixturesMatchTheTool) {
  struct Case {
    const char* file;
    int32_t pixelFormat;
    int32_t storeWay;
    int tolerance;  // samples of another maximum are scaled; the tool rounds, we truncate
  };
  const Case cases[] = {
      {"text.ppm", PixelFormat24bppRGB, 0, 0},   {"raw.ppm", PixelFormat24bppRGB, 1, 0},
      {"text.pgm", PixelFormat8bppGray, 0, 0},   {"raw.pgm", PixelFormat8bppGray, 1, 0},
      {"text.pbm", PixelFormat1bppIndexed, 0, 0}, {"raw.pbm", PixelFormat1bppIndexed, 1, 0},
      {"raw16.ppm", PixelFormat24bppRGB, 1, 1},  {"raw16.pgm", PixelFormat8bppGray, 1, 1},
      {"max100.ppm", PixelFormat24bppRGB, 1, 1}, {"max15.pgm", PixelFormat8bppGray, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string name = std::string("pnm/") + c.file;
    CImage img;
    ASSERT_TRUE(Load(Fixture(name), img));
    EXPECT_EQ(img.Width(), 7);
    EXPECT_EQ(img.Height(), 5);
    EXPECT_EQ(img.PixelFormat(), c.pixelFormat);
    EXPECT_EQ(img.RawPixelFormat(), c.pixelFormat);
    EXPECT_EQ(img.RawImageFormat(), ImageFormatPnm);
    EXPECT_EQ(img.PnmStoreWay(), c.storeWay);
    EXPECT_LE(MaxChannelDifference(ImageRgba(img), Expected(name), false), c.tolerance);
  }
}

TEST(PnmReader, TextSamplesScaleAndHeaderVariants) {
  CImage img;
  // Maximum 15: 15 is white, 7 is 119; a sample above the maximum stays white.
  ASSERT_TRUE(Load(Made("P2\n# c\n3 1\n15\n15 7 99\n"), img));
  EXPECT_EQ(img.Pointer()[0], 255);
  // 7 * 255 / 15 is exactly 119, so rounding and truncating agree here.
  EXPECT_EQ(img.Pointer()[1], 119);
  EXPECT_EQ(img.Pointer()[2], 255);
  // Bitmap digits with and without spacing, and a comment between width and height.
  CImage a, b;
  // The second group of ten digits is surplus: one row of ten pixels uses up the first group, and
  // b, which lacks the second, must give the same picture.
  ASSERT_TRUE(Load(Made("P1 10 # width\n1 1011001110 0101010101", "a.pbm"), a));
  ASSERT_TRUE(Load(Made("P1\n10 1\n1 0 1 1 0 0 1 1 1 0\n", "b.pbm"), b));
  EXPECT_EQ(ImageRgba(a), ImageRgba(b));
  // The digits 10110011 are inverted to 01001100, which is 0x4C. The remaining 1 0 become 01 at
  // the top of the next byte, and the mask drops the six unused bits.
  EXPECT_EQ(a.Pointer()[0], 0x4C);  // black is a clear bit
  EXPECT_EQ(a.Pointer()[1] & 0xC0, 0x40);
  // A 1 x 1 "1" is black.
  CImage one;
  // The text ends right on the digit, so the end of the file has to close the last sample.
  ASSERT_TRUE(Load(Made("P1\n1 1\n1", "one.pbm"), one));
  EXPECT_EQ(one.Pointer()[0] & 0x80, 0);
}

TEST(PnmReader, RefusesDamagedOrOversizedFiles) {
  // The maximum of 70000 comes with all eight bytes that four two-byte samples need, so missing
  // data cannot be the cause of that refusal. The 9 x 2 bitmap needs two bytes a row, four in all,
  // and has three.
  const char* bad[] = {
      "P6\n7 5\n",                      // ends in the header
      "P5\n2 2\n0\n\1\2\3\4",           // maximum 0
      "P5\n2 2\n70000\nabcdefgh",       // maximum beyond 16 bits
      "P6\n100000 100000\n255\nxyz",    // claims far more than the file holds
      "P5\n99999999999999999999 1\n255\n",  // a number that does not fit
      "P2\n3 2\n255\n1 2 3 4 5",        // one sample short
      "P4\n9 2\n\xff\xff\xff",          // one byte short
      "P3\n0 5\n255\n",                 // no pixels
      "P7\nWIDTH 1\n",                  // not one of the six kinds
  };
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    CImage img;
    EXPECT_FALSE(Load(Made(text), img));
  }
}

TEST(PnmWriter, EveryKindReadsBackHereAndInTheTool) {
  for (const char* fixture : {"raw.ppm", "raw.pgm", "raw.pbm"}) {
    CImage src;
    ASSERT_TRUE(Load(Fixture(std::string("pnm/") + fixture), src));
    for (int32_t way : {0, 1}) {
      SCOPED_TRACE(std::string(fixture) + (way ? " binary" : " text"));
      const std::string path = TempPath(std::string("out_") + fixture);
      // Loading already set the format, so it is cleared to show that the save sets it.
      src.SetRawImageFormat(0);
      ASSERT_TRUE(PnmParser().SavePictureToFile(path, src, way));
      EXPECT_EQ(src.RawImageFormat(), ImageFormatPnm);
      const Bytes file = ReadBytes(path);
      ASSERT_GE(file.size(), 2u);
      const char kinds[] = {src.PixelFormat() == PixelFormat1bppIndexed ? '1' : src.PixelFormat() == PixelFormat8bppGray ? '2' : '3'};
      // Text kinds are 1, 2 and 3 and the binary ones three higher, so a grey image saved as
      // binary must start with P5.
      EXPECT_EQ(file[1], uint8_t(kinds[0] + (way ? 3 : 0)));
      CImage back;
      ASSERT_TRUE(Load(path, back));
      EXPECT_EQ(back.PixelFormat(), src.PixelFormat());
      EXPECT_EQ(back.PnmStoreWay(), way);
      EXPECT_EQ(ImageRgba(back), ImageRgba(src));
      EXPECT_TRUE(ToolMatches(path, ImageRgba(src), false));
    }
  }
}

TEST(PnmWriter, LayoutOfHeaderAndBitmapData) {
  CImage one;
  ASSERT_TRUE(Load(Made("P1\n1 1\n1", "one.pbm"), one));
  const std::string path = TempPath("one_out.pbm");
  ASSERT_TRUE(PnmParser().SavePictureToFile(path, one, 1));
  const Bytes b = ReadBytes(path);
  const std::string head = "P4\n# Edit by Dravn TessaLine 2.3 . quentorix\n1\n1\n";
  ASSERT_EQ(b.size(), head.size() + 1);
  EXPECT_EQ(std::string(b.begin(), b.end() - 1), head);
  // Black is 1 in the file, and the seven padding bits are expected to be set too.
  EXPECT_EQ(b.back(), 0xFF);

  CImage grey;
  ASSERT_TRUE(grey.CreateNewImage(3, 2, 8, 0));
  grey.Pointer()[0] = 7;
  const std::string t = TempPath("grey.pgm");
  ASSERT_TRUE(PnmParser().SavePictureToFile(t, grey, 0));
  const Bytes g = ReadBytes(t);
  // Samples are padded to three digits, one to a line. Only the first pixel was written, so the
  // five 000 lines also rely on a new image starting as zeros.
  EXPECT_EQ(std::string(g.begin(), g.end()),
            "P2\n# Edit by Dravn TessaLine 2.3 . quentorix\n3\n2\n255\n007\n000\n000\n000\n000\n000\n");
}

TEST(PnmWriter, RefusesOtherFormatsAndKeepsTheOldFile) {
  CImage img;
  ASSERT_TRUE(img.CreateNewImage(2, 2, 32, 0));
  const std::string path = Made("old", "keep.ppm");
  EXPECT_FALSE(PnmParser().SavePictureToFile(path, img, 1));
  EXPECT_EQ(ReadBytes(path), Bytes({'o', 'l', 'd'}));
  CImage grey;
  ASSERT_TRUE(grey.CreateNewImage(2, 2, 8, 0));
  // Grey at 8 bits is a depth the writer accepts, so the missing folder is what makes this save
  // fail.
  EXPECT_FALSE(PnmParser().SavePictureToFile(TempPath("no/such/folder.pgm"), grey, 1));
}

TEST(PnmReader, SurvivesDamagedFiles) {
  // The fixed seed gives the same damaged copies on every run, so a failing one can be made again.
  std::mt19937 rnd(13);
  int loaded = 0;
  for (const char* fixture : {"pnm/text.ppm", "pnm/raw.pgm", "pnm/raw16.ppm", "pnm/text.pbm", "pnm/raw.pbm"}) {
    const Bytes good = ReadBytes(Fixture(fixture));
    for (int n = 0; n < 600; ++n) {
      Bytes b = good;
      switch (rnd() % 3) {
        case 0: b.resize(rnd() % good.size()); break;
        case 1:
          for (int k = 1 + int(rnd() % 4); k > 0; --k) b[rnd() % b.size()] ^= uint8_t(1u << (rnd() % 8));
          break;
        default: {
          // A header number made huge.
          const std::string digits = std::to_string(rnd());
          // The offset is 3 to 8, just past the kind and its line break, so the digits land near
          // the start of the header.
          b.insert(b.begin() + 3 + rnd() % 6, digits.begin(), digits.end());
        }
      }
      ASSERT_NO_FATAL_FAILURE(LoadDamagedCopy(b, TempPath("pnm_mutant" + std::to_string(n)), Load, 8, loaded));
    }
  }
  // If every copy were refused, the loops would say little about decoding damaged pixels.
  EXPECT_GT(loaded, 0);
}
