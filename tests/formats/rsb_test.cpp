/*
 * Checks that RSB files of 16-bit 5-6-5 pixels load as 24-bit images and that images pack back
 * into the same layout. The reader tests compare fixtures with stored RGBA pixels, or build a
 * small file in memory, spoil one header field or the pixel byte count, and expect a refusal. The
 * writer tests examine the saved bytes directly and then load them again, so a mistake shared by
 * reader and writer still shows.
 */
#include <gtest/gtest.h>

#include <string>

#include "format_test_support.h"
#include "formats/image_format.h"
#include "formats/image_save_options.h"
#include "formats/rsb_parser.h"
#include "image/cimage.h"

using namespace formats_test;

namespace {

std::string Save(const Bytes& b, const std::string& name = "made.rsb") { return WriteTemp(b, name); }

// The pixel byte count is independent of the dimensions, so a test can make the file too short or
// too long: 3 x 2 pixels need 3 * 2 * 2 = 12 bytes after the 32-byte header.
Bytes MakeRsb(uint32_t width, uint32_t height, size_t pixelBytes) {
  Bytes b(32 + pixelBytes, 0);
  PutU32(b, 4, width);
  PutU32(b, 8, height);
  PutU32(b, 16, 5);
  PutU32(b, 20, 6);
  PutU32(b, 24, 5);
  return b;
}

// A 5-6-5 field widened to 8 bits as the reader does it.
uint8_t Widen(uint32_t v, int bits) { return uint8_t((v << (8 - bits)) | (v >> (2 * bits - 8))); }

}  // namespace

TEST(RsbReader, FixturesMatchTheirLayout) {
  struct Case {
    const char* file;
    int32_t width, height;
  };
  // Widths 3 and 19 give file rows of 6 and 38 bytes, not multiples of four, so a reader that
  // expected padded rows would drift from the second row on.
  for (const Case c : {Case{"w3.rsb", 3, 2}, Case{"w19.rsb", 19, 15}, Case{"w20.rsb", 20, 4}}) {
    SCOPED_TRACE(c.file);
    const std::string name = std::string("rsb/") + c.file;
    CImage img;
    ASSERT_TRUE(img.LoadPictureFromFile(Fixture(name)));
    EXPECT_EQ(img.RawImageFormat(), ImageFormatRsb);
    EXPECT_EQ(img.Width(), c.width);
    EXPECT_EQ(img.Height(), c.height);
    EXPECT_EQ(img.PixelFormat(), PixelFormat24bppRGB);
    EXPECT_EQ(img.RawPixelFormat(), PixelFormat24bppRGB);
    EXPECT_EQ(img.Resolution(), 72.0f);
    EXPECT_EQ(MaxChannelDifference(ImageRgba(img), ReadBytes(Fixture(name + ".rgba")), false), 0);
  }
}

TEST(RsbReader, ChecksEveryHeaderField) {
  struct Case {
    size_t offset;
    uint32_t value;
  };
  // Each field set to a value the format does not allow.
  for (const Case c : {Case{0, 1}, Case{4, 0}, Case{4, 0x80000000u}, Case{8, 0}, Case{8, 0xFFFFFFFFu}, Case{12, 1},
                       Case{16, 4}, Case{20, 5}, Case{24, 6}, Case{28, 8}}) {
    SCOPED_TRACE(c.offset);
    // The unspoiled file holds exactly the 8 bytes that 2 x 2 pixels need, so a refusal can only
    // come from the one field changed.
    Bytes b = MakeRsb(2, 2, 8);
    PutU32(b, c.offset, c.value);
    EXPECT_FALSE(RsbParser().IsRsb(Save(b)));
  }
  EXPECT_TRUE(RsbParser().IsRsb(Save(MakeRsb(2, 2, 8))));
  Bytes cut = MakeRsb(2, 2, 0);
  cut.resize(31);
  EXPECT_FALSE(RsbParser().IsRsb(Save(cut)));
}

TEST(RsbReader, RefusesPixelsTheFileDoesNotHold) {
  CImage img;
  EXPECT_FALSE(RsbParser().LoadPictureFromFile(Save(MakeRsb(3, 2, 11)), img));
  // In 32-bit arithmetic 0x7FFFFFFF * 0x7FFFFFFF * 2 wraps round to 2, which 16 bytes would
  // satisfy, so the size check must be done wider. 60000 x 60000 needs 7.2 billion bytes and wraps
  // too.
  EXPECT_FALSE(RsbParser().LoadPictureFromFile(Save(MakeRsb(0x7FFFFFFF, 0x7FFFFFFF, 16)), img));
  EXPECT_FALSE(RsbParser().LoadPictureFromFile(Save(MakeRsb(60000, 60000, 16)), img));
  EXPECT_EQ(img.Handle(), 0u);
  // Bytes after the pixels do no harm.
  ASSERT_TRUE(RsbParser().LoadPictureFromFile(Save(MakeRsb(3, 2, 13)), img));
  EXPECT_EQ(img.Width(), 3);
}

TEST(RsbWriter, PacksTheColoursToFiveSixFive) {
  CImage img;
  ASSERT_TRUE(img.CreateNewImage(3, 2, 24, 0));
  // Blue, green, red bytes of the first two pixels.
  const uint8_t first[] = {7, 128, 255}, second[] = {0xFF, 0x03, 0x08};
  std::copy(first, first + 3, img.Pointer());
  std::copy(second, second + 3, img.Pointer() + 3);
  const std::string path = TempPath("packed.rsb");
  ASSERT_TRUE(img.SavePictureToFile(path, ImageFormatRsb, {}));
  EXPECT_EQ(img.RawImageFormat(), ImageFormatRsb);
  const Bytes b = ReadBytes(path);
  ASSERT_EQ(b.size(), 32u + 3 * 2 * 2);  // unpadded rows of 6 bytes
  const uint32_t header[8] = {0, 3, 2, 0, 5, 6, 5, 0};
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(U32At(b, 4 * i), header[i]) << i;
  // Low bits are dropped, not rounded: blue 7 >> 3 is 0, green 128 >> 2 is 32, and red 255 >> 3 is
  // 31.
  EXPECT_EQ(U16At(b, 32), 0xFC00);  // red 31, green 32, blue 0
  EXPECT_EQ(U16At(b, 34), 0x081F);  // red 1, green 0, blue 31

  CImage back;
  ASSERT_TRUE(RsbParser().LoadPictureFromFile(path, back));
  EXPECT_EQ(back.Pointer()[0], 0);
  // Green 128 comes back as 130, because widening repeats the top bits below: (32 << 2) | (32 >>
  // 4).
  EXPECT_EQ(back.Pointer()[1], Widen(32, 6));
  EXPECT_EQ(back.Pointer()[2], 255);
  EXPECT_EQ(back.Pointer()[5], Widen(1, 5));
}

TEST(RsbWriter, FixturesSurviveARoundTrip) {
  for (const char* source : {"rsb/w3.rsb", "rsb/w19.rsb", "rsb/w20.rsb"}) {
    SCOPED_TRACE(source);
    CImage src;
    ASSERT_TRUE(RsbParser().LoadPictureFromFile(Fixture(source), src));
    const std::string path = TempPath("out.rsb");
    ASSERT_TRUE(RsbParser().SavePictureToFile(path, src));
    // Widened 5-6-5 colours pack back to the same fields.
    EXPECT_EQ(ReadBytes(path), ReadBytes(Fixture(source)));
  }
}

TEST(RsbWriter, ThirtyTwoBitImagesAreFlattenedAndOthersRefused) {
  CImage argb;
  ASSERT_TRUE(argb.CreateNewImage(1, 1, 32, 0));
  const uint8_t pixel[] = {0, 0, 0, 0};  // transparent black shows as white
  std::copy(pixel, pixel + 4, argb.Pointer());
  const std::string path = TempPath("argb.rsb");
  ASSERT_TRUE(RsbParser().SavePictureToFile(path, argb));
  EXPECT_EQ(U16At(ReadBytes(path), 32), 0xFFFF);

  // Both refusals must happen before the target is touched, so the existing contents are compared
  // after the two attempts.
  const std::string keep = Save({'o', 'l', 'd'}, "keep.rsb");
  CImage grey, empty;
  ASSERT_TRUE(grey.CreateNewImage(2, 2, 8, 0));
  EXPECT_FALSE(RsbParser().SavePictureToFile(keep, grey));
  EXPECT_FALSE(RsbParser().SavePictureToFile(keep, empty));
  EXPECT_EQ(ReadBytes(keep), Bytes({'o', 'l', 'd'}));
}

TEST(RsbReader, PreviewReportsTheFilesSixteenBits) {
  int32_t width = 0, height = 0, colorBit = 0;
  ASSERT_TRUE(RsbParser().GetImageThumbAndInfo(Fixture("rsb/w19.rsb"), nullptr, width, height, colorBit));
  EXPECT_EQ(width, 19);
  EXPECT_EQ(height, 15);
  EXPECT_EQ(colorBit, 16);
  // One pixel byte instead of 12: the call still returns true, and only the zero width tells the
  // caller that there is no picture. The variables keep the first call's results, so stale values
  // would be caught.
  EXPECT_TRUE(RsbParser().GetImageThumbAndInfo(Save(MakeRsb(3, 2, 1)), nullptr, width, height, colorBit));
  EXPECT_EQ(width, 0);
  EXPECT_NE(colorBit, 16);
}
