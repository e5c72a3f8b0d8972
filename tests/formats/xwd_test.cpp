/*
 * Checks XWD window dumps in both directions. Headers composed byte by byte reach mask, byte-order
 * and size combinations that the fixtures lack, and the same composed dumps, altered in one field,
 * show what the reader must refuse. Saved pictures are read back here and by outside tools, and
 * their header fields are read straight from the bytes. A last test feeds the reader thousands of
 * damaged copies.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "format_test_support.h"
#include "formats/image_format.h"
#include "formats/xwd_parser.h"
#include "image/cimage.h"
#include "pnm_tool_decode.h"

using namespace formats_test;

namespace {

// Gives the parser's load the form of a plain function, which the damage test passes on as an
// argument.
bool Load(const std::string& path, CImage& img) { return XwdParser().LoadPictureFromFile(path, img); }

// A true-colour dump made here: header of `headerSize` bytes, no map, then `data`.
Bytes MakeDump(uint32_t headerSize, uint32_t width, uint32_t height, uint32_t bpp, uint32_t order, uint32_t stride,
               const std::vector<uint32_t>& masks, const Bytes& data) {
  // Fields not set below stay zero, including the colour map counts at 72 and 76, so the pixels
  // follow the header directly. A headerSize above 100 adds zero bytes between the two; it must be
  // at least 68 for three masks to fit.
  Bytes b(headerSize, 0);
  // Header fields are big-endian whatever `order` says; `order` concerns only the bytes of a
  // pixel.
  PutU32BE(b, 0, headerSize);
  PutU32BE(b, 4, 7);
  PutU32BE(b, 8, 2);
  // A 32-bit pixel carries 24 bits of colour, so its depth differs from its size.
  PutU32BE(b, 12, bpp == 32 ? 24 : bpp);
  PutU32BE(b, 16, width);
  PutU32BE(b, 20, height);
  PutU32BE(b, 28, order);
  PutU32BE(b, 44, bpp);
  PutU32BE(b, 48, stride);
  PutU32BE(b, 52, 4);
  for (size_t i = 0; i < masks.size(); ++i) PutU32BE(b, 56 + 4 * i, masks[i]);
  for (uint8_t v : data) b.push_back(v);
  return b;
}

std::string Save(const Bytes& b, const std::string& name = "made.xwd") { return WriteTemp(b, name); }

}  // namespace

TEST(XwdReader, FixturesMatchTheTools) {
  struct Case {
    const char* file;
    int32_t pixelFormat;
    int tolerance;  // 16-bit map components: the high byte here, the tool divides by 257
  };
  const Case cases[] = {
      {"rgb_netpbm.xwd", PixelFormat24bppRGB, 0},     // header 128 with the name, 32 bits, a direct-colour map
      {"rgb_im.xwd", PixelFormat24bppRGB, 0},         // header 101, 24 bits
      {"pal8_netpbm.xwd", PixelFormat8bppIndexed, 0},  // 35 of 256 entries filled
      {"pal8_im.xwd", PixelFormat8bppIndexed, 1},
      {"grey_netpbm.xwd", PixelFormat8bppGray, 0},
      {"grey_im.xwd", PixelFormat24bppRGB, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string name = std::string("xwd/") + c.file;
    CImage img;
    ASSERT_TRUE(Load(Fixture(name), img));
    EXPECT_EQ(img.Width(), 7);
    EXPECT_EQ(img.Height(), 5);
    EXPECT_EQ(img.PixelFormat(), c.pixelFormat);
    EXPECT_EQ(img.RawPixelFormat(), c.pixelFormat);
    EXPECT_EQ(img.RawImageFormat(), ImageFormatXwd);
    // Tolerance 1 is allowed for one fixture alone; the others must match the tool's pixels
    // exactly.
    EXPECT_LE(MaxChannelDifference(ImageRgba(img), ReadBytes(Fixture(name + ".rgba")), false), c.tolerance);
  }
}

TEST(XwdReader, MasksByteOrdersAndHeaderSizes) {
  struct Case {
    uint32_t headerSize, bpp, order;
    std::vector<uint32_t> masks;
    Bytes pixel;
  };
  // Red 10, green 20, blue 30 in every layout.
  const Case cases[] = {
      {100, 24, 0, {0xFF0000, 0xFF00, 0xFF}, {30, 20, 10, 0}},
      {107, 24, 1, {0xFF0000, 0xFF00, 0xFF}, {10, 20, 30, 0}},
      {104, 32, 0, {0xFF, 0xFF00, 0xFF0000}, {10, 20, 30, 0}},  // red and blue masks swapped
      {100, 32, 1, {0, 0, 0}, {0, 10, 20, 30}},                  // no masks: the defaults
      // Fields wider than 8 bits keep their top 8: 10 bits each.
      {100, 32, 1, {0x3FF00000, 0xFFC00, 0x3FF}, {0x02, 0x81, 0x40, 0x78}},
  };
  // Each pixel is put together in its byte order and then cut by the masks. In the last case the
  // big-endian value is 0x02814078, whose 10-bit fields are 40, 80 and 120; dropping two bits from
  // each leaves 10, 20 and 30. In the 24-bit cases the fourth byte is row padding.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.headerSize);
    CImage img;
    ASSERT_TRUE(Load(Save(MakeDump(c.headerSize, 1, 1, c.bpp, c.order, 4, c.masks, c.pixel)), img));
    EXPECT_EQ(ImageRgba(img), Bytes({10, 20, 30, 255}));
  }
  // 16 bits through 5-6-5 masks: full fields are white, empty ones black.
  CImage img;
  // Little-endian 00 F8 is 0xF800, a red field of 31. It has to widen to 255, not to the 248 that
  // shifting left by three would give.
  ASSERT_TRUE(Load(Save(MakeDump(100, 2, 1, 16, 0, 4, {0xF800, 0x07E0, 0x001F}, {0x00, 0xF8, 0x1F, 0x00})), img));
  EXPECT_EQ(ImageRgba(img), Bytes({255, 0, 0, 255, 0, 0, 255, 255}));
}

TEST(XwdReader, RefusesWhatItCannotShow) {
  CImage img;
  const std::vector<uint32_t> masks = {0xFF0000, 0xFF00, 0xFF};
  // Header longer than the file, rows shorter than their pixels, rows past the end.
  EXPECT_FALSE(Load(Save(MakeDump(100, 1, 1, 24, 0, 4, masks, {})), img));
  Bytes longHead = MakeDump(100, 1, 1, 24, 0, 4, masks, {1, 2, 3, 0});
  // The file has 104 bytes, so a header of 5000 would end far beyond it.
  PutU32BE(longHead, 0, 5000);
  EXPECT_FALSE(Load(Save(longHead), img));
  // Four pixels need 12 bytes but the stride says 4. The 16 data bytes would be enough, so the
  // stride alone is the reason to refuse.
  EXPECT_FALSE(Load(Save(MakeDump(100, 4, 1, 24, 0, 4, masks, Bytes(16, 0))), img));
  // The stride is right for the width here, but 100000 rows of 400000 bytes make 4e10, a size that
  // does not fit in 32 bits.
  EXPECT_FALSE(Load(Save(MakeDump(100, 100000, 100000, 32, 0, 400000, masks, Bytes(64, 0))), img));
  // A header below 100 bytes, a 1-bit dump and an XY-format dump.
  Bytes small = MakeDump(100, 1, 1, 24, 0, 4, masks, {1, 2, 3, 0});
  PutU32BE(small, 0, 99);
  EXPECT_FALSE(Load(Save(small), img));
  // Eight 1-bit pixels fit easily in the 4-byte row, which leaves the depth as the reason for
  // refusal.
  EXPECT_FALSE(Load(Save(MakeDump(100, 8, 1, 1, 0, 4, masks, Bytes(4, 0))), img));
  Bytes xy = MakeDump(100, 1, 1, 24, 0, 4, masks, {1, 2, 3, 0});
  PutU32BE(xy, 8, 1);
  EXPECT_FALSE(Load(Save(xy), img));
  // An 8-bit map of 2^31 entries, and one whose pixel values fit no layout.
  Bytes pal = ReadBytes(Fixture("xwd/pal8_im.xwd"));
  Bytes many = pal;
  // At 12 bytes an entry the map would take over 25 GB, more than a 32-bit product can express.
  PutU32BE(many, 72, 0x7FFFFFFF);
  PutU32BE(many, 76, 0x7FFFFFFF);
  EXPECT_FALSE(Load(Save(many), img));
  Bytes wrong = pal;
  // The map starts where the header ends, at the size held in the first field. Each entry begins
  // with its 4-byte pixel value, and 0x01000000 is far above the 255 an 8-bit pixel can reach.
  const uint32_t head = U32BEAt(pal, 0);
  for (uint32_t i = 0; i < 20; ++i) PutU32BE(wrong, head + 12 * i, 0x01000000);
  EXPECT_FALSE(Load(Save(wrong), img));
}

TEST(XwdWriter, EveryFormatReadsBackHereAndInTheTools) {
  struct Case {
    const char* source;
    uint32_t visualClass, depth;
  };
  for (const Case& c : {Case{"rgb_im.xwd", 4, 24}, Case{"grey_netpbm.xwd", 3, 8}, Case{"pal8_im.xwd", 3, 8}}) {
    SCOPED_TRACE(c.source);
    CImage src;
    ASSERT_TRUE(Load(Fixture(std::string("xwd/") + c.source), src));
    const std::string path = TempPath(std::string("out_") + c.source);
    // Loading already tagged the picture as XWD; clearing the tag lets the check after the save
    // prove that saving sets it.
    src.SetRawImageFormat(0);
    ASSERT_TRUE(XwdParser().SavePictureToFile(path, src));
    EXPECT_EQ(src.RawImageFormat(), ImageFormatXwd);
    const Bytes b = ReadBytes(path);
    // Stops the test before the header fields are read from a file too short to have them.
    ASSERT_GE(b.size(), 100u);
    EXPECT_EQ(U32BEAt(b, 52), c.visualClass);
    EXPECT_EQ(U32BEAt(b, 12), c.depth);
    CImage back;
    ASSERT_TRUE(Load(path, back));
    // Grey and indexed pictures are both written with class 3 and depth 8, so this checks that the
    // reader still tells them apart.
    EXPECT_EQ(back.PixelFormat(), src.PixelFormat());
    EXPECT_EQ(ImageRgba(back), ImageRgba(src));
    EXPECT_TRUE(ToolMatches(path, ImageRgba(src), false));
    EXPECT_TRUE(NetpbmMatches("xwdtopnm", path, ImageRgba(src)));
  }
}

TEST(XwdWriter, RowsArePaddedToFourBytes) {
  for (int32_t bits : {24, 8}) {
    CImage img;
    ASSERT_TRUE(img.CreateNewImage(5, 2, bits, 0));
    const std::string path = TempPath("rows.xwd");
    ASSERT_TRUE(XwdParser().SavePictureToFile(path, img));
    const Bytes b = ReadBytes(path);
    // Five pixels take 15 bytes at 24 bits and 5 at 8 bits, rounded up to 16 and 8.
    const uint32_t stride = bits == 24 ? 16 : 8;
    EXPECT_EQ(U32BEAt(b, 48), stride);
    // The size is the 100-byte header, 12 bytes for each map entry counted at offset 76, and two
    // padded rows; anything extra in the file would break the sum.
    EXPECT_EQ(b.size(), 100 + U32BEAt(b, 76) * 12 + 2 * stride);
  }
  CImage alpha;
  ASSERT_TRUE(alpha.CreateNewImage(2, 2, 32, 0));
  const std::string keep = Save({'o', 'l', 'd'}, "keep.xwd");
  // The reader takes 32-bit dumps but turns them into 24-bit pictures; a 32-bit picture is not
  // written at all, and the file already at that path keeps its bytes.
  EXPECT_FALSE(XwdParser().SavePictureToFile(keep, alpha));
  EXPECT_EQ(ReadBytes(keep), Bytes({'o', 'l', 'd'}));
}

TEST(XwdReader, SurvivesDamagedFiles) {
  // The fixed seed gives the same damage on every run of one build, so a failing copy can be made
  // again.
  std::mt19937 rnd(21);
  const uint32_t extremes[] = {0, 1, 7, 8, 16, 24, 32, 100, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu, 0xFFFF};
  int loaded = 0;
  for (const char* fixture : {"xwd/rgb_netpbm.xwd", "xwd/pal8_im.xwd", "xwd/rgb_im.xwd"}) {
    const Bytes good = ReadBytes(Fixture(fixture));
    for (int n = 0; n < 1000; ++n) {
      Bytes b = good;
      switch (rnd() % 3) {
        // The remainder is below the full size, so this always cuts something off and may leave an
        // empty file.
        case 0: b.resize(rnd() % good.size()); break;
        case 1:
          for (int k = 1 + int(rnd() % 4); k > 0; --k) b[rnd() % b.size()] ^= uint8_t(1u << (rnd() % 8));
          break;
        // Offsets 0 to 96 in steps of 4 cover all 25 words of the basic header. The 12 must stay
        // equal to the number of extremes when values are added.
        default: PutU32BE(b, 4 * (rnd() % 25), extremes[rnd() % 12]);
      }
      ASSERT_NO_FATAL_FAILURE(LoadDamagedCopy(b, TempPath("xwd_mutant" + std::to_string(n)), Load, 1, loaded));
    }
  }
  // If every damaged copy were turned away, the loop would say nothing about pictures that do
  // load, so at least one has to.
  EXPECT_GT(loaded, 0);
}
