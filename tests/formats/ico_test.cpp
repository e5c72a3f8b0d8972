/*
 * Checks that icon files are read into 32-bit images, that damaged ones are refused, and that
 * saved icons have the right layout and survive a round trip. Reader tests load fixtures as they
 * are or patch bytes in memory, write them through Save and pass the path to Load. Writer tests
 * build an image, save it, then inspect the raw bytes or load it back. Expected pixels come from
 * stored RGBA dumps or from the source image.
 */
#include <gtest/gtest.h>

#include "format_test_support.h"
#include "formats/ico_parser.h"
#include "formats/image_format.h"
#include "image/cimage.h"
#include "image/utility_pixel.h"

using namespace formats_test;

namespace {

// The frame is a copy here, so the parser's correction of a bad frame number is lost; the test for
// that correction calls the parser directly.
bool Load(const std::string& path, CImage& img, int32_t frame = 0) {
  return IcoParser().LoadPictureFromFile(path, img, frame);
}

// The name is the same for each call, so load a returned path before saving the next file.
std::string Save(const Bytes& b) { return WriteTemp(b, "made.ico"); }

// Valid for 32-bit images only: 4 bytes per pixel with alpha last, y counted from the top. Pixel
// (15, 0) has its alpha at byte 63.
uint8_t AlphaAt(const CImage& img, int32_t x, int32_t y) { return img.Pointer()[y * img.Stride() + 4 * x + 3]; }

}  // namespace

TEST(IcoReader, FixturesMatchTheTool) {
  struct Case {
    const char* file;
    int32_t frame;
    const char* expected;
    int32_t size;
  };
  const Case cases[] = {
      {"ico32.ico", 0, "ico32.ico.rgba", 16},
      {"ico4.ico", 0, "ico4.ico.rgba", 16},
      {"ico8.ico", 0, "ico8.ico.rgba", 16},
      {"multi.ico", 0, "multi.ico.rgba", 16},
      {"multi.ico", 2, "multi.ico.2.rgba", 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.frame));
    const std::string path = Fixture(std::string("ico/") + c.file);
    CImage img;
    ASSERT_TRUE(Load(path, img, c.frame));
    EXPECT_EQ(img.Width(), c.size);
    EXPECT_EQ(img.Height(), c.size);
    // Whatever depth the file has, the reader hands out 32-bit ARGB, because the mask needs an
    // alpha channel to land in.
    EXPECT_EQ(img.PixelFormat(), PixelFormat32bppARGB);
    EXPECT_EQ(img.RawPixelFormat(), PixelFormat32bppARGB);
    EXPECT_EQ(img.RawImageFormat(), ImageFormatIco);
    EXPECT_FLOAT_EQ(img.Resolution(), 72.0f);
    size_t at = 0;
    EXPECT_EQ(MaxChannelDifference(ImageRgba(img), ReadBytes(Fixture(std::string("ico/") + c.expected)), true, &at), 0)
        << "pixel " << at;
  }
  EXPECT_EQ(IcoParser().GetFrameCount(Fixture("ico/multi.ico")), 3);
}

TEST(IcoReader, FrameOutsideTheDirectoryLoadsTheFirst) {
  // The file holds frames 0 to 2, so 3 is the first number past the end. The parser takes the
  // frame by reference and sets it to 0, which tells the caller what was really loaded.
  for (int32_t asked : {5, 3, -1}) {
    int32_t frame = asked;
    CImage img;
    ASSERT_TRUE(IcoParser().LoadPictureFromFile(Fixture("ico/multi.ico"), img, frame));
    EXPECT_EQ(frame, 0);
    EXPECT_EQ(img.Width(), 16);
  }
  int32_t index = 7;
  EXPECT_EQ(IcoParser().GetIconBitCount(Fixture("ico/multi.ico"), index), 0);
  EXPECT_EQ(index, 0);
  index = 0;
  EXPECT_EQ(IcoParser().GetIconBitCount(Fixture("ico/ico4.ico"), index), 4);
}

TEST(IcoReader, MasksAndAlpha) {
  // ico4 is 16 x 16 at 4 bits: mask rows of 4 bytes end the image data.
  Bytes file = ReadBytes(Fixture("ico/ico4.ico"));
  // The single directory entry starts at byte 6, with the resource size at 6 + 8 and its offset at
  // 6 + 12. Their sum is the end of the image data.
  const size_t end = U32At(file, 18) + U32At(file, 14);
  const size_t mask = end - 16 * 4;
  // The leftmost pixel is the highest bit: x = 15 gives byte 1 of the row and bit 0x01. A set bit
  // means transparent.
  auto setBit = [&](int x, int fileRow) { file[mask + size_t(fileRow) * 4 + size_t(x / 8)] |= uint8_t(0x80 >> (x % 8)); };
  setBit(0, 0);
  setBit(15, 0);
  setBit(0, 15);
  setBit(15, 15);
  CImage img;
  ASSERT_TRUE(Load(Save(file), img));
  // A total of 4 also proves that the other 252 mask bits leave their pixels visible.
  int transparent = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) transparent += AlphaAt(img, x, y) == 0;
  EXPECT_EQ(transparent, 4);
  EXPECT_EQ(AlphaAt(img, 0, 0), 0);
  EXPECT_EQ(AlphaAt(img, 15, 15), 0);
  EXPECT_EQ(AlphaAt(img, 1, 0), 255);

  // A 32-bit image whose alpha bytes are all 0 takes its transparency from the mask.
  Bytes old = ReadBytes(Fixture("ico/ico32.ico"));
  // The header takes 40 bytes and a 32-bit image has no palette, so 1024 bytes of pixels follow at
  // once and the mask starts at start + 1064.
  const size_t start = U32At(old, 18), bits = start + 40, maskStart = bits + 16 * 16 * 4;
  for (size_t i = 0; i < 256; ++i) old[bits + i * 4 + 3] = 0;
  for (size_t i = 0; i < 16 * 4; ++i) old[maskStart + i] = 0;
  old[maskStart] = 0x80;  // bottom-left pixel transparent
  CImage legacy;
  ASSERT_TRUE(Load(Save(old), legacy));
  // Rows are stored bottom up, so the first mask row in the file belongs to picture row 15.
  EXPECT_EQ(AlphaAt(legacy, 0, 15), 0);
  EXPECT_EQ(AlphaAt(legacy, 1, 15), 255);
  EXPECT_EQ(AlphaAt(legacy, 0, 0), 255);
}

TEST(IcoReader, RefusesWhatIsNoReadableIcon) {
  const Bytes good = ReadBytes(Fixture("ico/ico8.ico"));
  const size_t data = U32At(good, 18);
  Bytes cursor = good;
  cursor[2] = 2;
  Bytes png = good;
  // Only the bit count field of the image header changes, so the refusal rests on that value
  // alone.
  PutU16(png, data + 14, 0x5244);
  Bytes beyond = good;
  // Adding the resource offset to this size goes past 0x7FFFFFFF, so a bounds check done in signed
  // 32-bit arithmetic would overflow.
  PutU32(beyond, 14, 0x7FFFFFF0);  // bytes in resource past the file
  Bytes badHeader = good;
  PutU32(badHeader, data, 5000);  // header size past the resource
  Bytes noBits = good;
  // The bit count stands both in the image header and in the directory entry. Both are cleared so
  // that neither can stand in for the other.
  PutU16(noBits, data + 14, 0);
  PutU16(noBits, 12, 0);
  // Twelve bytes hold the 6-byte header and only 6 of the 16 bytes of the first entry.
  Bytes shortDirectory(good.begin(), good.begin() + 12);
  Bytes zeroCount = good;
  PutU16(zeroCount, 4, 0);
  struct Case {
    const char* what;
    const Bytes& file;
  };
  const Case cases[] = {{"cursor", cursor},         {"PNG image", png},     {"resource past the end", beyond},
                        {"bad header size", badHeader}, {"no bit count", noBits}, {"short directory", shortDirectory},
                        {"no images", zeroCount}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CImage img;
    EXPECT_FALSE(Load(Save(c.file), img));
    EXPECT_EQ(img.Handle(), 0u);
  }
  EXPECT_FALSE(IcoParser().IsIcon(Save(cursor)));
  EXPECT_EQ(IcoParser().GetFrameCount(Save(cursor)), 1) << "the count is read whatever the type";
  // Three bytes end before the count field, which gives -1 rather than 0.
  EXPECT_EQ(IcoParser().GetFrameCount(Save(Bytes{0, 0, 1})), -1);
}

TEST(IcoWriter, SizesOfTheWrittenFile) {
  struct Case {
    int32_t size;
    int bits;
    uint32_t fileSize;
    uint32_t resourceBytes;
  };
  // The resource is header, palette, pixels and mask, with rows padded to 4 bytes. For 48 x 48 at
  // 8 bits: 40 + 1024 + 2304 + 48 * 8 = 3752, and 22 bytes of directory come before it.
  const Case cases[] = {
      {32, 32, 4286, 4264},
      {48, 8, 22 + 3752, 3752},
      {16, 1, 22 + 40 + 8 + 64 + 64, 40 + 8 + 64 + 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    CImage img;
    ASSERT_TRUE(img.CreateNewImage(c.size, c.size, c.bits, 0));
    const std::string path = TempPath("w.ico");
    ASSERT_TRUE(IcoParser().SavePictureToFile(path, img));
    const Bytes f = ReadBytes(path);
    EXPECT_EQ(f.size(), c.fileSize);
    EXPECT_EQ(U32At(f, 14), c.resourceBytes);
    EXPECT_EQ(U32At(f, 18), 22u);
    // The height in the image header counts the colour rows and the mask rows together, hence
    // twice the size.
    EXPECT_EQ(int32_t(U32At(f, 22 + 8)), 2 * c.size);
    EXPECT_EQ(img.RawImageFormat(), ImageFormatIco);
  }
  CImage wide;
  ASSERT_TRUE(wide.CreateNewImage(256, 2, 24, 0));
  const std::string path = TempPath("wide.ico");
  ASSERT_TRUE(IcoParser().SavePictureToFile(path, wide));
  // The directory has one byte for the width, so 256 is stored as 0 and 257 cannot be stated at
  // all.
  EXPECT_EQ(ReadBytes(path)[6], 0);
  CImage back;
  ASSERT_TRUE(Load(path, back));
  EXPECT_EQ(back.Width(), 256);

  CImage tooWide;
  ASSERT_TRUE(tooWide.CreateNewImage(257, 2, 24, 0));
  const std::string refused = TempPath("refused.ico");
  EXPECT_FALSE(IcoParser().SavePictureToFile(refused, tooWide));
  EXPECT_TRUE(ReadBytes(refused).empty());
}

TEST(IcoWriter, RoundTripKeepsColoursAndTransparency) {
  struct Case {
    const char* what;
    int bits;
  };
  for (const Case& c : {Case{"32 half transparent", 32}, Case{"24", 24}, Case{"8 with clear entry", 8},
                        Case{"4 with clear entry", 4}, Case{"1", 1}}) {
    SCOPED_TRACE(c.what);
    CImage img;
    // A width of 13 leaves padding at the end of the rows below 32 bits, so a mistake in the row
    // length shifts the picture.
    ASSERT_TRUE(img.CreateNewImage(13, 9, c.bits, 0));
    if (c.bits <= 8) {
      ColorPalette pal;
      pal.Count = 1u << c.bits;
      for (uint32_t i = 0; i < pal.Count; ++i)
        pal.Entries[i] = Utility::PackColor(i == 1 && c.bits > 1 ? 0 : 255, uint8_t(i * 9), uint8_t(200 - i / 2), uint8_t(i));
      img.SetPalette(pal);
      if (c.bits == 8) img.SetPixelFormat(PixelFormat8bppIndexed);
    }
    for (int32_t y = 0; y < 9; ++y)
      for (int32_t x = 0; x < 13; ++x) {
        uint8_t* row = img.Pointer() + y * img.Stride();
        // v runs from 0 to 12 + 3 * 8 = 36.
        const uint32_t v = uint32_t(x + 3 * y);
        if (c.bits == 32) {
          row[4 * x] = uint8_t(v * 5);
          row[4 * x + 1] = uint8_t(v * 9);
          row[4 * x + 2] = uint8_t(v * 2);
          // Alpha runs from 1 to 253 and is never 0, so the reader has no reason to fall back to
          // the mask.
          row[4 * x + 3] = uint8_t(v * 7 + 1);
        } else if (c.bits == 24) {
          row[3 * x] = uint8_t(v * 5);
          row[3 * x + 1] = uint8_t(v);
          row[3 * x + 2] = uint8_t(v * 3);
        } else if (c.bits == 8) {
          row[x] = uint8_t(v % 5);
        } else if (c.bits == 4) {
          // The left pixel of a pair takes the high four bits. OR needs the new image to start out
          // zeroed.
          row[x / 2] |= uint8_t((v % 3) << ((x & 1) ? 0 : 4));
        } else if (v & 1) {
          row[x / 8] |= uint8_t(0x80 >> (x % 8));
        }
      }
    const std::string path = TempPath("rt.ico");
    ASSERT_TRUE(IcoParser().SavePictureToFile(path, img));
    CImage back;
    ASSERT_TRUE(Load(path, back));
    Bytes expected = ImageRgba(img);
    // Below 32 bits the mask decides: palette entries without alpha become transparent.
    for (size_t i = 0; i < expected.size() / 4; ++i) {
      const int32_t x = int32_t(i % 13), y = int32_t(i / 13);
      if (c.bits == 8 || c.bits == 4) {
        // The 4-bit index is worked out again with the formula that painted it, so columns 1, 4, 7
        // and 10 are the clear ones.
        const uint32_t index = c.bits == 8 ? img.Pointer()[y * img.Stride() + x] : uint32_t((x + 3 * y) % 3);
        expected[i * 4 + 3] = index == 1 ? 0 : 255;
      }
    }
    EXPECT_EQ(MaxChannelDifference(ImageRgba(back), expected, true), 0);
    EXPECT_TRUE(ToolMatches(path, expected, true));
  }
}
