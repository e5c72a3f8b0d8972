#include <gtest/gtest.h>

#include <filesystem>

#include "format_test_support.h"
#include "formats/gif_parser.h"
#include "formats/image_format.h"
#include "image/cimage.h"
#include "platform/pixel_access.h"
#include "png_gif_tif_test_support.h"

using namespace formats_test;
using namespace library_formats_test;

namespace {

std::string Gif(const std::string& name) { return Fixture("gif/" + name); }

bool Load(const std::string& path, CImage& img, int32_t index = 0) {
  return GifParser().LoadPictureFromFile(path, img, index);
}

// The GIF header, a screen of w x h with a two-entry table, and the end mark after
// `body`: for files no writer makes.
Bytes MakeGif(uint16_t w, uint16_t h, const Bytes& body) {
  Bytes b = {'G', 'I', 'F', '8', '9', 'a', uint8_t(w), uint8_t(w >> 8), uint8_t(h), uint8_t(h >> 8), 0x80, 0, 0,
             0, 0, 0, 255, 255, 255};
  for (uint8_t v : body) b.push_back(v);
  b.push_back(0x3B);
  return b;
}

// One image descriptor at (0, 0) of w x h with a short LZW stream (a clear code, one
// pixel, the end code).
Bytes Frame(uint16_t w, uint16_t h) {
  return {0x2C, 0, 0, 0, 0, uint8_t(w), uint8_t(w >> 8), uint8_t(h), uint8_t(h >> 8), 0, 2, 2, 0x44, 0x01, 0};
}

}  // namespace

TEST(GifReader, StillPicturesMatchTheTool) {
  struct Case {
    const char* file;
    uint32_t paletteCount;
    bool alpha;
  };
  for (const Case& c : {Case{"pal.gif", 32, false}, Case{"interlaced.gif", 32, false}, Case{"trans.gif", 32, true}}) {
    SCOPED_TRACE(c.file);
    CImage img;
    ASSERT_TRUE(Load(Gif(c.file), img));
    EXPECT_EQ(img.Width(), 7);
    EXPECT_EQ(img.Height(), 5);
    EXPECT_EQ(img.PixelFormat(), PixelFormat8bppIndexed);
    EXPECT_EQ(img.RawPixelFormat(), PixelFormat8bppIndexed);
    EXPECT_EQ(img.RawImageFormat(), ImageFormatGif);
    EXPECT_FLOAT_EQ(img.Resolution(), 72.0f);
    EXPECT_EQ(img.Palette().Count, c.paletteCount);
    EXPECT_EQ(MaxChannelDifference(PaletteRgba(img), ReadBytes(Gif(c.file) + ".rgba"), c.alpha), 0);
  }
  // The transparent index has alpha 0 in the palette and nowhere else.
  CImage img;
  ASSERT_TRUE(Load(Gif("trans.gif"), img));
  EXPECT_EQ(img.Palette().Flags & 1u, 1u);
  int clear = 0;
  for (uint32_t i = 0; i < img.Palette().Count; ++i) clear += (img.Palette().Entries[i] >> 24) == 0;
  EXPECT_EQ(clear, 1);
}

TEST(GifReader, FramesAreComposedAsTheToolCoalescesThem) {
  // anim.gif: five frames on one table, disposal none, background, previous, none.
  // anim_local.gif: the same with a two-colour table of its own in every later frame.
  struct Case {
    const char* file;
    int32_t frame;
    int32_t pixelFormat;
  };
  // Every frame shows few colours, so every frame stays indexed: the area frame 1
  // gave back to the background is transparent, which needs an index of its own, and
  // the later frames of anim_local.gif show colours of earlier tables.
  const Case cases[] = {
      {"anim.gif", 0, PixelFormat8bppIndexed},
      {"anim.gif", 1, PixelFormat8bppIndexed},
      {"anim.gif", 2, PixelFormat8bppIndexed},
      {"anim.gif", 3, PixelFormat8bppIndexed},
      {"anim.gif", 4, PixelFormat8bppIndexed},
      {"anim_local.gif", 0, PixelFormat8bppIndexed},
      {"anim_local.gif", 1, PixelFormat8bppIndexed},
      {"anim_local.gif", 2, PixelFormat8bppIndexed},
      {"anim_local.gif", 4, PixelFormat8bppIndexed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " frame " + std::to_string(c.frame));
    CImage img;
    int32_t index = c.frame;
    ASSERT_TRUE(GifParser().LoadPictureFromFile(Gif(c.file), img, index));
    EXPECT_EQ(index, c.frame);
    EXPECT_EQ(img.Width(), 8);
    EXPECT_EQ(img.Height(), 6);
    EXPECT_EQ(img.PixelFormat(), c.pixelFormat);
    const Bytes expected = ReadBytes(Gif(c.file) + "." + std::to_string(c.frame) + ".rgba");
    size_t at = 0;
    EXPECT_EQ(VisibleDifference(PaletteRgba(img), expected, &at), 0) << "pixel " << at;
  }
}

// A composed frame takes ARGB only when it shows more colours than one table holds.
TEST(GifReader, AComposedFrameStaysIndexedWhileOneTableHoldsIt) {
  CImage composed;
  int32_t second = 2;  // shows the transparent area frame 1 gave back
  ASSERT_TRUE(GifParser().LoadPictureFromFile(Gif("anim_local.gif"), composed, second));
  ASSERT_EQ(composed.PixelFormat(), PixelFormat8bppIndexed);
  EXPECT_LE(composed.Palette().Count, 256u);
  EXPECT_EQ(composed.Palette().Flags & 1u, 1u) << "a transparent entry";

  // 256 colours, each twice, and a white pixel over one of them: 257 colours.
  CImage many;
  int32_t last = 1;
  ASSERT_TRUE(GifParser().LoadPictureFromFile(Gif("many.gif"), many, last));
  ASSERT_EQ(many.PixelFormat(), PixelFormat32bppARGB);
  EXPECT_EQ(Bytes(many.Pointer(), many.Pointer() + 4), (Bytes{255, 255, 255, 255}));
  CImage stored;
  int32_t zero = 0;
  ASSERT_TRUE(GifParser().LoadPictureFromFile(Gif("many.gif"), stored, zero));
  EXPECT_EQ(stored.PixelFormat(), PixelFormat8bppIndexed);
}

TEST(GifReader, AnIndexOutsideTheFramesLoadsTheLast) {
  EXPECT_EQ(GifParser().GetFrameCount(Gif("anim.gif")), 5);
  for (int32_t asked : {7, -1, 5}) {
    CImage img;
    int32_t index = asked;
    ASSERT_TRUE(GifParser().LoadPictureFromFile(Gif("anim.gif"), img, index));
    EXPECT_EQ(index, 4) << asked;
  }
  // Counting goes by the content, not the name; files that are no GIF count 0.
  const std::string renamed = TempPath("anim.png");
  std::filesystem::copy_file(Gif("anim.gif"), renamed);
  EXPECT_EQ(GifParser().GetFrameCount(renamed), 5);
  EXPECT_EQ(GifParser().GetFrameCount(Fixture("png/rgb24.png")), 0);
  EXPECT_EQ(GifParser().GetFrameCount(TempPath("missing.gif")), 0);
  // A frame cut off in its data is not counted, so the last whole one is loaded.
  Bytes cut = ReadBytes(Gif("anim.gif"));
  cut.resize(cut.size() - 6);
  const std::string path = TempPath("cut.gif");
  WriteBytes(path, cut);
  EXPECT_EQ(GifParser().GetFrameCount(path), 4);
  CImage img;
  int32_t index = -1;
  ASSERT_TRUE(GifParser().LoadPictureFromFile(path, img, index));
  EXPECT_EQ(index, 3);
}

TEST(GifReader, RecognitionWantsOneOfTheTwoVersions) {
  GifParser p;
  EXPECT_TRUE(p.IsGif(Gif("pal.gif")));
  Bytes b = ReadBytes(Gif("pal.gif"));
  const std::string path = TempPath("v.gif");
  for (const char* version : {"GIF87a", "GIF88a", "gif89a"}) {
    std::copy(version, version + 6, b.begin());
    WriteBytes(path, b);
    EXPECT_EQ(p.IsGif(path), std::string(version) == "GIF87a") << version;
  }
}

TEST(GifReader, AFrameWithoutAnyColourTableLoadsAsArgb) {
  CImage img;
  ASSERT_TRUE(Load(Gif("nomap.gif"), img));
  EXPECT_EQ(img.PixelFormat(), PixelFormat32bppARGB);
  ASSERT_EQ(img.Width(), 4);
  ASSERT_EQ(img.Height(), 2);
  // Indices 0 to 7 show as grey levels 0 to 7.
  for (int32_t i = 0; i < 8; ++i) {
    const uint8_t* p = img.Pointer() + (i / 4) * img.Stride() + 4 * (i % 4);
    EXPECT_EQ(p[0], i);
    EXPECT_EQ(p[1], i);
    EXPECT_EQ(p[2], i);
    EXPECT_EQ(p[3], 255);
  }
}

TEST(GifReader, TheScreenOutsideTheFirstFrameShowsTheBackgroundIndex) {
  CImage img;
  ASSERT_TRUE(Load(Gif("offset.gif"), img));
  ASSERT_EQ(img.Width(), 6);
  ASSERT_EQ(img.Height(), 4);
  const Bytes rgba = PaletteRgba(img);
  const uint8_t background = 0;  // the file's background index
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 6; ++x) {
      const bool inside = x >= 1 && x < 4 && y >= 1 && y < 3;
      const uint32_t index = platform::ReadIndex(img.Pointer() + y * img.Stride(), x, 8);
      if (inside) {
        EXPECT_EQ(rgba[size_t(4 * (y * 6 + x))], 255) << x << "," << y;  // red
      } else {
        EXPECT_EQ(index, background) << x << "," << y;
      }
    }
}

TEST(GifReader, PreviewClampsTheFrame) {
  struct Case {
    int32_t asked, shown;
  };
  for (const Case& c : {Case{-1, 0}, Case{9, 4}, Case{2, 2}}) {
    PreviewSurface surface;
    int32_t w = 0, h = 0, bits = 0, frame = c.asked;
    EXPECT_TRUE(GifParser().GetImageThumbAndInfo(Gif("anim.gif"), &surface.Graphics, w, h, bits, frame));
    EXPECT_EQ(frame, c.shown);
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 6);
    EXPECT_GT(surface.DrawnPixels(), 0);
  }
  PreviewSurface surface;
  int32_t w = -3, h = -3, bits = -3, frame = 0;
  EXPECT_FALSE(GifParser().GetImageThumbAndInfo(Fixture("png/rgb24.png"), &surface.Graphics, w, h, bits, frame));
  EXPECT_EQ(w, -3);
  EXPECT_EQ(surface.DrawnPixels(), 0);
}

TEST(GifReader, ScreensAndFramesBeyondTheFileAreRefused) {
  const std::string path = TempPath("made.gif");
  CImage img;
  // A sound small file first, so the refusals below are the sizes' doing.
  WriteBytes(path, MakeGif(4, 4, Frame(1, 1)));
  ASSERT_TRUE(Load(path, img));
  // 65535 x 65535 screen over 35 bytes.
  WriteBytes(path, MakeGif(65535, 65535, Frame(1, 1)));
  EXPECT_FALSE(Load(path, img));
  EXPECT_EQ(img.Handle(), 0u);
  // A frame that claims far more pixels than its stream codes.
  WriteBytes(path, MakeGif(4, 4, Frame(65535, 65535)));
  EXPECT_FALSE(Load(path, img));
  // A screen of width 0 takes the first frame's size.
  WriteBytes(path, MakeGif(0, 0, Frame(1, 1)));
  ASSERT_TRUE(Load(path, img));
  EXPECT_EQ(img.Width(), 1);
}

// A screen of 14088 x 8198 over two one-pixel frames and 2 KB of comment: more than
// LZW data of that size can fill, refused before 460 MB of composition is made.
TEST(GifMutation, ScreenBeyondTheDataIsRefused) {
  Bytes body = {0x21, 0xFE};
  for (int i = 0; i < 8; ++i) {
    body.push_back(255);
    body.insert(body.end(), 255, 'x');
  }
  body.push_back(0);
  for (int i = 0; i < 2; ++i) {
    const Bytes f = Frame(1, 1);
    body.insert(body.end(), f.begin(), f.end());
  }
  const std::string path = WriteTemp(MakeGif(14088, 8198, body), "screen.gif");
  CImage img;
  EXPECT_FALSE(Load(path, img, 1));
  EXPECT_FALSE(Load(path, img, 0));
  EXPECT_EQ(img.Handle(), 0u);
}

TEST(GifMutation, ReaderSurvivesDamagedFiles) {
  Mutate("gif/anim.gif", 1500, 21, 120, [](const std::string& p, CImage& img) {
    GifParser().GetFrameCount(p);
    return Load(p, img, 4);
  });
  Mutate("gif/anim_local.gif", 1000, 22, 120, [](const std::string& p, CImage& img) { return Load(p, img, 3); });
  Mutate("gif/interlaced.gif", 800, 23, 120, [](const std::string& p, CImage& img) { return Load(p, img); });
  Mutate("gif/trans.gif", 600, 24, 140, [](const std::string& p, CImage& img) { return Load(p, img); });
}
