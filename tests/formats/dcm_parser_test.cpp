#include <gtest/gtest.h>

#include <cstdlib>

#include "dcm_test_support.h"
#include "format_test_support.h"
#include "formats/dicom/dcm_parser.h"
#include "formats/image_format.h"
#include "image/cimage.h"
#include "formats/utility_formats.h"
#include "platform/gp_bitmap.h"
#include "support/recording_message_box.h"

using namespace formats_test;
using namespace dcm_test;

namespace {

std::string DcmFixture(const std::string& name) { return Fixture("dicom/" + name); }

}  // namespace

TEST(DcmParser, RecognisesTheMarkAfterThePreamble) {
  struct Case {
    const char* what;
    Bytes file;
    bool dicom;
  };
  Bytes shortFile = DicomLike("");
  shortFile.resize(131);
  Bytes lowerCase = DicomLike("");
  lowerCase[131] = 'm';
  const Case cases[] = {
      {"preamble and mark", DicomLike("ANY PREAMBLE"), true},
      {"Papyrus file", DicomLike("PAPYRUS 3.0"), false},
      {"Papyrus in lower case", DicomLike("papyrus 3.0"), true},
      {"mark in lower case", lowerCase, false},
      {"mark cut off", shortFile, false},
      {"no mark", Bytes(200, 'D'), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = TempPath("scan.dcm");
    WriteBytes(path, c.file);
    EXPECT_EQ(DcmParser().IsDcm(path), c.dicom);
    EXPECT_EQ(Utility::DetectImageFormat(path), c.dicom ? ImageFormatDcm : ImageFormatUnknown);
    // None of them holds an image.
    CImage img;
    EXPECT_FALSE(DcmParser().LoadPictureFromFile(path, img));
    EXPECT_EQ(img.Handle(), 0u);
  }
  EXPECT_FALSE(DcmParser().IsDcm(TempPath("missing.dcm")));
  EXPECT_FALSE(DcmParser().IsDcm(TempPath("")));  // a folder
}

// Each file made by the converter decodes to what dcm2pnm decodes (stored next to the
// fixtures): every transfer syntax, planar colour, several frames, nested sequences
// with sizes and pixels of their own, and window and rescale values, which the reader
// leaves aside as dcm2pnm does without its modality and window options.
TEST(DcmParser, ReadsWhatTheReferenceDecoderReads) {
  struct Case {
    const char* file;
    const char* expected;
    int tolerance = 0;
  };
  const Case cases[] = {
      {"rgb8.dcm", "rgb8.ppm"},
      {"rgb8_implicit.dcm", "rgb8.ppm"},
      {"rgb8_big.dcm", "rgb8.ppm"},
      {"rgb8_planar.dcm", "rgb8.ppm"},
      {"grey8.dcm", "grey8.pgm"},
      // The reader inverts to 255 - v; the reference decoder's inverted scale rounds the
      // upper half of the levels one up.
      {"grey8_mono1.dcm", "grey8_mono1.pgm", 1},
      {"grey8_frames.dcm", "grey8.pgm"},
      {"grey8_nested.dcm", "grey8.pgm"},
      {"grey8_nested_undefined.dcm", "grey8.pgm"},
      {"grey8_nested_implicit.dcm", "grey8.pgm"},
      {"grey16_8.dcm", "grey8.pgm"},
      {"grey16.dcm", "grey16.pgm"},
      {"grey16_implicit.dcm", "grey16.pgm"},
      {"grey16_big.dcm", "grey16.pgm"},
      {"grey16_window.dcm", "grey16.pgm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const Pnm expected = ReadPnm(DcmFixture(c.expected));
    ASSERT_GT(expected.Width, 0);
    CImage img;
    ASSERT_TRUE(DcmParser().LoadPictureFromFile(DcmFixture(c.file), img));
    ASSERT_EQ(img.Width(), expected.Width);
    ASSERT_EQ(img.Height(), expected.Height);
    const int32_t format = expected.Channels == 3 ? PixelFormat24bppRGB : PixelFormat8bppGray;
    EXPECT_EQ(img.PixelFormat(), format);
    EXPECT_EQ(img.RawPixelFormat(), format);
    EXPECT_EQ(img.RawImageFormat(), ImageFormatDcm);
    EXPECT_EQ(img.Resolution(), 72.0f);
    EXPECT_EQ(img.FileName(), DcmFixture(c.file));
    const Bytes got = ImagePixels(img);
    ASSERT_EQ(got.size(), expected.Pixels.size());
    for (size_t i = 0; i < got.size(); ++i)
      ASSERT_LE(std::abs(got[i] - expected.Pixels[i]), c.tolerance) << "byte " << i;
  }
}

TEST(DcmParser, BringsStoredBitsToEightByTheirPowerOfTwo) {
  // 12 of 16 bits: 1000 gives 62, 4095 gives 255, 2048 gives 128, 15 gives 0.
  CImage img;
  ASSERT_TRUE(DcmParser().LoadPictureFromFile(DcmFixture("grey16.dcm"), img));
  const uint8_t* p = img.Pointer();
  EXPECT_EQ(p[0], 62);
  EXPECT_EQ(p[1], 255);
  EXPECT_EQ(p[2], 0);
  EXPECT_EQ(p[3], 1);
  EXPECT_EQ(p[4], 128);
  EXPECT_EQ(p[5], 0);
}

TEST(DcmParser, ShowsSignedDataByItsNonNegativeHalf) {
  // The reference decoder spreads the whole signed range; the reader keeps the values
  // from 0 up, doubled, and shows negatives black. The fixture's values, by hand:
  CImage img;
  ASSERT_TRUE(DcmParser().LoadPictureFromFile(DcmFixture("signed16.dcm"), img));
  ASSERT_EQ(img.Width(), 19);
  ASSERT_EQ(img.Height(), 13);
  for (int y = 0; y < 13; ++y)
    for (int x = 0; x < 19; ++x) {
      int s = (x * 211 + y * 97) % 4096 - 2048;
      const int i = y * 19 + x;
      const int pinned[] = {-1, 100, -2048, 2047, 0};
      if (i < 5) s = pinned[i];
      const int v = (uint16_t(s) >> 4) & 0xFF;
      const int expected = v >= 128 ? 0 : v * 2;
      ASSERT_EQ(img.Pointer()[y * img.Stride() + x], expected) << x << "," << y << " from " << s;
    }
  EXPECT_EQ(img.Pointer()[0], 0) << "-1";
  EXPECT_EQ(img.Pointer()[1], 12) << "100";
  EXPECT_EQ(img.Pointer()[3], 254) << "2047";
}

TEST(DcmParser, RefusesCompressedDataWithTheMessage) {
  for (const char* name : {"jpeg.dcm", "rle.dcm", "rgb8_deflated.dcm"}) {
    SCOPED_TRACE(name);
    test::MessageBoxes().Clear();
    CImage img;
    ASSERT_TRUE(img.CreateNewImage(3, 2, 24, 0x00FF00));
    EXPECT_FALSE(DcmParser().LoadPictureFromFile(DcmFixture(name), img));
    ASSERT_EQ(test::MessageBoxes().Shown.size(), 1u);
    const MessageBox::Request& box = test::MessageBoxes().Shown[0];
    EXPECT_EQ(box.Prompt, "目前不支持压缩的DICOM图像.");
    EXPECT_EQ(box.Title, MessageBox::kDefaultTitle);
    EXPECT_EQ(box.IconId, 0);
    EXPECT_TRUE(box.CheckText.empty());
    EXPECT_EQ(img.Width(), 3) << "the host is untouched";
    EXPECT_EQ(img.Pointer()[1], 0xFF);

    // The preview says the same and reports an empty picture.
    test::MessageBoxes().Clear();
    int32_t w = -1, h = -1, bits = -1;
    EXPECT_TRUE(DcmParser().GetImageThumbAndInfo(DcmFixture(name), nullptr, w, h, bits));
    EXPECT_EQ(test::MessageBoxes().Shown.size(), 1u);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(bits, 0);
  }
  test::MessageBoxes().Clear();
}

TEST(DcmParser, PreviewsFittedAndReportsSizeAndDepth) {
  CImage canvas;
  ASSERT_TRUE(canvas.CreateNewImage(128, 128, 32, 0));
  platform::GpGraphics graphics(canvas.Hdc());
  int32_t w = -1, h = -1, bits = -1;
  EXPECT_TRUE(DcmParser().GetImageThumbAndInfo(DcmFixture("rgb8.dcm"), &graphics, w, h, bits));
  EXPECT_EQ(w, 19);
  EXPECT_EQ(h, 13);
  EXPECT_EQ(bits, 24);
  // 19 x 13 is not enlarged: it sits centred, from (54, 57).
  auto alpha = [&](int x, int y) { return canvas.Pointer()[y * canvas.Stride() + 4 * x + 3]; };
  EXPECT_EQ(alpha(60, 60), 255);
  EXPECT_EQ(alpha(50, 60), 0);
  EXPECT_TRUE(DcmParser().GetImageThumbAndInfo(DcmFixture("grey16.dcm"), &graphics, w, h, bits));
  EXPECT_EQ(bits, 8);
}

TEST(DcmParser, OpensThroughTheFormatDispatch) {
  EXPECT_EQ(Utility::DetectImageFormat(DcmFixture("grey8.dcm")), ImageFormatDcm);
  CImage img;
  ASSERT_TRUE(img.LoadPictureFromFile(DcmFixture("grey8.dcm")));
  EXPECT_EQ(img.RawImageFormat(), ImageFormatDcm);
  EXPECT_EQ(img.Width(), 19);
  EXPECT_EQ(ImagePixels(img), ReadPnm(DcmFixture("grey8.pgm")).Pixels);
}
