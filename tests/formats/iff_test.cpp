/*
 * Checks the reading and writing of IFF ILBM pictures and the ByteRun1 packing they use. Reader
 * tests compare fixtures with stored RGBA dumps, then feed in small files put together by Form and
 * Bmhd, including damaged ones. The packing is tested alone through Encode and Decode with packets
 * written out by hand. Writer tests paint an image, save it, check bytes at fixed offsets, and
 * compare the pixels read back by the parser and by a Netpbm tool.
 */
#include <gtest/gtest.h>

#include <optional>

#include "format_test_support.h"
#include "pnm_tool_decode.h"
#include "formats/iff_parser.h"
#include "formats/image_format.h"
#include "image/cimage.h"
#include "image/utility_pixel.h"

using namespace formats_test;

namespace {

bool Load(const std::string& path, CImage& img) { return IffParser().LoadPictureFromFile(path, img); }

Bytes Encode(const Bytes& in) {
  Bytes out;
  IffParser::EncodeByteRun1(in.data(), in.size(), out);
  return out;
}

// n is the most the decoder may write. The result is cut to the length it reports, so a comparison
// also checks how far decoding got.
Bytes Decode(const Bytes& in, size_t n) {
  Bytes out(n, 0xEE);
  out.resize(IffParser::DecodeByteRun1(in.data(), in.size(), out.data(), n));
  return out;
}

// Chunks back to back after the FORM header, each with its pad byte.
Bytes Form(const std::vector<std::pair<std::string, Bytes>>& chunks) {
  // The four zero bytes keep the place of the FORM size, which is known only once the chunks are
  // in.
  Bytes b = {'F', 'O', 'R', 'M', 0, 0, 0, 0, 'I', 'L', 'B', 'M'};
  for (const auto& [id, data] : chunks) {
    b.insert(b.end(), id.begin(), id.end());
    const uint32_t n = uint32_t(data.size());
    b.insert(b.end(), {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)});
    b.insert(b.end(), data.begin(), data.end());
    // Chunks start at even offsets. The pad byte is not counted in the chunk's own size, but it
    // does count in the FORM size below.
    if (n & 1) b.push_back(0);
  }
  // The size covers what follows the first 8 bytes, the ILBM tag included.
  const uint32_t n = uint32_t(b.size() - 8);
  b[4] = uint8_t(n >> 24), b[5] = uint8_t(n >> 16), b[6] = uint8_t(n >> 8), b[7] = uint8_t(n);
  return b;
}

// Builds a 20-byte header, big-endian, with zeros in the fields not set here. Width and height
// keep their low 16 bits only, so 0x8000 reads back as a negative number.
Bytes Bmhd(int w, int h, int planes, int compression) {
  Bytes b(20, 0);
  b[0] = uint8_t(w >> 8), b[1] = uint8_t(w), b[2] = uint8_t(h >> 8), b[3] = uint8_t(h);
  b[8] = uint8_t(planes);
  b[10] = uint8_t(compression);
  return b;
}

// ASSERT_TRUE returns from this helper alone, so after a failed creation the calling test still
// goes on. colours must not be 0, since it is a divisor below; at 4 bits it must not exceed 16, or
// a value would spill into the neighbouring pixel.
void Paint(CImage& img, int32_t w, int32_t h, int bits, uint32_t colours) {
  ASSERT_TRUE(img.CreateNewImage(w, h, bits, 0));
  if (bits <= 8) {
    ColorPalette pal;
    pal.Count = colours;
    for (uint32_t i = 0; i < pal.Count; ++i)
      pal.Entries[i] = Utility::PackColor(255, uint8_t(i * 47), uint8_t(255 - i * 5), uint8_t(i * 13));
    img.SetPalette(pal);
    if (bits == 8) img.SetPixelFormat(PixelFormat8bppIndexed);
  }
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* row = img.Pointer() + y * img.Stride();
    for (int32_t x = 0; x < w; ++x) {
      // Four neighbours share a value, which gives the packer runs to find. With 5 colours, x = 9
      // and y = 1 give (2 + 3) % 5 = 0.
      const uint32_t v = uint32_t(x / 4 + y * 3) % colours;
      switch (bits) {
        case 1: if (v & 1) row[x / 8] |= uint8_t(0x80 >> (x % 8)); break;
        case 4: row[x / 2] |= uint8_t(v << ((x & 1) ? 0 : 4)); break;
        case 8: row[x] = uint8_t(v); break;
        default:
          // The first nine pixels are constant and the rest vary, so a row holds both repeats and
          // literals. At 32 bits the alpha byte is painted too.
          for (int c = 0; c < bits / 8; ++c) row[x * (bits / 8) + c] = uint8_t(x < 9 ? 77 : x * 11 + y * 40 + c * 90);
      }
    }
  }
}

}  // namespace

TEST(IffReader, FixturesMatchTheToolPixelForPixel) {
  struct Case {
    const char* file;
    int32_t format;
    bool rle;
  };
  const Case cases[] = {
      {"rgb24.iff", PixelFormat24bppRGB, true},
      {"five.iff", PixelFormat8bppIndexed, true},  // odd CMAP with its pad byte
      {"five_plain.iff", PixelFormat8bppIndexed, false},
      {"mono.iff", PixelFormat1bppIndexed, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = Fixture(std::string("iff/") + c.file);
    ASSERT_TRUE(IffParser().IsIff(path));
    CImage img;
    ASSERT_TRUE(Load(path, img));
    // Plane rows are padded to whole 16-bit words: 21 pixels need 3 bytes but take 4.
    EXPECT_EQ(img.Width(), 21);
    EXPECT_EQ(img.Height(), 5);
    EXPECT_EQ(img.PixelFormat(), c.format);
    EXPECT_EQ(img.RawPixelFormat(), c.format);
    EXPECT_EQ(img.RawImageFormat(), ImageFormatIff);
    // The flag reports whether the file was packed, so that a later save can keep the same choice.
    EXPECT_EQ(img.RleCompress(), c.rle);
    EXPECT_EQ(img.Resolution(), 72.0f);
    EXPECT_EQ(ImageRgba(img), ReadBytes(path + ".rgba"));
  }
}

TEST(IffReader, PlanesPalettesAndDamage) {
  // Four planes, a 16-entry map: an indexed image of values 0 to 15; no map keeps the
  // grey ramp; 1 plane without a map keeps black and white.
  Bytes map;
  for (int i = 0; i < 16; ++i) {
    map.push_back(uint8_t(i * 16));
    map.push_back(0);
    map.push_back(uint8_t(255 - i));
  }
  Bytes body;
  // Each plane gives one bit of the pixel value, plane 0 the lowest. Pixels 0 to 3 are set in
  // planes 1 and 3 only and become 0b1010; pixels 4 to 7 are set in all four; the second byte
  // leaves pixels 8 to 15 at 0.
  for (int p = 0; p < 4; ++p) {  // 16 pixels, one row
    body.push_back(p & 1 ? 0xFF : 0x0F);
    body.push_back(0);
  }
  const std::string path = TempPath("t.iff");
  WriteBytes(path, Form({{"BMHD", Bmhd(16, 1, 4, 0)}, {"CMAP", map}, {"BODY", body}}));
  CImage four;
  ASSERT_TRUE(Load(path, four));
  EXPECT_EQ(four.PixelFormat(), PixelFormat8bppIndexed);
  EXPECT_EQ(four.Palette().Count, 16u);
  EXPECT_EQ(four.Pointer()[0], 0b1010);
  EXPECT_EQ(four.Pointer()[4], 0b1111);
  EXPECT_EQ(four.Pointer()[15], 0);

  WriteBytes(path, Form({{"BMHD", Bmhd(16, 1, 4, 0)}, {"BODY", body}}));
  CImage grey;
  ASSERT_TRUE(Load(path, grey));
  EXPECT_EQ(grey.PixelFormat(), PixelFormat8bppGray);

  // 0xA0 starts with the bits 1, 0, 1, which come out white, black, white. The second byte is
  // padding to a 16-bit word.
  WriteBytes(path, Form({{"BMHD", Bmhd(3, 1, 1, 0)}, {"BODY", {0xA0, 0}}}));
  CImage mono;
  ASSERT_TRUE(Load(path, mono));
  EXPECT_EQ(ImageRgba(mono), (Bytes{255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255}));

  struct Bad {
    const char* what;
    Bytes file;
  };
  // Each entry breaks a rule the reader must check before it trusts the sizes. The huge one claims
  // about 3 GB of pixels, while its two body bytes unpack to 128 at most.
  const Bad bad[] = {
      {"no BMHD", Form({{"BODY", body}})},
      {"height 0", Form({{"BMHD", Bmhd(16, 0, 4, 0)}, {"BODY", body}})},
      {"negative width", Form({{"BMHD", Bmhd(0x8000, 1, 4, 0)}})},
      {"12 planes", Form({{"BMHD", Bmhd(16, 1, 12, 0)}})},
      {"huge picture from a tiny file", Form({{"BMHD", Bmhd(32767, 32767, 24, 1)}, {"BODY", {0x81, 0}}})},
      {"BMHD cut short", Form({{"BMHD", Bytes(6, 1)}})},
      {"no BODY", Form({{"BMHD", Bmhd(16, 1, 4, 0)}, {"CMAP", map}})},
      {"a compression it cannot decode", Form({{"BMHD", Bmhd(16, 1, 4, 2)}, {"BODY", body}})},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.what);
    WriteBytes(path, b.file);
    CImage img;
    EXPECT_FALSE(Load(path, img));
  }
  // A BODY longer than the file is read as far as the file goes.
  Bytes cut = Form({{"BMHD", Bmhd(16, 2, 1, 0)}, {"BODY", {0xFF, 0xFF, 0xF0, 0x0F}}});
  // The last 8 bytes are the BODY size and its four data bytes. PutU32 stores the low byte first,
  // hence the swapped constant.
  PutU32(cut, cut.size() - 8, 0x00010000);  // big-endian 256
  // This drops the second row, two bytes for 16 pixels. The missing row must come out as zeros.
  cut.resize(cut.size() - 2);
  WriteBytes(path, cut);
  CImage partial;
  ASSERT_TRUE(Load(path, partial));
  EXPECT_EQ(partial.Pointer()[0], 0xFF);
  EXPECT_EQ(partial.Pointer()[partial.Stride()], 0x00);
}

TEST(IffByteRun1, PacketsBothWays) {
  // A control byte n below 128 means n + 1 literal bytes follow; above 128 it means 257 - n copies
  // of the next byte. 0xFE is 254 and gives 3 copies.
  EXPECT_EQ(Encode({5, 5, 5, 7}), (Bytes{0xFE, 5, 0x00, 7}));
  EXPECT_EQ(Encode({1, 2, 2, 3}), (Bytes{3, 1, 2, 2, 3})) << "pairs stay literal";
  // A pair at the end does become a run, as no literal follows that it could join.
  EXPECT_EQ(Encode({1, 4, 4}), (Bytes{0, 1, 0xFF, 4}));
  // 0x82 stands for 257 - 130 = 127 copies, the longest run the encoder makes; the last byte goes
  // out as a literal.
  EXPECT_EQ(Encode(Bytes(128, 9)), (Bytes{0x82, 9, 0x00, 9})) << "no run of 128";
  Bytes mixed;
  // No two neighbours are equal in these 300 bytes, so the literals must be split into packets of
  // at most 128. The 200 equal bytes after them need more than one run.
  for (int i = 0; i < 300; ++i) mixed.push_back(uint8_t(i % 7 == 0 ? 3 : i));
  mixed.insert(mixed.end(), 200, 0x44);
  EXPECT_EQ(Decode(Encode(mixed), mixed.size()), mixed);
  const Bytes packed = Encode(mixed);
  // Steps from control byte to control byte: a literal packet takes n + 2 bytes, a run takes 2.
  for (size_t at = 0; at < packed.size(); at += packed[at] < 128 ? packed[at] + 2u : 2u)
    ASSERT_TRUE(packed[at] != 128 && packed[at] != 129) << "control at " << at;

  EXPECT_EQ(Decode({0x80, 0x01, 0x41, 0x42}, 4), (Bytes{0x41, 0x42})) << "128 is no packet";
  EXPECT_EQ(Decode({0xFD, 0x07}, 2), (Bytes{7, 7})) << "a run is cut at the output's end";
  EXPECT_EQ(Decode({0x05, 0x01, 0x02}, 10), (Bytes{1, 2})) << "a literal is cut at the input's end";
}

TEST(IffWriter, RoundTripsThroughOurReaderAndNetpbm) {
  struct Case {
    const char* what;
    int bits;
    uint32_t colours;
    int planes;
    int32_t format;
  };
  // Indexed images of 4 and 8 bits both come back with 8 bits per pixel, and the plane count
  // follows the image's depth, not the number of colours used.
  const Case cases[] = {
      {"24", 24, 0, 24, PixelFormat24bppRGB},
      {"32 keeps colour", 32, 0, 24, PixelFormat24bppRGB},
      {"8 with 5 colours", 8, 5, 8, PixelFormat8bppIndexed},
      {"8 with 256 colours", 8, 256, 8, PixelFormat8bppIndexed},
      {"4", 4, 16, 4, PixelFormat8bppIndexed},
      {"1", 1, 2, 1, PixelFormat1bppIndexed},
  };
  for (const Case& c : cases) {
    for (bool compress : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (compress ? " ByteRun1" : " plain"));
      CImage img;
      // Above 8 bits the table lists 0 colours; Paint gets 1 instead because it divides by the
      // number.
      Paint(img, 37, 3, c.bits, c.bits > 8 ? 1 : c.colours);
      // The file has no planes for alpha, so the source is made opaque to match what comes back.
      // Rows of 32-bit pixels have no padding, which lets one index run over the whole picture.
      if (c.bits == 32)
        for (int32_t i = 0; i < 37 * 3; ++i) img.Pointer()[i * 4 + 3] = 255;
      const std::string path = TempPath("w.iff");
      ASSERT_TRUE(IffParser().SavePictureToFile(path, img, compress));
      EXPECT_EQ(img.RawImageFormat(), ImageFormatIff);
      const Bytes file = ReadBytes(path);
      // U32At reads the low byte first while IFF stores the high byte first, so the expected value
      // is swapped.
      EXPECT_EQ(U32At(file, 4), __builtin_bswap32(uint32_t(file.size() - 8)));
      // The text starts after the 12-byte FORM header and 8 bytes of chunk header. Its 34
      // characters end at 54, so the BMHD data begins at 62, which the next two checks rely on.
      EXPECT_EQ(std::string(file.begin() + 20, file.begin() + 54), "Written by Dravn Tessaline 2.3    ");
      EXPECT_EQ(file[62 + 8], c.planes);
      EXPECT_EQ(file[62 + 10], compress ? 1 : 0);
      CImage back;
      ASSERT_TRUE(Load(path, back));
      EXPECT_EQ(back.PixelFormat(), c.format);
      EXPECT_EQ(back.RleCompress(), compress);
      const Bytes expected = ImageRgba(img);
      EXPECT_EQ(ImageRgba(back), expected);
      EXPECT_TRUE(NetpbmMatches("ilbmtoppm", path, expected));
    }
  }
}

TEST(IffWriter, BodyRowsAndRefusals) {
  CImage img;
  Paint(img, 10, 2, 8, 3);
  const std::string path = TempPath("b.iff");
  ASSERT_TRUE(IffParser().SavePictureToFile(path, img, false));
  const Bytes file = ReadBytes(path);
  // FORM 12, ANNO 42, BMHD 28, CMAP 8 + 9 + pad, then BODY: 2 rows of 8 planes x 2 bytes.
  const size_t body = 12 + 42 + 28 + 18;
  EXPECT_EQ(std::string(file.begin() + body, file.begin() + body + 4), "BODY");
  EXPECT_EQ(U32At(file, body + 4), __builtin_bswap32(32u));

  const std::string keep = TempPath("keep.iff");
  WriteBytes(keep, {1, 2, 3});
  CImage sixteen;
  ASSERT_TRUE(sixteen.CreateNewImage(4, 4, 16, 0));
  // 16-bit images are refused, and the refusal must come before the target is opened, or the old
  // file would be lost.
  EXPECT_FALSE(IffParser().SavePictureToFile(keep, sixteen, true));
  EXPECT_EQ(ReadBytes(keep), (Bytes{1, 2, 3}));
  EXPECT_FALSE(IffParser().SavePictureToFile("/nonexistent-folder/x.iff", img, true));
}
