#include <gtest/gtest.h>

#include <string>

#include "format_test_support.h"
#include "platform/io/file_head.h"
#include "formats/format_table.h"
#include "formats/image_format.h"
#include "formats/wmf_parser.h"
#include "image/cimage.h"
#include "platform/screen.h"

using namespace formats_test;

namespace {

bool Load(const std::string& path, CImage& img) { return WmfParser().LoadPictureFromFile(path, img); }

std::string Save(const Bytes& b, const std::string& name) { return WriteTemp(b, name); }

void FillPattern(CImage& img) {
  for (int32_t y = 0; y < img.Height(); ++y)
    for (int32_t x = 0; x < img.Width(); ++x) {
      uint8_t* p = img.Pointer() + int64_t(y) * img.Stride() + (img.PixelFormat() == PixelFormat32bppARGB ? 4 : 3) * x;
      p[0] = uint8_t(x * 37);
      p[1] = uint8_t(y * 53);
      p[2] = uint8_t(x * y * 7 + 1);
    }
}

}  // namespace

TEST(WmfReader, RecognisesPlaceableAndPlainHeaders) {
  bool placable = false;
  EXPECT_TRUE(WmfParser().IsWmf(Fixture("wmf/line_placeable.wmf"), placable));
  EXPECT_TRUE(placable);
  EXPECT_TRUE(WmfParser().IsWmf(Fixture("wmf/bitmap_plain.wmf"), placable));
  EXPECT_FALSE(placable);
  placable = true;
  EXPECT_FALSE(WmfParser().IsWmf(Fixture("emf/line.emf"), placable));
  EXPECT_TRUE(placable);  // unchanged when not recognised

  // The checksum is the exclusive-or of the ten words before it.
  const Bytes file = ReadBytes(Fixture("wmf/line_placeable.wmf"));
  uint16_t sum = 0;
  for (int i = 0; i < 10; ++i) sum ^= U16At(file, 2 * i);
  EXPECT_EQ(WmfParser::GetPlaceableChecksum(file.data()), sum);
  EXPECT_EQ(U16At(file, 20), sum);
  // Off by one, the placeable test fails and the key's first word 0xCDD7 is no type.
  Bytes off = file;
  PutU16(off, 20, uint16_t(sum + 1));
  CImage img;
  EXPECT_FALSE(WmfParser().IsWmf(Save(off, "off_by_one.wmf"), placable));
  EXPECT_FALSE(Load(Save(off, "off_by_one.wmf"), img));
}

TEST(WmfReader, PlaceableLineIsOpaqueOnTransparentWhite) {
  // One inch at the screen's 96 dots per inch; the line runs across row 48.
  ASSERT_EQ(platform::Screen::LogicalDpiX(), 96.0);
  CImage img;
  ASSERT_TRUE(Load(Fixture("wmf/line_placeable.wmf"), img));
  EXPECT_EQ(img.Width(), 96);
  EXPECT_EQ(img.Height(), 96);
  EXPECT_EQ(img.PixelFormat(), PixelFormat32bppARGB);
  EXPECT_EQ(img.RawPixelFormat(), PixelFormat32bppARGB);
  EXPECT_EQ(img.RawImageFormat(), ImageFormatWmf);
  EXPECT_EQ(img.FileName(), Fixture("wmf/line_placeable.wmf"));
  EXPECT_EQ(img.Resolution(), 72.0f);
  const Bytes rgba = ImageRgba(img);
  ExpectBlackOnTransparentWhite(rgba, img, 96, 96, [](int, int y) { return y == 48; });
}

TEST(WmfReader, PlaceableShapesFillsAndClip) {
  // 1500 x 1000 units at 1000 an inch: 144 x 96 pixels, 0.096 pixels a unit.
  CImage img;
  ASSERT_TRUE(Load(Fixture("wmf/shapes_placeable.wmf"), img));
  ASSERT_EQ(img.Width(), 144);
  ASSERT_EQ(img.Height(), 96);
  const Bytes rgba = ImageRgba(img);
  ExpectProbes(rgba, img, {
      {30, 25, 255, 0, 0, 255},     // rectangle interior
      {10, 10, 0, 0, 0, 255},       // its outline
      {105, 67, 0, 0, 255, 255},    // ellipse
      {38, 74, 0, 160, 0, 255},     // polygon
      {84, 20, 255, 255, 255, 0},   // hatched rectangle outside the clip: untouched
      {60, 60, 255, 255, 255, 0},   // nothing drawn
      {140, 90, 255, 255, 255, 0},
  });
  // Inside the clip the hatched rectangle (opaque background) covers every pixel, in
  // black lines on white; to its left and below the clip nothing of it shows.
  int black = 0;
  for (int y = 11; y < 28; ++y)
    for (int x = 87; x < 133; ++x) {
      const uint8_t* q = RgbaAt(rgba, img, x, y);
      ASSERT_EQ(q[3], 255);
      ASSERT_TRUE(q[0] == q[1] && q[1] == q[2] && (q[0] == 0 || q[0] == 255));
      black += q[0] == 0;
    }
  EXPECT_GT(black, 100);
  for (int y = 31; y < 37; ++y)
    for (int x = 83; x < 138; ++x) EXPECT_EQ(RgbaAt(rgba, img, x, y)[3], 0);
}

TEST(WmfReader, TextInASongFaceDrawsInItsColour) {
  CImage img;
  ASSERT_TRUE(Load(Fixture("wmf/text_placeable.wmf"), img));
  ASSERT_EQ(img.Width(), 154);
  ASSERT_EQ(img.Height(), 58);
  const Bytes rgba = ImageRgba(img);
  int drawn = 0, right = 0;
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x) {
      const uint8_t* q = RgbaAt(rgba, img, x, y);
      if (q[3] == 0) continue;
      ++drawn;
      // Transparent background: every drawn pixel is the text colour, inside the line.
      EXPECT_EQ(q[0], 0);
      EXPECT_EQ(q[1], 0);
      EXPECT_EQ(q[2], 128);
      EXPECT_GE(x, 9);
      EXPECT_GE(y, 9);
      EXPECT_LT(y, 36);
      right += x > 35;
    }
  EXPECT_GT(drawn, 60);
  EXPECT_GT(right, 30);  // the two Chinese characters after "Hi"
}

TEST(WmfReader, PlainMetafileSizes) {
  // A first bitmap record gives its height and width (file offsets 32 and 34).
  CImage img;
  ASSERT_TRUE(Load(Fixture("wmf/bitmap_plain.wmf"), img));
  ASSERT_EQ(img.Width(), 5);
  ASSERT_EQ(img.Height(), 3);
  EXPECT_EQ(img.PixelFormat(), PixelFormat24bppRGB);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) {
      const uint8_t* p = img.Pointer() + y * img.Stride() + 3 * x;
      EXPECT_EQ(p[0], x * 50);
      EXPECT_EQ(p[1], y * 100);
      EXPECT_EQ(p[2], 200 - x * 10);
    }
  // A file that starts with its window takes the window's extent, 200 x 100, and its
  // rectangle at the window's corner lands at the image's corner.
  ASSERT_TRUE(Load(Fixture("wmf/window_plain.wmf"), img));
  ASSERT_EQ(img.Width(), 200);
  ASSERT_EQ(img.Height(), 100);
  int blue = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x) {
      const uint8_t* p = img.Pointer() + y * img.Stride() + 3 * x;
      if (p[0] == 255 && p[1] == 0 && p[2] == 0) {
        ++blue;
        EXPECT_TRUE(x >= 1 && x <= 98 && y >= 1 && y <= 48) << x << "," << y;
      }
    }
  EXPECT_EQ(blue, 98 * 48);
  // Two zero words where the size should be: no image.
  Bytes zero = ReadBytes(Fixture("wmf/bitmap_plain.wmf"));
  PutU16(zero, 32, 0);
  PutU16(zero, 34, 0);
  EXPECT_FALSE(Load(Save(zero, "zero.wmf"), img));
}

TEST(WmfWriter, OneBitmapRecordReadBackAtItsSize) {
  for (int bits : {24, 32, 8}) {
    SCOPED_TRACE(bits);
    CImage src;
    ASSERT_TRUE(src.CreateNewImage(7, 5, bits, 0));
    if (bits == 8) {
      for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 7; ++x) src.Pointer()[y * src.Stride() + x] = uint8_t(x * 30 + y);
    } else {
      FillPattern(src);
    }
    src.SetRawImageFormat(0);
    const std::string path = TempPath("out.wmf");
    ASSERT_TRUE(WmfParser().SavePictureToFile(path, src));
    EXPECT_EQ(src.RawImageFormat(), 0);
    const Bytes file = ReadBytes(path);
    ASSERT_GE(file.size(), 36u);
    EXPECT_EQ(U16At(file, 0), 1);
    EXPECT_EQ(U16At(file, 4), 0x0300);
    EXPECT_EQ(U16At(file, 22), 0x0940);
    EXPECT_EQ(U32At(file, 24), 0x00CC0020u);
    EXPECT_EQ(U16At(file, 32), 5);
    EXPECT_EQ(U16At(file, 34), 7);
    EXPECT_EQ(U32At(file, 6) * 2, file.size());
    CImage back;
    ASSERT_TRUE(Load(path, back));
    EXPECT_EQ(back.PixelFormat(), PixelFormat24bppRGB);
    const Bytes a = ImageRgba(src), b = ImageRgba(back);
    EXPECT_EQ(MaxChannelDifference(a, b, false), 0);
  }
}

TEST(WmfWriter, RefusesWhatTheFormatCannotHoldAndFailedWrites) {
  CImage wide;
  ASSERT_TRUE(wide.CreateNewImage(40000, 1, 24, 0));
  const std::string path = TempPath("wide.wmf");
  EXPECT_FALSE(WmfParser().SavePictureToFile(path, wide));
  CImage small;
  ASSERT_TRUE(small.CreateNewImage(3, 3, 24, 0));
  EXPECT_FALSE(WmfParser().SavePictureToFile(TempPath("missing/folder/x.wmf"), small));
  // A failed save leaves the old file as it was.
  const std::string old = TempPath("keep.wmf");
  WriteBytes(old, Bytes{1, 2, 3});
  EXPECT_FALSE(WmfParser().SavePictureToFile(old, wide));
  EXPECT_EQ(ReadBytes(old), (Bytes{1, 2, 3}));
}

TEST(WmfDispatch, TableRowLoadsAndSaves) {
  const FormatEntry* e = FindFormat(ImageFormatWmf);
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(HeadMatches(Fixture("wmf/line_placeable.wmf"), e->Recognise));
  EXPECT_FALSE(HeadMatches(Fixture("emf/line.emf"), e->Recognise));
  FileHead head;
  ASSERT_TRUE(head.Open(Fixture("wmf/bitmap_plain.wmf")));
  CImage img;
  int32_t index = 0;
  ASSERT_TRUE(e->Load(head, img, index));
  int32_t w = 0, h = 0, bits = 0, frame = 0;
  ASSERT_TRUE(head.Open(Fixture("wmf/line_placeable.wmf")));
  EXPECT_TRUE(e->Thumb(head, nullptr, w, h, bits, frame));
  EXPECT_EQ(w, 96);
  EXPECT_EQ(bits, 32);
}
