/*
 * Checks PngParser's reading side: full loads, recognition, previews, resolution and damaged
 * files. Fixtures are compared with .rgba files stored beside them, through PaletteRgba so that
 * palette alpha counts too. Tests that alter header bytes call RepairChecksums before writing the
 * file, since a stale checksum could cause the refusal instead of the value under test. Loads and
 * previews are held to different rules: a 16-bit colour file is refused by the first but drawn by
 * the second.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>

#include "format_test_support.h"
#include "formats/image_format.h"
#include "formats/png_parser.h"
#include "image/cimage.h"
#include "png_gif_tif_test_support.h"

using namespace formats_test;
using namespace library_formats_test;

namespace {

bool Load(const std::string& path, CImage& img) { return PngParser().LoadPictureFromFile(path, img); }

std::string Png(const std::string& name) { return Fixture("png/" + name); }

// Sets every chunk's checksum to match its bytes.
void RepairChecksums(Bytes& b) {
  // Chunks start after the 8-byte signature. Each is a 4-byte length, a 4-byte type, n data bytes
  // and a 4-byte checksum, so 12 + n in all. A 13-byte header chunk at 8 has its checksum at 29,
  // and the next chunk starts at 33.
  size_t at = 8;
  while (at + 12 <= b.size()) {
    const uint32_t n = (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) | b[at + 3];
    // A length reaching past the end stops the walk, and that chunk and what follows keep their
    // old checksums. The loop condition makes sure the subtraction cannot wrap.
    if (n > b.size() - at - 12) break;
    // The checksum covers the type and the data but not the length, hence the start at + 4 and the
    // size n + 4. It is stored highest byte first.
    const uint32_t crc = uint32_t(crc32(0, b.data() + at + 4, uInt(n + 4)));
    for (int i = 0; i < 4; ++i) b[at + 8 + n + size_t(i)] = uint8_t(crc >> (24 - 8 * i));
    at += 12 + n;
  }
}

}  // namespace

TEST(PngReader, FixturesMatchTheToolPixelForPixel) {
  struct Case {
    const char* file;
    int32_t pixelFormat;
    int32_t paletteCount;  // -1: no palette to check
    int tolerance;         // 16-bit samples: the tool rounds, the library keeps the high byte
    bool alpha;
  };
  // The expected format is the one in memory, which need not have the file's depth: pal2.png
  // arrives as 4-bit indexed with its 4 entries, and grey4.png as 8-bit grey with a full palette
  // of 256.
  const Case cases[] = {
      {"rgb24.png", PixelFormat24bppRGB, -1, 0, false},
      {"rgba32.png", PixelFormat32bppARGB, -1, 0, true},
      {"interlaced.png", PixelFormat24bppRGB, -1, 0, false},
      {"grey8.png", PixelFormat8bppGray, 256, 0, false},
      {"grey4.png", PixelFormat8bppGray, 256, 0, false},
      {"grey16.png", PixelFormat24bppRGB, -1, 1, false},
      {"mono.png", PixelFormat1bppIndexed, 2, 0, false},
      {"pal10.png", PixelFormat8bppIndexed, 10, 0, false},
      {"pal4.png", PixelFormat4bppIndexed, 6, 0, false},
      {"pal2.png", PixelFormat4bppIndexed, 4, 0, false},
      {"pal1.png", PixelFormat1bppIndexed, 2, 0, false},
      {"pal_trns.png", PixelFormat8bppIndexed, 19, 0, true},
      {"rgb_trns.png", PixelFormat32bppARGB, -1, 0, true},
      {"greya8.png", PixelFormat32bppARGB, -1, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = Png(c.file);
    CImage img;
    ASSERT_TRUE(Load(path, img));
    EXPECT_EQ(img.Width(), 7);
    EXPECT_EQ(img.Height(), 5);
    EXPECT_EQ(img.PixelFormat(), c.pixelFormat);
    EXPECT_EQ(img.RawPixelFormat(), c.pixelFormat);
    EXPECT_EQ(img.RawImageFormat(), ImageFormatPng);
    EXPECT_EQ(img.FileName(), path);
    EXPECT_FLOAT_EQ(img.Resolution(), 72.0f);
    if (c.paletteCount >= 0) {
      EXPECT_EQ(img.Palette().Count, uint32_t(c.paletteCount));
    }
    size_t at = 0;
    EXPECT_LE(MaxChannelDifference(PaletteRgba(img), ReadBytes(path + ".rgba"), c.alpha, &at), c.tolerance)
        << "pixel " << at;
  }
}

TEST(PngReader, SixteenBitColourIsRefusedButPreviewed) {
  struct Case {
    const char* file;
    int32_t bits;  // as decoded: 16-bit grey with alpha arrives as 64-bit colour
  };
  for (const auto& [file, depth] : {Case{"rgb48.png", 48}, Case{"rgba64.png", 64}, Case{"greya16.png", 64}}) {
    SCOPED_TRACE(file);
    CImage img;
    EXPECT_FALSE(Load(Png(file), img));
    // The refusal must leave no half-made picture behind.
    EXPECT_EQ(img.Handle(), 0u);
    PreviewSurface surface;
    int32_t w = -1, h = -1, bits = -1;
    EXPECT_TRUE(PngParser().GetImageThumbAndInfo(Png(file), &surface.Graphics, w, h, bits));
    EXPECT_EQ(w, 7);
    EXPECT_EQ(h, 5);
    EXPECT_EQ(bits, depth) << "the preview shows the file's depth";
    EXPECT_GT(surface.DrawnPixels(), 0);
  }
}

TEST(PngReader, ResolutionComesFromThePhysicalSize) {
  CImage img;
  ASSERT_TRUE(Load(Png("dpi300.png"), img));
  // 11811 pixels per metre.
  EXPECT_NEAR(img.Resolution(), 299.9994, 1e-3);
}

TEST(PngReader, RecognitionNeedsTheWholeSignature) {
  PngParser p;
  EXPECT_TRUE(p.IsPng(Png("rgb24.png")));
  Bytes b = ReadBytes(Png("rgb24.png"));
  const std::string cut = TempPath("cut.png");
  // Seven of the eight signature bytes are not enough, and below a change in the eighth alone is
  // refused as well.
  WriteBytes(cut, Bytes(b.begin(), b.begin() + 7));
  EXPECT_FALSE(p.IsPng(cut));
  b[7] = 0;
  const std::string bad = TempPath("bad.png");
  WriteBytes(bad, b);
  EXPECT_FALSE(p.IsPng(bad));
  CImage img;
  EXPECT_FALSE(Load(bad, img));
  EXPECT_FALSE(p.IsPng(TempPath("missing.png")));
  EXPECT_FALSE(p.IsPng(Fixture("gif/pal.gif")));
}

TEST(PngReader, PreviewReportsTheFileAndFitsTheBox) {
  PreviewSurface surface;
  int32_t w = 0, h = 0, bits = 0;
  EXPECT_TRUE(PngParser().GetImageThumbAndInfo(Png("pal4.png"), &surface.Graphics, w, h, bits));
  EXPECT_EQ(w, 7);
  EXPECT_EQ(h, 5);
  EXPECT_EQ(bits, 4);
  // 7 x 5 = 35. This counts on the fixture having no black pixel, as DrawnPixels would miss it.
  EXPECT_EQ(surface.DrawnPixels(), 35);  // small pictures are drawn at their own size
  // A file the library cannot read: True, nothing drawn, nothing reported.
  PreviewSurface empty;
  // -7 is a value no file could report, so finding it afterwards shows that the outputs were not
  // written.
  w = h = bits = -7;
  EXPECT_TRUE(PngParser().GetImageThumbAndInfo(Fixture("gif/pal.gif"), &empty.Graphics, w, h, bits));
  EXPECT_EQ(w, -7);
  EXPECT_EQ(h, -7);
  EXPECT_EQ(bits, -7);
  EXPECT_EQ(empty.DrawnPixels(), 0);
}

TEST(PngReader, HugeOrCutFilesAreRefusedBeforeAllocating) {
  // A valid header for 2^31 - 1 x 2^31 - 1 pixels over a few bytes of data.
  Bytes b = ReadBytes(Png("rgb24.png"));
  // Width and height are the 4-byte fields at offsets 16 and 20, highest byte first.
  for (size_t o : {16u, 20u}) {
    b[o] = 0x7F;
    b[o + 1] = b[o + 2] = b[o + 3] = 0xFF;
  }
  // Without this the altered header would fail its checksum, and the size limit would go untested.
  RepairChecksums(b);
  const std::string huge = TempPath("huge.png");
  WriteBytes(huge, b);
  CImage img;
  EXPECT_FALSE(Load(huge, img));
  // 60000 x 60000 one-bit pixels: within the cap, far beyond what 85 bytes inflate to.
  b = ReadBytes(Png("mono.png"));
  for (size_t o : {16u, 20u}) {
    b[o] = 0;
    // 0xEA60 is 60000. At one bit a pixel the rows need 7500 bytes each, 450 million in all, while
    // deflate expands at most about a thousandfold.
    b[o + 1] = 0;
    b[o + 2] = 0xEA;
    b[o + 3] = 0x60;
  }
  RepairChecksums(b);
  WriteBytes(huge, b);
  EXPECT_FALSE(Load(huge, img));
  // Cut in the middle of the image data.
  b = ReadBytes(Png("rgba32.png"));
  // The empty end chunk takes the last 12 bytes, so a cut of 30 reaches well past it.
  b.resize(b.size() - 30);
  WriteBytes(huge, b);
  EXPECT_FALSE(Load(huge, img));
  EXPECT_EQ(img.Handle(), 0u);
}

TEST(PngMutation, ReaderSurvivesDamagedFiles) {
  const Loader load = [](const std::string& p, CImage& img) { return Load(p, img); };
  // This run keeps the stale checksums, so damage may be stopped there; the ones after it repair
  // them to bring the damage to the code behind. The larger header sizes let field damage reach
  // beyond the header chunk, into what follows it in the palette files.
  Mutate("png/rgb24.png", 800, 11, 40, load);
  Mutate("png/rgb24.png", 800, 12, 40, load, RepairChecksums);
  Mutate("png/pal4.png", 800, 13, 60, load, RepairChecksums);
  Mutate("png/interlaced.png", 800, 14, 40, load, RepairChecksums);
  Mutate("png/pal_trns.png", 600, 15, 120, load, RepairChecksums);
}
