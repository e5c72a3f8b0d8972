#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "format_test_support.h"
#include "formats/bmp_parser.h"
#include "formats/image_format.h"
#include "settings/app_settings.h"
#include "support/address_limit.h"
#include "image/cimage.h"

using namespace formats_test;

namespace {

struct SettingGuard {
  bool saved = AppSettings::CheckBmp32or16Alpha;
  ~SettingGuard() { AppSettings::CheckBmp32or16Alpha = saved; }
};

bool Load(const std::string& path, CImage& img) { return BmpParser().LoadPictureFromFile(path, img); }

// A bitmap file made here, for the header variants no tool writes.
Bytes MakeBitmap(uint32_t headerSize, int32_t width, int32_t height, uint16_t bits, uint32_t compression,
                 const std::vector<uint32_t>& masks, const Bytes& pixels, uint32_t xPelsPerMetre = 0) {
  Bytes b(14 + headerSize, 0);
  b[0] = 'B';
  b[1] = 'M';
  PutU32(b, 14, headerSize);
  PutU32(b, 18, uint32_t(width));
  PutU32(b, 22, uint32_t(height));
  PutU16(b, 26, 1);
  PutU16(b, 28, bits);
  PutU32(b, 30, compression);
  PutU32(b, 38, xPelsPerMetre);
  for (size_t i = 0; i < masks.size(); ++i) {
    if (headerSize >= 56) PutU32(b, 54 + 4 * i, masks[i]);
    else for (int k = 0; k < 4; ++k) b.push_back(uint8_t(masks[i] >> (8 * k)));
  }
  PutU32(b, 10, uint32_t(b.size()));
  b.insert(b.end(), pixels.begin(), pixels.end());
  return b;
}

std::string Save(const Bytes& b, const std::string& name = "made.bmp") { return WriteTemp(b, name); }

}  // namespace

TEST(BmpReader, FixturesMatchTheToolPixelForPixel) {
  struct Case {
    const char* file;
    int32_t pixelFormat;
    int32_t rawPixelFormat;
    int tolerance;  // 16-bit fields are widened by bit repetition, the tool by scaling
    bool alpha;
    bool rle;
    int32_t system;
  };
  const Case cases[] = {
      {"rgb24.bmp", PixelFormat24bppRGB, PixelFormat24bppRGB, 0, false, false, 0},
      {"pal8.bmp", PixelFormat8bppIndexed, PixelFormat8bppIndexed, 0, false, false, 0},
      {"rle8.bmp", PixelFormat8bppIndexed, PixelFormat8bppIndexed, 0, false, true, 0},
      {"pal4.bmp", PixelFormat4bppIndexed, PixelFormat4bppIndexed, 0, false, false, 0},
      {"mono.bmp", PixelFormat1bppIndexed, PixelFormat1bppIndexed, 0, false, false, 0},
      {"rgb565.bmp", PixelFormat32bppARGB, PixelFormat16bppRGB555, 1, false, true, 0},
      {"rgb555.bmp", PixelFormat32bppARGB, PixelFormat16bppRGB555, 1, false, true, 0},
      {"argb32.bmp", PixelFormat32bppARGB, PixelFormat32bppARGB, 0, true, true, 0},
      {"os2.bmp", PixelFormat24bppRGB, PixelFormat24bppRGB, 0, false, false, 1},
      {"os2pal.bmp", PixelFormat4bppIndexed, PixelFormat4bppIndexed, 0, false, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = Fixture(std::string("bmp/") + c.file);
    CImage img;
    ASSERT_TRUE(Load(path, img));
    EXPECT_EQ(img.Width(), 7);
    EXPECT_EQ(img.Height(), 5);
    EXPECT_EQ(img.PixelFormat(), c.pixelFormat);
    EXPECT_EQ(img.RawPixelFormat(), c.rawPixelFormat);
    EXPECT_EQ(img.RawImageFormat(), ImageFormatBmp);
    EXPECT_EQ(img.FileName(), path);
    EXPECT_EQ(img.BmpFileSystem(), c.system);
    if (c.system == 0) {
      EXPECT_EQ(img.RleCompress(), c.rle);
    }
    const Bytes expected = ReadBytes(path + ".rgba");
    size_t at = 0;
    EXPECT_LE(MaxChannelDifference(ImageRgba(img), expected, c.alpha, &at), c.tolerance) << "pixel " << at;
  }
}

TEST(BmpReader, TopDownAndBottomUpGiveTheSamePixels) {
  const Bytes file = ReadBytes(Fixture("bmp/rgb24.bmp"));
  const int32_t h = 5, stride = 24;
  const size_t data = U32At(file, 10);
  Bytes flipped(file.begin(), file.begin() + long(data));
  PutU32(flipped, 22, uint32_t(-h));
  for (int32_t r = h - 1; r >= 0; --r)
    flipped.insert(flipped.end(), file.begin() + long(data + size_t(r * stride)), file.begin() + long(data + size_t((r + 1) * stride)));
  CImage up, down;
  ASSERT_TRUE(Load(Fixture("bmp/rgb24.bmp"), up));
  ASSERT_TRUE(Load(Save(flipped), down));
  EXPECT_FALSE(up.BmpFlipRow());
  EXPECT_TRUE(down.BmpFlipRow());
  EXPECT_EQ(ImageRgba(up), ImageRgba(down));
}

TEST(BmpReader, PixelsStartAtTheDataOffset) {
  // Valid files may leave a gap between the colour table and the pixels.
  Bytes file = ReadBytes(Fixture("bmp/pal4.bmp"));
  const size_t data = U32At(file, 10);
  file.insert(file.begin() + long(data), 10, 0xEE);
  PutU32(file, 10, uint32_t(data + 10));
  CImage plain, gap;
  ASSERT_TRUE(Load(Fixture("bmp/pal4.bmp"), plain));
  ASSERT_TRUE(Load(Save(file), gap));
  EXPECT_EQ(ImageRgba(plain), ImageRgba(gap));
}

TEST(BmpReader, SixteenBitHeadersDecideTheDepthAndAlpha) {
  SettingGuard guard;
  // Two pixels of A1R5G5B5: pure red with the alpha bit, pure blue without.
  const Bytes row = {0x00, 0xFC, 0x1F, 0x00};
  const std::vector<uint32_t> masks = {0x7C00, 0x03E0, 0x001F, 0x8000};
  {
    SCOPED_TRACE("40-byte header with masks: 24 bits");
    CImage img;
    ASSERT_TRUE(Load(Save(MakeBitmap(40, 2, 1, 16, 3, {0x7C00, 0x03E0, 0x001F}, row)), img));
    EXPECT_EQ(img.PixelFormat(), PixelFormat24bppRGB);
    EXPECT_EQ(ImageRgba(img), (Bytes{255, 0, 0, 255, 0, 0, 255, 255}));
  }
  {
    SCOPED_TRACE("56-byte header, alpha checked");
    AppSettings::CheckBmp32or16Alpha = true;
    CImage img;
    ASSERT_TRUE(Load(Save(MakeBitmap(56, 2, 1, 16, 3, masks, row)), img));
    EXPECT_EQ(img.PixelFormat(), PixelFormat32bppARGB);
    EXPECT_EQ(img.RawPixelFormat(), PixelFormat16bppRGB555);
    EXPECT_EQ(ImageRgba(img), (Bytes{255, 0, 0, 255, 0, 0, 255, 0}));
  }
  {
    SCOPED_TRACE("no pixel has the alpha bit: all opaque");
    CImage img;
    ASSERT_TRUE(Load(Save(MakeBitmap(56, 2, 1, 16, 3, masks, {0x00, 0x7C, 0x1F, 0x00})), img));
    EXPECT_EQ(ImageRgba(img), (Bytes{255, 0, 0, 255, 0, 0, 255, 255}));
  }
  {
    SCOPED_TRACE("setting off: all opaque");
    AppSettings::CheckBmp32or16Alpha = false;
    CImage img;
    ASSERT_TRUE(Load(Save(MakeBitmap(56, 2, 1, 16, 3, masks, row)), img));
    EXPECT_EQ(ImageRgba(img), (Bytes{255, 0, 0, 255, 0, 0, 255, 255}));
  }
  {
    SCOPED_TRACE("four-bit alpha scales to 0..255");
    AppSettings::CheckBmp32or16Alpha = true;
    CImage img;
    ASSERT_TRUE(Load(Save(MakeBitmap(56, 2, 1, 16, 3, {0x0F00, 0x00F0, 0x000F, 0xF000}, {0x00, 0x7F, 0xFF, 0xFF})), img));
    EXPECT_EQ(ImageRgba(img), (Bytes{0xFF, 0, 0, 119, 0xFF, 0xFF, 0xFF, 255}));
  }
}

TEST(BmpReader, ThirtyTwoBitAlphaAndMasks) {
  SettingGuard guard;
  const Bytes zeroAlpha = {10, 20, 30, 0, 40, 50, 60, 0};
  AppSettings::CheckBmp32or16Alpha = true;
  CImage opaque;
  ASSERT_TRUE(Load(Save(MakeBitmap(40, 2, 1, 32, 0, {}, zeroAlpha)), opaque));
  EXPECT_EQ(ImageRgba(opaque), (Bytes{30, 20, 10, 255, 60, 50, 40, 255}));

  const Bytes someAlpha = {10, 20, 30, 0, 40, 50, 60, 77};
  CImage kept;
  ASSERT_TRUE(Load(Save(MakeBitmap(40, 2, 1, 32, 0, {}, someAlpha)), kept));
  EXPECT_EQ(ImageRgba(kept), (Bytes{30, 20, 10, 0, 60, 50, 40, 77}));
  AppSettings::CheckBmp32or16Alpha = false;
  CImage filled;
  ASSERT_TRUE(Load(Save(MakeBitmap(40, 2, 1, 32, 0, {}, someAlpha)), filled));
  EXPECT_EQ(ImageRgba(filled), (Bytes{30, 20, 10, 255, 60, 50, 40, 255}));

  // Red in the top byte, alpha in the bottom one: the masks say where each channel is.
  AppSettings::CheckBmp32or16Alpha = true;
  const Bytes rgba = {0x80, 0x30, 0x20, 0x10};  // alpha 0x80, blue 0x30, green 0x20, red 0x10
  CImage masked;
  ASSERT_TRUE(Load(Save(MakeBitmap(124, 1, 1, 32, 3, {0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF}, rgba)), masked));
  EXPECT_EQ(ImageRgba(masked), (Bytes{0x10, 0x20, 0x30, 0x80}));
}

TEST(BmpReader, ResolutionAndPalettes) {
  CImage img;
  ASSERT_TRUE(Load(Save(MakeBitmap(40, 1, 1, 24, 0, {}, {1, 2, 3, 0}, 2835)), img));
  EXPECT_NEAR(img.Resolution(), 72.03, 0.005);
  CImage none;
  ASSERT_TRUE(Load(Save(MakeBitmap(40, 1, 1, 24, 0, {}, {1, 2, 3, 0}, 0)), none));
  EXPECT_FLOAT_EQ(none.Resolution(), 72.0f);

  // Colours used above what 8 bits index is held to 256 entries.
  Bytes big = MakeBitmap(40, 1, 1, 8, 0, {}, {});
  PutU32(big, 46, 100000);
  Bytes table(256 * 4, 0);
  for (int i = 0; i < 256; ++i) table[size_t(i) * 4] = table[size_t(i) * 4 + 1] = table[size_t(i) * 4 + 2] = uint8_t(i);
  big.insert(big.end(), table.begin(), table.end());
  big.insert(big.end(), {200, 0, 0, 0});
  PutU32(big, 10, uint32_t(big.size() - 4));
  CImage grey;
  ASSERT_TRUE(Load(Save(big), grey));
  EXPECT_EQ(grey.Palette().Count, 256u);
  EXPECT_EQ(grey.PixelFormat(), PixelFormat8bppGray);
  EXPECT_EQ(grey.Pointer()[0], 200);
}

TEST(BmpReader, RunLengthEscapes) {
  // RLE8, 4 x 3: a run cut at the row end, a delta that skips pixels, an absolute run
  // and an early end of bitmap (the top row stays 0).
  const Bytes stream = {6, 7,            // six 7s, only four fit the bottom row
                        0, 0,            // end of line
                        0, 2, 1, 0,      // delta one right
                        0, 3, 1, 2, 3, 0,  // absolute 1, 2, 3 padded to a word
                        0, 1};           // end of bitmap
  Bytes file = MakeBitmap(40, 4, 3, 8, 1, {}, {});
  PutU32(file, 46, 4);
  file.insert(file.end(), {0, 0, 0, 0, 1, 1, 1, 0, 2, 2, 2, 0, 3, 3, 3, 0});
  PutU32(file, 10, uint32_t(file.size()));
  file.insert(file.end(), stream.begin(), stream.end());
  CImage img;
  ASSERT_TRUE(Load(Save(file), img));
  auto row = [&](int y) { return Bytes(img.Pointer() + y * img.Stride(), img.Pointer() + y * img.Stride() + 4); };
  EXPECT_EQ(row(2), (Bytes{7, 7, 7, 7}));
  EXPECT_EQ(row(1), (Bytes{0, 1, 2, 3}));
  EXPECT_EQ(row(0), (Bytes{0, 0, 0, 0}));
  EXPECT_TRUE(img.RleCompress());
}

TEST(BmpReader, RefusesWhatItCannotRead) {
  const Bytes px(64, 0x55);
  struct Case {
    const char* what;
    Bytes file;
  };
  // Pixels of more than twice the bytes the file holds.
  const Bytes headerOnly = MakeBitmap(40, 300, 200, 24, 0, {}, Bytes(300 * 200 * 3 / 2 - 1, 1));
  Bytes palette = MakeBitmap(40, 2, 2, 8, 0, {}, {});
  PutU32(palette, 46, 200);  // a table the file does not hold
  const Case cases[] = {
      {"bit count 2", MakeBitmap(40, 4, 4, 2, 0, {}, px)},
      {"bit count 64", MakeBitmap(40, 1, 1, 64, 0, {}, px)},
      {"zero width", MakeBitmap(40, 0, 4, 24, 0, {}, px)},
      {"negative width", MakeBitmap(40, -4, 4, 24, 0, {}, px)},
      {"height INT_MIN", MakeBitmap(40, 1, INT32_MIN, 24, 0, {}, px)},
      {"huge size, few bytes", MakeBitmap(40, 60000, 60000, 24, 0, {}, px)},
      {"huge RLE claim", MakeBitmap(40, 60000, 60000, 8, 1, {}, {0, 1})},
      {"RLE4 on 8 bits", MakeBitmap(40, 4, 4, 8, 2, {}, px)},
      {"JPEG inside", MakeBitmap(40, 4, 4, 24, 4, {}, px)},
      {"header and a few bytes", headerOnly},
      {"palette missing", palette},
      {"header cut", Bytes{'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 7, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = Save(c.file);
    CImage img;
    EXPECT_FALSE(Load(path, img));
    EXPECT_EQ(img.Handle(), 0u);
    int32_t index = 0;
    EXPECT_FALSE(img.LoadPictureFromFile(path, index));
  }
  EXPECT_FALSE(BmpParser().IsBmp(Save(Bytes{'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 41, 0, 0, 0})));
  EXPECT_FALSE(BmpParser().IsBmp(Fixture("ico/ico4.ico")));
  EXPECT_FALSE(BmpParser().IsBmp(TempPath("missing.bmp")));
}

namespace {

// A file cut short loads what it holds; what it lacks stays zero (a file holding less
// than half of its pixel bytes is refused above). 10 x 10 at 24 bits:
// rows of 32 bytes stored bottom-up, so the last 5 bytes missing cut into the top row,
// which keeps 27 of its bytes: nine pixels and nothing of the tenth.
TEST(BmpReader, FileCutShortLoadsWithWhatItLacksZero) {
  Bytes px(320);
  for (size_t i = 0; i < px.size(); ++i) px[i] = uint8_t(1 + i % 200);
  Bytes file = MakeBitmap(40, 10, 10, 24, 0, {}, px);
  file.resize(file.size() - 5);
  CImage img;
  ASSERT_TRUE(Load(Save(file), img));
  ASSERT_EQ(img.Height(), 10);
  const uint8_t* top = img.Pointer();
  for (int x = 0; x < 9; ++x)
    for (int k = 0; k < 3; ++k) EXPECT_EQ(top[x * 3 + k], px[288 + size_t(x * 3 + k)]) << x;
  EXPECT_EQ(Bytes(top + 27, top + 30), (Bytes{0, 0, 0}));
  const uint8_t* bottom = img.Pointer() + 9 * img.Stride();
  EXPECT_EQ(Bytes(bottom, bottom + 30), Bytes(px.begin(), px.begin() + 30));

  // Bit fields: 16 bits (5-6-5) and 32 bits, four pixels a row, the last row (the top
  // one) cut after its first pixel: white there, black behind it, white below.
  for (uint16_t bits : {16, 32}) {
    SCOPED_TRACE(bits);
    const std::vector<uint32_t> masks =
        bits == 16 ? std::vector<uint32_t>{0xF800, 0x07E0, 0x001F, 0} : std::vector<uint32_t>{0xFF0000, 0xFF00, 0xFF, 0};
    const size_t row = bits == 16 ? 8 : 16, pixel = bits / 8;
    Bytes cut = MakeBitmap(56, 4, 2, bits, 3, masks, Bytes(2 * row, 0xFF));
    cut.resize(cut.size() - row + pixel);
    CImage bf;
    ASSERT_TRUE(Load(Save(cut), bf));
    const uint8_t* t = bf.Pointer();
    const int bpp = bf.PixelFormat() == PixelFormat32bppARGB ? 4 : 3;
    EXPECT_EQ(Bytes(t, t + 3), (Bytes{255, 255, 255}));
    EXPECT_EQ(Bytes(t + bpp, t + bpp + 3), (Bytes{0, 0, 0}));
    const uint8_t* b = bf.Pointer() + bf.Stride();
    EXPECT_EQ(Bytes(b + 3 * bpp, b + 3 * bpp + 3), (Bytes{255, 255, 255}));
  }
}

// Where the data offset is 0 or points into the header, the pixels follow the header,
// its masks and the colour table; a 40-byte header with bit fields is followed by all
// 16 mask bytes. 16 bits, masks 5-6-5: red, green, blue and black.
TEST(BmpReader, UnusableDataOffsetMeansThePixelsFollowTheHeader) {
  const Bytes px = {0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0x00, 0x00};
  for (uint32_t offset : {0u, 20u, 54u}) {
    SCOPED_TRACE(offset);
    Bytes file = MakeBitmap(40, 4, 1, 16, 3, {0xF800, 0x07E0, 0x001F, 0}, px);
    ASSERT_EQ(file.size(), 14u + 40 + 16 + 8);
    PutU32(file, 10, offset);
    CImage img;
    ASSERT_TRUE(Load(Save(file), img));
    EXPECT_EQ(img.PixelFormat(), PixelFormat24bppRGB);
    const uint8_t* p = img.Pointer();
    EXPECT_EQ(Bytes(p, p + 12), (Bytes{0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0}));
  }
  // An 8-bit file without an offset: behind the table.
  Bytes pal = MakeBitmap(40, 2, 1, 8, 0, {}, {});
  PutU32(pal, 46, 2);
  pal.insert(pal.end(), {10, 20, 30, 0, 40, 50, 60, 0, 1, 0, 0, 0});
  PutU32(pal, 10, 0);
  CImage eight;
  ASSERT_TRUE(Load(Save(pal), eight));
  EXPECT_EQ(Bytes(eight.Pointer(), eight.Pointer() + 2), (Bytes{1, 0}));
}

// Row ends and deltas stand for no more pixels than their bytes could give as runs (255
// for every two bytes), and a stream must stand for at least half of the picture once
// it passes 4 M pixels. Width 4096:
// - 1025 rows of k run pixels and a row end worth 255 more: k = 1793 gives 2048 a row,
//   exactly half; k = 1792 falls short.
// - 1026 rows where each fully painted row (4096 pixels in 17 runs and a row end) is
//   followed by a delta over 1 or 2 whole rows worth 510: 4096 + 510 for 2 rows is more
//   than half, for 3 rows less.
TEST(BmpReader, RunLengthStreamsMustStandForHalfTheirPixels) {
  auto runs = [](Bytes& s, int n) {
    for (int left = n; left > 0; left -= 255) s.insert(s.end(), {uint8_t(std::min(left, 255)), 3});
  };
  struct Case {
    const char* what;
    int32_t rows;
    Bytes stream;
    bool loads;
  };
  std::vector<Case> cases;
  for (int k : {1793, 1792}) {
    Case c{"row ends", 1025, {}, k == 1793};
    for (int y = 0; y < c.rows; ++y) {
      runs(c.stream, k);
      c.stream.insert(c.stream.end(), {0, 0});
    }
    cases.push_back(c);
  }
  for (uint8_t skipped : {1, 2}) {
    Case c{"deltas", 1026, {}, skipped == 1};
    for (int y = 0; y < c.rows; y += 1 + skipped) {
      runs(c.stream, 4096);
      c.stream.insert(c.stream.end(), {0, 0, 0, 2, 0, skipped});
    }
    cases.push_back(c);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + ", loads " + std::to_string(c.loads));
    Bytes file = MakeBitmap(40, 4096, c.rows, 8, 1, {}, {});
    PutU32(file, 46, 1);
    file.insert(file.end(), {0, 0, 0, 0});
    PutU32(file, 10, uint32_t(file.size()));
    file.insert(file.end(), c.stream.begin(), c.stream.end());
    CImage img;
    EXPECT_EQ(Load(Save(file), img), c.loads);
    if (c.loads) {
      EXPECT_EQ(img.Pointer()[int64_t(c.rows - 1) * img.Stride()], 3);  // the bottom row painted
    }
  }
}

// Run-length files whose few bytes claim millions of rows (the end-of-bitmap code and
// deltas leave rows out) are refused before any pixel memory is asked for: both load,
// or are refused, within 64 MB of address space.
TEST(BmpReader, RunLengthClaimsBeyondTheStreamAreRefused) {
  for (const char* name : {"bmp/bmp-rle-bomb-7x13565957.bmp", "bmp/bmp-rle-bomb-load-7x50331648.bmp"}) {
    SCOPED_TRACE(name);
    const std::string path = Fixture(name);
    CImage img;
    EXPECT_FALSE(Load(path, img));
    EXPECT_EQ(img.Handle(), 0u);
    bool loaded = true;
    if (!test::WithAddressLimit(64ull << 20, [&] {
          CImage held;
          int32_t index = 0;
          loaded = held.LoadPictureFromFile(path, index);
        }))
      continue;
    EXPECT_FALSE(loaded);
  }
  // A stream of 4 bytes reaches 256 rows at most (one delta of 255 rows down); the
  // header may not claim more.
  for (int32_t rows : {256, 257}) {
    Bytes file = MakeBitmap(40, 3, rows, 8, 1, {}, {});
    PutU32(file, 46, 1);
    file.insert(file.end(), {9, 9, 9, 0});
    PutU32(file, 10, uint32_t(file.size()));
    file.insert(file.end(), {0, 2, 0, 255});
    CImage img;
    EXPECT_EQ(Load(Save(file), img), rows == 256) << rows;
  }
}

}  // namespace
