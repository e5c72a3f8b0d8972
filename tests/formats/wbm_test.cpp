/*
 * Checks WBMP reading and writing against exact bytes and known pixels. The layout behind the
 * cases is two zero bytes, then width and height in groups of seven bits whose high bit says
 * another byte follows, then 1-bit rows padded to whole bytes. Reader cases compare fixtures with
 * stored RGBA and try header and length limits on files made by hand. Writer cases compare the
 * output byte for byte, pass it to the reader and outside tools, and make sure refused saves
 * change neither the old file nor the image's recorded format.
 */
#include <gtest/gtest.h>

#include <string>

#include "format_test_support.h"
#include "formats/image_format.h"
#include "formats/image_save_options.h"
#include "formats/wbm_parser.h"
#include "image/cimage.h"
#include "pnm_tool_decode.h"

using namespace formats_test;

namespace {

std::string Save(const Bytes& b, const std::string& name = "made.wbmp") { return WriteTemp(b, name); }

// A header and rows, for files no tool makes.
Bytes MakeWbmp(const Bytes& header, size_t rowBytes) {
  // rowBytes is the size of all rows together, not of one. The fill value does not matter, since
  // callers test only recognition and dimensions.
  Bytes b = header;
  b.resize(b.size() + rowBytes, 0x5A);
  return b;
}

}  // namespace

TEST(WbmReader, FixturesMatchTheTools) {
  struct Case {
    const char* file;
    int32_t width, height;
  };
  for (const Case c : {Case{"small_netpbm.wbmp", 19, 15}, Case{"small_im.wbmp", 19, 15},
                       Case{"wide_netpbm.wbmp", 200, 3}}) {
    SCOPED_TRACE(c.file);
    const std::string name = std::string("wbmp/") + c.file;
    CImage img;
    // Through the load dispatch, which must reach this reader.
    ASSERT_TRUE(img.LoadPictureFromFile(Fixture(name)));
    EXPECT_EQ(img.RawImageFormat(), ImageFormatWbm);
    EXPECT_EQ(img.Width(), c.width);
    EXPECT_EQ(img.Height(), c.height);
    EXPECT_EQ(img.PixelFormat(), PixelFormat1bppIndexed);
    EXPECT_EQ(img.RawPixelFormat(), PixelFormat1bppIndexed);
    // The format stores no resolution, so the reader supplies 72.
    EXPECT_EQ(img.Resolution(), 72.0f);
    EXPECT_EQ(img.FileName(), Fixture(name));
    EXPECT_EQ(MaxChannelDifference(ImageRgba(img), ReadBytes(Fixture(name + ".rgba")), false), 0);
  }
}

TEST(WbmReader, RecognisesOnlyExactHeadersAndSizes) {
  struct Case {
    const char* what;
    Bytes file;
    bool recognised;
  };
  // Nine pixels take 2 bytes a row, so 9 x 2 needs exactly 4 bytes after the header. 0x81 0x48 is
  // 1 * 128 + 72 = 200, or 25 bytes a row. 0x81 0x80 0x00 is 16384, and its 2048 bytes are the
  // right length, so only the third width byte can cause the refusal.
  const Case cases[] = {
      {"9 x 2", MakeWbmp({0, 0, 9, 2}, 4), true},
      {"a byte more", MakeWbmp({0, 0, 9, 2}, 5), false},
      {"a byte less", MakeWbmp({0, 0, 9, 2}, 3), false},
      {"width 0", MakeWbmp({0, 0, 0, 2}, 0), false},
      {"height 0", MakeWbmp({0, 0, 9, 0}, 0), false},
      {"type 1", MakeWbmp({1, 0, 9, 2}, 4), false},
      {"extension header", MakeWbmp({0, 0x80, 9, 2}, 4), false},
      {"two-byte width 200", MakeWbmp({0, 0, 0x81, 0x48, 1}, 25), true},
      // 16384 and more take three bytes.
      {"three-byte width", MakeWbmp({0, 0, 0x81, 0x80, 0x00, 1}, 2048), false},
      {"empty", Bytes{}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = Save(c.file);
    EXPECT_EQ(WbmParser().IsWbm(path), c.recognised);
    CImage img;
    EXPECT_EQ(WbmParser().LoadPictureFromFile(path, img), c.recognised);
    // A failed load must leave the fresh image without a handle.
    EXPECT_EQ(img.Handle() != 0, c.recognised);
  }
  CImage img;
  ASSERT_TRUE(WbmParser().LoadPictureFromFile(Save(MakeWbmp({0, 0, 0x81, 0x48, 1}, 25)), img));
  EXPECT_EQ(img.Width(), 200);
}

TEST(WbmReader, SetBitsAreWhite) {
  // Row 0: the first pixel white, the rest black; row 1 all white.
  CImage img;
  ASSERT_TRUE(WbmParser().LoadPictureFromFile(Save({0, 0, 9, 2, 0x80, 0x00, 0xFF, 0x80}), img));
  const Bytes rgba = ImageRgba(img);
  EXPECT_EQ(rgba[0], 255);
  EXPECT_EQ(rgba[4], 0);
  // Offsets are 4 * (row * 9 + column): pixel 8 ends row 0, 9 starts row 1 and 17 ends it. Pixel
  // 17 comes from the top bit of the row's second byte.
  EXPECT_EQ(rgba[4 * 8], 0);
  EXPECT_EQ(rgba[4 * 9], 255);
  EXPECT_EQ(rgba[4 * 17], 255);
  // The bits are kept as the file has them; white comes from the palette, not from inverting the
  // data.
  EXPECT_EQ(img.Pointer()[0], 0x80);
}

TEST(WbmWriter, WritesTheHeaderAndRowsAsTheyStand) {
  CImage img;
  ASSERT_TRUE(img.CreateNewImage(9, 2, 1, 0));
  img.Pointer()[0] = 0x80;
  // Rows in memory are Stride() apart, while the file expected below has just 2 bytes a row, so
  // any padding must be dropped.
  img.Pointer()[img.Stride()] = 0xFF;
  img.Pointer()[img.Stride() + 1] = 0x80;
  const std::string path = TempPath("nine.wbmp");
  ASSERT_TRUE(WbmParser().SavePictureToFile(path, img));
  EXPECT_EQ(ReadBytes(path), Bytes({0, 0, 9, 2, 0x80, 0x00, 0xFF, 0x80}));
  EXPECT_EQ(img.RawImageFormat(), ImageFormatWbm);

  CImage wide;
  ASSERT_TRUE(wide.CreateNewImage(200, 130, 1, 0));
  const std::string widePath = TempPath("wide.wbmp");
  ASSERT_TRUE(wide.SavePictureToFile(widePath, ImageFormatWbm, {}));
  const Bytes b = ReadBytes(widePath);
  // Two bytes each for the fixed part, the width and the height; 130 is 0x81 0x02, or 128 + 2.
  ASSERT_EQ(b.size(), 6u + 130 * 25);
  EXPECT_EQ(Bytes(b.begin(), b.begin() + 6), Bytes({0, 0, 0x81, 0x48, 0x81, 0x02}));
}

TEST(WbmWriter, FilesReadBackHereAndInTheTools) {
  for (const char* source : {"wbmp/small_netpbm.wbmp", "wbmp/wide_netpbm.wbmp"}) {
    SCOPED_TRACE(source);
    CImage src;
    ASSERT_TRUE(WbmParser().LoadPictureFromFile(Fixture(source), src));
    // Loading has already set the WBMP format, so only a different value can show that saving
    // leaves it alone.
    src.SetRawImageFormat(ImageFormatBmp);
    const std::string path = TempPath("out.wbmp");
    ASSERT_TRUE(WbmParser().SavePictureToFile(path, src));
    EXPECT_EQ(src.RawImageFormat(), ImageFormatBmp);  // only a 0 is replaced
    // Equal bytes also cover the spare bits: a row of 19 pixels fills 3 bytes and leaves 5 unused.
    EXPECT_EQ(ReadBytes(path), ReadBytes(Fixture(source)));
    CImage back;
    ASSERT_TRUE(WbmParser().LoadPictureFromFile(path, back));
    EXPECT_EQ(ImageRgba(back), ImageRgba(src));
    EXPECT_TRUE(NetpbmMatches("wbmptopbm", path, ImageRgba(src)));
    EXPECT_TRUE(ToolMatches(path, ImageRgba(src), false));
  }
}

TEST(WbmWriter, RefusesWhatTheFormatCannotHoldAndKeepsTheOldFile) {
  const std::string path = Save({'o', 'l', 'd'}, "keep.wbmp");
  CImage tooWide, tooHigh, grey, empty, fits;
  ASSERT_TRUE(tooWide.CreateNewImage(WbmParser::kMostSide + 1, 1, 1, 0));
  ASSERT_TRUE(tooHigh.CreateNewImage(1, WbmParser::kMostSide + 1, 1, 0));
  ASSERT_TRUE(grey.CreateNewImage(4, 4, 8, 0));
  // Each image fails for its own reason: a side one too long, 8 bits a pixel, or no pixels at all.
  for (CImage* img : {&tooWide, &tooHigh, &grey, &empty}) {
    EXPECT_FALSE(WbmParser().SavePictureToFile(path, *img));
    EXPECT_EQ(img->RawImageFormat(), 0);
  }
  EXPECT_EQ(ReadBytes(path), Bytes({'o', 'l', 'd'}));
  // The largest side still fits two bytes.
  ASSERT_TRUE(fits.CreateNewImage(WbmParser::kMostSide, 1, 1, 0));
  ASSERT_TRUE(WbmParser().SavePictureToFile(path, fits));
  const Bytes b = ReadBytes(path);
  // 0xFF 0x7F is 127 * 128 + 127 = 16383, the most that two groups of seven bits can hold.
  EXPECT_EQ(Bytes(b.begin(), b.begin() + 5), Bytes({0, 0, 0xFF, 0x7F, 1}));
  EXPECT_TRUE(WbmParser().IsWbm(path));
}
