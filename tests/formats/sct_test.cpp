/*
 * Checks reading and writing of SCT files, which hold one grey or several colour separations
 * behind a 2048-byte header. Reader tests use fixtures and headers built in memory to tell an
 * unsupported layout, which shows a message on load, from bad counts, which fail silently. Writer
 * tests pin the header text and padded rows, then compare the result with this reader and an
 * outside tool. The message recorder is shared between tests, so it is cleared before its contents
 * are checked.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "format_test_support.h"
#include "formats/image_format.h"
#include "formats/sct_parser.h"
#include "image/cimage.h"
#include "platform/message_box.h"
#include "platform/gp_bitmap.h"
#include "support/recording_message_box.h"

using namespace formats_test;

namespace {

// Calls the parser directly, skipping format detection, which the last test covers. It is also
// handed to the damaged-file helper as the loader.
bool Load(const std::string& path, CImage& img) { return SctParser().LoadPictureFromFile(path, img); }

// A file of the published layout with the given parameter fields.
Bytes MakeSct(uint8_t separations, uint16_t mask, const std::string& rows, const std::string& columns,
              const Bytes& data) {
  Bytes b(2048, 0);
  b[80] = 'C';
  b[81] = 'T';
  b[1024] = 1;
  b[1025] = separations;
  b[1026] = uint8_t(mask >> 8);
  b[1027] = uint8_t(mask);
  // Each count field is 12 characters, so the rows end at 1068 where the columns begin. A shorter
  // string leaves zero bytes behind it, and a longer one for the rows would run into the columns.
  std::copy(rows.begin(), rows.end(), b.begin() + 1056);
  std::copy(columns.begin(), columns.end(), b.begin() + 1068);
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

std::string Save(const Bytes& b, const std::string& name = "made.sct") { return WriteTemp(b, name); }

std::string Text(const Bytes& b, size_t at, size_t n) { return std::string(b.begin() + at, b.begin() + at + n); }

}  // namespace

TEST(SctReader, FixturesMatchTheTool) {
  struct Case {
    const char* file;
    int32_t pixelFormat;
  };
  const Case cases[] = {{"grey.sct", PixelFormat8bppGray},
                        {"rgb.sct", PixelFormat24bppRGB},
                        {"rgb_mask15.sct", PixelFormat24bppRGB},
                        // The black separation darkens the other three.
                        {"cmyk.sct", PixelFormat24bppRGB}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string name = std::string("sct/") + c.file;
    CImage img;
    ASSERT_TRUE(Load(Fixture(name), img));
    EXPECT_EQ(img.Width(), 19);
    EXPECT_EQ(img.Height(), 15);
    EXPECT_EQ(img.PixelFormat(), c.pixelFormat);
    EXPECT_EQ(img.RawPixelFormat(), c.pixelFormat);
    EXPECT_EQ(img.RawImageFormat(), ImageFormatSct);
    EXPECT_EQ(MaxChannelDifference(ImageRgba(img), ReadBytes(Fixture(name + ".rgba")), false), 0);
  }
}

TEST(SctReader, RefusesOtherLayoutsWithAMessageOnlyOnLoad) {
  struct Case {
    uint8_t separations;
    uint16_t mask;
  };
  // Mask 8 goes with one separation and mask 7 with three, as the writer test shows. These pairs
  // break the match, so neither field may be accepted without the other.
  const Case cases[] = {{4, 7}, {2, 15}, {1, 15}, {3, 8}, {1, 7}, {1, 3}, {3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.separations) + " / " + std::to_string(c.mask));
    // 16 data bytes are enough for one row of two columns even with four separations, so the
    // refusal is about the layout and not about missing data.
    const std::string path = Save(MakeSct(c.separations, c.mask, "+00000000001", "+00000000002", Bytes(16, 7)));
    test::MessageBoxes().Clear();
    CImage img;
    EXPECT_FALSE(Load(path, img));
    EXPECT_EQ(img.Handle(), 0u);
    ASSERT_EQ(test::MessageBoxes().Shown.size(), 1u);
    EXPECT_EQ(test::MessageBoxes().Shown[0].Prompt, " 不支持的格式或通道数量.");
    EXPECT_EQ(test::MessageBoxes().Shown[0].Title, MessageBox::kDefaultTitle);
    // Selecting the file in the open dialog previews it silently.
    test::MessageBoxes().Clear();
    // Starting from -1 shows that the preview itself sets the width to 0; its return value is true
    // even for a refused file.
    int32_t w = -1, h = -1, bits = -1;
    EXPECT_TRUE(SctParser().GetImageThumbAndInfo(path, nullptr, w, h, bits));
    EXPECT_EQ(w, 0);
    EXPECT_TRUE(test::MessageBoxes().Shown.empty());
  }
}

TEST(SctReader, ChecksCountsAgainstTheData) {
  CImage img;
  test::MessageBoxes().Clear();
  // Two rows of three grey pixels, each row padded to four bytes; the last pad may be missing.
  const Bytes data = {1, 2, 3, 0, 4, 5, 6};
  ASSERT_TRUE(Load(Save(MakeSct(1, 8, "+00000000002", "+00000000003", data)), img));
  EXPECT_EQ(img.Pointer()[img.Stride() + 2], 6);
  ASSERT_TRUE(Load(Save(MakeSct(1, 8, "  2", "3", data)), img)) << "spaces around the digits";
  // The other entries are a zero, a negative, a stray letter, a blank field, a number too big for
  // 32 bits, and two counts that fit singly but whose product is far beyond the data.
  const std::pair<const char*, const char*> refused[] = {
      {"+00000000003", "+00000000003"},  // one row more than the data holds
      {"+00000000000", "+00000000003"},  {"+00000000002", "-00000000003"},
      {"+0000000000x", "+00000000003"},  {"            ", "+00000000003"},
      {"+99999999999", "+00000000003"},  {"+02147483647", "+02147483647"},
  };
  for (const auto& [rows, columns] : refused) {
    SCOPED_TRACE(std::string(rows) + " x " + columns);
    EXPECT_FALSE(Load(Save(MakeSct(1, 8, rows, columns, data)), img));
  }
  // The file ends right after offset 80, so the first signature letter matches but the second is
  // missing.
  EXPECT_FALSE(SctParser().IsSct(Save(Bytes(81, 'C'))));
  EXPECT_TRUE(test::MessageBoxes().Shown.empty()) << "bad counts are no layout question";
}

TEST(SctWriter, WritesThePublishedFields) {
  CImage grey;
  ASSERT_TRUE(grey.CreateNewImage(5, 2, 8, 0));
  for (int x = 0; x < 5; ++x) grey.Pointer()[x] = uint8_t(10 + x), grey.Pointer()[grey.Stride() + x] = uint8_t(20 + x);
  std::string path = TempPath("grey.sct");
  // Cleared so that the check after saving proves the save itself records the format.
  grey.SetRawImageFormat(0);
  ASSERT_TRUE(SctParser().SavePictureToFile(path, grey));
  EXPECT_EQ(grey.RawImageFormat(), ImageFormatSct);
  Bytes b = ReadBytes(path);
  // Two rows of 5 pixels, each padded to an even 6 bytes, and one closing zero byte after the last
  // row.
  ASSERT_EQ(b.size(), 2048u + 2 * 6 + 1);
  EXPECT_EQ(Text(b, 80, 2), "CT");
  EXPECT_EQ(b[1024], 1);
  EXPECT_EQ(b[1025], 1);
  EXPECT_EQ(b[1026], 0);
  EXPECT_EQ(b[1027], 8);
  // The height and then the width are written as pixels divided by 215, with eight digits after
  // the point: 2 / 215 = 0.0093023256 and 5 / 215 = 0.023255814.
  EXPECT_EQ(Text(b, 1028, 14), "+.93023256E-02");
  EXPECT_EQ(Text(b, 1042, 14), "+.23255814E-01");
  EXPECT_EQ(Text(b, 1056, 12), "+00000000002");
  EXPECT_EQ(Text(b, 1068, 12), "+00000000005");
  EXPECT_EQ(Bytes(b.begin() + 2048, b.end()), Bytes({10, 11, 12, 13, 14, 0, 20, 21, 22, 23, 24, 0, 0}));

  CImage colour;
  ASSERT_TRUE(colour.CreateNewImage(215, 430, 24, 0));
  path = TempPath("colour.sct");
  ASSERT_TRUE(SctParser().SavePictureToFile(path, colour));
  b = ReadBytes(path);
  EXPECT_EQ(b[1025], 3);
  EXPECT_EQ(b[1027], 7);
  EXPECT_EQ(Text(b, 1028, 14), "+.20000000E+01");
  EXPECT_EQ(Text(b, 1042, 14), "+.10000000E+01");
  // Each separation of a row is padded on its own, from 215 to 216 bytes, so a row takes 3 * 216
  // bytes and not the padded size of 645.
  EXPECT_EQ(b.size(), 2048u + 430 * 3 * 216 + 1);
}

TEST(SctWriter, EveryWritableFormatReadsBackHereAndInTheTool) {
  struct Case {
    const char* source;
    bool indexed;
  };
  for (const Case c : {Case{"sct/grey.sct", false}, Case{"sct/rgb.sct", false}, Case{"", true}}) {
    SCOPED_TRACE(std::string(c.source) + (c.indexed ? " as palette" : ""));
    CImage src;
    if (c.indexed) {
      // A palette image: every pixel an index into a palette of distinct colours.
      ASSERT_TRUE(src.CreateNewImage(19, 15, 8, 0));
      ColorPalette p = src.Palette();
      // The low byte is 7 * i modulo 256, which differs for each i because 7 is odd, so no two
      // entries share a colour. Entry 1 is 0xFF010307.
      for (uint32_t i = 0; i < 256; ++i) p.Entries[i] = 0xFF000000u | (i * 0x010307u & 0xFFFFFFu);
      src.SetPalette(p);
      src.SetPixelFormat(PixelFormat8bppIndexed);
      // x * 15 + y takes each value from 0 to 284 once, and 256 to 284 wrap to 0 to 28, so all 256
      // palette entries are used.
      for (int32_t y = 0; y < 15; ++y)
        for (int32_t x = 0; x < 19; ++x) src.Pointer()[y * src.Stride() + x] = uint8_t(x * 15 + y);
    } else {
      ASSERT_TRUE(Load(Fixture(c.source), src));
    }
    const std::string path = TempPath("out.sct");
    ASSERT_TRUE(SctParser().SavePictureToFile(path, src));
    CImage back;
    ASSERT_TRUE(Load(path, back));
    // The palette is not kept: the indexes are written as the colours they stand for, so the file
    // reads back as 24-bit.
    EXPECT_EQ(back.PixelFormat(), c.indexed ? PixelFormat24bppRGB : src.PixelFormat());
    EXPECT_EQ(MaxChannelDifference(ImageRgba(back), ImageRgba(src), false), 0);
    EXPECT_TRUE(ToolMatches(path, ImageRgba(src), false));
  }
}

TEST(SctWriter, RefusesOtherFormatsAndKeepsTheOldFile) {
  const std::string path = Save({'o', 'l', 'd'}, "keep.sct");
  for (int32_t bits : {1, 4, 16, 32}) {
    CImage img;
    ASSERT_TRUE(img.CreateNewImage(2, 2, bits, 0));
    EXPECT_FALSE(SctParser().SavePictureToFile(path, img));
    EXPECT_EQ(ReadBytes(path), Bytes({'o', 'l', 'd'}));
  }
  CImage grey;
  ASSERT_TRUE(grey.CreateNewImage(2, 2, 8, 0));
  EXPECT_FALSE(SctParser().SavePictureToFile(TempPath("missing/folder/x.sct"), grey));
}

TEST(SctReader, SurvivesDamagedFiles) {
  // The fixed seed repeats the same damage on each run, so a failing case can be reproduced.
  std::mt19937 rnd(14);
  const char* const counts[] = {"+00000000000", "+02147483647", "-00000000001", "+00000065536", "+00000000001",
                                "+0000000001x", "+00000000020", "            "};
  int loaded = 0;
  for (const char* fixture : {"sct/grey.sct", "sct/rgb.sct", "sct/cmyk.sct"}) {
    const Bytes good = ReadBytes(Fixture(fixture));
    for (int n = 0; n < 900; ++n) {
      Bytes b = good;
      switch (rnd() % 4) {
        case 0: b.resize(rnd() % good.size()); break;
        case 1:
          // One to four bit flips, kept to offsets 1024 to 1087, where the separations, mask,
          // sizes and counts lie.
          for (int k = 1 + int(rnd() % 4); k > 0; --k) b[1024 + rnd() % 64] ^= uint8_t(1u << (rnd() % 8));
          break;
        case 2: {
          const std::string count = counts[rnd() % 8];
          // Every string in the table is 12 characters long, so it replaces exactly one count
          // field and leaves its neighbour alone.
          std::copy(count.begin(), count.end(), b.begin() + (rnd() % 2 ? 1056 : 1068));
          break;
        }
        default: b[1025] = uint8_t(rnd() % 6), b[1027] = uint8_t(rnd() % 17);
      }
      ASSERT_NO_FATAL_FAILURE(LoadDamagedCopy(b, TempPath("sct_mutant"), Load, 1, loaded));
    }
  }
  // Damaged layouts leave messages in the shared recorder; dropping them keeps them out of later
  // tests.
  test::MessageBoxes().Clear();
  // Without this, a reader that refused everything would pass.
  EXPECT_GT(loaded, 0);
}

TEST(SctReader, TheLoadDispatchFindsIt) {
  for (const char* file : {"sct/grey.sct", "sct/cmyk.sct"}) {
    CImage img;
    ASSERT_TRUE(img.LoadPictureFromFile(Fixture(file))) << file;
    EXPECT_EQ(img.RawImageFormat(), ImageFormatSct) << file;
  }
}
