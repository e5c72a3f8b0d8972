#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "format_test_support.h"
#include "formats/image_format.h"
#include "formats/psd_parser.h"
#include "image/cimage.h"

using namespace formats_test;

namespace {

void Be16(Bytes& b, uint32_t v) {
  b.push_back(uint8_t(v >> 8));
  b.push_back(uint8_t(v));
}
void Be32(Bytes& b, uint32_t v) {
  Be16(b, v >> 16);
  Be16(b, v & 0xFFFF);
}
void Append(Bytes& b, const Bytes& more) {
  for (uint8_t v : more) b.push_back(v);
}

// One image resource with an empty name.
Bytes Resource(uint16_t id, const Bytes& data) {
  Bytes r = {'8', 'B', 'I', 'M'};
  Be16(r, id);
  r.push_back(0);
  r.push_back(0);
  Be32(r, uint32_t(data.size()));
  Append(r, data);
  if (data.size() & 1) r.push_back(0);
  return r;
}

struct Doc {
  int32_t Channels = 3, Rows = 1, Columns = 1, Depth = 8, Mode = 3;
  Bytes ColorData, Resources;
  uint16_t Compression = 0;
  Bytes Data;  // planes, or the byte counts and the PackBits stream
};

Bytes Build(const Doc& d) {
  Bytes b = {'8', 'B', 'P', 'S'};
  Be16(b, 1);
  for (int i = 0; i < 6; ++i) b.push_back(0);
  Be16(b, uint16_t(d.Channels));
  Be32(b, uint32_t(d.Rows));
  Be32(b, uint32_t(d.Columns));
  Be16(b, uint16_t(d.Depth));
  Be16(b, uint16_t(d.Mode));
  Be32(b, uint32_t(d.ColorData.size()));
  Append(b, d.ColorData);
  Be32(b, uint32_t(d.Resources.size()));
  Append(b, d.Resources);
  Be32(b, 0);
  Be16(b, d.Compression);
  Append(b, d.Data);
  return b;
}

bool LoadDoc(const Doc& d, CImage& img, PsdParser* parser = nullptr) {
  const std::string path = TempPath("d.psd");
  WriteBytes(path, Build(d));
  PsdParser local;
  return (parser ? *parser : local).LoadPictureFromFile(path, img);
}

Bytes Px(const CImage& img, int32_t x, int32_t y) {
  const Bytes all = ImageRgba(img);
  const size_t at = (size_t(y) * img.Width() + x) * 4;
  return Bytes(all.begin() + long(at), all.begin() + long(at + 4));
}

Bytes Unpack(const Bytes& in, size_t n) {
  Bytes out(n, 0xEE);
  out.resize(PsdParser::DecodePackBits(in.data(), in.size(), out.data(), n));
  return out;
}

}  // namespace

TEST(PsdReader, FixturesMatchTheToolPixelForPixel) {
  struct Case {
    const char* file;
    int32_t format;
  };
  const Case cases[] = {
      {"rgb_rle.psd", PixelFormat24bppRGB}, {"rgb_raw.psd", PixelFormat24bppRGB},
      {"grey.psd", PixelFormat8bppGray},
      {"indexed.psd", PixelFormat8bppIndexed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = Fixture(std::string("psd/") + c.file);
    ASSERT_TRUE(PsdParser().IsPsd(path));
    CImage img;
    ASSERT_TRUE(PsdParser().LoadPictureFromFile(path, img));
    EXPECT_EQ(img.Width(), 7);
    EXPECT_EQ(img.Height(), 5);
    EXPECT_EQ(img.PixelFormat(), c.format);
    EXPECT_EQ(img.RawPixelFormat(), c.format);
    EXPECT_EQ(img.RawImageFormat(), ImageFormatPsd);
    EXPECT_EQ(img.Resolution(), 72.0f);
    // The indexed document's pixels come from a separate quantisation, whose palette
    // may round one step apart.
    EXPECT_LE(MaxChannelDifference(ImageRgba(img), ReadBytes(path + ".rgba"), true), c.format == PixelFormat8bppIndexed ? 1 : 0);
  }
  // With a fourth channel: the colours as stored and the channel as alpha. (The tool
  // reading it back lightens the colours of translucent pixels, which it did not do
  // when writing them.)
  CImage rgba;
  ASSERT_TRUE(PsdParser().LoadPictureFromFile(Fixture("psd/rgba.psd"), rgba));
  EXPECT_EQ(rgba.PixelFormat(), PixelFormat32bppARGB);
  Bytes source;
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x)
      source.insert(source.end(), {uint8_t((x * 37 + y * 11) % 256), uint8_t((x * 13 + y * 71) % 256),
                                   uint8_t((255 - x * 29 - y * 17) % 256), uint8_t((x * 40 + y * 9) % 256)});
  EXPECT_EQ(ImageRgba(rgba), source);
  CImage cmyk;
  ASSERT_TRUE(PsdParser().LoadPictureFromFile(Fixture("psd/cmyk.psd"), cmyk));
  EXPECT_EQ(Px(cmyk, 0, 0)[3], 255) << "four channels load opaque";
}

TEST(PsdReader, ModesFromHandMadeDocuments) {
  CImage img;
  // Bitmap, 10 pixels wide: two bytes a row, 1 is black.
  Doc bitmap{1, 2, 10, 1, 0, {}, {}, 0, {0x80, 0x40, 0x00, 0xFF}};
  ASSERT_TRUE(LoadDoc(bitmap, img));
  EXPECT_EQ(img.PixelFormat(), PixelFormat1bppIndexed);
  EXPECT_EQ(Px(img, 0, 0), (Bytes{0, 0, 0, 255}));
  EXPECT_EQ(Px(img, 1, 0), (Bytes{255, 255, 255, 255}));
  EXPECT_EQ(Px(img, 9, 0), (Bytes{0, 0, 0, 255}));
  EXPECT_EQ(Px(img, 0, 1), (Bytes{255, 255, 255, 255}));

  // RGB with a fourth channel: alpha.
  ASSERT_TRUE(LoadDoc({4, 1, 1, 8, 3, {}, {}, 0, {10, 20, 30, 40}}, img));
  EXPECT_EQ(img.PixelFormat(), PixelFormat32bppARGB);
  EXPECT_EQ(Px(img, 0, 0), (Bytes{10, 20, 30, 40}));

  // CMYK as stored (0 is full ink): 4 channels opaque, 5 with alpha.
  ASSERT_TRUE(LoadDoc({4, 1, 2, 8, 4, {}, {}, 0, {255, 200, 100, 255, 0, 255, 255, 55}}, img));
  EXPECT_EQ(Px(img, 0, 0), (Bytes{255, 100, 0, 255}));
  EXPECT_EQ(Px(img, 1, 0), (Bytes{0, 55, 55, 255})) << "200 + 55 - 255, clamped sums";
  ASSERT_TRUE(LoadDoc({5, 1, 1, 8, 4, {}, {}, 0, {255, 255, 255, 255, 77}}, img));
  EXPECT_EQ(Px(img, 0, 0), (Bytes{255, 255, 255, 77}));

  // Lab: white, black (the curve's straight part), mid grey.
  ASSERT_TRUE(LoadDoc({3, 1, 3, 8, 9, {}, {}, 0, {255, 0, 128, 128, 128, 128, 128, 128, 128}}, img));
  EXPECT_EQ(Px(img, 0, 0), (Bytes{255, 255, 255, 255}));
  EXPECT_EQ(Px(img, 1, 0), (Bytes{0, 0, 0, 255}));
  EXPECT_EQ(Px(img, 2, 0), (Bytes{119, 119, 119, 255}));

  // Fewer channels than the mode reads: the missing planes are 0, nothing else is read.
  ASSERT_TRUE(LoadDoc({1, 1, 2, 8, 4, {}, {}, 0, {255, 255}}, img));
  EXPECT_EQ(img.Width(), 2);
}

TEST(PsdReader, IndexedPaletteAndResources) {
  Bytes table(768, 0);
  for (int j = 0; j < 256; ++j) table[j] = uint8_t(j), table[256 + j] = uint8_t(255 - j), table[512 + j] = 7;
  Doc doc{1, 1, 3, 8, 2, table, {}, 0, {0, 5, 9}};
  CImage img;
  ASSERT_TRUE(LoadDoc(doc, img));
  EXPECT_EQ(img.Palette().Count, 256u);
  EXPECT_EQ(img.Palette().Entries[5] >> 24, 255u) << "no entry is transparent without 1047";
  EXPECT_EQ(Px(img, 2, 0), (Bytes{9, 246, 7, 255}));

  // A named resource first (name of 3: four bytes with its length byte), then 1046, 1047.
  Bytes named = {'8', 'B', 'I', 'M', 0x03, 0xED, 3, 'a', 'b', 'c', 0, 0, 0, 2, 0, 0};
  doc.Resources = named;
  Append(doc.Resources, Resource(1046, {0, 20}));
  Append(doc.Resources, Resource(1047, {0, 5, 0}));
  ASSERT_TRUE(LoadDoc(doc, img));
  EXPECT_EQ(img.Palette().Count, 20u);
  EXPECT_EQ(img.Palette().Entries[5] >> 24, 0u);
  EXPECT_EQ(img.Palette().Entries[4] >> 24, 255u);

  // A resource claiming more than its section ends the walk, and the load goes on.
  doc.Resources = Resource(1046, {0, 20});
  doc.Resources[11] = 0x7F;  // data size far past the section
  ASSERT_TRUE(LoadDoc(doc, img));
  EXPECT_EQ(img.Palette().Count, 256u);

  PsdParser parser;
  doc.ColorData.resize(767);
  EXPECT_FALSE(LoadDoc(doc, img, &parser));
  EXPECT_EQ(parser.FailureText(), "文件已损坏:索引图像的颜色模型组块大小错误.");
}

TEST(PsdReader, PackBitsAndRefusedHeaders) {
  EXPECT_EQ(Unpack({0xFE, 0x41}, 8), (Bytes{0x41, 0x41, 0x41}));
  EXPECT_EQ(Unpack({0x02, 0x41, 0x42, 0x43}, 8), (Bytes{0x41, 0x42, 0x43}));
  EXPECT_EQ(Unpack({0x80, 0x00, 0x41}, 8), (Bytes{0x41})) << "128 is skipped";
  EXPECT_EQ(Unpack({0x81, 0x41}, 3), (Bytes{0x41, 0x41, 0x41})) << "cut at the output's end";
  EXPECT_EQ(Unpack({0x10, 0x41, 0x42}, 8), (Bytes{0x41, 0x42})) << "cut at the input's end";

  // Compressed RGB: the byte counts are skipped, planes run into each other.
  Doc rle{3, 1, 2, 8, 3, {}, {}, 1, {0, 2, 0, 2, 0, 2, 0xFE, 9, 0x00, 3, 0xFF, 5}};
  CImage img;
  ASSERT_TRUE(LoadDoc(rle, img));
  EXPECT_EQ(Px(img, 0, 0), (Bytes{9, 9, 5, 255}));
  EXPECT_EQ(Px(img, 1, 0), (Bytes{9, 3, 5, 255}));

  struct Bad {
    const char* what;
    Doc doc;
  };
  const Bad bad[] = {
      {"16-bit channels", {3, 1, 1, 16, 3, {}, {}, 0, {1, 2, 3}}},
      {"5000 wide", {3, 1, 5000, 8, 3, {}, {}, 0, {1, 2, 3}}},
      {"57 channels", {57, 1, 1, 8, 3, {}, {}, 0, {1, 2, 3}}},
      {"no channels", {0, 1, 1, 8, 3, {}, {}, 0, {1, 2, 3}}},
      {"negative channels", {-2, 1, 1, 8, 3, {}, {}, 0, {1, 2, 3}}},
      {"mode 7", {3, 1, 1, 8, 7, {}, {}, 0, {1, 2, 3}}},
      {"colour data in RGB", {3, 1, 1, 8, 3, {1, 2}, {}, 0, {1, 2, 3}}},
      {"huge document from a few bytes", {56, 4999, 4999, 8, 4, {}, {}, 0, {1, 2, 3}}},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.what);
    const std::string path = TempPath("bad.psd");
    WriteBytes(path, Build(b.doc));
    CImage none;
    EXPECT_FALSE(PsdParser().LoadPictureFromFile(path, none));
  }
}

TEST(PsdThumbnail, EmbeddedJpegAndPreviewInfo) {
  CImage thumb;
  ASSERT_TRUE(PsdParser().GetThumbNail(Fixture("psd/thumb1036.psd"), thumb));
  EXPECT_EQ(thumb.Width(), 16);
  EXPECT_EQ(thumb.Height(), 8);
  const Bytes left = Px(thumb, 2, 4), right = Px(thumb, 13, 4);
  EXPECT_GT(left[0], 200);
  EXPECT_LT(left[2], 60);
  EXPECT_GT(right[2], 200);

  // The older kind keeps blue first: the same stream there shows the colours swapped.
  CImage old;
  ASSERT_TRUE(PsdParser().GetThumbNail(Fixture("psd/thumb1033.psd"), old));
  EXPECT_EQ(Px(old, 2, 4)[2], left[0]);
  EXPECT_EQ(Px(old, 2, 4)[0], left[2]);

  int32_t w = 0, h = 0, bits = 0;
  EXPECT_TRUE(PsdParser().GetImageThumbAndInfo(Fixture("psd/thumb1036.psd"), nullptr, w, h, bits));
  EXPECT_EQ(w, 6);
  EXPECT_EQ(h, 4);
  EXPECT_EQ(bits, 24);
  CImage none;
  EXPECT_FALSE(PsdParser().GetThumbNail(Fixture("psd/grey.psd"), none));
  EXPECT_TRUE(PsdParser().GetImageThumbAndInfo(Fixture("psd/grey.psd"), nullptr, w, h, bits));
  EXPECT_EQ(w, 7);
  EXPECT_EQ(bits, 8);

  // A resource without its signature ends the search with the failure text.
  Bytes file = ReadBytes(Fixture("psd/thumb1036.psd"));
  file[34] = 'X';  // the first resource's signature
  const std::string path = TempPath("sig.psd");
  WriteBytes(path, file);
  PsdParser parser;
  EXPECT_FALSE(parser.GetThumbNail(path, none));
  EXPECT_EQ(parser.FailureText(), "文件已损坏:不正确的资源标识符.");
}
