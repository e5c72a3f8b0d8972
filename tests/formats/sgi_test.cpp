#include <gtest/gtest.h>

#include <random>
#include <string>

#include "format_test_support.h"
#include "formats/image_format.h"
#include "formats/sgi_parser.h"
#include "image/cimage.h"
#include "pnm_tool_decode.h"

using namespace formats_test;

namespace {

bool Load(const std::string& path, CImage& img) { return SgiParser().LoadPictureFromFile(path, img); }

Bytes Encode(const Bytes& row) {
  std::vector<uint8_t> out;
  SgiParser::EncodeRow(row.data(), row.size(), out);
  return out;
}

// A 512-byte header made here, for the variants no tool writes.
Bytes MakeHeader(uint8_t storage, uint8_t bytes, uint16_t dimension, uint16_t w, uint16_t h, uint16_t z) {
  Bytes b(512, 0);
  PutU16BE(b, 0, 474);
  b[2] = storage;
  b[3] = bytes;
  PutU16BE(b, 4, dimension);
  PutU16BE(b, 6, w);
  PutU16BE(b, 8, h);
  PutU16BE(b, 10, z);
  return b;
}

std::string Save(const Bytes& b, const std::string& name = "made.sgi") { return WriteTemp(b, name); }

}  // namespace

TEST(SgiReader, FixturesMatchTheTools) {
  struct Case {
    const char* file;
    int32_t pixelFormat;
    bool rle;
    int tolerance;  // 16-bit samples are narrowed by rounding
  };
  const Case cases[] = {
      {"rgb.sgi", PixelFormat24bppRGB, false, 0},   {"rgb_rle.sgi", PixelFormat24bppRGB, true, 0},
      {"grey.sgi", PixelFormat8bppGray, false, 0},  {"grey_rle.sgi", PixelFormat8bppGray, true, 0},
      {"rgba.sgi", PixelFormat32bppARGB, false, 0}, {"rgba_rle.sgi", PixelFormat32bppARGB, true, 0},
      {"rgb16.sgi", PixelFormat24bppRGB, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string name = std::string("sgi/") + c.file;
    CImage img;
    ASSERT_TRUE(Load(Fixture(name), img));
    EXPECT_EQ(img.Width(), 7);
    EXPECT_EQ(img.Height(), 5);
    EXPECT_EQ(img.PixelFormat(), c.pixelFormat);
    EXPECT_EQ(img.RawPixelFormat(), c.pixelFormat);
    EXPECT_EQ(img.RawImageFormat(), ImageFormatSgi);
    EXPECT_EQ(img.RleCompress(), c.rle);
    const bool alpha = c.pixelFormat == PixelFormat32bppARGB;
    EXPECT_LE(MaxChannelDifference(ImageRgba(img), ReadBytes(Fixture(name + ".rgba")), alpha), c.tolerance);
  }
}

TEST(SgiReader, HeaderChecksAndChannelCounts) {
  CImage img;
  // Refused heads: storage 2, 3 bytes per sample, dimension 0 or 4, width 0.
  for (const Bytes& head : {MakeHeader(2, 1, 2, 1, 1, 1), MakeHeader(0, 3, 2, 1, 1, 1), MakeHeader(0, 1, 0, 1, 1, 1),
                            MakeHeader(0, 1, 4, 1, 1, 1), MakeHeader(0, 1, 2, 0, 1, 1)}) {
    Bytes b = head;
    b.resize(600, 1);
    EXPECT_FALSE(Load(Save(b), img));
  }
  // Five channels make no image and are refused, not reported as loaded.
  Bytes five = MakeHeader(0, 1, 3, 1, 1, 5);
  five.resize(600, 1);
  EXPECT_FALSE(Load(Save(five), img));
  // Two channels are grey and alpha.
  Bytes two = MakeHeader(0, 1, 3, 1, 1, 2);
  two.push_back(90);
  two.push_back(40);
  ASSERT_TRUE(Load(Save(two), img));
  EXPECT_EQ(img.PixelFormat(), PixelFormat32bppARGB);
  EXPECT_EQ(ImageRgba(img), Bytes({90, 90, 90, 40}));
  // Two-byte samples in run-length rows: counts and values are 16-bit units.
  Bytes wide = MakeHeader(1, 2, 2, 3, 1, 1);
  wide.resize(520, 0);
  PutU32BE(wide, 512, 520);
  PutU32BE(wide, 516, 10);
  for (uint8_t v : {0, 0x82, 0xFF, 0xFF, 0, 0, 0, 1, 0x80, 0x00}) wide.push_back(v);
  ASSERT_TRUE(Load(Save(wide), img));
  EXPECT_EQ(img.Pointer()[0], 255);
  EXPECT_EQ(img.Pointer()[1], 0);
  EXPECT_EQ(img.Pointer()[2], 128);
}

TEST(SgiReader, RefusesDamagedOrOversizedFiles) {
  CImage img;
  // 65535 x 65535 x 4 verbatim samples in a short file, and row tables past the end.
  Bytes huge = MakeHeader(0, 1, 3, 0xFFFF, 0xFFFF, 4);
  huge.resize(1000, 0);
  EXPECT_FALSE(Load(Save(huge), img));
  Bytes tables = MakeHeader(1, 1, 3, 0xFFFF, 0xFFFF, 4);
  tables.resize(4096, 0);
  EXPECT_FALSE(Load(Save(tables), img));
  // A row whose start lies outside the file stays empty; a long run is cut at the row.
  Bytes rle = MakeHeader(1, 1, 3, 4, 2, 1);
  rle.resize(528, 0);
  PutU32BE(rle, 512, 528);
  PutU32BE(rle, 516, 0x7FFFFFFF);
  PutU32BE(rle, 520, 100);
  PutU32BE(rle, 524, 0xFFFFFFFF);
  for (uint8_t v : {127, 7, 127, 7}) rle.push_back(v);
  ASSERT_TRUE(Load(Save(rle), img));
  EXPECT_EQ(ImageRgba(img)[0], 0);  // top row: the second in the file, outside it
  EXPECT_EQ(ImageRgba(img)[4 * 4], 7);
  EXPECT_EQ(ImageRgba(img)[4 * 7], 7);
}

TEST(SgiRowEncoder, PacksLiteralsAndRuns) {
  const Bytes ten = {11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
  EXPECT_EQ(Encode(ten), Bytes({136, 11, 12, 13, 14, 15, 16, 17, 18, 1, 19, 1, 20}));
  Bytes runs = {126, 5, 74, 5};
  EXPECT_EQ(Encode(Bytes(200, 5)), runs);
  EXPECT_EQ(Encode({1, 2, 3, 3, 3, 3, 4}), Bytes({130, 1, 2, 4, 3, 1, 4}));
  EXPECT_EQ(Encode({8, 9}), Bytes({1, 8, 1, 9}));
  EXPECT_EQ(Encode({8, 8}), Bytes({2, 8}));
  // Literal stretches longer than 127 are split.
  Bytes ramp;
  for (int i = 0; i < 300; ++i) ramp.push_back(uint8_t(i % 2 ? i : 255 - i));
  const Bytes code = Encode(ramp);
  ASSERT_GT(code.size(), 129u);
  EXPECT_EQ(code[0], 255);
  EXPECT_EQ(code[128], 255);
}

TEST(SgiWriter, EveryFormatReadsBackHereAndInTheTools) {
  for (const char* source : {"rgb.sgi", "grey.sgi", "rgba.sgi"}) {
    CImage src;
    ASSERT_TRUE(Load(Fixture(std::string("sgi/") + source), src));
    const bool alpha = src.PixelFormat() == PixelFormat32bppARGB;
    for (bool compress : {false, true}) {
      SCOPED_TRACE(std::string(source) + (compress ? " encoded" : " verbatim"));
      const std::string path = TempPath(std::string("out_") + source);
      src.SetRawImageFormat(0);
      ASSERT_TRUE(SgiParser().SavePictureToFile(path, src, compress));
      EXPECT_EQ(src.RawImageFormat(), ImageFormatSgi);
      CImage back;
      ASSERT_TRUE(Load(path, back));
      EXPECT_EQ(back.PixelFormat(), src.PixelFormat());
      EXPECT_EQ(back.RleCompress(), compress);
      EXPECT_EQ(MaxChannelDifference(ImageRgba(back), ImageRgba(src), alpha), 0);
      EXPECT_TRUE(ToolMatches(path, ImageRgba(src), alpha));
      if (!alpha) {
        EXPECT_TRUE(NetpbmMatches("sgitopnm", path, ImageRgba(src)));
      }
    }
  }
}

TEST(SgiWriter, HeaderRangeAndClosedRows) {
  CImage img;
  ASSERT_TRUE(img.CreateNewImage(3, 2, 8, 0));
  const std::string path = TempPath("head.sgi");
  ASSERT_TRUE(SgiParser().SavePictureToFile(path, img, true));
  const Bytes b = ReadBytes(path);
  ASSERT_GT(b.size(), 528u);
  EXPECT_EQ(U32At(b, 12), 0u);                      // minimum 0
  EXPECT_EQ(Bytes(b.begin() + 16, b.begin() + 20), Bytes({0, 0, 0, 255}));  // maximum 255
  // Each row: one run of three zeros, then the closing 0.
  EXPECT_EQ(Bytes(b.begin() + 520, b.begin() + 528), Bytes({0, 0, 0, 3, 0, 0, 0, 3}));
  EXPECT_EQ(Bytes(b.begin() + 528, b.end()), Bytes({3, 0, 0, 3, 0, 0}));
  // Formats without SGI planes are refused, and the old file stays.
  CImage indexed;
  ASSERT_TRUE(indexed.CreateNewImage(2, 2, 4, 0));
  const std::string keep = Save({'o', 'l', 'd'}, "keep.sgi");
  EXPECT_FALSE(SgiParser().SavePictureToFile(keep, indexed, false));
  EXPECT_EQ(ReadBytes(keep), Bytes({'o', 'l', 'd'}));
}

TEST(SgiReader, SurvivesDamagedFiles) {
  std::mt19937 rnd(15);
  const uint32_t extremes[] = {0, 1, 2, 3, 4, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu, 0x10000, 0xFFFF, 512};
  int loaded = 0;
  for (const char* fixture : {"sgi/rgb.sgi", "sgi/rgba_rle.sgi", "sgi/grey_rle.sgi", "sgi/rgb16.sgi"}) {
    const Bytes good = ReadBytes(Fixture(fixture));
    for (int n = 0; n < 800; ++n) {
      Bytes b = good;
      switch (rnd() % 4) {
        case 0: b.resize(rnd() % good.size()); break;
        case 1:
          for (int k = 1 + int(rnd() % 4); k > 0; --k) b[rnd() % b.size()] ^= uint8_t(1u << (rnd() % 8));
          break;
        case 2: PutU16BE(b, 2 * (1 + rnd() % 5), uint16_t(extremes[rnd() % 11])); break;
        default: {
          const size_t at = 512 + 4 * (rnd() % 30);  // the row tables
          if (at + 4 <= b.size()) PutU32BE(b, at, extremes[rnd() % 11]);
        }
      }
      ASSERT_NO_FATAL_FAILURE(LoadDamagedCopy(b, TempPath("sgi_mutant" + std::to_string(n)), Load, 8192, loaded));
    }
  }
  EXPECT_GT(loaded, 0);
}

// Rows that all point at one encoded run stand for no more samples than their bytes,
// counted once, and their 8-byte table entries could give (127 for every two bytes):
// past 4 M pixels they must stand for half of the picture. 2100 x 2000 grey, one value:
// each row encodes in 35 bytes, so rows of their own give 4.4 M samples from their
// bytes (loads), while 2000 rows sharing the first row's bytes give 17 x 127 + 2000 x
// 508 = 1.02 M (refused).
TEST(SgiReader, RowsSharingOneRunMustStandForHalfThePicture) {
  CImage img;
  ASSERT_TRUE(img.CreateNewImage(2100, 2000, 8, 0));
  img.FillSolidColor(7);
  const std::string own = TempPath("own_rows.sgi");
  ASSERT_TRUE(SgiParser().SavePictureToFile(own, img, true));
  Bytes file = ReadBytes(own);
  const uint32_t first = U32BEAt(file, 512);
  const uint32_t length = U32BEAt(file, 512 + 4 * 2000);
  ASSERT_EQ(length, 35u);
  CImage back;
  ASSERT_TRUE(Load(own, back));
  EXPECT_EQ(back.Pointer()[int64_t(1999) * back.Stride() + 2099], 7);

  for (uint32_t r = 1; r < 2000; ++r) PutU32BE(file, 512 + 4 * size_t(r), first);
  CImage shared;
  EXPECT_FALSE(Load(Save(file, "shared_rows.sgi"), shared));
  EXPECT_EQ(shared.Handle(), 0u);
}
