/*
 * Checks JPEG files from loading to preview: pixels, resolution, EXIF items, saving and
 * thumbnails. Most tests load a fixture or build a Gradient, save it through CImage, then look at
 * the raw bytes or load the result again. Items unpacks the property buffer of an image and Find
 * picks an entry from it, which is how metadata before and after a save is compared. Where an
 * outside tool is used, it confirms that the files are readable beyond this code.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <cstring>

#include "format_test_support.h"
#include "formats/exif/exif_property_buffer.h"
#include "formats/exif/exif_reader.h"
#include "formats/image_format.h"
#include "formats/image_save_options.h"
#include "formats/jpg_parser.h"
#include "settings/app_settings.h"
#include "image/cimage.h"
#include "platform/gp_bitmap.h"
#include "platform/jpeg_codec.h"

using namespace formats_test;

namespace {

// A failed load is recorded but the image is still returned, so the test goes on with whatever it
// holds.
CImagePtr Load(const std::string& path) {
  CImagePtr img = CImage::New();
  EXPECT_TRUE(img->LoadPictureFromFile(path)) << path;
  return img;
}

// The buffer and the count belong together: code that sets one must set the other to match.
std::vector<PropertyItem> Items(const CImage& img) {
  return PropertyBuffer::Unpack(img.GetPropertyBuffer(), img.PropertyCount());
}

// Returns the first match, so duplicates go unseen, or null when the id is missing. The pointer
// leads into the vector, which must outlive it.
const PropertyItem* Find(const std::vector<PropertyItem>& items, uint32_t id) {
  for (const PropertyItem& i : items)
    if (i.Id == id) return &i;
  return nullptr;
}

// TIFF text counts its closing zero byte as part of the value; raw data such as the maker note has
// none.
Bytes Text(const char* s, bool nul) {
  Bytes b(s, s + std::strlen(s));
  if (nul) b.push_back(0);
  return b;
}

// Offsets of the APP1 markers in a file's header segments.
int CountApp1(const Bytes& f) {
  // Counts the segments. A segment's length includes its own two bytes but not the marker, so FF
  // E0 00 10 moves on by 18. The walk ends at the start of scan (0xDA), after which compressed
  // data follows, or at a byte that is no marker.
  int n = 0;
  for (size_t p = 2; p + 4 <= f.size() && f[p] == 0xFF && f[p + 1] != 0xDA;) {
    if (f[p + 1] == 0xE1) ++n;
    p += 2 + ((f[p + 2] << 8) | f[p + 3]);
  }
  return n;
}

// Values wrap at 256 in larger pictures. At 33 x 17 the highest is 32 * 3 + 16 * 5 = 176, so none
// do.
CImagePtr Gradient(int32_t w, int32_t h, int bits) {
  CImagePtr img = CImage::New();
  EXPECT_TRUE(img->CreateNewImage(w, h, bits, 0));
  // Smooth in every channel, so the colour subsampling loses little.
  const int bpp = bits / 8;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      for (int c = 0; c < bpp; ++c)
        img->Pointer()[int64_t(y) * img->Stride() + x * bpp + c] = uint8_t((x * 3 + y * 5) / (c + 1) + 40 * c);
  return img;
}

std::string ToolExif(const std::string& path, const char* key) {
  QProcess p;
  p.start("/usr/bin/identify-im6.q16", {"-format", QString("%[EXIF:") + key + "]", QString::fromStdString(path)});
  // Waits up to 20 seconds. The question mark makes the comparison in the test fail if the tool
  // does not finish.
  if (!p.waitForFinished(20000)) return "?";
  return p.readAllStandardOutput().toStdString();
}

}  // namespace

TEST(JpgReader, DecodesLikeTheToolInEveryColourKind) {
  struct Case {
    const char* file;
    int32_t format;
    int tolerance;
  } cases[] = {
      {"jpg/rgb.jpg", PixelFormat24bppRGB, 0},     {"jpg/progressive.jpg", PixelFormat24bppRGB, 0},
      {"jpg/exif_be.jpg", PixelFormat24bppRGB, 0}, {"jpg/grey.jpg", PixelFormat8bppGray, 0},
      {"jpg/cmyk.jpg", PixelFormat24bppRGB, 1},  // inverted Adobe CMYK, drawn as R = C' K' / 255
  };
  for (const Case& c : cases) {
    // The pointer keeps the image alive for the reference taken on the next line.
    const CImagePtr keep = Load(Fixture(c.file));
    const CImage& img = *keep;
    EXPECT_EQ(img.PixelFormat(), c.format) << c.file;
    EXPECT_EQ(img.RawPixelFormat(), c.format) << c.file;
    EXPECT_EQ(img.RawImageFormat(), ImageFormatJpg);
    EXPECT_EQ(img.FileName(), Fixture(c.file));
    EXPECT_EQ(img.Width(), 21);
    EXPECT_EQ(img.Height(), 13);
    EXPECT_LE(MaxChannelDifference(ImageRgba(img), ReadBytes(Fixture(std::string(c.file) + ".rgba")), false),
              c.tolerance)
        << c.file;
  }
  const CImagePtr greyImg = Load(Fixture("jpg/grey.jpg"));
  // A grey image carries a full opaque ramp: entry 128 is 0xFF808080.
  for (uint32_t i = 0; i < 256; ++i) ASSERT_EQ(greyImg->Palette().Entries[i], 0xFF000000u | i * 0x010101u);
}

TEST(JpgReader, ResolutionFromJfifThenExifThenSeventyTwo) {
  // The file gives 40 dots per centimetre, which is 101.6 dots per inch.
  EXPECT_FLOAT_EQ(Load(Fixture("jpg/density_cm.jpg"))->Resolution(), float(40 * 2.54));
  // The netpbm file's JFIF segment holds an aspect ratio only: the EXIF 300 dpi counts.
  EXPECT_FLOAT_EQ(Load(Fixture("jpg/exif_be.jpg"))->Resolution(), 300.0f);
  Bytes f = ReadBytes(Fixture("jpg/rgb.jpg"));
  // The fixed offsets below hold only if the JFIF segment directly follows the start marker.
  ASSERT_EQ(f[3], 0xE0);
  // Byte 13 is the unit and bytes 14 and 15 are the horizontal density, high byte first. Unit 1
  // means inches and 0 means a mere aspect ratio, which is why the 150 stops counting further
  // down.
  f[13] = 1, f[14] = 0, f[15] = 150;  // 150 dots per inch
  const std::string dpi = TempPath("dpi.jpg");
  WriteBytes(dpi, f);
  EXPECT_FLOAT_EQ(Load(dpi)->Resolution(), 150.0f);
  f[13] = 0;  // aspect only, no EXIF
  const std::string aspect = TempPath("aspect.jpg");
  WriteBytes(aspect, f);
  EXPECT_FLOAT_EQ(Load(aspect)->Resolution(), 72.0f);
}

TEST(JpgExif, BigEndianItemsComeOutLittleEndianWithThumbnailIds) {
  const CImagePtr keep = Load(Fixture("jpg/exif_be.jpg"));
  const CImage& img = *keep;
  const std::vector<PropertyItem> items = Items(img);
  std::vector<uint32_t> ids;
  for (const PropertyItem& i : items) ids.push_back(i.Id);
  // The order is part of the check. Thumbnail resolution tags come out as 0x502D, 0x502E and
  // 0x5030 so that they don't clash with the main picture's 0x011A, 0x011B and 0x0128. The stream
  // itself is 0x501B, and the quantisation tables close the list as 0x5090 and 0x5091.
  const std::vector<uint32_t> expected = {0x010F, 0x0110, 0x011A, 0x011B, 0x0128, 0x0131, 0x8769, 0x8825,
                                          0x829A, 0x8827, 0x9003, 0x927C, 0x0000, 0x0001, 0x0002, 0x0103,
                                          0x502D, 0x502E, 0x5030, 0x0201, 0x0202, 0x501B, 0x5090, 0x5091};
  EXPECT_EQ(ids, expected);
  EXPECT_EQ(img.PropertyCount(), int32_t(expected.size()));
  EXPECT_EQ(Find(items, 0x010F)->Value, Text("Camera Maker", true));
  EXPECT_EQ(Find(items, 0x010F)->Type, 2);
  // A rational is two 32-bit numbers, low byte first: 44 + 1 * 256 = 300, over 1.
  EXPECT_EQ(Find(items, 0x011A)->Value, (Bytes{44, 1, 0, 0, 1, 0, 0, 0}));
  EXPECT_EQ(Find(items, 0x8827)->Value, (Bytes{200, 0}));
  EXPECT_EQ(Find(items, 0x927C)->Value, Text("MAKERNOTE-123", false));
  EXPECT_EQ(Find(items, 0x927C)->Type, 7);
  EXPECT_EQ(Find(items, 0x0001)->Value, Text("N", true));  // GPS, not the interoperability "R98"
  // Three rationals: 48/1 degrees, 51/1 minutes and 2400/100 = 24 seconds, where 2400 is 96 + 9 *
  // 256.
  EXPECT_EQ(Find(items, 0x0002)->Value, (Bytes{48, 0, 0, 0, 1, 0, 0, 0, 51, 0, 0, 0, 1, 0, 0, 0, 96, 9, 0, 0, 100, 0, 0, 0}));
  EXPECT_EQ(Find(items, 0x5030)->Value, (Bytes{2, 0}));
  // A table has 64 entries, each given as a 16-bit number, hence 128 bytes.
  EXPECT_EQ(Find(items, 0x5090)->Value.size(), 128u);
  EXPECT_EQ(Find(items, 0x5090)->Type, 3);
  // The thumbnail item is the embedded JPEG stream itself.
  const PropertyItem* thumb = Find(items, 0x501B);
  ASSERT_NE(thumb, nullptr);
  CImage small;
  ASSERT_TRUE(JpgParser::DecodeBytes(thumb->Value.data(), thumb->Value.size(), small));
  EXPECT_EQ(small.Width(), 8);
  EXPECT_EQ(small.Height(), 6);
}

TEST(JpgExif, PlainFilesListOnlyTheirQuantisationTables) {
  // A colour file has one table for luminance and one for chrominance; a grey file needs only the
  // first.
  EXPECT_EQ(Load(Fixture("jpg/rgb.jpg"))->PropertyCount(), 2);
  EXPECT_EQ(Load(Fixture("jpg/grey.jpg"))->PropertyCount(), 1);
}

TEST(JpgWriter, CarriesItemsBackWithNewThumbnailAndSoftwareTag) {
  CImagePtr imgPtr = Load(Fixture("jpg/exif_be.jpg"));
  CImage& img = *imgPtr;
  const std::vector<PropertyItem> before = Items(img);
  const std::string path = TempPath("exif_out.jpg");
  ASSERT_TRUE(img.SavePictureToFile(path, ImageFormatJpg, ImageSaveOptions{int64_t(90)}));
  const Bytes file = ReadBytes(path);
  EXPECT_EQ(CountApp1(file), 1);
  const CImagePtr againPtr = Load(path);
  const CImage& again = *againPtr;
  const std::vector<PropertyItem> after = Items(again);
  // These items must come through unchanged in value and type. Tags that depend on the layout of
  // the new file, such as the directory pointers 0x8769 and 0x8825, are not in the list.
  for (uint32_t id : {0x010Fu, 0x0110u, 0x011Au, 0x8827u, 0x9003u, 0x927Cu, 0x0000u, 0x0001u, 0x0002u, 0x502Du, 0x5030u}) {
    ASSERT_NE(Find(after, id), nullptr) << std::hex << id;
    EXPECT_EQ(Find(after, id)->Value, Find(before, id)->Value) << std::hex << id;
    EXPECT_EQ(Find(after, id)->Type, Find(before, id)->Type) << std::hex << id;
  }
  // The source's software tag is replaced, written with the zero byte TIFF text needs.
  EXPECT_EQ(Find(after, 0x0131)->Value, Text(JpgParser::kSoftware, true));
  // Counted by hand because Find stops at the first match and would miss an old tag left beside
  // the new one.
  int software = 0, luminance = 0;
  for (const PropertyItem& i : after) software += i.Id == 0x0131, luminance += i.Id == 0x5090;
  EXPECT_EQ(software, 1);
  EXPECT_EQ(luminance, 1);
  // The new thumbnail shows the picture at its own size (it fits the 240 x 180 box).
  const PropertyItem* thumb = Find(after, 0x501B);
  ASSERT_NE(thumb, nullptr);
  EXPECT_NE(thumb->Value, Find(before, 0x501B)->Value);
  CImage small;
  ASSERT_TRUE(JpgParser::DecodeBytes(thumb->Value.data(), thumb->Value.size(), small));
  EXPECT_EQ(small.Width(), 21);
  EXPECT_EQ(small.Height(), 13);
  // The limit is wide because the thumbnail is a second lossy encoding of a very small picture.
  EXPECT_LE(MaxChannelDifference(ImageRgba(small), ImageRgba(img), false), 40);
  // Another reader finds the rebuilt directories.
  if (ToolAvailable()) {
    // The tool reads one tag from the main directory, one from the GPS directory and one from the
    // EXIF directory, so all three pointers must be right.
    EXPECT_EQ(ToolExif(path, "Software"), JpgParser::kSoftware);
    EXPECT_EQ(ToolExif(path, "GPSLatitudeRef"), "N");
    EXPECT_EQ(ToolExif(path, "ExposureTime"), "1/125");
  }
  // Compared with the reloaded image, not the source, so the loss from saving does not count.
  EXPECT_TRUE(ToolMatches(path, ImageRgba(again), false, 2));
}

TEST(JpgWriter, ThumbnailFitsTheBox) {
  JpgParser parser;
  struct Case {
    // w and h are the picture, fw and fh the expected fit. The smaller of the two scales wins:
    // 1200 x 1600 has 0.2 and 0.1125, giving 135 x 180. A picture that already fits, such as 200 x
    // 100, is not enlarged.
    int32_t w, h, fw, fh;
  } cases[] = {{1600, 1200, 240, 180}, {1200, 1600, 135, 180}, {200, 100, 200, 100}, {480, 180, 240, 90}};
  for (const Case& c : cases) {
    CImage img;
    ASSERT_TRUE(img.CreateNewImage(c.w, c.h, 8, 0));
    int32_t fw = 0, fh = 0;
    parser.GetBestFitInfo(img, 240, 180, fw, fh);
    EXPECT_EQ(fw, c.fw) << c.w << "x" << c.h;
    EXPECT_EQ(fh, c.fh) << c.w << "x" << c.h;
  }
  // Through a save: a 480 x 180 image with an EXIF thumbnail gets a 240 x 90 one.
  CImagePtr img = Gradient(480, 180, 24);
  // The thumbnail item is only a two-byte stub that cannot be decoded, so a readable thumbnail
  // after the save must have been made from the picture.
  const std::vector<PropertyItem> items = {{0x010F, 2, Text("M", true)}, {0x0110, 2, Text("X", true)},
                                           {0x501B, 1, {0xFF, 0xD8}}, {0x5090, 3, Bytes(128, 1)}};
  img->SetPropertyBuffer(PropertyBuffer::Pack(items));
  // Must equal the number of items packed above.
  img->SetPropertyCount(4);
  const std::string fit = TempPath("fit.jpg");
  ASSERT_TRUE(img->SavePictureToFile(fit, ImageFormatJpg, ImageSaveOptions{int64_t(80)}));
  const std::vector<PropertyItem> after = Items(*Load(fit));
  ASSERT_NE(Find(after, 0x501B), nullptr);
  CImage small;
  ASSERT_TRUE(JpgParser::DecodeBytes(Find(after, 0x501B)->Value.data(), Find(after, 0x501B)->Value.size(), small));
  EXPECT_EQ(small.Width(), 240);
  EXPECT_EQ(small.Height(), 90);
}

TEST(JpgWriter, WritesNoExifForFewItemsOrWhenIgnored) {
  CImagePtr img = Gradient(30, 20, 24);
  const std::string path = TempPath("plain.jpg");
  ASSERT_TRUE(img->SavePictureToFile(path, ImageFormatJpg, ImageSaveOptions{int64_t(75)}));
  // A new image has no items, so no EXIF segment is written.
  EXPECT_EQ(CountApp1(ReadBytes(path)), 0);
  EXPECT_EQ(img->RawImageFormat(), ImageFormatJpg);

  CImagePtr exif = Load(Fixture("jpg/exif_be.jpg"));
  AppSettings::IgnoreExif = true;
  // The result is kept and tested only after the setting is back. An ASSERT before that would
  // leave the flag on for the tests that follow.
  const bool ok = exif->SavePictureToFile(path, ImageFormatJpg, ImageSaveOptions{int64_t(75)});
  AppSettings::IgnoreExif = false;
  ASSERT_TRUE(ok);
  EXPECT_EQ(CountApp1(ReadBytes(path)), 0);
  // The two items left are the quantisation tables, which are read from the file itself rather
  // than from EXIF.
  EXPECT_EQ(Load(path)->PropertyCount(), 2);
}

TEST(JpgWriter, QualityIsClampedAndEveryDepthBecomesColour) {
  CImagePtr img = Gradient(33, 17, 24);
  img->SetResolution(96.0f);
  auto save = [&](CImage& src, int64_t q) {
    // The quality is part of the name, so saves at different qualities go to different files.
    std::string name = std::to_string(q);
    name += ".jpg";
    const std::string path = TempPath(name);
    EXPECT_TRUE(src.SavePictureToFile(path, ImageFormatJpg, ImageSaveOptions{q}));
    return ReadBytes(path);
  };
  // Equal bytes show that a quality below the range is taken as 0, and below that one above it as
  // 100.
  EXPECT_EQ(save(*img, -5), save(*img, 0));
  EXPECT_EQ(save(*img, 0), save(*img, 1));  // the library takes 0 as 1
  EXPECT_EQ(save(*img, 150), save(*img, 100));
  EXPECT_NE(save(*img, 50), save(*img, 100));
  const Bytes f = save(*img, 90);
  EXPECT_EQ(Bytes(f.begin() + 13, f.begin() + 18), (Bytes{1, 0, 96, 0, 96}));  // JFIF density in dpi

  // Grey, palette and 32-bit images are written as three-component colour files.
  CImagePtr grey = Gradient(16, 8, 8);
  CImagePtr rgba = Gradient(16, 8, 32);
  for (CImagePtr src : {grey, rgba}) {
    const Bytes out = save(*src, 100);
    platform::Jpeg::Header h;
    ASSERT_TRUE(platform::Jpeg::ReadHeader(out.data(), out.size(), h));
    // The writer does not produce one-component files, so a grey picture comes back as colour.
    EXPECT_EQ(h.Components, 3);
    CImage back;
    ASSERT_TRUE(JpgParser::DecodeBytes(out.data(), out.size(), back));
    EXPECT_LE(MaxChannelDifference(ImageRgba(back), ImageRgba(*src), false), 12);
  }
}

TEST(JpgWriter, FailedSaveKeepsTheOldFileAndFormat) {
  // Wider than any JPEG can be: the encoder refuses before anything is written.
  CImagePtr wide = CImage::New();
  ASSERT_TRUE(wide->CreateNewImage(65501, 1, 24, 0));
  const std::string path = TempPath("old.jpg");
  WriteBytes(path, Bytes{1, 2, 3});
  EXPECT_FALSE(wide->SavePictureToFile(path, ImageFormatJpg, ImageSaveOptions{}));
  EXPECT_EQ(ReadBytes(path), (Bytes{1, 2, 3}));
  // The image's own format is set only by a save that worked.
  EXPECT_EQ(wide->RawImageFormat(), 0);
  CImagePtr img = Gradient(8, 8, 24);
  EXPECT_FALSE(img->SavePictureToFile(TempPath("missing-folder/x.jpg"), ImageFormatJpg, ImageSaveOptions{}));
  // An image without pixels has nothing to encode, so the save must fail.
  CImage empty;
  EXPECT_FALSE(empty.SavePictureToFile(TempPath("empty.jpg"), ImageFormatJpg, ImageSaveOptions{}));
}

TEST(JpgThumb, PreviewReportsTheFileAndDrawsItsThumbnail) {
  JpgParser parser;
  CImage canvas;
  ASSERT_TRUE(canvas.CreateNewImage(128, 128, 24, 0));
  // Drawing through the image's device context lands in the canvas pixels, which the checks below
  // read directly.
  platform::GpGraphics g(canvas.Hdc());
  int32_t w = -1, h = -1, bits = -1;
  ASSERT_TRUE(parser.GetImageThumbAndInfo(Fixture("jpg/exif_be.jpg"), &g, w, h, bits));
  EXPECT_EQ(w, 21);
  EXPECT_EQ(h, 13);
  EXPECT_EQ(bits, 24);
  // The embedded (reddish) thumbnail is drawn, centred, not the main picture.
  const uint8_t* centre = canvas.Pointer() + 64 * canvas.Stride() + 64 * 3;
  // Pixels are stored blue, green, red, so index 2 is red and index 1 is green.
  EXPECT_GT(centre[2], 180);
  EXPECT_LT(centre[1], 70);
  // The 8 x 6 thumbnail does not reach the corner, which stays black.
  EXPECT_EQ(canvas.Pointer()[0], 0);

  ASSERT_TRUE(parser.GetImageThumbAndInfo(Fixture("jpg/cmyk.jpg"), &g, w, h, bits));
  // A four-component file reports 0 bits, while colour gives 24 and grey 8.
  EXPECT_EQ(bits, 0);
  ASSERT_TRUE(parser.GetImageThumbAndInfo(Fixture("jpg/grey.jpg"), &g, w, h, bits));
  EXPECT_EQ(bits, 8);
  // A file that is no JPEG still returns true but must leave the outputs alone. The odd value
  // shows whether anything was written.
  w = h = bits = -7;
  EXPECT_TRUE(parser.GetImageThumbAndInfo(Fixture("bmp/rgb24.bmp"), &g, w, h, bits));
  EXPECT_EQ(w, -7);
  EXPECT_EQ(bits, -7);
}

TEST(JpgThumb, LargeFilesArePreviewedFromAShrunkDecode) {
  // The gradient has no EXIF items, so the file holds no thumbnail and the preview has to come
  // from the main picture.
  CImagePtr big = Gradient(1000, 500, 24);
  const std::string path = TempPath("big.jpg");
  ASSERT_TRUE(big->SavePictureToFile(path, ImageFormatJpg, ImageSaveOptions{int64_t(70)}));
  CImage canvas;
  ASSERT_TRUE(canvas.CreateNewImage(128, 128, 24, 0));
  platform::GpGraphics g(canvas.Hdc());
  int32_t w = 0, h = 0, bits = 0;
  ASSERT_TRUE(JpgParser().GetImageThumbAndInfo(path, &g, w, h, bits));
  EXPECT_EQ(w, 1000);
  EXPECT_EQ(h, 500);
  // 128 x 64 at (0, 32): rows above stay black, the drawn band does not.
  EXPECT_EQ(canvas.Pointer()[31 * canvas.Stride() + 200], 0);
  int lit = 0;
  // Row 64 lies in the middle of the drawn band. Some bytes of the gradient are 0 by nature, so
  // only more than 200 of the 384 need to be lit.
  for (int x = 0; x < 128 * 3; ++x) lit += canvas.Pointer()[64 * canvas.Stride() + x] != 0;
  EXPECT_GT(lit, 200);
}
