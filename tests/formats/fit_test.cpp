/*
 * Builds FITS files in memory, card by card, and checks what FitParser makes of them, and of
 * stored fixtures, against known pixels, reference RGBA dumps and outside tools. Made files take
 * one path: GreyCards gives a valid header, a test swaps or appends cards, MakeFits lays out
 * header and data, Save writes the result and Load hands it to the parser. The writer tests go the
 * other way, from Gradient through SavePictureToFile to the raw bytes and back. Stored rows run
 * bottom-up while image memory starts at the top row, and the pixel offsets below allow for that.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "format_test_support.h"
#include "formats/fit_parser.h"
#include "formats/image_format.h"
#include "image/cimage.h"
#include "platform/gp_bitmap.h"
#include "pnm_tool_decode.h"

using namespace formats_test;

namespace {

// Goes to FitParser directly, past the format detection in CImage, so a refusal seen here comes
// from this parser. SurvivesDamagedFiles also passes this function on as a callback, so its
// signature has to suit LoadDamagedCopy.
bool Load(const std::string& path, CImage& img) { return FitParser().LoadPictureFromFile(path, img); }

// The resize does two jobs: shorter text is filled with blanks to 80 columns and longer text is
// cut there, so cards joined end to end stay on an 80-byte grid.
std::string Card(const std::string& text) {
  std::string c = text;
  c.resize(80, ' ');
  return c;
}

// A file from cards (END added) and data, the header filled to whole blocks;
// padData: the data too.
Bytes MakeFits(const std::vector<std::string>& cards, const Bytes& data, bool padData = true) {
  std::string head;
  for (const std::string& c : cards) head += Card(c);
  head += Card("END");
  // Rounds up to a multiple of 2880, which is 36 cards: five cards and END make 480 bytes, (480 +
  // 2879) / 2880 is 1, so the header takes 2880. A size that is already a multiple stays as it is.
  head.resize((head.size() + 2879) / 2880 * 2880, ' ');
  Bytes b(head.begin(), head.end());
  b.insert(b.end(), data.begin(), data.end());
  // With padding, 6 data bytes grow to 2880, so a sample left out would be there as a 0. Tests
  // about the exact amount of data must turn it off.
  if (padData) b.resize((b.size() + 2879) / 2880 * 2880, 0);
  return b;
}

// The order matters: tests replace cards by index (0 SIMPLE, 1 BITPIX, 2 NAXIS, 3 NAXIS1, 4
// NAXIS2), and 5 is the first index free for an added card. Sizes are text so that a test can put
// in values that are no numbers. The default 3 x 2 picture needs six data bytes.
std::vector<std::string> GreyCards(const std::string& width = "3", const std::string& height = "2") {
  return {"SIMPLE  =                    T", "BITPIX  =                    8", "NAXIS   =                    2",
          "NAXIS1  = " + width, "NAXIS2  = " + height};
}

std::string Save(const Bytes& b, const std::string& name = "made.fits") { return WriteTemp(b, name); }

// Rows in the other vertical order, as netpbm's FITS tools show them.
Bytes FlipRows(const Bytes& rgba, int32_t width) {
  Bytes out;
  const size_t row = size_t(width) * 4;
  // The test runs before the decrement, so the unsigned y goes from the last row down to 0 and
  // empty input gives empty output. A width of 0 would divide by zero.
  for (size_t y = rgba.size() / row; y-- > 0;) out.insert(out.end(), rgba.begin() + y * row, rgba.begin() + (y + 1) * row);
  return out;
}

// Neighbouring bytes differ by 11 and rows by 29, so swapped channels or rows change the result.
// Only the picture's own bytes are set, not the padding at the end of a row. The ASSERT leaves
// just this helper; the calling test runs on after it.
void Gradient(CImage& img, int32_t width, int32_t height, int32_t bits) {
  ASSERT_TRUE(img.CreateNewImage(width, height, bits, 0));
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width * bits / 8; ++x) img.Pointer()[y * img.Stride() + x] = uint8_t(x * 11 + y * 29);
}

}  // namespace

TEST(FitReader, FixturesMatchTheTools) {
  struct Case {
    const char* file;
    int32_t pixelFormat;
    int32_t width;
    int tolerance;  // the tools truncate some reals where the reader rounds
  };
  const Case cases[] = {
      {"grey8.fits", PixelFormat8bppGray, 19, 0},       {"rgb8.fits", PixelFormat24bppRGB, 19, 0},
      {"grey8_netpbm.fits", PixelFormat8bppGray, 19, 0}, {"rgb8_netpbm.fits", PixelFormat24bppRGB, 19, 0},
      {"grey16.fits", PixelFormat8bppGray, 19, 0},      {"grey32.fits", PixelFormat8bppGray, 19, 0},
      {"int16.fits", PixelFormat8bppGray, 7, 1},        {"real32.fits", PixelFormat8bppGray, 7, 1},
      {"real64.fits", PixelFormat8bppGray, 7, 1},       {"cards40.fits", PixelFormat8bppGray, 7, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string name = std::string("fits/") + c.file;
    CImage img;
    ASSERT_TRUE(Load(Fixture(name), img));
    EXPECT_EQ(img.Width(), c.width);
    EXPECT_EQ(img.PixelFormat(), c.pixelFormat);
    // The raw format is expected to match the loaded one even for the wider integer and real
    // fixtures, so it does not tell how many bits the file stores per sample.
    EXPECT_EQ(img.RawPixelFormat(), c.pixelFormat);
    EXPECT_EQ(img.RawImageFormat(), ImageFormatFit);
    EXPECT_EQ(img.Resolution(), 72.0f);
    EXPECT_LE(MaxChannelDifference(ImageRgba(img), ReadBytes(Fixture(name + ".rgba")), false), c.tolerance);
  }
}

TEST(FitReader, RecognisesTheFirstCard) {
  struct Case {
    const char* card;
    bool accepted;
  };
  // The refused cards each break one thing: the value is F, a second word follows without a slash,
  // the equals sign is missing, it stands in column 8 instead of 9, or the keyword is another one.
  const Case cases[] = {
      {"SIMPLE  =                    T / conforms", true},
      {"SIMPLE  = T", true},
      {"SIMPLE  =   T / file does conform to FITS standard   ", true},
      {"SIMPLE  =                    F", false},
      {"SIMPLE  =                    T T", false},
      {"SIMPLE  T", false},
      {"SIMPLE =                     T", false},
      {"BITPIX  =                    8", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card);
    std::vector<std::string> cards = GreyCards();
    cards[0] = c.card;
    // Six bytes are just what the 3 x 2 header declares, so the first card alone decides whether
    // the load succeeds.
    const std::string path = Save(MakeFits(cards, {1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(FitParser().IsFit(path), c.accepted);
    CImage img;
    EXPECT_EQ(Load(path, img), c.accepted);
  }
  // 79 bytes are one short of a single card. A file that is too short and one that is missing both
  // give a plain false.
  EXPECT_FALSE(FitParser().IsFit(Save(Bytes(79, 'S'))));
  EXPECT_FALSE(FitParser().IsFit(TempPath("missing.fits")));
}

TEST(FitReader, ReadsCardIntegersAndReals) {
  EXPECT_EQ(FitParser::GetCardInteger("                 512 / width"), 512);
  EXPECT_EQ(FitParser::GetCardInteger(" -32"), -32);
  EXPECT_EQ(FitParser::GetCardInteger("+7"), 7);
  EXPECT_FALSE(FitParser::GetCardInteger("abc"));
  EXPECT_FALSE(FitParser::GetCardInteger("  / nothing"));
  EXPECT_FALSE(FitParser::GetCardInteger("12 34"));
  // This is 2^32, which would turn into 0 if it were cut to 32 bits; it has to be refused instead.
  EXPECT_FALSE(FitParser::GetCardInteger("4294967296"));
  EXPECT_EQ(FitParser::GetCardReal(" 3.2768E+04"), 32768.0);
  EXPECT_EQ(FitParser::GetCardReal("1.5D+01 / old exponent"), 15.0);
  EXPECT_FALSE(FitParser::GetCardReal("'text'"));
}

TEST(FitReader, ReadsThePartsOwnLayoutAndOrientation) {
  // Free-format cards, NAXIS3 on a grey file and no padding of the data: rows are
  // bottom-up.
  const Bytes data = {1, 2, 3, 4, 5, 6};
  const std::vector<std::string> cards = {
      "SIMPLE  =   T / file does conform to FITS standard", "BITPIX  =  8", "NAXIS   =  2", "NAXIS1  =  3",
      "NAXIS2  =  2", "NAXIS3  =                    3", "DATAMIN =   0 ", "DATAMAX =   255 "};
  CImage img;
  ASSERT_TRUE(Load(Save(MakeFits(cards, data, false)), img));
  ASSERT_EQ(img.PixelFormat(), PixelFormat8bppGray);
  // The file holds row 1 2 3 and then 4 5 6. Memory row 0 is the top one, so it starts with 4, and
  // the last pixel of the row below it is 3.
  EXPECT_EQ(img.Pointer()[0], 4);
  EXPECT_EQ(img.Pointer()[img.Stride() + 2], 3);
  // A cube of one plane is grey.
  std::vector<std::string> cube = GreyCards();
  cube[2] = "NAXIS   =                    3";
  cube.push_back("NAXIS3  =                    1");
  ASSERT_TRUE(Load(Save(MakeFits(cube, data)), img));
  EXPECT_EQ(img.PixelFormat(), PixelFormat8bppGray);
  // Reals: NaN is 0, the data range spreads over 0..255.
  std::vector<std::string> reals = GreyCards("2", "1");
  reals[1] = "BITPIX  =                  -32";
  // Two big-endian floats: 7FC00000 is a quiet NaN and 3F800000 is 1.0. With 1.0 as the only
  // finite sample, lowest and highest are equal and there is nothing to spread, so both pixels are
  // 0.
  ASSERT_TRUE(Load(Save(MakeFits(reals, {0x7F, 0xC0, 0, 0, 0x3F, 0x80, 0, 0})), img));
  EXPECT_EQ(img.Pointer()[0], 0);
  EXPECT_EQ(img.Pointer()[1], 0) << "one finite value: no range";
}

TEST(FitReader, RefusesHeadersItCannotUse) {
  const Bytes data(64, 9);
  // Replaces the card at an index, or appends when the index is past the five grey cards, as with
  // 5 for NAXIS3. The 64 data bytes are more than the six that a 3 x 2 picture needs.
  auto with = [&](size_t at, const std::string& card) {
    std::vector<std::string> cards = GreyCards();
    if (at < cards.size()) cards[at] = card;
    else cards.push_back(card);
    return Save(MakeFits(cards, data));
  };
  const std::string refused[] = {
      with(1, "BITPIX  =                   12"), with(1, "BITPIX  =                 abc"),
      with(2, "NAXIS   =                    1"), with(2, "NAXIS   =                    4"),
      with(3, "NAXIS1  =                    0"), with(4, "NAXIS2  =                   -5"),
      with(3, "NAXIS1  =                 wide"), with(3, "NAXIS1  =           2147483647"),
      with(4, "NAXIS2  =           2147483647"), with(5, "NAXIS3  =                    x"),
      with(1, "COMMENT no BITPIX"),
  };
  for (const std::string& path : refused) {
    CImage img;
    EXPECT_FALSE(Load(path, img));
    EXPECT_EQ(img.Handle(), 0u);
  }
  // No END before the file ends (the scan must stop), and data shorter than declared.
  std::string endless;
  for (const std::string& c : GreyCards()) endless += Card(c);
  // 224000 bytes, all blank cards after the first five, so a search for END runs through 2800
  // cards and finds none.
  endless.resize(2800 * 80, ' ');
  CImage img;
  EXPECT_FALSE(Load(Save(Bytes(endless.begin(), endless.end())), img));
  // 300 x 300 needs 90000 bytes, while the 64 given are padded to only 2880.
  EXPECT_FALSE(Load(Save(MakeFits(GreyCards("300", "300"), data)), img));
  // Five of six samples; padding is off because it would supply the sixth as a zero.
  EXPECT_FALSE(Load(Save(MakeFits(GreyCards(), {1, 2, 3, 4, 5}, false)), img));
}

TEST(FitWriter, WritesStandardFilesThatReadBack) {
  for (int32_t bits : {8, 24}) {
    SCOPED_TRACE(bits);
    CImage src;
    Gradient(src, 5, 3, bits);
    // Cleared first, so that the check after the save shows that the writer itself set the format.
    src.SetRawImageFormat(0);
    const std::string path = TempPath("out.fits");
    ASSERT_TRUE(FitParser().SavePictureToFile(path, src));
    EXPECT_EQ(src.RawImageFormat(), ImageFormatFit);
    const Bytes file = ReadBytes(path);
    ASSERT_EQ(file.size(), 5760u) << "header and data in whole blocks";
    const std::string head(file.begin(), file.begin() + 2880);
    EXPECT_EQ(head.substr(0, 80), Card("SIMPLE  =                    T / file does conform to FITS standard"));
    EXPECT_EQ(head.substr(80, 80), Card("BITPIX  =                    8"));
    EXPECT_EQ(head.substr(160, 80), Card(bits == 8 ? "NAXIS   =                    2" : "NAXIS   =                    3"));
    EXPECT_EQ(head.substr(240, 80), Card("NAXIS1  =                    5"));
    EXPECT_EQ(head.substr(320, 80), Card("NAXIS2  =                    3"));
    EXPECT_EQ(head.find("NAXIS3") != std::string::npos, bits == 24);
    // The bottom row comes first; colour files hold red, then green, then blue planes.
    const uint8_t* bottom = src.Pointer() + 2 * src.Stride();
    // Memory holds blue, green, red, so the first red sample is bottom[2]. Gradient makes the
    // bottom row (y = 2) start 58, 69, 80: a colour file begins its data with 80, a grey one with
    // 58. A plane takes 5 x 3 = 15 bytes without row padding, which puts the first green, 69, at
    // 2880 + 15.
    EXPECT_EQ(file[2880], bits == 8 ? bottom[0] : bottom[2]);
    if (bits == 24) {
      EXPECT_EQ(file[2880 + 15], bottom[1]);
    }

    CImage back;
    ASSERT_TRUE(Load(path, back));
    EXPECT_EQ(back.PixelFormat(), src.PixelFormat());
    EXPECT_EQ(MaxChannelDifference(ImageRgba(back), ImageRgba(src), false), 0);
    EXPECT_TRUE(NetpbmMatches("fitstopnm", path, FlipRows(ImageRgba(src), 5)));
    if (bits == 8) {
      EXPECT_TRUE(ToolMatches(path, ImageRgba(src), false));
    } else {
      // ImageMagick shows the three planes as three grey frames.
      const Bytes rgba = ImageRgba(src);
      for (int plane = 0; plane < 3; ++plane) {
        Bytes grey;
        // The plane number is also the channel's place in RGBA, 0 for red; its value is repeated
        // three times to make an opaque grey pixel.
        for (size_t i = 0; i < rgba.size(); i += 4) grey.insert(grey.end(), {rgba[i + plane], rgba[i + plane], rgba[i + plane], 255});
        EXPECT_TRUE(ToolMatches(path, grey, false, 0, plane)) << "plane " << plane;
      }
    }
  }
}

TEST(FitWriter, RefusesOtherFormatsWithoutMakingAFile) {
  for (int32_t bits : {1, 4, 16, 32}) {
    CImage img;
    ASSERT_TRUE(img.CreateNewImage(2, 2, bits, 0));
    const std::string path = TempPath("no.fits");
    EXPECT_FALSE(FitParser().SavePictureToFile(path, img));
    EXPECT_FALSE(std::filesystem::exists(path));
  }
  CImage indexed;
  Gradient(indexed, 2, 2, 8);
  // The same 8-bit pixels under the indexed format are refused, so the writer has to go by the
  // pixel format and not by the depth alone.
  indexed.SetPixelFormat(PixelFormat8bppIndexed);
  EXPECT_FALSE(FitParser().SavePictureToFile(TempPath("no.fits"), indexed));
  // A save that cannot be written reports it.
  CImage grey;
  Gradient(grey, 2, 2, 8);
  EXPECT_FALSE(FitParser().SavePictureToFile(TempPath("missing/folder/x.fits"), grey));
}

TEST(FitReader, PreviewReportsSizeAndDepth) {
  CImage canvas;
  ASSERT_TRUE(canvas.CreateNewImage(128, 128, 32, 0));
  platform::GpGraphics graphics(canvas.Hdc());
  int32_t w = 0, h = 0, bits = 0;
  EXPECT_TRUE(FitParser().GetImageThumbAndInfo(Fixture("fits/rgb8.fits"), &graphics, w, h, bits));
  EXPECT_EQ(w, 19);
  EXPECT_EQ(h, 15);
  EXPECT_EQ(bits, 24);
  // The fourth byte of pixel (64, 64) is its alpha. A 19 x 15 picture centred on 128 x 128 starts
  // at (54, 56) and covers that pixel, but leaves the corner checked next untouched.
  EXPECT_EQ(canvas.Pointer()[64 * canvas.Stride() + 4 * 64 + 3], 255) << "drawn in the middle";
  EXPECT_EQ(canvas.Pointer()[3], 0) << "not enlarged";
}

TEST(FitReader, SurvivesDamagedFiles) {
  // The fixed seed gives the same mutants in every run, so a failure can be repeated.
  std::mt19937 rnd(24);
  const char* const values[] = {"0", "-1", "8", "16", "-64", "3", "2147483647", "-2147483648", "99999", "1"};
  const char* const keys[] = {"BITPIX  ", "NAXIS   ", "NAXIS1  ", "NAXIS2  ", "NAXIS3  ", "DATAMAX ", "BZERO   "};
  int loaded = 0;
  for (const char* fixture : {"fits/rgb8.fits", "fits/grey16.fits", "fits/real32.fits", "fits/cards40.fits"}) {
    const Bytes good = ReadBytes(Fixture(fixture));
    for (int n = 0; n < 700; ++n) {
      Bytes b = good;
      switch (rnd() % 4) {
        case 0: b.resize(rnd() % good.size()); break;
        case 1:
          for (int k = 1 + int(rnd() % 4); k > 0; --k) b[rnd() % b.size()] ^= uint8_t(1u << (rnd() % 8));
          break;
        // Cards 1 to 6 are hit, never card 0, so the SIMPLE card stays whole and the changed value
        // gets past recognition. The keys are blank-filled to eight characters to keep the equals
        // sign in column 9.
        case 2: {  // a structural card given another value
          const std::string card = Card(std::string(keys[rnd() % 7]) + "= " + values[rnd() % 10]);
          std::copy(card.begin(), card.end(), b.begin() + 80 * (1 + rnd() % 6));
          break;
        }
        default:  // END overwritten
          for (size_t i = 0; i + 3 <= b.size(); i += 80)
            if (b[i] == 'E' && b[i + 1] == 'N' && b[i + 2] == 'D') b[i] = 'X';
      }
      // Stops at the first mutant that fails fatally.
      ASSERT_NO_FATAL_FAILURE(LoadDamagedCopy(b, TempPath("fits_mutant"), Load, 1, loaded));
    }
  }
  // If no mutant loaded, the run would have tried only the refusals and never the way to a
  // finished picture.
  EXPECT_GT(loaded, 0);
}

// Real samples that are not all numbers, and limits that are not a usable range: each
// file loads with every sample mapped to a byte (the sanitizer build checks that no
// infinity or NaN is turned into an integer on the way).
TEST(FitReader, NonFiniteSamplesAndLimitsScaleSafely) {
  constexpr double kInf = std::numeric_limits<double>::infinity(), kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kBig = 1e308, kTiny = 1e-307;
  struct Case {
    const char* what;
    std::vector<std::string> limits;
    std::vector<double> samples;
    Bytes expected;
  };
  // Where the limits are unusable (not numbers, or 9 down to 1) the samples' own finite range
  // counts: 1, 2, 3 become 0, 128, 255. An infinite sample becomes 255 when there is such a range
  // and 0 when no sample is finite. BSCALE 1E308 drives all three samples past the largest double,
  // about 1.8E308, hence all zeros. 255 / 1E-307 is past it too, and the half-way sample there is
  // expected as 255, not 128.
  const Case cases[] = {
      {"no finite sample", {}, {kInf, -kInf, kNaN}, {0, 0, 0}},
      {"only infinities", {}, {kInf, kInf, kInf}, {0, 0, 0}},
      {"limits whose span overflows", {"DATAMIN =              -1E308", "DATAMAX =               1D308"},
       {-kBig, 0, kBig}, {0, 128, 255}},
      {"samples whose span overflows", {}, {kBig, -kBig, 0}, {255, 0, 128}},
      {"a span without a reciprocal", {"DATAMIN =                   0", "DATAMAX =              1E-307"},
       {0, kTiny / 2, 1}, {0, 255, 255}},
      {"limits that are not numbers", {"DATAMIN =                 NAN", "DATAMAX =                 INF"},
       {1, kInf, 3}, {0, 255, 255}},
      {"limits in the wrong order", {"DATAMIN =                   9", "DATAMAX =                   1"},
       {1, 2, 3}, {0, 128, 255}},
      {"a scale that overflows", {"BSCALE  =               1E308"}, {kBig, 2, -kBig}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> cards = {"SIMPLE  =                    T", "BITPIX  =                  -64",
                                      "NAXIS   =                    2", "NAXIS1  =                    3",
                                      "NAXIS2  =                    1"};
    cards.insert(cards.end(), c.limits.begin(), c.limits.end());
    Bytes data;
    for (double v : c.samples) {
      uint64_t u;
      std::memcpy(&u, &v, 8);
      // Highest byte first, as FITS stores numbers: 1.0 goes out as 3F F0 and six zeros, whatever
      // the byte order of the machine.
      for (int k = 7; k >= 0; --k) data.push_back(uint8_t(u >> (8 * k)));
    }
    CImage img;
    ASSERT_TRUE(Load(Save(MakeFits(cards, data)), img));
    // The picture is a single row of three pixels, so neither row order nor padding plays a part.
    EXPECT_EQ(Bytes(img.Pointer(), img.Pointer() + 3), c.expected);
  }
}

// Unlike the tests above, this one enters through CImage, so the format must first be recognised
// among all the others.
TEST(FitReader, TheLoadDispatchFindsIt) {
  for (const char* file : {"fits/grey8.fits", "fits/rgb8_netpbm.fits", "fits/real64.fits"}) {
    CImage img;
    ASSERT_TRUE(img.LoadPictureFromFile(Fixture(file))) << file;
    EXPECT_EQ(img.RawImageFormat(), ImageFormatFit) << file;
  }
}
