#include <gtest/gtest.h>

#include <string>

#include "format_test_support.h"
#include "platform/io/file_head.h"
#include "formats/emf_parser.h"
#include "formats/format_table.h"
#include "formats/image_format.h"
#include "image/cimage.h"
#include "platform/screen.h"

using namespace formats_test;

namespace {

bool Load(const std::string& path, CImage& img) { return EmfParser().LoadPictureFromFile(path, img); }

}  // namespace

TEST(EmfReader, Recognition) {
  EXPECT_TRUE(EmfParser().IsEmf(Fixture("emf/line.emf")));
  EXPECT_FALSE(EmfParser().IsEmf(Fixture("wmf/line_placeable.wmf")));
  // The second test: a first value of 1 and the placeable checksum at offset 20.
  Bytes b(22, 0);
  PutU32(b, 0, 1);
  uint16_t sum = 0;
  for (int i = 0; i < 10; ++i) sum ^= U16At(b, 2 * i);
  PutU16(b, 20, sum);
  const std::string path = TempPath("checksum_only.emf");
  WriteBytes(path, b);
  EXPECT_TRUE(EmfParser().IsEmf(path));
  CImage img;
  EXPECT_FALSE(Load(path, img));  // but no picture can be made of it
}

TEST(EmfReader, LineIsOpaqueOnTransparentWhite) {
  // A frame of 2646 x 1323 hundredths of a millimetre is 100 x 50 pixels at 96 dpi.
  ASSERT_EQ(platform::Screen::LogicalDpiX(), 96.0);
  CImage img;
  ASSERT_TRUE(Load(Fixture("emf/line.emf"), img));
  ASSERT_EQ(img.Width(), 100);
  ASSERT_EQ(img.Height(), 50);
  EXPECT_EQ(img.PixelFormat(), PixelFormat32bppARGB);
  EXPECT_EQ(img.RawImageFormat(), ImageFormatEmf);
  EXPECT_EQ(img.Resolution(), 72.0f);
  const Bytes rgba = ImageRgba(img);
  // From (10, 25) to (90, 25), the end point left out.
  ExpectBlackOnTransparentWhite(rgba, img, 100, 50, [](int x, int y) { return y == 25 && x >= 10 && x < 90; });
}

TEST(EmfReader, ShapesClipStateAndBitmap) {
  CImage img;
  ASSERT_TRUE(Load(Fixture("emf/shapes.emf"), img));
  ASSERT_EQ(img.Width(), 100);
  ASSERT_EQ(img.Height(), 80);
  const Bytes rgba = ImageRgba(img);
  ExpectProbes(rgba, img, {
      {5, 5, 255, 0, 0, 255},       // rectangle, no pen
      {43, 23, 255, 0, 0, 255},     // its last filled pixel
      {44, 10, 255, 255, 255, 0},   // right edge left out
      {60, 25, 0, 0, 255, 255},     // ellipse inside the clip
      {80, 25, 255, 255, 255, 0},   // ellipse outside the clip
      {47, 25, 255, 255, 255, 0},
      {25, 42, 255, 0, 0, 255},     // polygon: the restore brought back the red brush and no clip
      {62, 62, 255, 0, 0, 255},     // bitmap stretched five times: top row red, green, blue, red
      {67, 62, 0, 255, 0, 255},
      {72, 62, 0, 0, 255, 255},
      {77, 62, 255, 0, 0, 255},
      {77, 66, 0, 255, 0, 255},
      {62, 67, 0, 255, 0, 255},     // bottom row green, blue, red, green
      {72, 69, 255, 0, 0, 255},
      {80, 70, 255, 255, 255, 0},   // past the bitmap
  });
}

TEST(EmfReader, WideTextDrawsInItsColour) {
  CImage img;
  ASSERT_TRUE(Load(Fixture("emf/text.emf"), img));
  const Bytes rgba = ImageRgba(img);
  int drawn = 0, right = 0;
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x) {
      const uint8_t* q = RgbaAt(rgba, img, x, y);
      if (q[3] == 0) continue;
      ++drawn;
      EXPECT_EQ(q[2], 128);
      EXPECT_GE(x, 10);
      EXPECT_GE(y, 10);
      EXPECT_LT(y, 30);
      right += x > 30;
    }
  EXPECT_GT(drawn, 40);
  EXPECT_GT(right, 20);
}

TEST(EmfWriter, FrameFollowsTheScreenAndReadsBack) {
  ASSERT_EQ(platform::Screen::LogicalDpiX(), 96.0);
  CImage src;
  ASSERT_TRUE(src.CreateNewImage(100, 30, 32, 0));
  for (int32_t y = 0; y < 30; ++y)
    for (int32_t x = 0; x < 100; ++x) {
      uint8_t* p = src.Pointer() + y * src.Stride() + 4 * x;
      p[0] = uint8_t(x * 2);
      p[1] = uint8_t(y * 8);
      p[2] = uint8_t(x + y);
      p[3] = uint8_t(x);  // alpha is not part of the transfer
    }
  src.SetRawImageFormat(0);
  const std::string path = TempPath("out.emf");
  ASSERT_TRUE(EmfParser().SavePictureToFile(path, src));
  EXPECT_EQ(src.RawImageFormat(), 0);
  const Bytes file = ReadBytes(path);
  ASSERT_GE(file.size(), 112u);
  EXPECT_EQ(U32At(file, 0), 1u);
  EXPECT_EQ(U32At(file, 40), 0x464D4520u);
  EXPECT_EQ(U32At(file, 48), file.size());
  // round(100 x 25.4 x 100 / 96) at 96 dots per inch, whatever the screen's size.
  EXPECT_EQ(U32At(file, 32), 2646u);
  EXPECT_EQ(U32At(file, 36), 794u);
  EXPECT_EQ(U32At(file, 60), 1u);  // an empty description: one zero character
  EXPECT_EQ(U16At(file, 108), 0);

  CImage back;
  ASSERT_TRUE(Load(path, back));
  ASSERT_EQ(back.Width(), 100);
  ASSERT_EQ(back.Height(), 30);
  const Bytes a = ImageRgba(src), b = ImageRgba(back);
  EXPECT_EQ(MaxChannelDifference(a, b, false), 0);
  for (size_t i = 3; i < b.size(); i += 4) ASSERT_EQ(b[i], 255);  // opaque wherever drawn

  EXPECT_FALSE(EmfParser().SavePictureToFile(TempPath("missing/x.emf"), src));
}

TEST(EmfDispatch, TableRow) {
  const FormatEntry* e = FindFormat(ImageFormatEmf);
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(HeadMatches(Fixture("emf/shapes.emf"), e->Recognise));
  EXPECT_FALSE(HeadMatches(Fixture("wmf/bitmap_plain.wmf"), e->Recognise));
  FileHead head;
  ASSERT_TRUE(head.Open(Fixture("emf/line.emf")));
  CImage img;
  int32_t index = 0;
  EXPECT_TRUE(e->Load(head, img, index));
}
