/*
 * Saves images as TIFF and checks the result from two sides: the raw tags in the file's first
 * directory, and the pixels after loading the file again or handing it to an outside tool. Sources
 * are PNG fixtures or images built in memory, and they reach the encoder through TifParser,
 * TifCodec or CImage's save dispatch. TagValue reads the bytes without the library's reader, so a
 * mistake shared by reader and writer still shows. Other cases check the reported colour depths
 * and that a refused save leaves an existing file's bytes alone.
 */
#include <gtest/gtest.h>

#include "format_test_support.h"
#include "formats/image_format.h"
#include "formats/image_save_options.h"
#include "formats/png_parser.h"
#include "formats/tif_parser.h"
#include "formats/codecs/tif_codec.h"
#include "image/utility_pixel.h"
#include "platform/io/atomic_file.h"
#include "image/cimage.h"
#include "png_gif_tif_test_support.h"

using namespace formats_test;
using namespace library_formats_test;

namespace {

bool Reload(const std::string& path, CImage& img) {
  int32_t index = 0;
  return TifParser().LoadPictureFromFile(path, img, index);
}

// The first directory's value of a SHORT tag, or -1.
int TagValue(const Bytes& b, uint16_t tag) {
  // Byte 4 of the file holds the offset of the first directory, which is a 16-bit count followed
  // by entries of 12 bytes.
  const uint32_t dir = U32At(b, 4);
  const uint16_t n = U16At(b, dir);
  for (uint16_t i = 0; i < n; ++i) {
    const size_t e = dir + 2 + 12 * size_t(i);
    // The value field follows the tag, type and count, 8 bytes in. The type is not checked, so
    // this suits only tags whose single value fits 16 bits.
    if (U16At(b, e) == tag) return U16At(b, e + 8);
  }
  return -1;
}

}  // namespace

TEST(TifWriter, EveryDepthAndCompressionComesBack) {
  struct Case {
    const char* file;
    int32_t compression;
    // Expected tag 262: 1 is grey with 0 as black, 2 is RGB, 3 is a palette.
    int photometric;
    bool alpha;
    // The default of -1 expects no tag 317 at all, because that is what TagValue returns for a
    // missing tag.
    int predictor = -1;  // LZW codes the differences of 8-bit samples
  };
  const Case cases[] = {
      {"png/mono.png", TifParser::kCompressionCcitt3, 1, false},
      {"png/mono.png", TifParser::kCompressionCcitt4, 1, false},
      {"png/mono.png", TifParser::kCompressionRle, 1, false},
      {"png/mono.png", TifParser::kCompressionNone, 1, false},
      {"png/mono.png", TifParser::kCompressionLzw, 1, false},
      {"png/pal4.png", TifParser::kCompressionLzw, 3, false},
      {"png/pal10.png", TifParser::kCompressionRle, 3, false},
      {"png/grey8.png", TifParser::kCompressionNone, 1, false},
      {"png/grey8.png", TifParser::kCompressionLzw, 1, false, 2},
      {"png/rgb24.png", TifParser::kCompressionLzw, 2, false, 2},
      {"png/rgba32.png", TifParser::kCompressionRle, 2, true},
      {"png/rgba32.png", TifParser::kCompressionLzw, 2, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " compression " + std::to_string(c.compression));
    CImage src;
    ASSERT_TRUE(PngParser().LoadPictureFromFile(Fixture(c.file), src));
    src.SetResolution(200.0f);
    const std::string out = TempPath("out.tif");
    ASSERT_TRUE(TifParser().SavePictureToFile(out, src, c.compression));
    const Bytes file = ReadBytes(out);
    EXPECT_EQ(TagValue(file, 262), c.photometric);
    EXPECT_EQ(TagValue(file, 317), c.predictor);
    // Strips of about 8 KB: as many whole rows as fit, at least one.
    const int64_t rowBytes = (int64_t(src.Width()) * Utility::GetPixelFormatBits(src.PixelFormat()) + 7) / 8;
    // A row longer than 8192 bytes makes the quotient 0, hence the lower bound of 1; a picture
    // shorter than one strip caps the value at its height.
    EXPECT_EQ(TagValue(file, 278), std::min<int64_t>(src.Height(), std::max<int64_t>(1, 8192 / rowBytes)));
    CImage back;
    ASSERT_TRUE(Reload(out, back));
    EXPECT_EQ(back.PixelFormat(), src.PixelFormat());
    EXPECT_FLOAT_EQ(back.Resolution(), 200.0f);
    EXPECT_EQ(PaletteRgba(back), PaletteRgba(src));
    EXPECT_TRUE(ToolMatches(out, PaletteRgba(src), c.alpha));
  }
}

TEST(TifWriter, DictionaryCodersGetDifferencesInStripsOfAbout8K) {
  // 1000 pixels of 24 bits a row: two rows to a strip. Deflate is not offered to the
  // user, but the writer treats it as LZW.
  CImage src;
  ASSERT_TRUE(src.CreateNewImage(1000, 41, 24, 0));
  // x counts bytes, so x / 3 is the pixel and x % 3 the channel: byte 7 of row 2 gets 2 + 2 * 1 =
  // 4. Along a row each channel rises by 1 a pixel (modulo 256), which suits difference coding.
  for (int32_t y = 0; y < 41; ++y)
    for (int32_t x = 0; x < 3000; ++x) src.Pointer()[y * src.Stride() + x] = uint8_t(x / 3 + y * (x % 3));
  // These are the numbers stored in tag 259, not the kCompression constants: 5 is LZW, 8 is
  // Deflate.
  for (uint16_t compression : {uint16_t(5), uint16_t(8)}) {
    SCOPED_TRACE("library compression " + std::to_string(compression));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(TifCodec::Encode(src, compression, bytes));
    const std::string out = TempPath("strips.tif");
    {
      // Encode only fills a buffer, so the test writes the file itself. The inner scope ends the
      // writer before the file is read.
      AtomicFileWriter w(out);
      w.Write(bytes.data(), bytes.size());
      ASSERT_TRUE(w.Commit());
    }
    const Bytes file = ReadBytes(out);
    EXPECT_EQ(TagValue(file, 259), compression);
    EXPECT_EQ(TagValue(file, 317), 2);
    // 8192 / 3000 gives 2, and the odd height of 41 leaves a last strip of a single row.
    EXPECT_EQ(TagValue(file, 278), 2);
    CImage back;
    ASSERT_TRUE(Reload(out, back));
    EXPECT_EQ(ImageRgba(back), ImageRgba(src));
    // The converter installed here reads no Deflate TIFF at all, whoever wrote it.
    if (compression == 5) {
      EXPECT_TRUE(ToolMatches(out, ImageRgba(src), false));
    }
  }
}

TEST(TifWriter, RunLengthBeyondOneBitMeansPackBits) {
  CImage src;
  ASSERT_TRUE(PngParser().LoadPictureFromFile(Fixture("png/rgb24.png"), src));
  const std::string out = TempPath("rle.tif");
  ASSERT_TRUE(TifParser().SavePictureToFile(out, src, TifParser::kCompressionRle));
  // 32773 is PackBits. The 1-bit image below must get 2 instead, the CCITT run-length code, which
  // can only describe black and white.
  EXPECT_EQ(TagValue(ReadBytes(out), 259), 32773);
  ASSERT_TRUE(PngParser().LoadPictureFromFile(Fixture("png/mono.png"), src));
  ASSERT_TRUE(TifParser().SavePictureToFile(out, src, TifParser::kCompressionRle));
  EXPECT_EQ(TagValue(ReadBytes(out), 259), 2);
}

TEST(TifWriter, ColourDepthFollowsThePixelFormat) {
  EXPECT_EQ(TifParser::ColorDepthOf(PixelFormat1bppIndexed), 1);
  EXPECT_EQ(TifParser::ColorDepthOf(PixelFormat4bppIndexed), 4);
  EXPECT_EQ(TifParser::ColorDepthOf(PixelFormat8bppIndexed), 8);
  EXPECT_EQ(TifParser::ColorDepthOf(PixelFormat8bppGray), 8);
  EXPECT_EQ(TifParser::ColorDepthOf(PixelFormat24bppRGB), 24);
  EXPECT_EQ(TifParser::ColorDepthOf(PixelFormat16bppRGB555), 32);
  // A 16-bit image goes out as opaque RGBA.
  CImage img;
  ASSERT_TRUE(img.CreateNewImage(2, 1, 16, 0));
  // Low byte first, the pair makes 0x7C00: all five red bits set, so 31 widens to 255. The second
  // pixel stays 0 and comes back as opaque black.
  img.Pointer()[0] = 0x00;
  img.Pointer()[1] = 0x7C;  // red
  const std::string out = TempPath("sixteen.tif");
  ASSERT_TRUE(TifParser().SavePictureToFile(out, img, TifParser::kCompressionNone));
  // Tag 277 is the number of samples per pixel.
  EXPECT_EQ(TagValue(ReadBytes(out), 277), 4);
  CImage back;
  ASSERT_TRUE(Reload(out, back));
  EXPECT_EQ(back.PixelFormat(), PixelFormat32bppARGB);
  const Bytes rgba = ImageRgba(back);
  EXPECT_EQ(Bytes(rgba.begin(), rgba.begin() + 8), (Bytes{255, 0, 0, 255, 0, 0, 0, 255}));
}

TEST(TifWriter, RefusedCombinationsKeepTheOldFile) {
  const Bytes old = {'o', 'l', 'd'};
  CImage colour;
  ASSERT_TRUE(PngParser().LoadPictureFromFile(Fixture("png/rgb24.png"), colour));
  // The CCITT coders take only 1-bit data, which this 24-bit image is not; 0, 1 and 7 must be
  // refused as compression values.
  for (int32_t compression : {TifParser::kCompressionCcitt3, TifParser::kCompressionCcitt4, 0, 1, 7}) {
    const SaveOutcome o = SaveOver(TempPath("keep.tif"), old, [&](const std::string& p) {
      return TifParser().SavePictureToFile(p, colour, compression);
    });
    EXPECT_FALSE(o.Saved) << compression;
    EXPECT_EQ(o.After, old) << compression;
  }
  CImage empty;
  EXPECT_FALSE(TifParser().SavePictureToFile(TempPath("empty.tif"), empty, TifParser::kCompressionLzw));
}

TEST(TifWriter, TheSaveDispatchDefaultsToLzw) {
  CImage img;
  ASSERT_TRUE(img.CreateNewImage(3, 3, 24, 0x00FF00));
  const std::string out = TempPath("dispatch.tif");
  // With no options given, the dispatch has to choose the compression itself.
  ASSERT_TRUE(img.SavePictureToFile(out, ImageFormatTif, {}));
  EXPECT_EQ(TagValue(ReadBytes(out), 259), 5);
  EXPECT_EQ(img.RawImageFormat(), ImageFormatTif);
  // The first option overrides that default; 1 in tag 259 means uncompressed.
  ASSERT_TRUE(img.SavePictureToFile(out, ImageFormatTif, {int64_t(TifParser::kCompressionNone)}));
  EXPECT_EQ(TagValue(ReadBytes(out), 259), 1);
}
