/*
 * Exercises the layer between CImage and the single format parsers: choosing a reader from the
 * file, choosing a writer from a format code, turning loosely typed save options into values, and
 * drawing previews. Loads and saves enter through CImage, detection and extension lists through
 * Utility, and thumbnails go straight to a parser with a canvas whose alpha bytes show where
 * something was drawn. The upper-case setting is global state shared with other tests, so the test
 * that changes it puts the old value back.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "format_test_support.h"
#include "formats/bmp_parser.h"
#include "formats/dicom/dcm_parser.h"
#include "formats/ico_parser.h"
#include "formats/image_format.h"
#include "formats/image_save_options.h"
#include "settings/app_settings.h"
#include "image/cimage.h"
#include "formats/utility_formats.h"
#include "platform/dc.h"
#include "platform/gp_bitmap.h"
#include "support/test_environment.h"

using namespace formats_test;

namespace {

std::string Save(const Bytes& b, const std::string& name) { return WriteTemp(b, name); }

}  // namespace

TEST(FormatDispatch, LoadsThroughTheReadersAndEmptiesOnFailure) {
  CImage img;
  int32_t index = 2;
  ASSERT_TRUE(img.LoadPictureFromFile(Fixture("ico/multi.ico"), index));
  EXPECT_EQ(img.Width(), 12);
  EXPECT_EQ(img.RawImageFormat(), ImageFormatIco);
  ASSERT_TRUE(img.LoadPictureFromFile(Fixture("bmp/pal8.bmp")));
  EXPECT_EQ(img.RawImageFormat(), ImageFormatBmp);

  // A failed load leaves an empty image behind, whether the file is missing, unknown,
  // or recognised by a reader that then cannot read it.
  Bytes bad = ReadBytes(Fixture("bmp/rgb24.bmp"));
  // Offset 28 is the bit count in a Windows bitmap header. Setting it to 2 leaves the signature
  // intact, so the file is still recognised as a bitmap and fails only in the reader.
  PutU16(bad, 28, 2);
  const std::string refused[] = {TempPath("missing.bmp"), Save(Bytes(500, 'x'), "text.bmp"), Save(bad, "bad.bmp"),
                                 Save(DicomLike(""), "a.dcm")};
  for (const std::string& path : refused) {
    SCOPED_TRACE(path);
    // A good picture is loaded again before each attempt, so the zero handle and width afterwards
    // prove that the failure cleared it.
    ASSERT_TRUE(img.LoadPictureFromFile(Fixture("bmp/rgb24.bmp")));
    EXPECT_FALSE(img.LoadPictureFromFile(path));
    EXPECT_EQ(img.Handle(), 0u);
    EXPECT_EQ(img.Width(), 0);
  }
  EXPECT_FALSE(img.LoadPictureFromFile(test::TempDir())) << "a folder";
}

TEST(FormatDispatch, SavesOnlyWithAWriter) {
  CImage img;
  ASSERT_TRUE(img.CreateNewImage(4, 3, 24, 0));
  // A code may be known and still have no writer: 25 has the extensions dcm and dicom in the table
  // below, yet saving with it must fail and leave no file.
  for (int32_t code : {0, 9, 23, 25, 26, 27, -1}) {
    SCOPED_TRACE(code);
    const std::string path = TempPath("x.out");
    EXPECT_FALSE(img.SavePictureToFile(path, code, ImageSaveOptions{}));
    EXPECT_FALSE(std::filesystem::exists(path));
  }
  EXPECT_EQ(img.RawImageFormat(), 0);

  // Missing entries take their defaults: a Windows bottom-up bitmap without RLE.
  const std::string bmp = TempPath("x.bmp");
  ASSERT_TRUE(img.SavePictureToFile(bmp, ImageFormatBmp, ImageSaveOptions{}));
  const Bytes f = ReadBytes(bmp);
  // Offset 14 holds the size of the info header: 40 for the Windows form, 12 for the OS/2 one
  // checked further down. The height at 22 is signed; 3 means bottom-up, where -3 would mean
  // top-down.
  EXPECT_EQ(U32At(f, 14), 40u);
  EXPECT_EQ(int32_t(U32At(f, 22)), 3);
  EXPECT_EQ(img.RawImageFormat(), ImageFormatBmp);

  // Entries are read by position: OS/2 with any non-zero System.
  const std::string os2 = TempPath("y.bmp");
  ASSERT_TRUE(img.SavePictureToFile(os2, ImageFormatBmp, ImageSaveOptions{int64_t(2), true, true, int64_t(2)}));
  EXPECT_EQ(U32At(ReadBytes(os2), 14), 12u);
  const std::string ico = TempPath("z.ico");
  ASSERT_TRUE(img.SavePictureToFile(ico, ImageFormatIco, ImageSaveOptions{}));
  EXPECT_EQ(Utility::DetectImageFormat(ico), ImageFormatIco);
}

TEST(FormatDispatch, UpperCaseSettingChangesTheNameOnly) {
  const bool saved = AppSettings::UseUpperCase;
  AppSettings::UseUpperCase = true;
  CImage img;
  ASSERT_TRUE(img.CreateNewImage(2, 2, 24, 0));
  const std::string path = TempPath("MixedDir/Photo.bmp");
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  // EXPECT and not ASSERT, because a failed save must still reach the next line, which restores
  // the setting.
  EXPECT_TRUE(img.SavePictureToFile(path, ImageFormatBmp, ImageSaveOptions{}));
  AppSettings::UseUpperCase = saved;
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  // Name and extension are raised but MixedDir keeps its spelling. The check after this one needs
  // a file system that tells upper from lower case.
  EXPECT_TRUE(std::filesystem::exists(folder / "PHOTO.BMP"));
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(FormatDetection, CodesAndExtensions) {
  EXPECT_EQ(Utility::DetectImageFormat(Fixture("bmp/os2.bmp")), ImageFormatBmp);
  EXPECT_EQ(Utility::DetectImageFormat(Fixture("ico/multi.ico")), ImageFormatIco);
  EXPECT_EQ(Utility::DetectImageFormat(Save(Bytes{'h', 'e', 'l', 'l', 'o'}, "t.txt")), ImageFormatUnknown);
  EXPECT_EQ(Utility::DetectImageFormat(TempPath("gone")), ImageFormatUnknown);

  struct Ext {
    int32_t code;
    const char* list;
  };
  // Codes outside the table, here 27 and -5, get the same text as code 0.
  for (const Ext& e : {Ext{0, "Unknown"}, Ext{1, "bmp,dib"}, Ext{2, "jpg,jpeg,jpe,jfif"}, Ext{6, "ico"},
                       Ext{13, "pnm,pbm,pgm,ppm,pfm,pam"}, Ext{16, "ras,im1,im8,im24,im32"}, Ext{25, "dcm,dicom"},
                       Ext{26, "jpg"}, Ext{27, "Unknown"}, Ext{-5, "Unknown"}})
    EXPECT_EQ(Utility::GetFormatExtensions(e.code), e.list) << e.code;
}

TEST(FormatSaveOptions, EntriesConvertByKind) {
  const ImageSaveOptions o{8.5, 9.5, true, int64_t(0), std::string("text"), -2.5};
  // Halves go to the even neighbour: 8.5 gives 8, 9.5 gives 10 and -2.5 gives -2. A boolean counts
  // as 1.
  EXPECT_EQ(o.Integer(0), 8);
  EXPECT_EQ(o.Integer(1), 10);
  EXPECT_EQ(o.Integer(2), 1);
  EXPECT_EQ(o.Integer(5), -2);
  EXPECT_TRUE(o.Boolean(0));
  EXPECT_FALSE(o.Boolean(3));
  EXPECT_EQ(o.Text(4), "text");
  // Past the end or of an unusable kind: the default.
  EXPECT_EQ(o.Integer(6, 42), 42);
  // Text is not usable as a number, nor a number as text, so an entry that exists can still yield
  // the default.
  EXPECT_EQ(o.Integer(4, 7), 7);
  EXPECT_TRUE(o.Boolean(99, true));
  EXPECT_EQ(o.Text(0, "none"), "none");
}

TEST(FormatThumbnail, DrawsFittedAndReportsTheFileDepth) {
  CImage canvas;
  ASSERT_TRUE(canvas.CreateNewImage(128, 128, 32, 0));
  platform::GpGraphics graphics(canvas.Hdc());
  int32_t w = -1, h = -1, bits = -1;
  EXPECT_TRUE(BmpParser().GetImageThumbAndInfo(Fixture("bmp/rgb565.bmp"), &graphics, w, h, bits));
  EXPECT_EQ(w, 7);
  EXPECT_EQ(h, 5);
  EXPECT_EQ(bits, 16) << "the file's depth, not the loaded 32 bits";
  // A 7 x 5 picture is not enlarged: it sits centred at (60, 61).
  auto alpha = [&](int x, int y) { return canvas.Pointer()[y * canvas.Stride() + 4 * x + 3]; };
  // From (60, 61) a 7 x 5 picture covers x 60 to 66 and y 61 to 65. The points tested are one
  // inside, one just left of it and one just below.
  EXPECT_EQ(alpha(63, 63), 255);
  EXPECT_EQ(alpha(59, 63), 0);
  EXPECT_EQ(alpha(63, 66), 0);

  CImage blank;
  ASSERT_TRUE(blank.CreateNewImage(128, 128, 32, 0));
  platform::GpGraphics g2(blank.Hdc());
  // Set to -1 so that the zeros expected next must have been written by the call.
  w = h = bits = -1;
  // A missing file still returns true; only the zero sizes and depth tell the caller that there
  // was no picture.
  EXPECT_TRUE(IcoParser().GetImageThumbAndInfo(TempPath("none.ico"), &g2, w, h, bits, 0));
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(bits, 0);
  for (int i = 0; i < 128 * 128 * 4; ++i) ASSERT_EQ(blank.Pointer()[i], 0) << "nothing drawn";

  // Comes after the scan for zeros, since this call may draw on the same canvas.
  EXPECT_TRUE(IcoParser().GetImageThumbAndInfo(Fixture("ico/ico4.ico"), &g2, w, h, bits, 0));
  EXPECT_EQ(bits, 32);
  EXPECT_TRUE(DcmParser().GetImageThumbAndInfo(Save(DicomLike(""), "b.dcm"), &g2, w, h, bits));
  // The icon before left its own width in w, so 0 shows that an unreadable file resets it.
  EXPECT_EQ(w, 0);
}
