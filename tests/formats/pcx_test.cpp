/*
 * Checks PcxParser's reader, run-length coder and writer. Fixtures are compared with stored .rgba
 * pixels, while MakeFile builds headers whose fields can be made wrong one at a time. For the
 * writer, Paint fills a picture, SavePictureToFile writes it, and the result is read back both by
 * this parser and by an outside tool. The coder is also tested directly on short byte lists, so a
 * failure there can be told from one in the header or palette handling.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "format_test_support.h"
#include "pnm_tool_decode.h"
#include "formats/image_format.h"
#include "formats/pcx_parser.h"
#include "image/cimage.h"
#include "image/utility_pixel.h"

using namespace formats_test;

namespace {

bool Load(const std::string& path, CImage& img) { return PcxParser().LoadPictureFromFile(path, img); }

// EncodeLine gets an empty buffer, so the result holds the code of this one line and nothing else.
Bytes Encode(const Bytes& line) {
  Bytes out;
  PcxParser::EncodeLine(line.data(), line.size(), out);
  return out;
}

// A header for a w x h file of the given depth, then `data` as the stream.
Bytes MakeFile(int32_t xMin, int32_t xMax, int32_t h, int bits, int planes, int32_t bytesPerLine, int paletteInfo,
               const Bytes& data) {
  // Fields not set below stay 0, among them the y minimum at byte 6, so the height is the y
  // maximum plus one. The width is xMax - xMin + 1, and nothing here checks it, which lets a
  // caller build impossible headers.
  Bytes b(128, 0);
  b[0] = 10;
  b[1] = 5;
  b[2] = 1;
  b[3] = uint8_t(bits);
  PutU16(b, 4, uint16_t(xMin));
  PutU16(b, 8, uint16_t(xMax));
  PutU16(b, 10, uint16_t(h - 1));
  b[65] = uint8_t(planes);
  PutU16(b, 66, uint16_t(bytesPerLine));
  PutU16(b, 68, uint16_t(paletteInfo));
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

// A failed ASSERT here returns from Paint but not from the test that called it, so the caller goes
// on with an unpainted picture. The drawing ORs bits in for 1 and 4 bits, so it relies on the new
// picture starting at zero.
void Paint(CImage& img, int32_t w, int32_t h, int bits, bool grey = false) {
  ASSERT_TRUE(img.CreateNewImage(w, h, bits, 0));
  if (bits <= 8 && !grey) {
    ColorPalette pal;
    pal.Count = 1u << bits;
    for (uint32_t i = 0; i < pal.Count; ++i)
      pal.Entries[i] = Utility::PackColor(255, uint8_t(i * 7), uint8_t(255 - i), uint8_t(i * 13));
    if (bits == 1) pal.Entries[0] = Utility::PackColor(255, 0, 0, 0), pal.Entries[1] = Utility::PackColor(255, 255, 255, 255);
    img.SetPalette(pal);
    // The colour case is marked as indexed by hand. The grey case skips both the palette and this
    // mark, and is expected back as PixelFormat8bppGray.
    if (bits == 8) img.SetPixelFormat(PixelFormat8bppIndexed);
  }
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* row = img.Pointer() + y * img.Stride();
    for (int32_t x = 0; x < w; ++x) {
      const uint32_t v = uint32_t(x * 5 + y * 3 + (x / 3));
      switch (bits) {
        // The leftmost pixel is the highest bit of its byte; likewise at 4 bits the even pixel
        // takes the upper half.
        case 1: if (v & 1) row[x / 8] |= uint8_t(0x80 >> (x % 8)); break;
        case 4: row[x / 2] |= uint8_t((v & 15) << ((x & 1) ? 0 : 4)); break;
        case 8: row[x] = uint8_t(v * 3 + 190); break;  // reaches 0xC0 and above
        default:
          // The first 20 pixels are constant in each channel and so give runs of a value above
          // 0xC0; the rest vary and give mostly single bytes.
          for (int c = 0; c < 3; ++c) row[x * 3 + c] = uint8_t(x < 20 ? 200 + c : v * (c + 3) + c * 40);
      }
    }
  }
}

}  // namespace

TEST(PcxReader, FixturesMatchTheToolPixelForPixel) {
  struct Case {
    const char* file;
    int32_t format;
    float dpi;
  };
  const Case cases[] = {
      {"rgb24.pcx", PixelFormat24bppRGB, 72},  // written with resolution 0
      {"pal8.pcx", PixelFormat8bppIndexed, 72},
      {"mono.pcx", PixelFormat1bppIndexed, 7},  // this writer stores the width there
      {"pal4.pcx", PixelFormat4bppIndexed, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = Fixture(std::string("pcx/") + c.file);
    CImage img;
    ASSERT_TRUE(PcxParser().IsPcx(path));
    ASSERT_TRUE(Load(path, img));
    EXPECT_EQ(img.Width(), 7);
    EXPECT_EQ(img.Height(), 5);
    EXPECT_EQ(img.PixelFormat(), c.format);
    EXPECT_EQ(img.RawPixelFormat(), c.format);
    EXPECT_EQ(img.RawImageFormat(), ImageFormatPcx);
    EXPECT_EQ(img.Resolution(), c.dpi);
    EXPECT_EQ(ImageRgba(img), ReadBytes(path + ".rgba"));
  }
}

TEST(PcxReader, RefusesWhatItCannotReadSafely) {
  // Four one-bit planes is a PCX layout this reader does not take.
  CImage img;
  EXPECT_TRUE(PcxParser().IsPcx(Fixture("pcx/planar4.pcx")));
  EXPECT_FALSE(Load(Fixture("pcx/planar4.pcx"), img));

  // A palette trailer is the mark 12 followed by 256 entries of 3 bytes, 769 bytes in all.
  const Bytes trailer = [] {
    Bytes t(769, 0);
    t[0] = 12;
    return t;
  }();
  struct Case {
    const char* what;
    Bytes file;
  };
  // Ten pixels by two rows as plain bytes, followed by a valid trailer, so the first two cases can
  // fail only through their header fields.
  Bytes rows(20, 1);
  for (uint8_t t : trailer) rows.push_back(t);
  // In the last case 500 pairs of 0xFF unpack to 63 bytes each, 31500 in all, which is less than
  // one 32767-byte plane line, while the header asks for 32767 lines of three planes.
  const Case cases[] = {
      {"lines shorter than the row", MakeFile(0, 9, 2, 8, 1, 4, 1, rows)},
      {"x maximum below x minimum", MakeFile(10, 5, 2, 8, 1, 10, 1, rows)},
      {"8-bit without the palette mark", MakeFile(0, 9, 2, 8, 1, 10, 1, Bytes(800, 1))},
      {"8-bit file shorter than a palette", MakeFile(0, 9, 2, 8, 1, 10, 1, Bytes(30, 1))},
      {"far more lines than the stream can hold", MakeFile(0, 32766, 32767, 8, 3, 32767, 1, Bytes(1000, 0xFF))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = TempPath("bad.pcx");
    WriteBytes(path, c.file);
    CImage bad;
    EXPECT_FALSE(Load(path, bad));
  }
}

TEST(PcxReader, HeaderFieldsAndPaletteChoice) {
  // x from 10 to 109: 100 pixels; a run crossing the line end goes on in the next line.
  Bytes data(26, 0x01);
  // 0xFF is a run of 63 and 0xE7 one of 39, together 102 sevens: all 100 pixels of the first row
  // and two of the second. 0xC2 adds two nines, and the 20 bytes of 0x01 left in the data fill
  // pixels 4 to 23.
  const uint8_t runs[] = {0xFF, 0x07, 0xE7, 0x07, 0xC2, 0x09};
  std::copy(std::begin(runs), std::end(runs), data.begin());
  Bytes file = MakeFile(10, 109, 2, 8, 1, 100, 2, data);
  Bytes trailer(769, 0x33);
  trailer[0] = 12;
  file.insert(file.end(), trailer.begin(), trailer.end());
  const std::string path = TempPath("x.pcx");
  WriteBytes(path, file);
  CImage grey;
  ASSERT_TRUE(Load(path, grey));
  EXPECT_EQ(grey.Width(), 100);
  EXPECT_EQ(grey.Height(), 2);
  EXPECT_EQ(grey.PixelFormat(), PixelFormat8bppGray) << "palette information 2 ignores the trailer";
  EXPECT_EQ(grey.Palette().Entries[0x33] & 0xFFFFFF, 0x333333u);
  EXPECT_EQ(grey.Pointer()[99], 7);
  EXPECT_EQ(grey.Pointer()[grey.Stride()], 7);
  EXPECT_EQ(grey.Pointer()[grey.Stride() + 1], 7);
  EXPECT_EQ(grey.Pointer()[grey.Stride() + 2], 9) << "stream decoded across lines";
  EXPECT_EQ(grey.Pointer()[grey.Stride() + 4], 1) << "the palette is no part of the stream";
  // Had decoding run on into the trailer, its mark 12 would stand here.
  EXPECT_EQ(grey.Pointer()[grey.Stride() + 24], 0) << "a short stream leaves zeros";

  // The same file with palette information 1 must take its colours from the trailer, whose entries
  // are all 0x33.
  PutU16(file, 68, 1);
  WriteBytes(path, file);
  CImage indexed;
  ASSERT_TRUE(Load(path, indexed));
  EXPECT_EQ(indexed.PixelFormat(), PixelFormat8bppIndexed);
  EXPECT_EQ(indexed.Palette().Entries[0], Utility::PackColor(255, 0x33, 0x33, 0x33));
}

TEST(PcxWriter, RunLengthAndLineLengths) {
  // A run holds at most 63 bytes, so the 64th starts anew and is written plainly.
  EXPECT_EQ(Encode(Bytes(64, 0x05)), (Bytes{0xFF, 0x05, 0x05}));
  // Bytes from 0xC0 up would read as run counts, so even a single one needs a count of 1 before
  // it.
  EXPECT_EQ(Encode({0xC5}), (Bytes{0xC1, 0xC5}));
  EXPECT_EQ(Encode({0xC0}), (Bytes{0xC1, 0xC0}));
  EXPECT_EQ(Encode({0x01, 0x02}), (Bytes{0x01, 0x02}));
  uint8_t out[4] = {};
  const uint8_t stream[] = {0xC3, 0x41, 0x42, 0xC5, 0x43};
  // Three bytes of 0x41 and one of 0x42 fill the four places; the run of five that follows finds
  // no room and must not write past the end.
  EXPECT_EQ(PcxParser::DecodeStream(stream, sizeof stream, out, 4), 4u) << "a run is cut at the end";
  EXPECT_EQ(out[3], 0x42);
  // Lines are rounded up to an even number of bytes: 5 pixels at 8 bits give 6, 20 pixels at 1 bit
  // need 3 bytes and get 4.
  EXPECT_EQ(PcxParser::BytesPerLine(5, 8), 6);
  EXPECT_EQ(PcxParser::BytesPerLine(4, 8), 4);
  EXPECT_EQ(PcxParser::BytesPerLine(20, 1), 4);
  EXPECT_EQ(PcxParser::BytesPerLine(5, 4), 4);
}

TEST(PcxWriter, RoundTripsThroughOurReaderAndTheTool) {
  struct Case {
    const char* what;
    int bits;
    bool grey;
    int32_t format;
  };
  const Case cases[] = {
      {"24", 24, false, PixelFormat24bppRGB},   {"8 indexed", 8, false, PixelFormat8bppIndexed},
      {"8 grey", 8, true, PixelFormat8bppGray}, {"4", 4, false, PixelFormat4bppIndexed},
      {"1", 1, false, PixelFormat1bppIndexed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CImage img;
    // The odd width of 83 makes the 8-bit line need a padding byte (84), and leaves the last byte
    // of the 1-bit and 4-bit rows partly used.
    Paint(img, 83, 4, c.bits, c.grey);
    img.SetResolution(150.5f);
    const std::string path = TempPath("w.pcx");
    ASSERT_TRUE(PcxParser().SavePictureToFile(path, img));
    EXPECT_EQ(img.RawImageFormat(), ImageFormatPcx);
    const Bytes file = ReadBytes(path);
    EXPECT_EQ(U16At(file, 12), 150) << "halves to even";
    // The palette mark must stand 769 bytes before the end for all depths but 24.
    EXPECT_EQ(file[file.size() - 769], c.bits == 24 ? 0 : 12);
    if (c.grey) {
      // Entry 255 starts 3 bytes before the end, so entry 200 starts 3 * 55 bytes earlier; on a
      // grey ramp its value is 200.
      EXPECT_EQ(file[file.size() - 3 * 55 - 3], 200) << "grey ramp in the trailer";
    }
    if (c.bits == 24) {
      EXPECT_EQ(file.back(), 0);
    }
    CImage back;
    ASSERT_TRUE(Load(path, back));
    EXPECT_EQ(back.PixelFormat(), c.format);
    const Bytes expected = ImageRgba(img);
    EXPECT_EQ(ImageRgba(back), expected);
    if (c.bits == 1) {
      EXPECT_EQ(back.Palette().Entries[0] & 0xFFFFFF, 0u);
      EXPECT_EQ(back.Palette().Entries[1] & 0xFFFFFF, 0xFFFFFFu);
    }
    if (c.bits == 1) {
      // ImageMagick shows bit 1 of a two-colour file as black whatever the palette;
      // netpbm shows it white, as the format and this reader do.
      EXPECT_TRUE(NetpbmMatches("pcxtoppm", path, expected));
    } else {
      EXPECT_TRUE(ToolMatches(path, expected, false));
    }
  }
}

TEST(PcxWriter, RefusedFormatLeavesTheOldFile) {
  const std::string path = TempPath("keep.pcx");
  // These three bytes stand for the user's earlier file: a 32-bit picture is refused, and the
  // refusal must come before the target is touched.
  WriteBytes(path, {1, 2, 3});
  CImage img;
  ASSERT_TRUE(img.CreateNewImage(4, 4, 32, 0));
  EXPECT_FALSE(PcxParser().SavePictureToFile(path, img));
  EXPECT_EQ(ReadBytes(path), (Bytes{1, 2, 3}));
  CImage rgb;
  Paint(rgb, 4, 4, 24);
  EXPECT_FALSE(PcxParser().SavePictureToFile("/nonexistent-folder/x.pcx", rgb));
}
