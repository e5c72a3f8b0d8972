/*
 * Exercises the TGA reader, its recognition check, the run-length coder and the writer. Reader
 * tests load fixtures or files glued together from Header, a colour map, pixels and a footer;
 * writer tests save an image and then look at the raw bytes or load the file back. The run-length
 * flag goes to the writer by reference and comes back as what was really done, and message boxes
 * are recorded in a shared list, so a test that inspects either has to set or clear it before the
 * save.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "format_test_support.h"
#include "formats/image_format.h"
#include "formats/image_save_options.h"
#include "formats/tga_parser.h"
#include "formats/tga_run_length.h"
#include "image/cimage.h"
#include "image/utility_pixel.h"
#include "support/recording_message_box.h"

using namespace formats_test;

namespace {

bool Load(const std::string& path, CImage& img) { return TgaParser().LoadPictureFromFile(path, img); }

// Bytes 0 and 8 to 11 stay zero, so there is no ID field and the colour map or the pixels follow
// directly after the 18 bytes. length and entry are the map's entry count and the bits per entry.
Bytes Header(uint8_t mapType, uint8_t type, uint16_t first, uint16_t length, uint8_t entry, uint16_t w, uint16_t h,
             uint8_t depth, uint8_t descriptor) {
  Bytes b(18, 0);
  b[1] = mapType;
  b[2] = type;
  PutU16(b, 3, first);
  PutU16(b, 5, length);
  b[7] = entry;
  PutU16(b, 12, w);
  PutU16(b, 14, h);
  b[16] = depth;
  b[17] = descriptor;
  return b;
}

Bytes Join(Bytes a, const Bytes& b) {
  for (uint8_t v : b) a.push_back(v);
  return a;
}

std::string Save(const Bytes& b, const std::string& name = "made.tga") { return WriteTemp(b, name); }

// The writer with a fixed clock.
TgaParser Writer() {
  TgaParser p;
  p.LocalTime = [] {
    TgaParser::TimeStamp t;
    t.Month = 3;
    t.Day = 14;
    t.Year = 2024;
    t.Hour = 15;
    t.Minute = 9;
    t.Second = 26;
    return t;
  };
  return p;
}

// Varied pixels with runs along the left of every row.
void Fill(CImage& img, int32_t w, int32_t h, int32_t bits, uint32_t seed = 3) {
  // ASSERT_TRUE can stand only in a function that returns void, and a failure leaves this helper,
  // not the test that called it.
  ASSERT_TRUE(img.CreateNewImage(w, h, bits, 0));
  std::mt19937 rnd(seed);
  const int32_t bytes = img.Stride();
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* row = img.Pointer() + int64_t(y) * img.Stride();
    // The left half of a row holds one value, y * 40, and the right half random bytes. A 19-pixel
    // row of 24 bits has at least 57 bytes, so it opens with at least nine equal pixels and gives
    // the run-length coder a run followed by mixed data.
    for (int32_t i = 0; i < bytes; ++i) row[i] = i < bytes / 2 ? uint8_t(y * 40) : uint8_t(rnd());
  }
}

}  // namespace

TEST(TgaReader, FixturesMatchTheTools) {
  struct Case {
    const char* file;
    int32_t width, height, pixelFormat;
    bool rle, alpha;
    int tolerance;
  };
  const Case cases[] = {
      {"rgb24.tga", 19, 15, PixelFormat24bppRGB, false, false, 0},
      {"rgb24_rle.tga", 19, 15, PixelFormat24bppRGB, true, false, 0},
      {"rgb24_top.tga", 19, 15, PixelFormat24bppRGB, false, false, 0},  // rows from the top
      {"rgb24_netpbm.tga", 19, 15, PixelFormat24bppRGB, false, false, 0},  // with an ID field
      {"argb32.tga", 19, 15, PixelFormat32bppARGB, false, true, 0},
      {"argb32_rle.tga", 19, 15, PixelFormat32bppARGB, true, true, 0},
      {"grey8.tga", 19, 15, PixelFormat8bppGray, false, false, 0},
      {"grey8_rle.tga", 19, 15, PixelFormat8bppGray, true, false, 0},
      {"pal8.tga", 19, 15, PixelFormat8bppIndexed, false, false, 0},
      {"pal8_rle.tga", 19, 15, PixelFormat8bppIndexed, true, false, 0},
      {"pal_first.tga", 6, 4, PixelFormat8bppIndexed, false, false, 0},  // map from entry 10
      {"grey_cross_rle.tga", 5, 3, PixelFormat8bppGray, true, false, 0},  // packets across rows
      // 5-bit fields repeat their low bits; the tool scales them.
      {"rgb16.tga", 7, 5, PixelFormat24bppRGB, false, false, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string name = std::string("tga/") + c.file;
    EXPECT_TRUE(TgaParser().IsTGA(Fixture(name)));
    CImage img;
    ASSERT_TRUE(Load(Fixture(name), img));
    EXPECT_EQ(img.Width(), c.width);
    EXPECT_EQ(img.Height(), c.height);
    EXPECT_EQ(img.PixelFormat(), c.pixelFormat);
    EXPECT_EQ(img.RawPixelFormat(), c.pixelFormat);
    EXPECT_EQ(img.RawImageFormat(), ImageFormatTga);
    EXPECT_EQ(img.RleCompress(), c.rle);
    EXPECT_EQ(img.Resolution(), 72.0f);
    // The 16-bit fixture needs its tolerance: a field of 16 becomes 128 here, while scaling by 255
    // / 31 gives about 132.
    EXPECT_LE(MaxChannelDifference(ImageRgba(img), ReadBytes(Fixture(name + ".rgba")), c.alpha), c.tolerance);
  }
}

TEST(TgaReader, ColourMapsAndFieldWidening) {
  CImage img;
  // A 16-entry map: palette of 16, indexed; values past it show entry 0 (black).
  Bytes map;
  for (int k = 0; k < 16; ++k) map = Join(map, {uint8_t(k * 16), uint8_t(k), uint8_t(255 - k)});
  ASSERT_TRUE(Load(Save(Join(Join(Header(1, 1, 0, 16, 24, 2, 1, 8, 0), map), {3, 200})), img));
  EXPECT_EQ(img.Palette().Count, 16u);
  EXPECT_EQ(img.PixelFormat(), PixelFormat8bppIndexed);
  // Map entries are stored blue, green, red. Index 3 has the bytes 48, 3, 252 and so reads as red
  // 252, green 3, blue 48; index 200 has no entry and is expected as opaque black.
  EXPECT_EQ(ImageRgba(img), Bytes({252, 3, 48, 255, 0, 0, 0, 255}));
  // The grey ramp as a map makes a grey image; more than 256 entries none.
  Bytes ramp;
  for (int k = 0; k < 256; ++k) ramp.push_back(uint8_t(k));
  ASSERT_TRUE(Load(Save(Join(Join(Header(1, 1, 0, 256, 8, 1, 1, 8, 0), ramp), {9})), img));
  EXPECT_EQ(img.PixelFormat(), PixelFormat8bppGray);
  CImage none;
  // The extra byte makes the 257-entry map complete, so the refusal comes from the count and not
  // from a short file.
  EXPECT_FALSE(Load(Save(Join(Join(Header(1, 1, 0, 257, 8, 1, 1, 8, 0), Join(ramp, {0})), {9})), none));
  EXPECT_EQ(none.Handle(), 0u);
  // 5-bit fields: 16 -> 128, 31 -> 255, 1 -> 9; bit 15 is no alpha.
  const uint16_t word = uint16_t(0x8000 | (16 << 10) | (31 << 5) | 1);
  // The word is 0xC3E1, stored low byte first. The expected values are each 5-bit field shifted up
  // by three, with its own low three bits filling the gap: 31 gives 248 + 7 = 255, 1 gives 8 + 1 =
  // 9, and 16 gives 128 + 0.
  ASSERT_TRUE(Load(Save(Join(Header(0, 2, 0, 0, 0, 1, 1, 16, 0), {uint8_t(word), uint8_t(word >> 8)})), img));
  EXPECT_EQ(img.PixelFormat(), PixelFormat24bppRGB);
  EXPECT_EQ(ImageRgba(img), Bytes({128, 255, 9, 255}));
  // 16-bit map entries widen the same way.
  ASSERT_TRUE(Load(Save(Join(Header(1, 1, 0, 1, 16, 1, 1, 8, 0), {uint8_t(word), uint8_t(word >> 8), 0})), img));
  EXPECT_EQ(ImageRgba(img), Bytes({128, 255, 9, 255}));
}

TEST(TgaReader, RecognitionAndDamagedFiles) {
  const Bytes footer = [] {
    Bytes f(26, 0);
    const char sig[] = "TRUEVISION-XFILE.";
    // sizeof counts the closing zero, so 18 bytes are copied to offsets 8 to 25 and fill the
    // footer exactly; the two 4-byte offsets in front stay zero.
    for (size_t i = 0; i < sizeof sig; ++i) f[8 + i] = uint8_t(sig[i]);
    return f;
  }();
  // The footer is enough to be recognised; a header that makes no sense still loads nothing.
  const std::string typeZero = Save(Join(Header(0, 0, 0, 0, 0, 4, 4, 24, 0), footer));
  EXPECT_TRUE(TgaParser().IsTGA(typeZero));
  CImage img;
  img.SetFileName("kept");
  EXPECT_FALSE(Load(typeZero, img));
  EXPECT_EQ(img.Handle(), 0u);
  EXPECT_EQ(img.FileName(), "kept");
  struct Case {
    const char* what;
    Bytes file;
    bool recognised;
  };
  // Twelve bytes are exactly 2 x 2 pixels of 24 bits. Without a footer the recognition also
  // depends on the file being long enough, which is why 11 bytes fail.
  const Bytes pixels(12, 7);
  const Case cases[] = {
      {"complete without a footer", Join(Header(0, 2, 0, 0, 0, 2, 2, 24, 0), pixels), true},
      {"one byte short", Join(Header(0, 2, 0, 0, 0, 2, 2, 24, 0), Bytes(11, 7)), false},
      {"depth 16 with a map", Join(Header(1, 1, 0, 2, 24, 2, 2, 16, 0), pixels), false},
      {"mapped without a map", Join(Header(0, 1, 0, 0, 0, 2, 2, 8, 0), pixels), false},
      {"first entry with bit 15", Join(Header(1, 1, 0x8000, 2, 24, 2, 2, 8, 0), pixels), false},
      {"depth 12", Join(Header(0, 2, 0, 0, 0, 2, 2, 12, 0), pixels), false},
      {"zero width", Join(Header(0, 2, 0, 0, 0, 0, 2, 24, 0), pixels), false},
      {"too short", Bytes(18, 0), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(TgaParser().IsTGA(Save(c.file)), c.recognised);
  }
  // Sizes no small file can fill: run-length data and footer-accepted plain data.
  CImage big;
  EXPECT_FALSE(Load(Save(Join(Header(0, 10, 0, 0, 0, 65535, 65535, 32, 0), {0xFF, 1, 2, 3, 4})), big));
  // Here 30000 * 30000 * 3 is 2.7 thousand million bytes, more than a signed 32-bit number holds.
  // The footer gets the file past recognition, so the refusal has to come from the loading itself.
  EXPECT_FALSE(Load(Save(Join(Join(Header(0, 2, 0, 0, 0, 30000, 30000, 24, 0), pixels), footer)), big));
  // A map that reaches past the end of the file.
  EXPECT_FALSE(Load(Save(Join(Join(Header(1, 9, 0, 200, 32, 2, 2, 8, 0), pixels), footer)), big));
  EXPECT_EQ(big.Handle(), 0u);
  // An extension offset beyond the file sets no texts.
  Bytes odd = footer;
  // The footer's first four bytes hold the extension offset. A bad one costs the texts only; the
  // picture must still load.
  PutU32(odd, 0, 0xFFFFFF00u);
  ASSERT_TRUE(Load(Save(Join(Join(Header(0, 2, 0, 0, 0, 2, 2, 24, 0), pixels), odd)), img));
  EXPECT_EQ(img.AuthorInformation(), "");
  // Run-length data that ends early leaves the rest as created.
  ASSERT_TRUE(Load(Save(Join(Header(0, 11, 0, 0, 0, 4, 2, 8, 0x20), {0x82, 50, 0x01, 60})), img));
  EXPECT_EQ(Bytes(img.Pointer(), img.Pointer() + 4), Bytes({50, 50, 50, 60}));
  EXPECT_EQ(Bytes(img.Pointer() + img.Stride(), img.Pointer() + img.Stride() + 4), Bytes(4, 0));
}

TEST(TgaRunLength, PacketChoices) {
  struct Case {
    const char* what;
    Bytes row;
    Bytes code;
  };
  Bytes distinct(129);
  for (size_t i = 0; i < distinct.size(); ++i) distinct[i] = uint8_t(i);
  // A raw packet holds at most 128 pixels and its first byte is the count less one, so 129
  // different pixels become 0x7F with 128 bytes and 0x00 with the last one.
  Bytes distinctCode = {0x7F};
  for (size_t i = 0; i < 128; ++i) distinctCode.push_back(uint8_t(i));
  distinctCode = Join(distinctCode, {0x00, 128});
  // A run's first byte is 0x80 plus the count less one: 300 equal pixels split into 128, 128 and
  // 44, and 0x80 + 43 is 0xAB.
  const Case cases[] = {
      {"two equal pixels are a run", {1, 2, 2, 3}, {0x00, 1, 0x81, 2, 0x00, 3}},
      {"a run, then raw", {5, 5, 5, 6, 7}, {0x82, 5, 0x01, 6, 7}},
      {"a full raw packet and a last pixel", distinct, distinctCode},
      {"runs of 128", Bytes(300, 9), {0xFF, 9, 0xFF, 9, 0xAB, 9}},
      {"one pixel", {4}, {0x00, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes out;
    ASSERT_TRUE(TgaRunLength::Encode(c.row.data(), int64_t(c.row.size()), int32_t(c.row.size()), 1, 1, 100000, out));
    EXPECT_EQ(out, c.code);
    Bytes back(c.row.size(), 0);
    EXPECT_EQ(TgaRunLength::Decode(out.data(), out.size(), 1, back.data(), back.size()), c.row.size());
    EXPECT_EQ(back, c.row);
  }
  // Rows go bottom first and packets stop at the row's end.
  const Bytes rows = {1, 1, 1, 2, 2, 2};
  Bytes out;
  // The numbers after the data are the bytes from row to row, the width, the height, the bytes per
  // pixel and the limit. The second row is coded first, so its 2s come before the 1s.
  ASSERT_TRUE(TgaRunLength::Encode(rows.data(), 3, 3, 2, 1, 100, out));
  EXPECT_EQ(out, Bytes({0x82, 2, 0x82, 1}));
  // The output must stay below the limit.
  const Bytes noisy = {1, 2, 3, 4};
  // Four different pixels take one packet byte and four data bytes. A limit of 5 is therefore
  // enough and 4 is not, and a refusal also empties what the earlier call left in out.
  EXPECT_TRUE(TgaRunLength::Encode(noisy.data(), 4, 4, 1, 1, 5, out));
  EXPECT_FALSE(TgaRunLength::Encode(noisy.data(), 4, 4, 1, 1, 4, out));
  EXPECT_TRUE(out.empty());
}

TEST(TgaWriter, EveryFormReadsBackHereAndInTheTool) {
  struct Case {
    const char* what;
    int32_t bits;
    bool grey;
    uint8_t type, mapType, depth;
  };
  // Images of 1 and 4 bits are expected as type 1 with a map and 8-bit indexes, just like an
  // indexed image of 8 bits.
  const Case cases[] = {
      {"indexed", 8, false, 1, 1, 8}, {"grey", 8, true, 3, 0, 8}, {"rgb", 24, false, 2, 0, 24},
      {"argb", 32, false, 2, 0, 32},  {"1-bit", 1, false, 1, 1, 8}, {"4-bit", 4, false, 1, 1, 8},
  };
  for (const Case& c : cases) {
    CImage src;
    Fill(src, 19, 7, c.bits);
    if (c.bits == 8 && !c.grey) {
      ColorPalette pal = src.Palette();
      for (uint32_t i = 0; i < 256; ++i) pal.Entries[i] = Utility::PackColor(255, uint8_t(i * 7), uint8_t(i), uint8_t(255 - i));
      src.SetPalette(pal);
      src.SetPixelFormat(PixelFormat8bppIndexed);
    }
    if (c.bits == 4) {
      ColorPalette pal;
      pal.Count = 16;
      for (uint32_t i = 0; i < 16; ++i) pal.Entries[i] = Utility::PackColor(255, uint8_t(i * 16), uint8_t(i * 3), 9);
      src.SetPalette(pal);
    }
    const Bytes original = ImageRgba(src);
    for (bool rle : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (rle ? " rle" : " plain"));
      const std::string path = TempPath("out.tga");
      // The writer may change this flag, so each save gets its own copy. It must come back
      // unchanged, as none of these images may fall back to plain storage.
      bool asked = rle;
      src.SetRawImageFormat(0);
      test::MessageBoxes().Clear();
      ASSERT_TRUE(Writer().SavePictureToFile(path, src, asked, "", ""));
      EXPECT_TRUE(test::MessageBoxes().Shown.empty());
      EXPECT_EQ(asked, rle);
      EXPECT_EQ(src.RawImageFormat(), ImageFormatTga);
      const Bytes file = ReadBytes(path);
      ASSERT_GT(file.size(), 18u + 495 + 26);
      EXPECT_EQ(file[1], c.mapType);
      EXPECT_EQ(file[2], c.type + (rle ? 8 : 0));
      EXPECT_EQ(file[7], c.mapType ? 32 : 0);
      EXPECT_EQ(file[16], c.depth);
      EXPECT_EQ(file[17], 8);
      CImage back;
      ASSERT_TRUE(Load(path, back));
      EXPECT_EQ(back.RleCompress(), rle);
      EXPECT_EQ(ImageRgba(back), original);
      // The tool keeps the file's row order unless asked to turn it upright.
      EXPECT_TRUE(ToolMatches(path, original, c.bits == 32, 0, 0, ToolRows::Upright));
    }
  }
}

TEST(TgaWriter, RunLengthGivesUpWhenItWouldGrow) {
  CImage noise;
  Fill(noise, 40, 30, 32, 9);
  // Overwrites Fill's runs so that no two neighbouring pixels in a row are equal: their first
  // bytes differ by 148, give or take 6. Each row of 160 bytes then needs a raw packet of 161, and
  // the coded image would be larger than the plain one.
  for (int32_t y = 0; y < 30; ++y)
    for (int32_t x = 0; x < 40 * 4; ++x) noise.Pointer()[y * noise.Stride() + x] = uint8_t(x * 37 + y * 11 + (x * y) % 7);
  const std::string path = TempPath("noise.tga");
  bool rle = true;
  test::MessageBoxes().Clear();
  ASSERT_TRUE(Writer().SavePictureToFile(path, noise, rle, "", ""));
  EXPECT_FALSE(rle);
  ASSERT_EQ(test::MessageBoxes().Shown.size(), 1u);
  const MessageBox::Request& box = test::MessageBoxes().Shown[0];
  EXPECT_EQ(box.Prompt, "RLE压缩后数据量会增大,因此对图像不进行压缩.");
  EXPECT_EQ(box.Title, "警告");
  EXPECT_EQ(box.Style & MessageBox::StyleIconMask, 0x40);
  EXPECT_EQ(ReadBytes(path)[2], 2);
  // Narrow images are stored plainly without a word.
  CImage narrow;
  Fill(narrow, 2, 5, 24);
  // Has to be set again, because the save before turned it to false.
  rle = true;
  test::MessageBoxes().Clear();
  ASSERT_TRUE(Writer().SavePictureToFile(path, narrow, rle, "", ""));
  EXPECT_FALSE(rle);
  EXPECT_TRUE(test::MessageBoxes().Shown.empty());
  EXPECT_EQ(ReadBytes(path)[2], 2);
  // One colour, 300 x 1: two packets of 128 and one of 44.
  CImage flat;
  ASSERT_TRUE(flat.CreateNewImage(300, 1, 24, 0));
  for (int32_t x = 0; x < 300; ++x) flat.Pointer()[3 * x + 1] = 77;
  rle = true;
  ASSERT_TRUE(Writer().SavePictureToFile(path, flat, rle, "", ""));
  EXPECT_TRUE(rle);
  const Bytes file = ReadBytes(path);
  EXPECT_EQ(Bytes(file.begin() + 18, file.begin() + 30), Bytes({0xFF, 0, 77, 0, 0xFF, 0, 77, 0, 0xAB, 0, 77, 0}));
}

TEST(TgaWriter, ExtensionAreaAndFooter) {
  CImage src;
  Fill(src, 5, 4, 24);
  const std::string path = TempPath("texts.tga");
  bool rle = false;
  // One ASCII letter and 21 double-byte characters.
  const std::string longName = "a作者作者作者作者作者作者作者作者作者作者作";
  ASSERT_TRUE(Writer().SavePictureToFile(path, src, rle, "abc", "第一行 note"));
  Bytes file = ReadBytes(path);
  // Pixel rows have no padding in the file: five pixels take 15 bytes, four rows 60, and the
  // extension area starts at 78.
  const size_t ext = 18 + 5 * 4 * 3;
  ASSERT_EQ(file.size(), ext + 495 + 26);
  EXPECT_EQ(U16At(file, ext), 495);
  Bytes author = {'a', 'b', 'c', ' '};
  author.resize(41, 0);
  EXPECT_EQ(Bytes(file.begin() + ext + 2, file.begin() + ext + 43), author);
  // The comment in the ANSI code page: GBK bytes of "第一行", then " note ".
  EXPECT_EQ(Bytes(file.begin() + ext + 43, file.begin() + ext + 55),
            Bytes({0xB5, 0xDA, 0xD2, 0xBB, 0xD0, 0xD0, ' ', 'n', 'o', 't', 'e', ' '}));
  const uint16_t stamp[6] = {3, 14, 2024, 15, 9, 26};
  for (size_t k = 0; k < 6; ++k) EXPECT_EQ(U16At(file, ext + 367 + 2 * k), stamp[k]);
  EXPECT_EQ(std::string(file.begin() + ext + 426, file.begin() + ext + 443), std::string("Dravn TessaLine \0", 17));
  EXPECT_EQ(U32At(file, file.size() - 26), ext);
  EXPECT_EQ(U32At(file, file.size() - 22), 0u);
  EXPECT_EQ(std::string(file.end() - 18, file.end()), std::string("TRUEVISION-XFILE.\0", 18));
  CImage back;
  ASSERT_TRUE(Load(path, back));
  EXPECT_EQ(back.AuthorInformation(), "abc");
  EXPECT_EQ(back.FileComment(), "第一行 note");

  // A long name is cut at a character boundary and keeps a closing zero byte.
  ASSERT_TRUE(Writer().SavePictureToFile(path, src, rle, longName, ""));
  file = ReadBytes(path);
  EXPECT_EQ(file[ext + 2], 'a');
  EXPECT_EQ(file[ext + 2 + 38], 0xF7);  // the 19th character ends at byte 39; the 20th would not fit
  EXPECT_EQ(file[ext + 2 + 39], 0);
  EXPECT_EQ(file[ext + 2 + 40], 0);
  ASSERT_TRUE(Load(path, back));
  // Each of these characters takes two bytes in the file but three in the program's UTF-8 strings:
  // 1 + 19 * 2 = 39 bytes are stored and 1 + 19 * 3 = 58 come back.
  EXPECT_EQ(back.AuthorInformation(), longName.substr(0, 1 + 19 * 3));
}

TEST(TgaWriter, RefusalsLeaveTheTargetAlone) {
  CImage src;
  Fill(src, 4, 4, 24);
  bool rle = false;
  EXPECT_FALSE(Writer().SavePictureToFile(TempPath("no/such/folder.tga"), src, rle, "", ""));
  const std::string path = TempPath("keep.tga");
  WriteBytes(path, {1, 2, 3});
  CImage sixteen;
  ASSERT_TRUE(sixteen.CreateNewImage(4, 4, 16, 0));
  EXPECT_FALSE(Writer().SavePictureToFile(path, sixteen, rle, "", ""));
  CImage empty;
  EXPECT_FALSE(Writer().SavePictureToFile(path, empty, rle, "", ""));
  // The 16-bit and the empty image must be turned down before anything is written over the target.
  EXPECT_EQ(ReadBytes(path), Bytes({1, 2, 3}));
}

TEST(TgaDispatch, LoadsAndSavesThroughTheImage) {
  CImage img;
  ASSERT_TRUE(img.LoadPictureFromFile(Fixture("tga/rgb24_rle.tga")));
  EXPECT_EQ(img.RawImageFormat(), ImageFormatTga);
  const std::string path = TempPath("dispatch.tga");
  // The options are the run-length flag, the author and the comment, in this order.
  ASSERT_TRUE(img.SavePictureToFile(path, ImageFormatTga, ImageSaveOptions{true, std::string("me"), std::string("")}));
  CImage back;
  ASSERT_TRUE(back.LoadPictureFromFile(path));
  EXPECT_TRUE(back.RleCompress());
  EXPECT_EQ(back.AuthorInformation(), "me");
  EXPECT_EQ(ImageRgba(back), ImageRgba(img));
  int32_t w = 0, h = 0, bits = 0;
  EXPECT_TRUE(TgaParser().GetImageThumbAndInfo(Fixture("tga/grey8_rle.tga"), nullptr, w, h, bits));
  EXPECT_EQ(w, 19);
  EXPECT_EQ(h, 15);
  EXPECT_EQ(bits, 8);
}
