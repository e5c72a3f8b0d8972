/*
 * Checks DDS reading and writing against fixture files, surfaces built by hand, and pictures saved
 * and loaded again. Fixture pixels are compared with stored .rgba files, small made surfaces with
 * values worked out in advance, and saved files first by their header fields and then by their
 * reloaded pixels. Reader tests mostly go through MakeDds, Save and Load in that order; writer
 * tests mostly start from the picture MakeArgb fills. Pixel comparisons use the RGBA bytes from
 * ImageRgba, so expected values often look reversed beside the blue-first input.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "format_test_support.h"
#include "formats/dds_parser.h"
#include "formats/image_format.h"
#include "formats/image_save_options.h"
#include "image/modes/bmp16_layout.h"
#include "image/cimage.h"

using namespace formats_test;

namespace {

bool Load(const std::string& path, CImage& img) { return DdsParser().LoadPictureFromFile(path, img); }

// A header for the surfaces no tool here writes; pixels follow it.
Bytes MakeDds(int32_t width, int32_t height, uint32_t pixelFlags, uint32_t fourCc, uint32_t bits,
              std::array<uint32_t, 4> masks, const Bytes& data, uint32_t pitch = 0) {
  // The zero fill covers the fields not set below, so a made file states no depth or mip count.
  Bytes b(128, 0);
  // Fields are little-endian: this value puts the letters "DDS " at the start, and the 124 after
  // it is the header size without those four bytes.
  PutU32(b, 0, 0x20534444);
  PutU32(b, 4, 124);
  PutU32(b, 8, 0x100F);
  PutU32(b, 12, uint32_t(height));
  PutU32(b, 16, uint32_t(width));
  PutU32(b, 20, pitch);
  PutU32(b, 76, 32);
  PutU32(b, 80, pixelFlags);
  PutU32(b, 84, fourCc);
  PutU32(b, 88, bits);
  // The masks land at 92, 96, 100 and 104 in the order red, green, blue, alpha.
  for (int k = 0; k < 4; ++k) PutU32(b, 92 + 4 * size_t(k), masks[size_t(k)]);
  PutU32(b, 108, 0x1000);
  // The data is not checked against width, height or pitch, which lets the tests make surfaces
  // that are too short for their header.
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

std::string Save(const Bytes& b, const std::string& name = "made.dds") { return WriteTemp(b, name); }

// Largest colour difference over the pixels whose source alpha is 255.
int MaxOpaqueDifference(const Bytes& a, const Bytes& source) {
  // The loop is bounded by source alone, so a must be at least as long. Translucent pixels are
  // skipped because block layouts may drop their colour: DXT1 turns a texel of alpha 127 into four
  // zeros.
  int most = 0;
  for (size_t i = 0; i + 3 < source.size(); i += 4)
    if (source[i + 3] == 255)
      for (size_t k = 0; k < 3; ++k) most = std::max(most, std::abs(int(a[i + k]) - int(source[i + k])));
  return most;
}

// A 32-bit picture with every kind of pixel: varied colours and alpha, alpha 0 and 255.
void MakeArgb(CImage& img, int32_t w, int32_t h) {
  // A failed ASSERT leaves only this helper; the calling test is marked failed but runs on.
  ASSERT_TRUE(img.CreateNewImage(w, h, 32, 0));
  // The fixed seed gives the same alpha values on every run, so the tolerances below meet the same
  // picture each time.
  std::mt19937 rnd(5);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      // Pixels start with blue, and rows are reached through the stride rather than the width.
      uint8_t* p = img.Pointer() + int64_t(y) * img.Stride() + 4 * x;
      p[0] = uint8_t(x * 11);
      p[1] = uint8_t(y * 13);
      p[2] = uint8_t(x * 7 + y * 5);
      // Column 0 is transparent and columns 1, 4, 7 and so on are opaque. At width 19 this puts an
      // opaque column in each block column (1, 4, 10, 13, 16), so MaxOpaqueDifference has
      // something to compare in all of them.
      p[3] = x == 0 ? 0 : x % 3 == 1 ? 255 : uint8_t(rnd());
    }
}

// Read as little-endian bytes, the first is 44 58 54 31, the letters DXT1.
constexpr uint32_t kDxt1 = 0x31545844, kDxt5 = 0x35545844;

}  // namespace

TEST(DdsReader, FixturesMatchTheTool) {
  struct Case {
    const char* file;
    // rawDds is the expected RawDdsFileFormat: the four-character code for block files, 7 for the
    // uncompressed ones.
    int32_t width, height, pixelFormat, rawDds;
    int tolerance;  // 16-bit fields are widened by repeating bits, the tool by scaling
  };
  // The 4-bit fixture needs no tolerance: repeating a nibble gives v x 17, exactly the scaled v x
  // 255 / 15. With 5 and 6 bits the two methods can differ by one.
  const Case cases[] = {
      {"dxt1.dds", 19, 15, PixelFormat32bppARGB, kDxt1, 0},
      {"dxt1_cut.dds", 19, 15, PixelFormat32bppARGB, kDxt1, 0},
      {"dxt5.dds", 19, 15, PixelFormat32bppARGB, kDxt5, 0},
      {"argb32.dds", 19, 15, PixelFormat32bppARGB, 7, 0},
      {"rgb24.dds", 19, 15, PixelFormat24bppRGB, 7, 0},
      {"r5g6b5.dds", 7, 5, PixelFormat24bppRGB, 7, 1},
      {"a1r5g5b5.dds", 7, 5, PixelFormat32bppARGB, 7, 1},
      {"a4r4g4b4.dds", 7, 5, PixelFormat32bppARGB, 7, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string name = std::string("dds/") + c.file;
    EXPECT_TRUE(DdsParser().IsDds(Fixture(name)));
    CImage img;
    ASSERT_TRUE(Load(Fixture(name), img));
    EXPECT_EQ(img.Width(), c.width);
    EXPECT_EQ(img.Height(), c.height);
    EXPECT_EQ(img.PixelFormat(), c.pixelFormat);
    // The raw format is the widened one too: r5g6b5.dds stores 16 bits but reports 24.
    EXPECT_EQ(img.RawPixelFormat(), c.pixelFormat);
    EXPECT_EQ(img.RawImageFormat(), ImageFormatDds);
    EXPECT_EQ(img.RawDdsFileFormat(), c.rawDds);
    EXPECT_LE(MaxChannelDifference(ImageRgba(img), ReadBytes(Fixture(name + ".rgba")), true), c.tolerance);
  }
}

TEST(DdsReader, HeaderVariants) {
  // One picture serves all the loads, so each load has to replace the size, format and pixels of
  // the one before.
  CImage img;
  // X8R8G8B8: no alpha mask, no alpha flag: opaque whatever the fourth byte holds.
  ASSERT_TRUE(Load(Save(MakeDds(2, 1, 0x40, 0, 32, {0xFF0000, 0xFF00, 0xFF, 0}, {1, 2, 3, 9, 4, 5, 6, 0})), img));
  EXPECT_EQ(ImageRgba(img), Bytes({3, 2, 1, 255, 6, 5, 4, 255}));
  // A8B8G8R8: the masks decide the channels.
  ASSERT_TRUE(Load(Save(MakeDds(1, 1, 0x41, 0, 32, {0xFF, 0xFF00, 0xFF0000, 0xFF000000}, {1, 2, 3, 4})), img));
  EXPECT_EQ(ImageRgba(img), Bytes({1, 2, 3, 4}));
  // A2R10G10B10: the top 8 bits of wide fields, narrow fields scaled up.
  const uint32_t px = (3u << 30) | (1023u << 20) | (512u << 10) | 3u;
  ASSERT_TRUE(Load(Save(MakeDds(1, 1, 0x41, 0, 32, {0x3FF00000, 0xFFC00, 0x3FF, 0xC0000000},
                                {uint8_t(px), uint8_t(px >> 8), uint8_t(px >> 16), uint8_t(px >> 24)})),
                   img));
  // Red 1023 >> 2 is 255, green 512 >> 2 is 128, blue 3 >> 2 is 0, and the 2-bit alpha 3 is the
  // full 255.
  EXPECT_EQ(ImageRgba(img), Bytes({255, 128, 0, 255}));
  // 24 bits: rows of the pitch; without a pitch, tight rows.
  const Bytes rows = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
  // A row is 6 bytes of pixels and 2 of padding, which the pitch of 8 steps over.
  ASSERT_TRUE(Load(Save(MakeDds(2, 2, 0x40, 0, 24, {0xFF0000, 0xFF00, 0xFF, 0}, rows, 8)), img));
  EXPECT_EQ(ImageRgba(img), Bytes({3, 2, 1, 255, 6, 5, 4, 255, 9, 8, 7, 255, 12, 11, 10, 255}));
  // Without the pitch the second row starts at byte 6, inside the padding: its first pixel is the
  // bytes 0, 0, 7, giving red 7.
  ASSERT_TRUE(Load(Save(MakeDds(2, 2, 0x40, 0, 24, {0xFF0000, 0xFF00, 0xFF, 0}, rows, 0)), img));
  EXPECT_EQ(ImageRgba(img), Bytes({3, 2, 1, 255, 6, 5, 4, 255, 7, 0, 0, 255, 10, 9, 8, 255}));
  // A pitch far beyond the row (and the file) reads what the file holds.
  ASSERT_TRUE(Load(Save(MakeDds(2, 2, 0x40, 0, 24, {0xFF0000, 0xFF00, 0xFF, 0}, rows, 0xFFFFFFF0u)), img));
  // The second row would start past the end of the file, so its colours stay 0 while its alpha is
  // still 255.
  EXPECT_EQ(ImageRgba(img), Bytes({3, 2, 1, 255, 6, 5, 4, 255, 0, 0, 0, 255, 0, 0, 0, 255}));
  // 16-bit fields: 5 bits repeat their top bits, 4-bit alpha is a multiple of 17.
  ASSERT_TRUE(Load(Save(MakeDds(1, 1, 0x41, 0, 16, {0xF00, 0xF0, 0xF, 0xF000}, {0x1F, 0x8E})), img));
  // The bytes form the word 0x8E1F: alpha 8, red 14, green 1, blue 15, each times 17.
  EXPECT_EQ(ImageRgba(img), Bytes({0xEE, 0x11, 0xFF, 0x88}));
  ASSERT_TRUE(Load(Save(MakeDds(1, 1, 0x40, 0, 16, {0x7C00, 0x3E0, 0x1F, 0}, {0x5F, 0x40})), img));
  EXPECT_EQ(img.PixelFormat(), PixelFormat24bppRGB);
  // The word 0x405F holds red 16, green 2 and blue 31. Red becomes 16 << 3 | 16 >> 2 = 132, green
  // 2 << 3 | 2 >> 2 = 16, blue 255.
  EXPECT_EQ(ImageRgba(img), Bytes({132, 16, 255, 255}));
}

TEST(DdsReader, RefusesWhatItCannotShow) {
  // One whole 16-byte block, enough for 4 x 4 texels of BC7, so that case is refused for its code
  // and not for missing data.
  const Bytes block(16, 0);
  struct Case {
    const char* what;
    Bytes file;
  };
  // The small cases carry enough bytes for 4 x 4 pixels, so the header alone must cause the
  // refusal. In the huge ones the arithmetic matters: 65536 x 65536 is 2^32 pixels, which wraps to
  // 0 in 32 bits.
  const Case cases[] = {
      {"another block code", MakeDds(4, 4, 0x4, 0x30315844 /* DX10 */, 0, {}, Bytes(20 + 16, 0))},
      {"BC7 letters", MakeDds(4, 4, 0x4, 0x20374342, 0, {}, block)},
      {"8-bit colour", MakeDds(4, 4, 0x40, 0, 8, {0xE0, 0x1C, 0x3, 0}, block)},
      {"luminance", MakeDds(4, 4, 0x20000, 0, 8, {0xFF, 0, 0, 0}, block)},
      {"no pixel kind", MakeDds(4, 4, 0, 0, 32, {}, Bytes(64, 0))},
      {"zero width", MakeDds(0, 4, 0x40, 0, 32, {0xFF0000, 0xFF00, 0xFF, 0}, Bytes(64, 0))},
      {"negative height", MakeDds(4, -4, 0x40, 0, 32, {0xFF0000, 0xFF00, 0xFF, 0}, Bytes(64, 0))},
      // Sizes no file of a few bytes can fill.
      {"huge DXT1", MakeDds(0x7FFFFFFF, 0x7FFFFFFF, 0x4, kDxt1, 0, {}, block)},
      {"huge 32-bit", MakeDds(65536, 65536, 0x41, 0, 32, {0xFF0000, 0xFF00, 0xFF, 0}, block)},
      {"huge 24-bit pitch", MakeDds(100000, 30000, 0x40, 0, 24, {}, block, 0xFFFFFFFFu)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CImage img;
    EXPECT_FALSE(Load(Save(c.file), img));
    // A refused file must leave the picture without an image.
    EXPECT_EQ(img.Handle(), 0u);
  }
  // The letters are right, but the file ends before a header could.
  EXPECT_FALSE(DdsParser().IsDds(Save(Bytes{'D', 'D', 'S', ' ', 1, 2})));
  EXPECT_FALSE(DdsParser().IsDds(TempPath("missing.dds")));
}

TEST(DdsReader, SurfaceCutShortKeepsWhatItHolds) {
  Bytes file = ReadBytes(Fixture("dds/dxt5.dds"));
  // 19 x 15 pixels make 5 x 4 blocks of 16 bytes. Dropping two loses columns 12 to 18 of the
  // bottom block row, which starts at pixel row 12.
  file.resize(file.size() - 16 * 2);  // the last two blocks
  CImage img;
  ASSERT_TRUE(Load(Save(file), img));
  const Bytes full = ReadBytes(Fixture("dds/dxt5.dds.rgba")), cut = ImageRgba(img);
  // Rows 0 to 11 lie in complete block rows and must match in full.
  EXPECT_EQ(Bytes(cut.begin(), cut.begin() + 4 * 19 * 12), Bytes(full.begin(), full.begin() + 4 * 19 * 12));
  // In row 12 the three remaining blocks still supply the first 12 pixels.
  EXPECT_EQ(Bytes(cut.begin() + 4 * (19 * 12), cut.begin() + 4 * (19 * 12 + 12)),
            Bytes(full.begin() + 4 * (19 * 12), full.begin() + 4 * (19 * 12 + 12)));
  // The other 7 pixels of row 12 belong to the lost blocks and stay zero, alpha included.
  EXPECT_EQ(Bytes(cut.begin() + 4 * (19 * 12 + 12), cut.begin() + 4 * 19 * 13), Bytes(4 * 7, 0));
}

TEST(DdsWriter, EveryLayoutReadsBackHereAndInTheTool) {
  CImage src;
  MakeArgb(src, 19, 15);
  const Bytes original = ImageRgba(src);
  Bytes overWhite = original;
  for (size_t i = 0; i < overWhite.size(); i += 4) {
    // Blends over white, as expected from layouts without alpha: colour 100 at alpha 128 gives 50
    // + 127 = 177. The first term never exceeds alpha, so the sum fits a byte.
    for (size_t k = 0; k < 3; ++k) overWhite[i + k] = uint8_t(original[i + k] * original[i + 3] / 255 + 255 - original[i + 3]);
    overWhite[i + 3] = 255;
  }
  struct Case {
    int32_t code;
    // pitch is the header field at 20: the bytes of one unpadded row (19 x 3 = 57 for 24 bits), or
    // the size of all blocks together. A bits value of 0 marks a block layout.
    uint32_t flags, pixelFlags, bits, pitch, alphaMask;
    int32_t pixelFormat;
    bool toolReads;
    // Colours against the source, over white where the layout has no alpha. Blocks
    // with translucent texels lose more, most in the premultiplied layouts, whose
    // end points the darkened texels pull apart.
    int tolerance;
  };
  // 19 x 15 rounds up to 5 blocks across and 4 down.
  const uint32_t blocks = 5 * 4;
  const Case cases[] = {
      {DdsParser::kX1R5G5B5, 0x100F, 0x40, 16, 38, 0, PixelFormat24bppRGB, false, 16},
      {DdsParser::kR5G6B5, 0x100F, 0x40, 16, 38, 0, PixelFormat24bppRGB, true, 16},
      {DdsParser::kX4R4G4B4, 0x100F, 0x40, 16, 38, 0, PixelFormat24bppRGB, false, 32},
      {DdsParser::kA1R5G5B5, 0x100F, 0x41, 16, 38, 0x8000, PixelFormat32bppARGB, true, 16},
      {DdsParser::kA4R4G4B4, 0x100F, 0x41, 16, 38, 0xF000, PixelFormat32bppARGB, true, 32},
      {DdsParser::kA8R8G8B8, 0x100F, 0x41, 32, 76, 0xFF000000u, PixelFormat32bppARGB, true, 0},
      {DdsParser::kR8G8B8, 0x100F, 0x40, 24, 57, 0, PixelFormat24bppRGB, true, 0},
      {DdsParser::kDxt1, 0x81007, 0x4, 0, 8 * blocks, 0, PixelFormat32bppARGB, true, 48},
      {DdsParser::kDxt2, 0x81007, 0x4, 0, 16 * blocks, 0, PixelFormat32bppARGB, false, 100},
      {DdsParser::kDxt3, 0x81007, 0x4, 0, 16 * blocks, 0, PixelFormat32bppARGB, true, 48},
      {DdsParser::kDxt4, 0x81007, 0x4, 0, 16 * blocks, 0, PixelFormat32bppARGB, false, 100},
      {DdsParser::kDxt5, 0x81007, 0x4, 0, 16 * blocks, 0, PixelFormat32bppARGB, true, 48},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.code);
    const std::string path = TempPath("out.dds");
    // Cleared on each pass, so the check after saving proves that this save set the format.
    src.SetRawImageFormat(0);
    ASSERT_TRUE(DdsParser().SavePictureToFile(path, src, c.code));
    EXPECT_EQ(src.RawImageFormat(), ImageFormatDds);
    EXPECT_EQ(ImageRgba(src), original);  // the document's pixels stay as they are
    const Bytes file = ReadBytes(path);
    ASSERT_GE(file.size(), 128u);
    EXPECT_EQ(U32At(file, 4), 124u);
    EXPECT_EQ(U32At(file, 8), c.flags);
    EXPECT_EQ(U32At(file, 12), 15u);
    EXPECT_EQ(U32At(file, 16), 19u);
    EXPECT_EQ(U32At(file, 20), c.pitch);
    EXPECT_EQ(U32At(file, 80), c.pixelFlags);
    // For block layouts the layout code is itself the four-character code in the file; the others
    // leave that field 0.
    EXPECT_EQ(U32At(file, 84), c.bits == 0 ? uint32_t(c.code) : 0u);
    EXPECT_EQ(U32At(file, 88), c.bits);
    EXPECT_EQ(U32At(file, 104), c.alphaMask);
    EXPECT_EQ(U32At(file, 108), 0x1000u);
    // The surface follows the header directly, with nothing after it: 128 + 160 bytes for DXT1,
    // 128 + 38 x 15 for 16 bits.
    EXPECT_EQ(file.size(), 128u + (c.bits == 0 ? c.pitch : c.pitch * 15));

    CImage back;
    ASSERT_TRUE(Load(path, back));
    EXPECT_EQ(back.PixelFormat(), c.pixelFormat);
    const Bytes ours = ImageRgba(back);
    if (c.pixelFormat == PixelFormat32bppARGB) {
      // Only opaque pixels count here; translucent ones may lose colour in blocks or in the
      // premultiplied layouts.
      EXPECT_LE(MaxOpaqueDifference(ours, original), c.tolerance);
    } else {
      EXPECT_LE(MaxChannelDifference(ours, overWhite, false), c.tolerance);
    }
    if (c.code == DdsParser::kA8R8G8B8) {
      // This layout stores all four bytes unchanged, so translucent and transparent pixels must
      // match as well.
      EXPECT_EQ(ours, original);
    }
    // 16-bit fields: the tool scales where we repeat bits.
    if (c.toolReads) {
      EXPECT_TRUE(ToolMatches(path, ours, true, c.bits == 16 ? 1 : 0));
    }
  }
  EXPECT_EQ(ImageRgba(src), original);
}

TEST(DdsWriter, ExactLayoutsKeepEveryByte) {
  CImage src;
  MakeArgb(src, 5, 3);
  const std::string path = TempPath("exact.dds");
  ASSERT_TRUE(DdsParser().SavePictureToFile(path, src, DdsParser::kA8R8G8B8));
  CImage back;
  ASSERT_TRUE(Load(path, back));
  EXPECT_EQ(ImageRgba(back), ImageRgba(src));
  // Every alpha 0, written with the alpha flag: it stays transparent.
  src.FillSolidColor(0);
  ASSERT_TRUE(DdsParser().SavePictureToFile(path, src, DdsParser::kA8R8G8B8));
  ASSERT_TRUE(Load(path, back));
  EXPECT_EQ(ImageRgba(back), Bytes(4 * 15, 0));
  // R8G8B8 of a 5-pixel row: 15 bytes, transparent pixels white, opaque ones as they are.
  MakeArgb(src, 5, 3);
  ASSERT_TRUE(DdsParser().SavePictureToFile(path, src, DdsParser::kR8G8B8));
  const Bytes file = ReadBytes(path);
  // Rows are not padded to four bytes, which would make them 16 bytes long.
  ASSERT_EQ(file.size(), 128u + 15 * 3);
  EXPECT_EQ(Bytes(file.begin() + 128, file.begin() + 134), Bytes({255, 255, 255, src.Pointer()[4], src.Pointer()[5],
                                                                   src.Pointer()[6]}));
}

TEST(DdsWriter, RefusesWithoutTouchingTheTarget) {
  CImage src;
  MakeArgb(src, 4, 4);
  const std::string path = TempPath("keep.dds");
  // These three bytes stand for an existing file, and must still be there after the refused saves.
  WriteBytes(path, {1, 2, 3});
  EXPECT_FALSE(DdsParser().SavePictureToFile(path, src, 2));  // no such layout
  EXPECT_FALSE(DdsParser().SavePictureToFile(path, src, 0x20374342));
  CImage rgb;
  ASSERT_TRUE(rgb.CreateNewImage(4, 4, 24, 0));
  // The source has 24 bits; the writer refuses it even though the layout itself is valid.
  EXPECT_FALSE(DdsParser().SavePictureToFile(path, rgb, DdsParser::kA8R8G8B8));
  EXPECT_EQ(ReadBytes(path), Bytes({1, 2, 3}));
  const std::string fresh = TempPath("none.dds");
  EXPECT_FALSE(DdsParser().SavePictureToFile(fresh, rgb, DdsParser::kDxt1));
  // A refused save must not leave an empty or partial file at a new path either.
  EXPECT_FALSE(std::filesystem::exists(fresh));
  EXPECT_FALSE(DdsParser().SavePictureToFile(TempPath("no/such/folder.dds"), src, DdsParser::kDxt5));
}

TEST(DdsDispatch, LoadsAndSavesThroughTheImage) {
  CImage img;
  ASSERT_TRUE(img.LoadPictureFromFile(Fixture("dds/dxt5.dds")));
  EXPECT_EQ(img.RawImageFormat(), ImageFormatDds);
  const std::string path = TempPath("dispatch.dds");
  ASSERT_TRUE(img.SavePictureToFile(path, ImageFormatDds, ImageSaveOptions{int64_t(DdsParser::kDxt3)}));
  // The source was DXT5, so finding DXT3 here shows that the layout in the options reached the
  // writer.
  EXPECT_EQ(U32At(ReadBytes(path), 84), uint32_t(DdsParser::kDxt3));
  int32_t w = 0, h = 0, bits = 0;
  EXPECT_TRUE(DdsParser().GetImageThumbAndInfo(Fixture("dds/r5g6b5.dds"), nullptr, w, h, bits));
  EXPECT_EQ(w, 7);
  EXPECT_EQ(h, 5);
  // The depth reported is that of the loaded picture, not the 16 bits stored in the file.
  EXPECT_EQ(bits, 24);
}
