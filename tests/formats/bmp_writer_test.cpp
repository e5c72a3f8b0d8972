/*
 * Paints small images at several depths, saves them through BmpParser and checks the outcome in
 * two ways: as raw bytes at fixed header offsets, and as pixels after the file is loaded again.
 * Paint supplies the picture, and SaveAndRead turns it into file bytes and, on request, a path.
 * The last test covers saves that must fail, and what they leave on disk and in the image.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "format_test_support.h"
#include "formats/bmp_parser.h"
#include "formats/image_format.h"
#include "image/modes/bmp16_layout.h"
#include "image/cimage.h"
#include "image/utility_pixel.h"

using namespace formats_test;

namespace {

// A w x h picture with a different colour at every pixel.
void Paint(CImage& img, int32_t w, int32_t h, int bits) {
  // A failed ASSERT returns from Paint alone, so the calling test carries on with whatever image
  // it has.
  ASSERT_TRUE(img.CreateNewImage(w, h, bits, 0));
  if (bits <= 8) {
    ColorPalette pal;
    pal.Count = 1u << bits;
    // Green is 255 - i, so no two entries share a colour even where i * 7 and i * 13 wrap past
    // 255.
    for (uint32_t i = 0; i < pal.Count; ++i)
      pal.Entries[i] = Utility::PackColor(255, uint8_t(i * 7), uint8_t(255 - i), uint8_t(i * 13));
    img.SetPalette(pal);
    if (bits == 8) img.SetPixelFormat(PixelFormat8bppIndexed);
  }
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* row = img.Pointer() + y * img.Stride();
    for (int32_t x = 0; x < w; ++x) {
      const uint32_t v = uint32_t(x * 5 + y * 3 + (x / 3));
      switch (bits) {
        // Bits are ORed in, which relies on the new image starting out zeroed. The leftmost pixel
        // takes the highest bit: at x = 4, y = 2, v is 20 + 6 + 1 = 27, which is odd, so 0x08 is
        // set in byte 0.
        case 1: if (v & 1) row[x / 8] |= uint8_t(0x80 >> (x % 8)); break;
        // Even columns use the high nibble. The same v of 27 gives 27 & 15 = 11, so byte 2
        // receives 0xB0.
        case 4: row[x / 2] |= uint8_t((v & 15) << ((x & 1) ? 0 : 4)); break;
        case 8: row[x] = uint8_t(v / 2); break;  // runs of two for the encoder
        default:
          // In a 32-bit image c = 3 is the alpha byte and varies as well, so tests that need an
          // opaque source overwrite it with 255.
          for (int c = 0; c < bits / 8; ++c) row[x * (bits / 8) + c] = uint8_t(v * (c + 3) + c * 40);
      }
    }
  }
}

// Calls share one file name, so a path handed out through where is good only until the next call.
// The save is checked with EXPECT because ASSERT cannot be used in a function that returns a
// value.
Bytes SaveAndRead(CImage& img, int32_t system, bool flip, bool rle, int32_t format, std::string* where = nullptr) {
  const std::string path = TempPath("w.bmp");
  EXPECT_TRUE(BmpParser().SavePictureToFile(path, img, system, flip, rle, format));
  if (where) *where = path;
  return ReadBytes(path);
}

}  // namespace

TEST(BmpWriter, HeadersOfEachFamilyAndLayout) {
  CImage rgb;
  Paint(rgb, 5, 3, 24);
  CImagePtr sixteen = rgb.ChangeTo16Bmp(Bmp16Layout::R5G6B5, 0);
  ASSERT_TRUE(sixteen);
  const Bytes f16 = SaveAndRead(*sixteen, 0, false, false, Bmp16Layout::R5G6B5);
  // The info header starts at 14, behind the file header. Its 56 bytes include the colour masks at
  // 54, 58 and 62 and a zero alpha mask at 66, so the pixels start at 14 + 56 = 70.
  EXPECT_EQ(U32At(f16, 14), 56u);
  EXPECT_EQ(U32At(f16, 30), 3u);
  EXPECT_EQ(U32At(f16, 54), 0xF800u);
  EXPECT_EQ(U32At(f16, 58), 0x07E0u);
  EXPECT_EQ(U32At(f16, 62), 0x001Fu);
  EXPECT_EQ(U32At(f16, 66), 0u);
  EXPECT_EQ(U32At(f16, 10), 70u);

  const Bytes f24 = SaveAndRead(rgb, 0, false, false, Bmp16Layout::A4R4G4B4);
  EXPECT_EQ(U32At(f24, 14), 40u);
  EXPECT_EQ(U32At(f24, 10), 54u);
  EXPECT_EQ(U32At(f24, 30), 0u);
  // The field counts pixels per metre: 72 / 0.0254 is 2834.6, and the fraction is dropped.
  EXPECT_EQ(U32At(f24, 38), 2834u) << "72 dpi";
  // Five pixels need 15 bytes, padded to 16 per row.
  EXPECT_EQ(f24.size(), 54u + 3 * 16);

  CImage four;
  Paint(four, 5, 3, 4);
  // The 12-byte header is followed by 16 palette entries of 3 bytes, so the pixels start at 14 +
  // 12 + 48 = 74. The size shows plain 4-byte rows although rle is set.
  const Bytes os2 = SaveAndRead(four, 1, true, true, 0);
  EXPECT_EQ(U32At(os2, 14), 12u);
  EXPECT_EQ(U32At(os2, 10), 74u);
  EXPECT_EQ(U32At(os2, 2), 74u + 3 * 4);
  EXPECT_EQ(os2.size(), 74u + 3 * 4);

  CImage eight;
  Paint(eight, 9, 4, 8);
  // Run-length coding wins over flip: both are set here, yet the height stays positive. The same
  // image saved without rle gets -4 below.
  const Bytes rle = SaveAndRead(eight, 0, true, true, 0);
  EXPECT_EQ(U32At(rle, 30), 1u);
  EXPECT_EQ(int32_t(U32At(rle, 22)), 4) << "run-length files are stored bottom-up";
  EXPECT_EQ(U32At(rle, 34), rle.size() - U32At(rle, 10));
  EXPECT_EQ(U32At(rle, 46), 256u);
  EXPECT_EQ(U32At(rle, 38), 2834u) << "run-length files keep the resolution too";
  const Bytes flipped = SaveAndRead(eight, 0, true, false, 0);
  EXPECT_EQ(int32_t(U32At(flipped, 22)), -4);
}

TEST(BmpWriter, RoundTripsThroughOurReaderAndTheTool) {
  struct Case {
    const char* what;
    int bits;
    int32_t system;
    bool flip, rle;
    int32_t loadedFormat;
  };
  const Case cases[] = {
      {"24 bottom-up", 24, 0, false, false, PixelFormat24bppRGB},
      {"24 top-down", 24, 0, true, false, PixelFormat24bppRGB},
      {"32", 32, 0, false, false, PixelFormat32bppARGB},
      {"8 plain", 8, 0, false, false, PixelFormat8bppIndexed},
      {"8 RLE", 8, 0, false, true, PixelFormat8bppIndexed},
      {"4 RLE", 4, 0, false, true, PixelFormat4bppIndexed},
      {"4 plain", 4, 0, true, false, PixelFormat4bppIndexed},
      {"1", 1, 0, false, false, PixelFormat1bppIndexed},
      {"OS/2 24", 24, 1, false, false, PixelFormat24bppRGB},
      {"OS/2 8", 8, 1, false, false, PixelFormat8bppIndexed},
      {"OS/2 1", 1, 1, false, false, PixelFormat1bppIndexed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CImage img;
    // A width of 37 gives padded rows at 24, 8, 4 and 1 bits; at 24 bits, 111 bytes become 112.
    Paint(img, 37, 6, c.bits);
    if (c.bits == 32)
      for (int32_t i = 0; i < 37 * 6; ++i) img.Pointer()[i * 4 + 3] = 255;  // the tool reads these as opaque
    std::string path;
    SaveAndRead(img, c.system, c.flip, c.rle, 0, &path);
    CImage back;
    ASSERT_TRUE(BmpParser().LoadPictureFromFile(path, back));
    EXPECT_EQ(back.PixelFormat(), c.loadedFormat);
    EXPECT_EQ(back.BmpFileSystem(), c.system);
    EXPECT_EQ(ImageRgba(back), ImageRgba(img));
    if (c.bits <= 8) {
      // Comparing raw indices catches a reordered palette, which the RGBA comparison would miss.
      // Row padding is compared too.
      EXPECT_EQ(0, std::memcmp(back.Pointer(), img.Pointer(), size_t(img.Stride() * img.Height())));
    }
    EXPECT_TRUE(ToolMatches(path, ImageRgba(img), false));
  }
}

TEST(BmpWriter, SixteenBitLayoutsReadBack) {
  // A 32-bit source, opaque, serves every layout (the alpha ones need 32 bits).
  CImage rgb;
  Paint(rgb, 6, 3, 32);
  for (int32_t i = 0; i < 6 * 3; ++i) rgb.Pointer()[i * 4 + 3] = 255;
  for (int32_t layout = 0; layout <= 6; ++layout) {
    SCOPED_TRACE(layout);
    CImagePtr packed = rgb.ChangeTo16Bmp(layout, 0);
    ASSERT_TRUE(packed);
    std::string path;
    SaveAndRead(*packed, 0, false, false, layout, &path);
    CImage back;
    ASSERT_TRUE(BmpParser().LoadPictureFromFile(path, back));
    EXPECT_EQ(back.RawPixelFormat(), PixelFormat16bppRGB555);
    // Each field keeps the top bits of its channel, and widening repeats them.
    const Bytes original = ImageRgba(rgb), loaded = ImageRgba(back);
    // A 5-bit channel turns 7 into 0, a loss of 7. A 4-bit one turns 15 into 0, a loss of 15. The
    // bounds leave a little room above that.
    EXPECT_LE(MaxChannelDifference(original, loaded, false), layout >= 5 ? 17 : 8);
    // The tool repeats the bits of 5-bit fields as we do, but pads 6- and 4-bit ones with 0s.
    EXPECT_TRUE(ToolMatches(path, loaded, false, layout == 4 ? 3 : layout >= 5 ? 15 : 1));
  }
}

TEST(BmpWriter, RefusesWithoutTouchingTheTarget) {
  const std::string path = TempPath("keep.bmp");
  WriteBytes(path, {1, 2, 3});
  CImage empty;
  empty.SetRawImageFormat(0);
  EXPECT_FALSE(BmpParser().SavePictureToFile(path, empty, 0, false, false, 0));
  EXPECT_EQ(ReadBytes(path), (Bytes{1, 2, 3}));
  EXPECT_EQ(empty.RawImageFormat(), 0);

  CImage img;
  Paint(img, 3, 3, 24);
  EXPECT_FALSE(BmpParser().SavePictureToFile(TempPath("no/such/folder/x.bmp"), img, 0, false, false, 0));
  EXPECT_EQ(img.RawImageFormat(), 0) << "a failed save records nothing";
  // The folder holds only the old file: no temporary file is left behind.
  int files = 0;
  // The count works only while this test has the folder to itself.
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path())) {
    (void)e;
    ++files;
  }
  EXPECT_EQ(files, 1);

  // The format is recorded only by a successful save and only where none was set: 0 becomes
  // ImageFormatBmp here, while the ImageFormatIco set next survives a second save.
  ASSERT_TRUE(BmpParser().SavePictureToFile(path, img, 0, false, false, 0));
  EXPECT_EQ(img.RawImageFormat(), ImageFormatBmp);
  img.SetRawImageFormat(ImageFormatIco);
  ASSERT_TRUE(BmpParser().SavePictureToFile(path, img, 0, false, false, 0));
  EXPECT_EQ(img.RawImageFormat(), ImageFormatIco) << "a recorded format stays";
}
