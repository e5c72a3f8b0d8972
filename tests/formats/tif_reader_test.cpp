/*
 * Compares the TIFF reader with stored RGBA pixels from another tool and checks page selection,
 * recognition, resolution, previews and damaged files. Where a case needs a broken file, a header
 * or directory is built or altered byte by byte. The page index is passed to the parser by
 * reference: loading and preview both write back the page they really used, but they treat
 * negative numbers differently. A 48-bit page shows another difference, as the loader refuses it
 * and the preview still draws it.
 */
#include <gtest/gtest.h>

#include "format_test_support.h"
#include "formats/image_format.h"
#include "formats/tif_parser.h"
#include "image/cimage.h"
#include "image/utility_pixel.h"
#include "png_gif_tif_test_support.h"

using namespace formats_test;
using namespace library_formats_test;

namespace {

std::string Tif(const std::string& name) { return Fixture("tif/" + name); }

// Takes the index by value, so the page number the parser writes back is dropped; tests that need
// it call the parser themselves.
bool Load(const std::string& path, CImage& img, int32_t index = 0) {
  return TifParser().LoadPictureFromFile(path, img, index);
}

}  // namespace

TEST(TifReader, FixturesMatchTheToolPixelForPixel) {
  // Tolerances: alpha taken out again, colour conversions, and 16-bit samples, of
  // which the tool rounds where the library keeps the high byte (colour maps too).
  struct Case {
    const char* file;
    int32_t pixelFormat;
    int tolerance;
    bool alpha;
  };
  // Some page kinds are expected in another form than they are stored: 2-bit grey as 4-bit
  // indexed, grey with alpha as 32-bit, 16-bit grey and CMYK as 24-bit.
  const Case cases[] = {
      {"rgb24.tif", PixelFormat24bppRGB, 0, false},
      {"big_endian.tif", PixelFormat24bppRGB, 0, false},
      {"tiled.tif", PixelFormat24bppRGB, 0, false},
      {"rgba32.tif", PixelFormat32bppARGB, 0, true},
      {"rgba_assoc.tif", PixelFormat32bppARGB, 1, true},
      {"greya8.tif", PixelFormat32bppARGB, 0, true},
      {"pal8.tif", PixelFormat8bppIndexed, 1, false},
      {"pal4.tif", PixelFormat4bppIndexed, 1, false},
      {"grey8.tif", PixelFormat8bppGray, 0, false},
      {"grey8_white.tif", PixelFormat8bppGray, 0, false},
      {"grey2.tif", PixelFormat4bppIndexed, 0, false},
      {"grey16.tif", PixelFormat24bppRGB, 1, false},
      {"mono.tif", PixelFormat1bppIndexed, 0, false},
      {"mono_black.tif", PixelFormat1bppIndexed, 0, false},
      // Fax pages are stored min-is-white by the tools that make them.
      {"mono_g3.tif", PixelFormat1bppIndexed, 0, false},
      {"mono_g4.tif", PixelFormat1bppIndexed, 0, false},
      {"jpeg.tif", PixelFormat24bppRGB, 0, false},
      {"ycbcr.tif", PixelFormat24bppRGB, 2, false},
      {"planar.tif", PixelFormat24bppRGB, 0, false},
      {"oriented.tif", PixelFormat24bppRGB, 0, false},
      // CMYK pages are opened as colour, by the library's conversion.
      {"cmyk.tif", PixelFormat24bppRGB, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = Tif(c.file);
    CImage img;
    ASSERT_TRUE(Load(path, img));
    EXPECT_EQ(img.PixelFormat(), c.pixelFormat);
    EXPECT_EQ(img.RawPixelFormat(), c.pixelFormat);
    EXPECT_EQ(img.RawImageFormat(), ImageFormatTif);
    EXPECT_EQ(img.FileName(), path);
    // Filled by the comparison and printed in the message when the check fails.
    size_t at = 0;
    EXPECT_LE(MaxChannelDifference(PaletteRgba(img), ReadBytes(path + ".rgba"), c.alpha, &at), c.tolerance)
        << "pixel " << at;
  }
}

TEST(TifReader, BilevelPagesKeepTheImagesBlackAndWhite) {
  for (const char* file : {"mono_g4.tif", "mono_black.tif"}) {
    CImage img;
    ASSERT_TRUE(Load(Tif(file), img));
    ASSERT_EQ(img.Palette().Count, 2u);
    // The palette order is the same for both files, so a page stored min-is-white must differ in
    // its pixel bits and not in its colours.
    EXPECT_EQ(img.Palette().Entries[0], 0xFF000000u) << file;
    EXPECT_EQ(img.Palette().Entries[1], 0xFFFFFFFFu) << file;
  }
}

TEST(TifReader, PagesAreCountedAndSelected) {
  EXPECT_EQ(TifParser().GetFrameCount(Tif("pages.tif")), 3);
  EXPECT_EQ(TifParser().GetFrameCount(Tif("rgb24.tif")), 1);
  EXPECT_EQ(TifParser().GetFrameCount(Fixture("png/rgb24.png")), 0);
  // Numbers outside 0 to 2 end at the last page, negative ones too: -1 gives 2, whereas the
  // preview below turns -4 into 0.
  for (int32_t asked : {7, -1, 3}) {
    CImage img;
    int32_t index = asked;
    ASSERT_TRUE(TifParser().LoadPictureFromFile(Tif("pages.tif"), img, index));
    EXPECT_EQ(index, 2) << asked;
  }
  CImage img;
  int32_t index = 1;
  ASSERT_TRUE(TifParser().LoadPictureFromFile(Tif("pages.tif"), img, index));
  EXPECT_EQ(index, 1);
  EXPECT_LE(MaxChannelDifference(PaletteRgba(img), ReadBytes(Tif("pages.tif.1.rgba")), false), 1);
  index = 2;
  ASSERT_TRUE(TifParser().LoadPictureFromFile(Tif("pages.tif"), img, index));
  EXPECT_EQ(img.PixelFormat(), PixelFormat4bppIndexed);
  EXPECT_LE(MaxChannelDifference(PaletteRgba(img), ReadBytes(Tif("pages.tif.2.rgba")), false), 1);
}

TEST(TifReader, RecognitionReadsTheHeaderInItsOwnOrder) {
  struct Case {
    Bytes head;
    bool recognised;
  };
  const Case cases[] = {
      {{'I', 'I', 42, 0, 8, 0, 0, 0}, true},
      {{'M', 'M', 0, 42, 0, 0, 0, 8}, true},
      {{'I', 'I', 43, 0, 8, 0, 0, 0}, false},  // the 64-bit variant
      {{'I', 'I', 42, 0, 4, 0, 0, 0}, false},  // a directory inside the header
      {{'M', 'M', 42, 0, 0, 0, 0, 8}, false},  // 42 in the other order
      {{'M', 'M', 0, 42, 0x80, 0, 0, 0}, false},  // negative as a signed offset
      {{'I', 'M', 42, 0, 8, 0, 0, 0}, false},
  };
  const std::string path = TempPath("head.tif");
  for (const Case& c : cases) {
    Bytes b = c.head;
    // Padded to 64 bytes, so a refusal comes from the header's contents; the 7-byte file after the
    // loop tests the length.
    b.resize(64, 0);
    WriteBytes(path, b);
    EXPECT_EQ(TifParser().IsTif(path), c.recognised) << int(c.head[0]) << int(c.head[2]) << int(c.head[4]);
  }
  WriteBytes(path, Bytes{'I', 'I', 42, 0, 8, 0, 0});
  EXPECT_FALSE(TifParser().IsTif(path));
}

TEST(TifReader, ResolutionFollowsItsUnit) {
  CImage img;
  ASSERT_TRUE(Load(Tif("dpcm.tif"), img));
  // 118 dots per centimetre are 118 * 2.54 = 299.72 per inch.
  EXPECT_NEAR(img.Resolution(), 118 * 2.54, 0.01);
  ASSERT_TRUE(Load(Tif("pal4.tif"), img));
  EXPECT_FLOAT_EQ(img.Resolution(), 72.0f);
}

TEST(TifReader, SixteenBitColourIsRefusedButPreviewed) {
  CImage img;
  EXPECT_FALSE(Load(Tif("rgb48.tif"), img));
  EXPECT_EQ(img.Handle(), 0u);
  PreviewSurface surface;
  // bits starts at -1, so the 48 checked below can only come from the call.
  int32_t w = 0, h = 0, bits = -1, frame = 0;
  EXPECT_TRUE(TifParser().GetImageThumbAndInfo(Tif("rgb48.tif"), &surface.Graphics, w, h, bits, frame));
  EXPECT_EQ(w, 7);
  EXPECT_EQ(bits, 48) << "the preview shows the file's depth";
  EXPECT_GT(surface.DrawnPixels(), 0);
}

TEST(TifReader, PreviewClampsThePage) {
  struct Case {
    int32_t asked, shown;
    int32_t bits;
  };
  // Page 0 has 8 bits and page 2 has 4, so the reported depth also shows which page was taken.
  for (const Case& c : {Case{-4, 0, 8}, Case{9, 2, 4}}) {
    PreviewSurface surface;
    int32_t w = 0, h = 0, bits = 0, frame = c.asked;
    EXPECT_TRUE(TifParser().GetImageThumbAndInfo(Tif("pages.tif"), &surface.Graphics, w, h, bits, frame));
    EXPECT_EQ(frame, c.shown);
    EXPECT_EQ(bits, c.bits);
    EXPECT_GT(surface.DrawnPixels(), 0);
  }
  PreviewSurface surface;
  // The start value -2 shows that the width is left alone when the file is refused.
  int32_t w = -2, h = -2, bits = -2, frame = 0;
  EXPECT_FALSE(TifParser().GetImageThumbAndInfo(Fixture("png/rgb24.png"), &surface.Graphics, w, h, bits, frame));
  EXPECT_EQ(w, -2);
}

TEST(TifReader, SizesBeyondTheFileAreRefused) {
  // Width and length of the only directory set to 2^30 in a file of a few hundred bytes.
  Bytes b = ReadBytes(Tif("pal4.tif"));
  const uint32_t dir = U32At(b, 4);
  const uint16_t n = U16At(b, dir);
  for (uint16_t i = 0; i < n; ++i) {
    // A directory is a 2-byte count followed by entries of 12 bytes, with the tag at 0, the type
    // at 2 and the value at 8. The entry with i = 1 therefore starts at dir + 14.
    const size_t e = dir + 2 + 12 * size_t(i);
    const uint16_t tag = U16At(b, e);
    if (tag == 256 || tag == 257) {
      // The type has to be LONG here, as 2^30 does not fit in a 16-bit value.
      PutU16(b, e + 2, 4);  // LONG
      PutU32(b, e + 8, 1u << 30);
    }
  }
  const std::string path = TempPath("huge.tif");
  WriteBytes(path, b);
  CImage img;
  EXPECT_FALSE(Load(path, img));
  EXPECT_EQ(img.Handle(), 0u);
}

TEST(TifMutation, ReaderSurvivesDamagedFiles) {
  const Loader first = [](const std::string& p, CImage& img) { return Load(p, img); };
  Mutate("tif/pal4.tif", 800, 31, 400, first);
  Mutate("tif/rgb24.tif", 600, 32, 330, first);
  Mutate("tif/mono_g4.tif", 600, 33, 190, first);
  Mutate("tif/tiled.tif", 600, 34, 1200, first);
  Mutate("tif/ycbcr.tif", 500, 35, 1000, first);
  // The three-page file is also counted, and page 2 is asked for, so damage to the later
  // directories matters as well.
  Mutate("tif/pages.tif", 600, 36, 4100, [](const std::string& p, CImage& img) {
    TifParser().GetFrameCount(p);
    return Load(p, img, 2);
  });
}
