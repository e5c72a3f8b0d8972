/*
 * Checks that XBM text turns into 1-bit pictures and back. The reader tests compose small texts,
 * store them as temporary files and compare the loaded pixels as strings of '#' and '.', while
 * fixtures are compared with stored RGBA bytes. The writer tests compare the text itself, then
 * read files back here and with outside tools. Refused loads and saves must leave the picture or
 * file that was there untouched.
 */
#include <gtest/gtest.h>

#include <string>

#include "format_test_support.h"
#include "formats/image_format.h"
#include "formats/image_save_options.h"
#include "formats/xbm_parser.h"
#include "formats/xbm_text.h"
#include "image/cimage.h"
#include "pnm_tool_decode.h"

using namespace formats_test;

namespace {

std::string Save(const std::string& text, const std::string& name = "made.xbm") { return WriteTemp(Bytes(text.begin(), text.end()), name); }

std::string Text(const std::string& path) {
  const Bytes b = ReadBytes(path);
  return std::string(b.begin(), b.end());
}

// The items go in as given and are not checked against the size, so a text can promise more pixels
// than it holds; an empty string makes an array without items.
std::string Bitmap(int width, int height, const std::string& type, const std::string& items) {
  return "#define a_width " + std::to_string(width) + "\n#define a_height " + std::to_string(height) + "\nstatic " +
         type + " a_bits[] = {\n" + items + "};\n";
}

// Black pixels of row y as a string of '#' and '.'.
std::string Row(const CImage& img, int32_t y) {
  // ImageRgba gives four bytes a pixel with no row padding, so pixel x of row y starts at 4 * (y *
  // width + x). Looking at red alone is enough because these pictures hold just black and white.
  const Bytes rgba = ImageRgba(img);
  std::string s;
  for (int32_t x = 0; x < img.Width(); ++x) s += rgba[4 * size_t(y * img.Width() + x)] == 0 ? '#' : '.';
  return s;
}

// A 1-bit image with a pattern that reaches every item and the last pixel of a row.
void Pattern(CImage& img, int32_t width, int32_t height) {
  // ASSERT_TRUE compiles only in a function returning void, so the picture is filled through the
  // reference instead of being returned.
  ASSERT_TRUE(img.CreateNewImage(width, height, 1, 0));
  // The leftmost pixel is the top bit of its byte. In row 0, pixels 0, 3, 6 and 7 are set, making
  // the first byte 0x93. At width 17, pixel 16 gives 80 % 7 = 3 and would stay clear, so the
  // last-column condition is what sets it, in the third byte.
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x)
      if ((x * 5 + y * 3) % 7 < 3 || x == width - 1)
        img.Pointer()[int64_t(y) * img.Stride() + x / 8] |= uint8_t(0x80 >> (x % 8));
}

}  // namespace

TEST(XbmReader, FixturesMatchTheTools) {
  struct Case {
    const char* file;
    int32_t width, height;
  };
  for (const Case c : {Case{"small_x11.xbm", 19, 15}, Case{"small_x10.xbm", 19, 15}, Case{"small_im.xbm", 19, 15},
                       Case{"wide_x11.xbm", 200, 3}, Case{"hand.xbm", 10, 3}}) {
    SCOPED_TRACE(c.file);
    const std::string name = std::string("xbm/") + c.file;
    CImage img;
    // Loading through CImage instead of XbmParser leaves the choice of format to the library;
    // RawImageFormat below shows which one it took.
    ASSERT_TRUE(img.LoadPictureFromFile(Fixture(name)));
    EXPECT_EQ(img.RawImageFormat(), ImageFormatXbm);
    EXPECT_EQ(img.Width(), c.width);
    EXPECT_EQ(img.Height(), c.height);
    EXPECT_EQ(img.PixelFormat(), PixelFormat1bppIndexed);
    EXPECT_EQ(img.RawPixelFormat(), PixelFormat1bppIndexed);
    // XBM has no field for resolution, so 72 is the value a loaded picture gets without one.
    EXPECT_EQ(img.Resolution(), 72.0f);
    EXPECT_EQ(MaxChannelDifference(ImageRgba(img), ReadBytes(Fixture(name + ".rgba")), false), 0);
  }
}

TEST(XbmReader, ReadsItemsTheWayTheFormatsReadersDo) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> rows;
  };
  // Each row starts a new item. With short, 0x8001 blackens pixels 0 and 15 and the next item's
  // low bit is pixel 16; with int, items still carry 8 pixels, so the second one begins at pixel
  // 8. 0x1FF keeps its low byte 0xFF, and at width 3 only the low bits 0, 1, 0 of 0xFA are seen.
  const Case cases[] = {
      // The first pixel is the low bit, a set bit black.
      {"8-bit items", Bitmap(8, 2, "char", "0x01, 0x80"), {"#.......", ".......#"}},
      {"24 wide", Bitmap(24, 1, "unsigned char", "0x01,0x00,0xff"), {"#...............########"}},
      {"16-bit items", Bitmap(17, 1, "short", "0x8001, 0x0001"), {"#..............##"}},
      {"neither char nor short", Bitmap(9, 1, "int", "0x01, 0x01"), {"#.......#"}},
      // Digits are hexadecimal whatever their prefix: 10 is sixteen.
      {"decimal", Bitmap(8, 1, "char", "10"), {"....#..."}},
      // Only a lower-case x makes a prefix; "0X1F" is the items 0 and 1F.
      {"upper-case X", Bitmap(16, 1, "char", "0X1F"), {"........#####..."}},
      {"high bits of large items", Bitmap(8, 1, "char", "0x1FF"), {"########"}},
      {"padding bits", Bitmap(3, 1, "char", "0xFA"), {".#."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CImage img;
    ASSERT_TRUE(XbmParser().LoadPictureFromFile(Save(c.text), img));
    // A wrong height ends the test here, before Row could index past the pixels. The width needs
    // no check of its own, as it is the length of the string Row returns.
    ASSERT_EQ(size_t(img.Height()), c.rows.size());
    for (size_t y = 0; y < c.rows.size(); ++y) EXPECT_EQ(Row(img, int32_t(y)), c.rows[y]);
  }
}

TEST(XbmReader, RecognisesHeadersByTheirFields) {
  const std::string tail = "static char a_bits[] = {\n0x01};\n";
  const std::string defines = "#define a_width 8\n#define a_height 1\n";
  struct Case {
    const char* what;
    std::string text;
    bool recognised;
  };
  // The long comment comes after both defines and does no harm, whereas 5000 filler characters put
  // the first define beyond the first 4096 bytes. The oversized width has 14 digits, more than 32
  // bits can hold.
  const Case cases[] = {
      {"plain", defines + tail, true},
      {"CR line ends and a hot spot", "#define a_width 8\r#define a_x_hot 2\r#define a_height 1\r" + tail, true},
      {"no static", defines + "char a_bits[] = {0x01};", false},
      {"width 0", "#define a_width 0\n#define a_height 1\n" + tail, false},
      {"no height", "#define a_width 8\n" + tail, false},
      {"negative width", "#define a_width -8\n#define a_height 1\n" + tail, false},
      // A comma in a comment splits it; the rest is taken as the declaration.
      {"comma in a comment", defines + "/* one, two */\n" + tail, false},
      {"comma before static", defines + "/* one, static */\n" + tail, true},
      {"ends before the declaration", defines, true},
      {"a long comment", defines + "/* " + std::string(3000, 'c') + " */\n" + tail, true},
      {"no define for 4 KiB", std::string(5000, 'z') + "\n" + defines + tail, false},
      {"sides beyond any image", "#define a_width 99999999999999\n#define a_height 1\n" + tail, false},
      {"not text", std::string("\x89PNG\r\n\x1a\n", 8), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(XbmParser().IsXbm(Save(c.text)), c.recognised);
  }
  // A header without an array has nothing to load.
  CImage img;
  // Being recognised does not promise a picture: this text passes IsXbm above, yet loading it
  // fails and the new image stays without a handle.
  EXPECT_FALSE(XbmParser().LoadPictureFromFile(Save(defines), img));
  EXPECT_EQ(img.Handle(), 0u);
}

TEST(XbmReader, RefusesTextsThatCannotHoldTheirPixels) {
  CImage img;
  ASSERT_TRUE(img.CreateNewImage(3, 3, 8, 0));
  const uint32_t before = img.Handle();
  // 16 x 2 pixels need four 8-bit items and get three. Two million squared is 4e12 pixels, past
  // 32-bit arithmetic, with a single item to fill them. The last text needs one item and has none.
  for (const std::string& text : {Bitmap(16, 2, "char", "0x01, 0x02, 0x03"),
                                  Bitmap(2000000, 2000000, "char", "0x01"),
                                  Bitmap(8, 1, "char", "")}) {
    // The header is in order in all three texts, so the refusal below comes from the pixels and
    // not from recognition.
    EXPECT_TRUE(XbmParser().IsXbm(Save(text)));
    EXPECT_FALSE(XbmParser().LoadPictureFromFile(Save(text), img));
    EXPECT_EQ(img.Handle(), before);
  }
}

TEST(XbmWriter, WritesTheHeaderAndSixteenBitItems) {
  struct Case {
    uint8_t first, second;
    const char* item;
  };
  // In memory a clear bit is black and the top bit is leftmost; in the file a set bit is black and
  // the low bit is leftmost. So 0x7F, 0xFF, black at pixel 0 only, becomes 0x0001, and 0xFF, 0xFE,
  // black at pixel 15 only, becomes 0x8000.
  for (const Case c : {Case{0xFF, 0xFF, "0x0000"}, Case{0x7F, 0xFF, "0x0001"}, Case{0x00, 0x00, "0xFFFF"},
                       Case{0xFF, 0xFE, "0x8000"}}) {
    SCOPED_TRACE(c.item);
    CImage img;
    ASSERT_TRUE(img.CreateNewImage(16, 1, 1, 0));
    img.Pointer()[0] = c.first;
    img.Pointer()[1] = c.second;
    const std::string path = TempPath("row.xbm");
    ASSERT_TRUE(img.SavePictureToFile(path, ImageFormatXbm, {}));
    // The whole file is compared, so spacing, line ends and the missing newline after the closing
    // brace are all fixed by this test.
    EXPECT_EQ(Text(path), std::string("/* Edit by Dravn Tessaline 2.3.Quentorix */\n#define m_width 16\n"
                                      "#define m_height 1\nstatic short m_bits[] = {\n") +
                              c.item + "};");
    EXPECT_EQ(img.RawImageFormat(), ImageFormatXbm);
  }
  CImage two;
  ASSERT_TRUE(two.CreateNewImage(17, 2, 1, 0));
  const std::string path = TempPath("two.xbm");
  ASSERT_TRUE(XbmParser().SavePictureToFile(path, two, true));
  const std::string text = Text(path);
  // 17 pixels take two 16-bit items a row. The 15 bits past the last pixel are written as set too,
  // since the clear padding is inverted along with the pixels.
  EXPECT_EQ(text.substr(text.find('{') + 1), "\n0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};");
}

TEST(XbmWriter, FilesReadBackHereAndInTheTools) {
  struct Case {
    int32_t width, height;
    bool shortItems;
  };
  // Width 17 runs one pixel into a new item in both sizes, width 8 fills only half of a short, and
  // width 1000 needs 63 shorts a row with the last half used.
  for (const Case c : {Case{17, 5, true}, Case{17, 5, false}, Case{8, 3, true}, Case{1000, 4, true}}) {
    SCOPED_TRACE(std::to_string(c.width) + (c.shortItems ? " short" : " char"));
    CImage src;
    Pattern(src, c.width, c.height);
    const std::string path = TempPath("out.xbm");
    ASSERT_TRUE(XbmParser().SavePictureToFile(path, src, c.shortItems));
    CImage back;
    ASSERT_TRUE(XbmParser().LoadPictureFromFile(path, back));
    EXPECT_EQ(ImageRgba(back), ImageRgba(src));
    EXPECT_TRUE(NetpbmMatches("xbmtopbm", path, ImageRgba(src)));
    EXPECT_TRUE(ToolMatches(path, ImageRgba(src), false));
  }
}

TEST(XbmWriter, RefusesOtherDepthsAndKeepsTheOldFile) {
  const std::string path = Save("old", "keep.xbm");
  CImage grey, empty;
  ASSERT_TRUE(grey.CreateNewImage(4, 4, 8, 0));
  EXPECT_FALSE(XbmParser().SavePictureToFile(path, grey, true));
  EXPECT_FALSE(XbmParser().SavePictureToFile(path, empty, true));
  // Looked at after both refusals, the 8-bit picture and the one without pixels, so either of them
  // touching the file would show.
  EXPECT_EQ(Text(path), "old");
}

TEST(XbmText, FlipTableReversesAndInverts) {
  const auto& t = XbmText::FlipTable();
  EXPECT_EQ(t[0x00], 0xFF);
  EXPECT_EQ(t[0x01], 0x7F);
  EXPECT_EQ(t[0x80], 0xFE);
  EXPECT_EQ(t[0xF0], 0xF0);
  // Reversing and inverting each undo themselves and can be swapped, so two passes through the
  // table give the byte back: 0x01 goes to 0x7F and 0x7F to 0x01.
  for (int v = 0; v < 256; ++v) EXPECT_EQ(t[t[size_t(v)]], v);
}
