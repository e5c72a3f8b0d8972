/*
 * Checks RasParser and RasRunLength against fixtures, hand-built rasters and outside tools.
 * MakeRaster builds a header and data in memory, Save puts them in a temporary file, and Load
 * reads that into a CImage. The writer tests go the other way, saving an image, inspecting the
 * header bytes and loading the file again. The reader must also refuse sizes the file cannot back
 * up, and it is run on randomly damaged copies.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "format_test_support.h"
#include "formats/image_format.h"
#include "formats/ras_parser.h"
#include "formats/ras_run_length.h"
#include "image/cimage.h"
#include "pnm_tool_decode.h"

using namespace formats_test;

namespace {

bool Load(const std::string& path, CImage& img) { return RasParser().LoadPictureFromFile(path, img); }

// A header and data made here, for the variants no tool writes.
Bytes MakeRaster(uint32_t width, uint32_t height, uint32_t depth, uint32_t type, const Bytes& data) {
  // The header is eight big-endian words. The last two, at 24 and 28, describe the colour map and
  // stay 0, meaning no map, unless a test overwrites them afterwards.
  Bytes b(32, 0);
  PutU32BE(b, 0, 0x59A66A95);
  PutU32BE(b, 4, width);
  PutU32BE(b, 8, height);
  PutU32BE(b, 12, depth);
  // The length is the true size of the data, so a test that wants a false claim makes it through
  // the width and height.
  PutU32BE(b, 16, uint32_t(data.size()));
  PutU32BE(b, 20, type);
  for (uint8_t v : data) b.push_back(v);
  return b;
}

std::string Save(const Bytes& b, const std::string& name = "made.ras") { return WriteTemp(b, name); }

}  // namespace

TEST(RasReader, FixturesMatchTheTools) {
  struct Case {
    const char* file;
    int32_t pixelFormat;
    bool rle;
    bool alpha;
  };
  const Case cases[] = {
      {"rgb24.ras", PixelFormat24bppRGB, false, false},     // standard: blue, green, red
      {"rgb24_rgb.ras", PixelFormat24bppRGB, false, false},  // type 3: red, green, blue
      {"pal8.ras", PixelFormat8bppIndexed, false, false},
      {"pal8_netpbm.ras", PixelFormat8bppIndexed, false, false},
      {"grey8.ras", PixelFormat8bppGray, false, false},
      {"mono.ras", PixelFormat1bppIndexed, false, false},
      {"argb32.ras", PixelFormat32bppARGB, false, true},
      {"runs_rle.ras", PixelFormat8bppIndexed, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string name = std::string("ras/") + c.file;
    CImage img;
    ASSERT_TRUE(Load(Fixture(name), img));
    EXPECT_EQ(img.Width(), 19);
    EXPECT_EQ(img.Height(), 15);
    EXPECT_EQ(img.PixelFormat(), c.pixelFormat);
    EXPECT_EQ(img.RawPixelFormat(), c.pixelFormat);
    EXPECT_EQ(img.RawImageFormat(), ImageFormatRas);
    EXPECT_EQ(img.RleCompress(), c.rle);
    // No difference is tolerated. Alpha is compared only for the 32-bit fixture.
    EXPECT_EQ(MaxChannelDifference(ImageRgba(img), ReadBytes(Fixture(name + ".rgba")), c.alpha), 0);
  }
}

TEST(RasReader, TypesMapsAndBitmaps) {
  // Types 0, 1, 4 and 5 are plain data (blue, green, red), 3 is red, green, blue, 2 is
  // encoded, and 6 is refused.
  const Bytes pixel = {10, 20, 30, 0};
  // The fourth byte of the pixel is row padding: three bytes are rounded up to four.
  for (uint32_t type : {0u, 1u, 4u, 5u, 3u}) {
    SCOPED_TRACE(type);
    CImage img;
    ASSERT_TRUE(Load(Save(MakeRaster(1, 1, 24, type, pixel)), img));
    // The image keeps blue first in memory. Plain types therefore keep 10 in front, while type 3
    // stores red first and its 10 has to move to index 2.
    EXPECT_EQ(img.Pointer()[0], type == 3 ? 30 : 10);
    EXPECT_EQ(img.Pointer()[2], type == 3 ? 10 : 30);
    EXPECT_FALSE(img.RleCompress());
  }
  CImage img;
  EXPECT_FALSE(Load(Save(MakeRaster(1, 1, 24, 6, pixel)), img));
  EXPECT_FALSE(Load(Save(MakeRaster(1, 1, 16, 1, pixel)), img));
  // 8 bits without a map: the grey ramp.
  ASSERT_TRUE(Load(Save(MakeRaster(2, 1, 8, 1, {7, 200})), img));
  EXPECT_EQ(img.PixelFormat(), PixelFormat8bppGray);
  EXPECT_EQ(img.Palette().Count, 256u);
  // 1 bit, all bits set, no map: all black; rows of 8 pixels are padded to 2 bytes.
  ASSERT_TRUE(Load(Save(MakeRaster(8, 2, 1, 1, {0xFF, 0, 0xFF, 0})), img));
  for (uint8_t v : ImageRgba(img)) EXPECT_TRUE(v == 0 || v == 255);
  EXPECT_EQ(ImageRgba(img)[0], 0);
  // This is pixel 15, the last of the second row, whose byte is at offset 2. A reader that ignored
  // the padding would take the 0 at offset 1 and show white.
  EXPECT_EQ(ImageRgba(img)[4 * 15], 0);
}

TEST(RasReader, RefusesDamagedOrOversizedFiles) {
  CImage img;
  // Claims far more pixels than the data holds, plainly and encoded.
  EXPECT_FALSE(Load(Save(MakeRaster(100000, 100000, 24, 1, {1, 2, 3})), img));
  // Encoded data may rightly be shorter than the picture, since three bytes can stand for 256, so
  // this claim has to be judged by a looser limit than the plain one.
  EXPECT_FALSE(Load(Save(MakeRaster(100000, 100000, 32, 2, {128, 255, 1})), img));
  // This width becomes negative when held in a signed 32-bit integer.
  EXPECT_FALSE(Load(Save(MakeRaster(0x80000000u, 1, 8, 1, {1, 2})), img));
  // Row bytes times rows beyond 64 bits: the size check itself must not overflow.
  EXPECT_FALSE(Load(Save(MakeRaster(0x7FFFFFFF, 0x7FFFFFFF, 32, 1, {1, 2, 3, 4})), img));
  // Row bytes times rows come to nearly 2^64 here and to about 3 * 2^62 in the 24-bit case below,
  // both past the largest signed 64-bit value.
  EXPECT_FALSE(Load(Save(MakeRaster(0x7FFFFFFF, 0x7FFFFFFF, 32, 2, {128, 255, 1})), img));
  EXPECT_FALSE(Load(Save(MakeRaster(0x7FFFFFFF, 0x7FFFFFFF, 24, 2, {128, 255, 1})), img));
  // The six loads above share this image, and none of them may leave a picture in it.
  EXPECT_EQ(img.Handle(), 0u);
  // A colour map longer than the file, and a 24-bit map of 2^24 entries.
  Bytes b = MakeRaster(2, 1, 8, 1, {1, 2});
  PutU32BE(b, 24, 1);
  // The map claims almost 2 GiB in a file of 34 bytes.
  PutU32BE(b, 28, 0x7FFFFFFF);
  EXPECT_FALSE(Load(Save(b), img));
  Bytes deep = MakeRaster(1, 1, 24, 1, Bytes(3 * 1024, 9));
  PutU32BE(deep, 24, 1);
  // The map takes 3060 of the 3072 bytes, or 1020 entries of three bytes. The 12 bytes left are
  // more than the 4 that one padded pixel needs, so the load must succeed.
  PutU32BE(deep, 28, 3 * 1020);
  EXPECT_TRUE(Load(Save(deep), img));
  EXPECT_EQ(img.Pointer()[0], 9);
}

TEST(RasRunLength, EncodesTheFormatsRuns) {
  const Bytes same(300, 7);
  // A run is 128, the count less one, and the value. 300 sevens split into 256 and 44, giving the
  // counts 255 and 43.
  EXPECT_EQ(RasRunLength::Encode(same.data(), same.size()), Bytes({128, 255, 7, 128, 43, 7}));
  const Bytes two = {128, 128}, one = {128}, pair = {5, 5, 6};
  EXPECT_EQ(RasRunLength::Encode(two.data(), two.size()), Bytes({128, 1, 128}));
  // A lone 128 would look like the start of a run, so it is written as 128, 0.
  EXPECT_EQ(RasRunLength::Encode(one.data(), one.size()), Bytes({128, 0}));
  // Two equal bytes stay as they are, because a run code takes three.
  EXPECT_EQ(RasRunLength::Encode(pair.data(), pair.size()), Bytes({5, 5, 6}));
  // Decoding stops at the end of the output and of the input.
  const Bytes code = {128, 255, 7, 128, 0, 128};
  Bytes out(10, 0);
  // The first run alone would give 256 bytes, but only ten fit.
  EXPECT_EQ(RasRunLength::Decode(code.data(), code.size(), out.data(), out.size()), 10u);
  EXPECT_EQ(out, Bytes(10, 7));
  Bytes big(300, 0);
  // The run gives 256 bytes and the pair 128, 0 one more. The last 128 has no count after it and
  // adds nothing.
  EXPECT_EQ(RasRunLength::Decode(code.data(), code.size(), big.data(), big.size()), 257u);
}

TEST(RasWriter, EveryDepthReadsBackHereAndInTheTools) {
  const char* sources[] = {"rgb24.ras", "pal8.ras", "grey8.ras", "mono.ras", "argb32.ras"};
  for (const char* source : sources) {
    CImage src;
    ASSERT_TRUE(Load(Fixture(std::string("ras/") + source), src));
    const bool alpha = src.PixelFormat() == PixelFormat32bppARGB;
    for (bool compress : {false, true}) {
      SCOPED_TRACE(std::string(source) + (compress ? " encoded" : " plain"));
      const std::string path = TempPath(std::string("out_") + source);
      // The load left the format set, so it is cleared to show that the save sets it again.
      src.SetRawImageFormat(0);
      ASSERT_TRUE(RasParser().SavePictureToFile(path, src, compress));
      EXPECT_EQ(src.RawImageFormat(), ImageFormatRas);
      const Bytes file = ReadBytes(path);
      ASSERT_GE(file.size(), 32u);
      // The length field always holds the data's size.
      const uint32_t mapLength = uint32_t(file[28]) << 24 | file[29] << 16 | file[30] << 8 | file[31];
      const uint32_t length = uint32_t(file[16]) << 24 | file[17] << 16 | file[18] << 8 | file[19];
      // The file is the 32-byte header, the map and the data, so for an encoded file the field
      // must hold the encoded size, not the size of the unpacked rows.
      EXPECT_EQ(length, file.size() - 32 - mapLength);
      CImage back;
      ASSERT_TRUE(Load(path, back));
      EXPECT_EQ(back.PixelFormat(), src.PixelFormat());
      EXPECT_EQ(back.RleCompress(), compress);
      EXPECT_EQ(MaxChannelDifference(ImageRgba(back), ImageRgba(src), alpha), 0);
      // This passes without comparing anything when the tools are not installed.
      EXPECT_TRUE(NetpbmMatches("rasttopnm", path, ImageRgba(src)));
      // Encoded files are left to the netpbm converter and the reload above.
      if (!compress) {
        EXPECT_TRUE(ToolMatches(path, ImageRgba(src), alpha));
      }
    }
  }
}

TEST(RasWriter, RowsArePaddedToWholeUnits) {
  struct Case {
    int32_t width, bits;
    size_t rowBytes;
  };
  // Rows are rounded up to an even number of bytes: 1 becomes 2, 9 becomes 10, 12 stays and 5
  // becomes 6.
  for (const Case c : {Case{8, 1, 2}, Case{3, 24, 10}, Case{3, 32, 12}, Case{5, 8, 6}}) {
    SCOPED_TRACE(c.bits);
    CImage img;
    ASSERT_TRUE(img.CreateNewImage(c.width, 3, c.bits, 0));
    const std::string path = TempPath("rows.ras");
    ASSERT_TRUE(RasParser().SavePictureToFile(path, img, false));
    const Bytes b = ReadBytes(path);
    const uint32_t mapLength = uint32_t(b[28]) << 24 | b[29] << 16 | b[30] << 8 | b[31];
    // The map is subtracted so that the count holds whether or not the writer adds one.
    EXPECT_EQ(b.size() - 32 - mapLength, 3 * c.rowBytes);
  }
}

TEST(RasWriter, RefusesOtherDepthsAndKeepsTheOldFile) {
  CImage img;
  ASSERT_TRUE(img.CreateNewImage(2, 2, 4, 0));
  const std::string path = Save({'o', 'l', 'd'}, "keep.ras");
  // The 4-bit image must be refused before the existing file is touched.
  EXPECT_FALSE(RasParser().SavePictureToFile(path, img, false));
  EXPECT_EQ(ReadBytes(path), Bytes({'o', 'l', 'd'}));
}

TEST(RasReader, SurvivesDamagedFiles) {
  std::mt19937 rnd(16);
  const uint32_t extremes[] = {0, 1, 2, 3, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu, 0x10000, 255, 768};
  int loaded = 0;
  for (const char* fixture : {"ras/rgb24.ras", "ras/pal8.ras", "ras/runs_rle.ras", "ras/argb32.ras"}) {
    const Bytes good = ReadBytes(Fixture(fixture));
    for (int n = 0; n < 800; ++n) {
      Bytes b = good;
      switch (rnd() % 3) {
        case 0: b.resize(rnd() % good.size()); break;
        case 1:
          for (int k = 1 + int(rnd() % 4); k > 0; --k) b[rnd() % b.size()] ^= uint8_t(1u << (rnd() % 8));
          break;
        // The word is one of 1 to 7, at offsets 4 to 28. Word 0 is left alone so that the damage
        // reaches the code behind the signature check.
        default: PutU32BE(b, 4 * (1 + rnd() % 7), extremes[rnd() % (sizeof extremes / sizeof extremes[0])]);
      }
      // A fatal failure inside the helper ends the test here instead of going on to the next copy.
      ASSERT_NO_FATAL_FAILURE(LoadDamagedCopy(b, TempPath("ras_mutant" + std::to_string(n)), Load, 688, loaded));
    }
  }
  // At least one copy has to load, or the damage would have exercised nothing but refusals.
  EXPECT_GT(loaded, 0);
}
