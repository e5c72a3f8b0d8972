/*
 * Saves pictures as GIF, loads the result again and compares its pixels with the source, and in
 * some tests with what ImageMagick decodes. Pictures whose colours fit one table must come back
 * exactly, those with more colours only within a set difference. Transparency is a yes or no here,
 * split at alpha 128, and the version mark in the header is expected to follow it. The last test
 * covers saves that must fail.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "format_test_support.h"
#include "formats/gif_parser.h"
#include "formats/image_format.h"
#include "formats/png_parser.h"
#include "image/cimage.h"
#include "png_gif_tif_test_support.h"

using namespace formats_test;
using namespace library_formats_test;

namespace {

bool Reload(const std::string& path, CImage& img) {
  int32_t index = 0;
  return GifParser().LoadPictureFromFile(path, img, index);
}

// A 24-bit picture of w x h with many colours.
void FillGradient(CImage& img, int32_t w, int32_t h) {
  ASSERT_TRUE(img.CreateNewImage(w, h, 24, 0));
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      uint8_t* p = img.Pointer() + int64_t(y) * img.Stride() + 3 * x;
      // At 64 x 64 no channel wraps, since 63 * 4 and (63 + 63) * 2 are both 252, and each pixel
      // has a colour of its own, 4096 in all.
      p[0] = uint8_t(x * 4);
      p[1] = uint8_t(y * 4);
      p[2] = uint8_t((x + y) * 2);
    }
}

std::string Version(const std::string& path) {
  const Bytes b = ReadBytes(path);
  return std::string(b.begin(), b.begin() + 6);
}

}  // namespace

TEST(GifWriter, PaletteImagesKeepTheirIndicesAndColours) {
  struct Case {
    const char* file;
    bool alpha;
  };
  for (const Case& c : {Case{"png/pal10.png", false}, Case{"png/pal4.png", false}, Case{"png/mono.png", false},
                        Case{"png/grey8.png", false}, Case{"gif/trans.gif", true}}) {
    SCOPED_TRACE(c.file);
    CImage src;
    const std::string in = Fixture(c.file);
    int32_t index = 0;
    // The GIF reader gets its turn only when the PNG reader refuses the file, so one list of cases
    // serves both formats.
    ASSERT_TRUE(PngParser().LoadPictureFromFile(in, src) || GifParser().LoadPictureFromFile(in, src, index));
    const std::string out = TempPath("out.gif");
    ASSERT_TRUE(GifParser().SavePictureToFile(out, src));
    CImage back;
    ASSERT_TRUE(Reload(out, back));
    EXPECT_EQ(Version(out), c.alpha ? "GIF89a" : "GIF87a");
    EXPECT_EQ(PaletteRgba(back), PaletteRgba(src));
    EXPECT_TRUE(ToolMatches(out, PaletteRgba(src), c.alpha));
  }
}

TEST(GifWriter, FewColoursAreKeptExactlyAndAlphaBecomesTransparency) {
  CImage src;
  ASSERT_TRUE(PngParser().LoadPictureFromFile(Fixture("png/rgba32.png"), src));
  // 35 colours; alpha below 128 is transparent, the rest opaque.
  const std::string out = TempPath("alpha.gif");
  ASSERT_TRUE(GifParser().SavePictureToFile(out, src));
  EXPECT_EQ(src.RawImageFormat(), ImageFormatPng);  // only an image without a format gets GIF
  CImage back;
  ASSERT_TRUE(Reload(out, back));
  const Bytes want = PaletteRgba(src), got = PaletteRgba(back);
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); i += 4) {
    // Alpha 127 still counts as clear and 128 as opaque; only opaque pixels have their colour
    // compared.
    const bool clear = want[i + 3] < 128;
    EXPECT_EQ(got[i + 3], clear ? 0 : 255) << i / 4;
    if (!clear) {
      EXPECT_EQ(std::memcmp(&got[i], &want[i], 3), 0) << i / 4;
    }
  }
  EXPECT_EQ(Version(out), "GIF89a");
}

TEST(GifWriter, ManyColoursAreReducedToOneTable) {
  CImage src;
  FillGradient(src, 64, 64);
  // Clears the format so that the save has to fill it in; a source that already has one keeps it.
  src.SetRawImageFormat(0);
  const std::string out = TempPath("many.gif");
  ASSERT_TRUE(GifParser().SavePictureToFile(out, src));
  EXPECT_EQ(src.RawImageFormat(), ImageFormatGif);
  CImage back;
  ASSERT_TRUE(Reload(out, back));
  EXPECT_LE(back.Palette().Count, 256u);
  // The tool is held to the reloaded picture, not to the source, whose colours cannot all be kept.
  EXPECT_TRUE(ToolMatches(out, PaletteRgba(back), false));
  // The colour octree does about as well as the usual tools (ImageMagick without
  // dithering: 4.1 on average, 16 at most on this picture).
  const Bytes got = PaletteRgba(back), want = ImageRgba(src);
  int64_t total = 0;
  for (size_t i = 0; i < got.size(); ++i)
    if (i % 4 != 3) total += std::abs(int(got[i]) - int(want[i]));
  // The mean over 64 * 64 * 3 = 12288 channel values, so the sum may reach 61440.
  EXPECT_LE(double(total) / double(64 * 64 * 3), 5.0);
  EXPECT_LE(MaxChannelDifference(got, want, false), 24);
}

TEST(GifWriter, ManyColoursWithTransparencyKeepAnEntryForIt) {
  CImage grad, src;
  FillGradient(grad, 64, 64);
  ASSERT_TRUE(src.CreateNewImage(64, 64, 32, 0));
  for (int32_t y = 0; y < 64; ++y)
    for (int32_t x = 0; x < 64; ++x) {
      uint8_t* p = src.Pointer() + y * src.Stride() + 4 * x;
      std::memcpy(p, grad.Pointer() + y * grad.Stride() + 3 * x, 3);
      // The left 8 columns, 512 pixels, become clear; the other 3584 all differ in colour, so they
      // still need reducing to one table.
      p[3] = x < 8 ? 20 : 255;
    }
  const std::string out = TempPath("clear.gif");
  ASSERT_TRUE(GifParser().SavePictureToFile(out, src));
  CImage back;
  ASSERT_TRUE(Reload(out, back));
  const Bytes got = PaletteRgba(back), want = PaletteRgba(src);
  for (size_t i = 0; i < got.size(); i += 4) {
    ASSERT_EQ(got[i + 3], want[i + 3] < 128 ? 0 : 255) << i / 4;
    if (want[i + 3] >= 128) {
      for (int k = 0; k < 3; ++k) ASSERT_LE(std::abs(int(got[i + k]) - int(want[i + k])), 24) << i / 4;
    }
  }
}

TEST(GifWriter, RefusesWhatTheFormatCannotHoldAndKeepsTheOldFile) {
  const Bytes old = {'o', 'l', 'd'};
  CImage wide;
  // 70000 is more than 65535, the most that the 16-bit width field of a GIF can hold.
  ASSERT_TRUE(wide.CreateNewImage(70000, 1, 8, 0));
  SaveOutcome o = SaveOver(TempPath("wide.gif"), old, [&](const std::string& p) { return GifParser().SavePictureToFile(p, wide); });
  EXPECT_FALSE(o.Saved);
  EXPECT_EQ(o.After, old);
  CImage empty;
  o = SaveOver(TempPath("empty.gif"), old, [&](const std::string& p) { return GifParser().SavePictureToFile(p, empty); });
  EXPECT_FALSE(o.Saved);
  EXPECT_EQ(o.After, old);
  CImage small;
  ASSERT_TRUE(small.CreateNewImage(2, 2, 24, 0));
  // TempPath makes only its own folder, so no/folder does not exist there; the picture is an
  // ordinary one, which leaves the path as the reason to refuse.
  EXPECT_FALSE(GifParser().SavePictureToFile(TempPath("") + "no/folder/x.gif", small));
}
