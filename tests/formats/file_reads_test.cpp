// How often a load opens and reads its file, and what a header-sized file that claims a
// huge picture gets: refused before any pixel memory is made.
#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "dcm_test_support.h"
#include "format_test_support.h"
#include "formats/bmp_parser.h"
#include "formats/dicom/dcm_parser.h"
#include "formats/fit_parser.h"
#include "formats/format_table.h"
#include "formats/image_format.h"
#include "formats/utility_formats.h"
#include "image/cimage.h"
#include "platform/dib_section.h"
#include "platform/io/file_head.h"
#include "platform/io/io_count.h"

using namespace formats_test;

namespace {

// A grey or colour picture with some content, saved by a writer.
std::string Saved(int32_t w, int32_t h, int32_t bits, const std::string& name,
                  const std::function<bool(const std::string&, CImage&)>& save) {
  CImage img;
  EXPECT_TRUE(img.CreateNewImage(w, h, bits, 0));
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < img.Stride(); ++x) img.Pointer()[int64_t(y) * img.Stride() + x] = uint8_t(x ^ y);
  const std::string path = TempPath(name);
  EXPECT_TRUE(save(path, img));
  return path;
}

std::string Dicom(uint16_t rows, uint16_t columns, const std::string& name) {
  dcm_test::DcmBuilder b;
  b.Meta("1.2.840.10008.1.2.1").ImageAttributes(rows, columns, 1, 8, 8);
  b.Long(0x7FE0, 0x0010, "OB", Bytes(size_t(rows) * columns, 0x5A));
  return b.Save(name);
}

// Colour, 60000 x 60000, with a pixel element that claims all of it and holds 16 bytes.
std::string ClaimingDicom() {
  dcm_test::DcmBuilder b;
  b.Meta("1.2.840.10008.1.2.1").ImageAttributes(60000, 60000, 3, 8, 8);
  b.Long(0x7FE0, 0x0010, "OB", Bytes(16, 1), int64_t(60000) * 60000);
  return b.Save("claim.dcm");
}

// Where `marker` first stands in a fixture, plus `skip`; fields found by a marker
// (a JPEG's frame header) rather than at a fixed offset.
size_t After(const char* fixture, const Bytes& marker, size_t skip) {
  const Bytes b = ReadBytes(Fixture(fixture));
  const auto at = std::search(b.begin(), b.end(), marker.begin(), marker.end());
  EXPECT_NE(at, b.end()) << fixture;
  return size_t(at - b.begin()) + skip;
}

// A PNG's header chunk with its CRC made good again, so that only the size is wrong.
void MendIhdrCrc(Bytes& b) { PutU32BE(b, 29, uint32_t(crc32(0, b.data() + 12, 17))); }

// The id the next pixel section will get, so that a test can tell whether any was made.
Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

uint32_t NextSectionId() { return platform::DibSection::Create(1, 1, 8)->Id() + 1; }

}  // namespace

TEST(FileReads, ALoadOpensItsFileOnceAndReadsItAtMostOnce) {
  const auto fit = [](const std::string& p, CImage& img) { return FitParser().SavePictureToFile(p, img); };
  const auto bmp = [](const std::string& p, CImage& img) { return BmpParser().SavePictureToFile(p, img, 0, false, false, 0); };
  struct Case {
    std::string path;
    int32_t format;
  };
  const Case cases[] = {
      {Saved(1200, 900, 8, "large.fit", fit), ImageFormatFit},  // beyond the head
      {Saved(5, 3, 24, "small.fit", fit), ImageFormatFit},
      {Dicom(2, 3, "small.dcm"), ImageFormatDcm},               // wholly in the head
      {Dicom(400, 300, "large.dcm"), ImageFormatDcm},
      {Saved(500, 300, 24, "large.bmp", bmp), ImageFormatBmp},
      {Fixture("tga/rgb24_rle.tga"), ImageFormatTga},           // recognised by its header
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const uint64_t size = ReadBytes(c.path).size();
    ResetIoCount();
    CImage img;
    ASSERT_TRUE(img.LoadPictureFromFile(c.path));
    EXPECT_EQ(img.RawImageFormat(), c.format);
    IoCount count = CurrentIoCount();
    EXPECT_EQ(count.Opens, 1u);
    // A file within the head is read once; a longer one once besides small windows
    // (a second whole read would pass this by the file's size).
    if (size <= FileHead::kFirstBytes) EXPECT_EQ(count.BytesRead, size);
    else EXPECT_LE(count.BytesRead, size + FileHead::kFirstBytes);

    ResetIoCount();
    EXPECT_EQ(Utility::DetectImageFormat(c.path), c.format);
    count = CurrentIoCount();
    EXPECT_EQ(count.Opens, 1u);
    EXPECT_LE(count.BytesRead, FileHead::kFirstBytes + FileHead::kLastBytes);
  }
}

TEST(FileReads, AHeaderThatClaimsMoreThanItsFileIsRefusedBeforeAnyPixelMemory) {
  struct Field {
    enum Kind { U16, U32, I16BE, U16BE, U32BE, Text12 } kind;  // Text12: "+%011d"
    size_t offset;
    bool width;  // else the height
  };
  struct Case {
    const char* fixture;
    std::vector<Field> fields;
    size_t keep;  // bytes of the fixture kept, 0 for all
    void (*mend)(Bytes&) = nullptr;  // run after the fields are set
  };
  using F = Field;
  // Width and height fields of real files, set to claims no small file can back.
  const Case cases[] = {
      {"bmp/rle8.bmp", {{F::U32, 18, true}, {F::U32, 22, false}}, 0},
      {"tga/rgb24_rle.tga", {{F::U16, 12, true}, {F::U16, 14, false}}, 40},
      {"tga/rgb24.tga", {{F::U16, 12, true}, {F::U16, 14, false}}, 40},
      {"pcx/rgb24.pcx", {{F::U16, 8, true}, {F::U16, 66, true}, {F::U16, 10, false}}, 0},
      {"psd/rgb_raw.psd", {{F::U32BE, 18, true}, {F::U32BE, 14, false}}, 0},
      {"psd/rgb_rle.psd", {{F::U32BE, 18, true}, {F::U32BE, 14, false}}, 0},
      {"dds/argb32.dds", {{F::U32, 16, true}, {F::U32, 12, false}}, 0},
      {"dds/dxt1.dds", {{F::U32, 16, true}, {F::U32, 12, false}}, 0},
      {"iff/rgb24.iff", {{F::I16BE, 20, true}, {F::I16BE, 22, false}}, 0},
      {"ras/rgb24_rle.ras", {{F::U32BE, 4, true}, {F::U32BE, 8, false}}, 0},
      {"sgi/grey_rle.sgi", {{F::U16BE, 6, true}, {F::U16BE, 8, false}}, 0},
      {"sgi/grey.sgi", {{F::U16BE, 6, true}, {F::U16BE, 8, false}}, 0},
      {"rsb/w20.rsb", {{F::U32, 4, true}, {F::U32, 8, false}}, 0},
      {"ska/pal5.ska", {{F::U16, 0, true}, {F::U16, 2, false}}, 0},
      {"gif/pal.gif", {{F::U16, 6, true}, {F::U16, 8, false}}, 0},
      {"png/rgb24.png", {{F::U32BE, 16, true}, {F::U32BE, 20, false}}, 0, MendIhdrCrc},
      {"png/pal4.png", {{F::U32BE, 16, true}, {F::U32BE, 20, false}}, 0, MendIhdrCrc},
      {"jpg/rgb.jpg", {{F::U16BE, After("jpg/rgb.jpg", {0xFF, 0xC0}, 7), true},
                       {F::U16BE, After("jpg/rgb.jpg", {0xFF, 0xC0}, 5), false}}, 0},
      {"jpg/progressive.jpg", {{F::U16BE, After("jpg/progressive.jpg", {0xFF, 0xC2}, 7), true},
                               {F::U16BE, After("jpg/progressive.jpg", {0xFF, 0xC2}, 5), false}}, 0},
      // Little-endian; the first two directory entries (width, height) are shorts.
      {"tif/rgb24.tif", {{F::U16, 64, true}, {F::U16, 76, false}}, 0},
      {"tif/grey8.tif", {{F::U16, 50, true}, {F::U16, 62, false}}, 0},
      {"sct/rgb.sct", {{F::Text12, 1068, true}, {F::Text12, 1056, false}}, 0},
  };
  // Over the 2^31 - 1 byte cap, and under it but far beyond what the bytes can decode to.
  for (uint32_t side : {60000u, 20000u}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.fixture << " " << side);
      Bytes b = ReadBytes(Fixture(c.fixture));
      ASSERT_FALSE(b.empty());
      if (c.keep) b.resize(std::min(b.size(), c.keep));
      for (const Field& f : c.fields) {
        const uint32_t v = f.kind == F::U16 || f.kind == F::I16BE || f.kind == F::U16BE ? std::min(side, 32000u) : side;
        switch (f.kind) {
          case F::U16: PutU16(b, f.offset, uint16_t(v)); break;
          case F::U32: PutU32(b, f.offset, v); break;
          case F::I16BE:
          case F::U16BE: PutU16BE(b, f.offset, uint16_t(v)); break;
          case F::U32BE: PutU32BE(b, f.offset, v); break;
          case F::Text12: {
            char text[13];
            std::snprintf(text, sizeof text, "+%011u", v);
            std::memcpy(b.data() + f.offset, text, 12);
            break;
          }
        }
      }
      if (c.mend) c.mend(b);
      const std::string path = WriteTemp(b, "claim" + std::string(std::strrchr(c.fixture, '.')));
      const uint32_t before = NextSectionId();
      CImage img;
      EXPECT_FALSE(img.LoadPictureFromFile(path));
      EXPECT_EQ(img.Handle(), 0u);
      EXPECT_EQ(NextSectionId(), before + 1) << "a pixel section was made";
    }
  }
}

TEST(FileReads, HeaderOnlyFilesOfTheTextAndElementFormatsAreRefused) {
  // FITS: one header block of cards and no data.
  std::string cards;
  for (const char* card : {"SIMPLE  =                    T", "BITPIX  =                    8",
                           "NAXIS   =                    2", "NAXIS1  =                60000",
                           "NAXIS2  =                60000", "END"}) {
    std::string line = card;
    line.resize(80, ' ');
    cards += line;
  }
  cards.resize(2880, ' ');
  const std::string paths[] = {
      WriteTemp(Bytes(cards.begin(), cards.end()), "claim.fit"),
      WriteTemp(Bytes{'P', '5', ' ', '2', '0', '0', '0', '0', ' ', '2', '0', '0', '0', '0', ' ', '2', '5', '5', '\n', 0},
                "claim.pgm"),
      ClaimingDicom(),
      WriteTemp(Text("#define claim_width 20000\n#define claim_height 20000\n"
                     "static unsigned char claim_bits[] = {\n   0x01, 0x02, 0xFf, 0x03 };\n"),
                "claim.xbm"),
  };
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    const uint32_t before = NextSectionId();
    CImage img;
    EXPECT_FALSE(img.LoadPictureFromFile(path));
    EXPECT_EQ(NextSectionId(), before + 1) << "a pixel section was made";
  }
}
