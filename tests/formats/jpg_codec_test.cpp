/*
 * Checks JPEG encoding to memory, the lookup of encoders by MIME type, and how the decoder and the
 * EXIF reader take damaged input. Pattern supplies pictures for the encoding tests, whose bytes
 * are checked directly and by decoding them again. The mutation tests change fixture bytes at
 * random from a fixed seed and check limits that hold for whatever is still accepted, so much of
 * their worth lies in running to the end without a crash.
 */
#include <gtest/gtest.h>

#include <random>

#include "format_test_support.h"
#include "formats/exif/exif_reader.h"
#include "formats/exif/exif_writer.h"
#include "formats/jpg_parser.h"
#include "formats/thumbnail_parser.h"
#include "image/cimage.h"
#include "formats/utility_codecs.h"
#include "platform/jpeg_codec.h"

using namespace formats_test;

namespace {

// EXPECT_TRUE is used because the ASSERT macros cannot stand in a function that returns a value.
// The channels rise at different rates down the picture, so swapped channels would show.
CImagePtr Pattern(int32_t w, int32_t h) {
  CImagePtr img = CImage::New();
  EXPECT_TRUE(img->CreateNewImage(w, h, 24, 0));
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c) img->Pointer()[int64_t(y) * img->Stride() + 3 * x + c] = uint8_t(x * 2 + y * (c + 1) + 40 * c);
  return img;
}

}  // namespace

TEST(JpegBytes, EncodesExactlyTheFileAtTheClampedQuality) {
  CImagePtr img = Pattern(40, 30);
  // The quality is passed by reference and comes back clamped to 0 to 100, so the caller sees the
  // value used.
  int32_t q = 150;
  const Bytes high = Utility::EncodeJpegToBytes(*img, q);
  EXPECT_EQ(q, 100);
  int32_t hundred = 100;
  EXPECT_EQ(high, Utility::EncodeJpegToBytes(*img, hundred));
  q = -3;
  Utility::EncodeJpegToBytes(*img, q);
  EXPECT_EQ(q, 0);
  // Nothing follows the end marker.
  ASSERT_GE(high.size(), 4u);
  EXPECT_EQ(high[high.size() - 2], 0xFF);
  EXPECT_EQ(high.back(), 0xD9);
  CImage back;
  ASSERT_TRUE(JpgParser::DecodeBytes(high.data(), high.size(), back));
  // Even quality 100 is lossy, so a small difference is allowed.
  EXPECT_LE(MaxChannelDifference(ImageRgba(back), ImageRgba(*img), false), 16);
}

TEST(JpegBytes, EncoderListFindsTypesWithoutRegardToCase) {
  Utility::EncoderClsid id{}, untouched{};
  untouched.fill(0xAB);
  // The return value is the position in the encoder list, or -1 with the id left alone when the
  // type is missing.
  EXPECT_EQ(Utility::GetEncoderClsid("IMAGE/JPEG", id), 1);
  Utility::EncoderClsid png{};
  EXPECT_EQ(Utility::GetEncoderClsid("Image/png", png), 4);
  // id still holds the JPEG entry here; the next lookup overwrites it, so the order matters.
  EXPECT_NE(id, png);
  EXPECT_EQ(Utility::GetEncoderClsid("image/bmp", id), 0);
  Utility::EncoderClsid keep = untouched;
  EXPECT_EQ(Utility::GetEncoderClsid("image/webp", keep), -1);
  EXPECT_EQ(keep, untouched);
}

TEST(JpegBytes, BaselineHeaderMatchesTheThumbnailReference) {
  // A 96 x 96 picture at quality 90 and 96 dpi starts with exactly the bytes the
  // thumbnail reader compares split streams with.
  CImagePtr img = Pattern(96, 96);
  // The resolution goes into the JFIF header as 0x0060 in both directions. With another value
  // these bytes would not match.
  img->SetResolution(96.0f);
  Bytes out;
  ASSERT_TRUE(JpgParser::EncodeImage(*img, 90, {}, out));
  ASSERT_GE(out.size(), 516u);
  const std::string reference =
      "FFD8FFE000104A46494600010101006000600000FFDB004300030202030202030303030403030405080505040405";
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 46), ThumbNailParser::HexToBytes(reference));
  const ThumbNailParser parser;
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 516), parser.Reference());
}

TEST(JpegBytes, RefusesFilesThatClaimMorePixelsThanTheyHold) {
  Bytes f = ReadBytes(Fixture("jpg/rgb.jpg"));
  // The frame header's height and width (after FF C0, length, precision).
  size_t sof = 0;
  // Offset 2 skips the start marker. The bound keeps the height and width fields, up to p + 8,
  // inside the file.
  for (size_t p = 2; p + 9 < f.size(); ++p)
    if (f[p] == 0xFF && f[p + 1] == 0xC0) {
      sof = p;
      break;
    }
  ASSERT_GT(sof, 0u);
  // That is about 4.29 billion pixels, with each side still within the library's limit of 65500,
  // so the refusal has to come from weighing pixels against bytes.
  f[sof + 5] = 0xFF, f[sof + 6] = 0xDC, f[sof + 7] = 0xFF, f[sof + 8] = 0xDC;  // 65500 x 65500
  CImage img;
  EXPECT_FALSE(JpgParser::DecodeBytes(f.data(), f.size(), img));
  EXPECT_EQ(img.Handle(), 0u);
  // 12-bit samples are not taken either.
  Bytes twelve = ReadBytes(Fixture("jpg/rgb.jpg"));
  // sof is still right because the same fixture was read again.
  twelve[sof + 4] = 12;
  EXPECT_FALSE(JpgParser::DecodeBytes(twelve.data(), twelve.size(), img));
}

TEST(JpgMutation, ReaderAndPreviewSurviveDamagedFiles) {
  std::mt19937 rnd(11);
  const std::string folder = TempPath("");
  for (const char* name : {"jpg/exif_be.jpg", "jpg/progressive.jpg", "jpg/cmyk.jpg"}) {
    const Bytes good = ReadBytes(Fixture(name));
    int loaded = 0;
    for (int n = 0; n < 1000; ++n) {
      Bytes b = good;
      switch (rnd() % 3) {
        // At least the 2 bytes of the start marker stay, and at least one byte goes.
        case 0: b.resize(2 + rnd() % (good.size() - 2)); break;
        case 1:
          // Flips one to six bits, leaving the start marker alone so that the file still looks
          // like a JPEG.
          for (int k = 1 + int(rnd() % 6); k > 0; --k) b[2 + rnd() % (b.size() - 2)] ^= uint8_t(1u << (rnd() % 8));
          break;
        default: {
          const uint32_t v[] = {0, 0xFFFF, 0xFFFFFFFFu, 0x7FFF0000u, 0x00010000u};
          // Overwrites four bytes with a value that strains length and size arithmetic. The last
          // possible position is size - 5, so the write stays in bounds.
          PutU32(b, 2 + rnd() % (b.size() - 6), v[rnd() % 5]);
        }
      }
      CImage img;
      if (JpgParser::DecodeBytes(b.data(), b.size(), img)) {
        ++loaded;
        ASSERT_LE(int64_t(img.Width()) * img.Height(), int64_t(b.size()) * platform::Jpeg::kMostPixelsPerByte);
      }
      // Every tenth file also goes through the path-based loader and the preview. Their results
      // are ignored, since only surviving counts here.
      if (n % 10 == 0) {
        const std::string path = folder + "jm" + std::to_string(n);
        WriteBytes(path, b);
        CImage viaFile;
        viaFile.LoadPictureFromFile(path);
        int32_t w = 0, h = 0, bits = 0;
        JpgParser().GetImageThumbAndInfo(path, nullptr, w, h, bits);
        std::remove(path.c_str());
      }
    }
    // If no damaged file decoded, the pixel limit above would never have been tested.
    EXPECT_GT(loaded, 0) << name;
  }
}

TEST(JpgMutation, ExifReaderSurvivesDamagedDirectories) {
  // The TIFF block of the fixture's EXIF segment, damaged, read and written again.
  const Bytes file = ReadBytes(Fixture("jpg/exif_be.jpg"));
  platform::Jpeg::Header h;
  ASSERT_TRUE(platform::Jpeg::ReadHeader(file.data(), file.size(), h));
  ASSERT_GT(h.Exif.size(), 100u);
  std::mt19937 rnd(12);
  for (int n = 0; n < 4000; ++n) {
    Bytes b = h.Exif;
    // The new length can be 0, so the loop below tests for an empty block before taking a
    // remainder by its size.
    if (n % 4 == 0) b.resize(rnd() % b.size());
    for (int k = 1 + int(rnd() % 4); k > 0 && !b.empty(); --k) {
      const size_t at = rnd() % std::min<size_t>(b.size(), 300);  // the directories lie up front
      b[at] = uint8_t(rnd());
    }
    const std::vector<PropertyItem> items = ExifReader::ReadItems(b.data(), b.size());
    // Values are read from the block, never made up: none is longer than the block and
    // every item stands on a 12-byte directory entry of it.
    ASSERT_LE(items.size(), b.size() / 12 + 1);
    for (const PropertyItem& i : items) ASSERT_LE(i.Value.size(), std::max<size_t>(b.size(), 4));
    const Bytes segment = ExifWriter::BuildSegment(items);
    ASSERT_LE(segment.size(), ExifWriter::kMostSegment);
    // The segment starts with a 6-byte Exif identifier, which the reader does not expect: it takes
    // the TIFF block alone, like h.Exif above.
    if (!segment.empty()) ExifReader::ReadItems(segment.data() + 6, segment.size() - 6);
  }
}
