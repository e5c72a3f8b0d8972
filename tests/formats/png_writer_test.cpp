/*
 * Checks PngParser's writing side by saving a picture and loading the file again, partly also by
 * comparing it with an outside tool. The sources are either loaded fixtures or small pictures
 * built in place. Failed saves are checked for what they leave behind: the old file's bytes, an
 * existing folder and the picture's own format field. The last test goes through CImage's own save
 * and load instead of calling the parser.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "format_test_support.h"
#include "formats/image_format.h"
#include "formats/image_save_options.h"
#include "formats/png_parser.h"
#include "image/cimage.h"
#include "platform/pixel_access.h"
#include "png_gif_tif_test_support.h"

using namespace formats_test;
using namespace library_formats_test;

TEST(PngWriter, EveryPixelFormatComesBackAsItWent) {
  struct Case {
    const char* file;
    bool alpha;
  };
  const Case cases[] = {{"rgb24.png", false}, {"rgba32.png", true}, {"grey8.png", false}, {"pal10.png", false},
                        {"pal4.png", false},  {"mono.png", false},  {"pal1.png", false},  {"pal_trns.png", true},
                        {"greya8.png", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    CImage src;
    ASSERT_TRUE(PngParser().LoadPictureFromFile(Fixture(std::string("png/") + c.file), src));
    // Loading has already set this to ImageFormatPng; clearing it makes the check after the save
    // prove that the save sets it.
    src.SetRawImageFormat(0);
    const std::string out = TempPath("out.png");
    ASSERT_TRUE(PngParser().SavePictureToFile(out, src));
    EXPECT_EQ(src.RawImageFormat(), ImageFormatPng);
    CImage back;
    ASSERT_TRUE(PngParser().LoadPictureFromFile(out, back));
    EXPECT_EQ(back.PixelFormat(), src.PixelFormat());
    EXPECT_EQ(back.Palette().Count, src.Palette().Count);
    EXPECT_EQ(PaletteRgba(back), PaletteRgba(src));
    // A reader and writer that share a mistake would still agree with each other, so the tool's
    // view of the file is compared too.
    EXPECT_TRUE(ToolMatches(out, PaletteRgba(src), c.alpha));
  }
}

TEST(PngWriter, SixteenBitPixelsAreWidenedAndTheResolutionKept) {
  CImage img;
  ASSERT_TRUE(img.CreateNewImage(3, 2, 16, 0));
  // X1R5G5B5 pure red, green, blue, white, black, grey.
  const uint16_t px[6] = {0x7C00, 0x03E0, 0x001F, 0x7FFF, 0x0000, 0x4210};
  // Three pixels a row, two bytes each, low byte first: i = 4 is row 1, column 1. The last value,
  // 0x4210, has 16 of 31 in each channel.
  for (int i = 0; i < 6; ++i) {
    uint8_t* p = img.Pointer() + (i / 3) * img.Stride() + 2 * (i % 3);
    p[0] = uint8_t(px[i]);
    p[1] = uint8_t(px[i] >> 8);
  }
  img.SetResolution(150.0f);
  const std::string out = TempPath("sixteen.png");
  ASSERT_TRUE(PngParser().SavePictureToFile(out, img));
  CImage back;
  ASSERT_TRUE(PngParser().LoadPictureFromFile(out, back));
  EXPECT_EQ(back.PixelFormat(), PixelFormat24bppRGB);
  // The formats differ (16 and 24 bits), so the comparison is made on the widened R, G, B, A
  // values.
  EXPECT_EQ(ImageRgba(back), ImageRgba(img));
  // The file keeps whole pixels per metre: within half of one (0.0127 dpi).
  EXPECT_NEAR(back.Resolution(), 150.0, 0.013);
}

TEST(PngWriter, AFailedSaveLeavesTheOldFile) {
  const Bytes old = {'o', 'l', 'd'};
  // A picture that was never created has no pixels to save, so the save fails while a target file
  // already exists.
  CImage empty;
  const SaveOutcome none =
      SaveOver(TempPath("keep.png"), old, [&](const std::string& p) { return PngParser().SavePictureToFile(p, empty); });
  EXPECT_FALSE(none.Saved);
  EXPECT_EQ(none.After, old);
  CImage img;
  ASSERT_TRUE(img.CreateNewImage(4, 4, 24, 0));
  EXPECT_FALSE(PngParser().SavePictureToFile(TempPath("") + "no/such/folder/x.png", img));
  // A folder in the target's place cannot be replaced.
  const std::string folder = TempPath("folder.png");
  // The inner folder keeps the target from being empty, and its survival shows that the failed
  // save removed nothing.
  std::filesystem::create_directories(folder + "/inside");
  EXPECT_FALSE(PngParser().SavePictureToFile(folder, img));
  EXPECT_TRUE(std::filesystem::is_directory(folder + "/inside"));
  // Neither failed save may mark the picture as a PNG.
  EXPECT_EQ(img.RawImageFormat(), 0);
}

TEST(PngWriter, TheSaveDispatchReachesIt) {
  CImage img;
  ASSERT_TRUE(img.CreateNewImage(5, 3, 32, 0));
  // Byte 3 is the first pixel's alpha. Getting 77 back shows that the 32-bit picture kept its
  // alpha through both dispatches.
  img.Pointer()[3] = 77;
  const std::string out = TempPath("dispatch.png");
  ASSERT_TRUE(img.SavePictureToFile(out, ImageFormatPng, {}));
  CImage back;
  ASSERT_TRUE(back.LoadPictureFromFile(out));
  EXPECT_EQ(back.RawImageFormat(), ImageFormatPng);
  EXPECT_EQ(back.Pointer()[3], 77);
}
