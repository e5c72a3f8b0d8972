/*
 * Checks the SKA reader and writer against stored fixtures and against files built byte by byte.
 * MakeSka lays out a small file, a test spoils a byte or the length, and Save puts the bytes on
 * disk because the parser takes a path. Loaded pictures are compared with stored RGBA pixels and
 * saved ones with the bytes of the fixture they came from, so reading and writing are each held to
 * something outside the parser.
 */
#include <gtest/gtest.h>

#include <string>

#include "format_test_support.h"
#include "formats/image_format.h"
#include "formats/image_save_options.h"
#include "formats/ska_parser.h"
#include "image/cimage.h"

using namespace formats_test;

namespace {

std::string Save(const Bytes& b, const std::string& name = "made.ska") { return WriteTemp(b, name); }

// The buffer starts as zeros, so apart from the two sizes, byte 4 and byte 8 everything is zero,
// the colour table included. pixelBytes is separate from the sizes so that a test can make the
// pixel data too short: 3 x 2 needs 6 bytes, as rows have no padding.
Bytes MakeSka(uint16_t width, uint16_t height, size_t pixelBytes) {
  Bytes b(SkaParser::kPixelOffset + pixelBytes, 0);
  PutU16(b, 0, width);
  PutU16(b, 2, height);
  b[4] = 3;
  b[8] = 1;
  return b;
}

}  // namespace

TEST(SkaReader, FixturesMatchTheirLayout) {
  struct Case {
    const char* file;
    int32_t width, height, pixelFormat;
  };
  for (const Case c : {Case{"pal5.ska", 5, 7, PixelFormat8bppIndexed}, Case{"grey19.ska", 19, 15, PixelFormat8bppGray}}) {
    SCOPED_TRACE(c.file);
    const std::string name = std::string("ska/") + c.file;
    CImage img;
    ASSERT_TRUE(img.LoadPictureFromFile(Fixture(name)));
    EXPECT_EQ(img.RawImageFormat(), ImageFormatSka);
    EXPECT_EQ(img.Width(), c.width);
    EXPECT_EQ(img.Height(), c.height);
    EXPECT_EQ(img.PixelFormat(), c.pixelFormat);
    EXPECT_EQ(img.RawPixelFormat(), c.pixelFormat);
    EXPECT_EQ(img.Palette().Count, 256u);
    EXPECT_EQ(img.Resolution(), 72.0f);
    EXPECT_EQ(MaxChannelDifference(ImageRgba(img), ReadBytes(Fixture(name + ".rgba")), false), 0);
  }
}

TEST(SkaReader, ChecksTheHeaderAndTheFilesLength) {
  struct Case {
    const char* what;
    size_t offset;
    uint8_t value;
  };
  // Each case spoils one byte of a 1 x 1 file that is otherwise complete. Sizes are stored low
  // byte first, so 0x80 at offset 1 turns width 1 into 0x8001, which is negative as a signed
  // 16-bit number.
  for (const Case c : {Case{"width 0", 0, 0}, Case{"negative width", 1, 0x80}, Case{"height 0", 2, 0},
                       Case{"type 2", 4, 2}, Case{"signature", 5, 1}, Case{"signature end", 8, 0}}) {
    SCOPED_TRACE(c.what);
    Bytes b = MakeSka(1, 1, 1);
    b[c.offset] = c.value;
    EXPECT_FALSE(SkaParser().IsSka(Save(b)));
  }
  CImage img;
  EXPECT_TRUE(SkaParser().IsSka(Save(MakeSka(3, 2, 5))));
  EXPECT_FALSE(SkaParser().LoadPictureFromFile(Save(MakeSka(3, 2, 5)), img));  // a byte short
  // The header claims 32767 x 32767, over a thousand million pixels, with 100 bytes behind it.
  EXPECT_FALSE(SkaParser().LoadPictureFromFile(Save(MakeSka(32767, 32767, 100)), img));
  Bytes table = MakeSka(1, 1, 0);
  table.resize(400);  // ends inside the colour table
  EXPECT_FALSE(SkaParser().LoadPictureFromFile(Save(table), img));
  EXPECT_EQ(img.Handle(), 0u);
  ASSERT_TRUE(SkaParser().LoadPictureFromFile(Save(MakeSka(3, 2, 6)), img));
  // A palette of one black colour and 255 more black entries is no grey ramp.
  EXPECT_EQ(img.PixelFormat(), PixelFormat8bppIndexed);
}

TEST(SkaWriter, WritesTheLayoutItReads) {
  for (const char* source : {"ska/pal5.ska", "ska/grey19.ska"}) {
    SCOPED_TRACE(source);
    CImage src;
    ASSERT_TRUE(SkaParser().LoadPictureFromFile(Fixture(source), src));
    // Clears the format set by the load, so the check after the save can only pass if the save
    // sets it again.
    src.SetRawImageFormat(0);
    const std::string path = TempPath("out.ska");
    ASSERT_TRUE(src.SavePictureToFile(path, ImageFormatSka, {}));
    EXPECT_EQ(src.RawImageFormat(), ImageFormatSka);
    EXPECT_EQ(ReadBytes(path), ReadBytes(Fixture(source)));
  }
}

TEST(SkaWriter, WritesAllEntriesOfTheColourBlock) {
  CImage img;
  ASSERT_TRUE(img.CreateNewImage(2, 1, 8, 0));
  ColorPalette p = img.Palette();
  p.Count = 16;
  p.Entries[1] = 0xFF102030;
  p.Entries[200] = 0xFF405060;  // beyond the count, still in the block
  img.SetPalette(p);
  img.SetPixelFormat(PixelFormat8bppIndexed);
  img.Pointer()[0] = 1;
  img.Pointer()[1] = 200;
  const std::string path = TempPath("block.ska");
  ASSERT_TRUE(SkaParser().SavePictureToFile(path, img));
  const Bytes b = ReadBytes(path);
  ASSERT_EQ(b.size(), SkaParser::kPixelOffset + 2);
  EXPECT_EQ(Bytes(b.begin(), b.begin() + 9), Bytes({2, 0, 1, 0, 3, 0, 0, 0, 1}));
  // Entry k starts at 9 + 3 * k and is stored without its top byte: entry 1 is at offset 12, entry
  // 200 at 609.
  EXPECT_EQ(Bytes(b.begin() + 9 + 3, b.begin() + 9 + 6), Bytes({0x10, 0x20, 0x30}));
  EXPECT_EQ(Bytes(b.begin() + 9 + 600, b.begin() + 9 + 603), Bytes({0x40, 0x50, 0x60}));
  EXPECT_EQ(Bytes(b.end() - 2, b.end()), Bytes({1, 200}));
}

TEST(SkaWriter, RefusesWhatTheFormatCannotHoldAndKeepsTheOldFile) {
  const std::string path = Save({'o', 'l', 'd'}, "keep.ska");
  CImage rgb, wide, empty, widest;
  ASSERT_TRUE(rgb.CreateNewImage(2, 2, 24, 0));
  ASSERT_TRUE(wide.CreateNewImage(SkaParser::kMostSide + 1, 1, 8, 0));
  // Three refusals: 24-bit pixels, one column more than kMostSide, and an image that was never
  // created.
  for (CImage* img : {&rgb, &wide, &empty}) EXPECT_FALSE(SkaParser().SavePictureToFile(path, *img));
  EXPECT_EQ(ReadBytes(path), Bytes({'o', 'l', 'd'}));
  ASSERT_TRUE(widest.CreateNewImage(SkaParser::kMostSide, 1, 8, 0));
  ASSERT_TRUE(SkaParser().SavePictureToFile(path, widest));
  CImage back;
  ASSERT_TRUE(SkaParser().LoadPictureFromFile(path, back));
  EXPECT_EQ(back.Width(), SkaParser::kMostSide);
  EXPECT_EQ(back.PixelFormat(), PixelFormat8bppGray);
}
