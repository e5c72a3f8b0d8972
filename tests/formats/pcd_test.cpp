/*
 * Exercises PcdParser in two ways: on small packs built in memory, whose bytes are known exactly,
 * and on a portrait fixture compared with recorded samples and with ImageMagick. SmallPack makes
 * the bytes, a test changes some of them, and Save writes them out because the parser takes a
 * path. The third argument of LoadPictureFromFile picks the resolution step: 2 is the smallest, 3
 * the middle one, and other values give the base image. The built packs hold data for step 2
 * alone, so tests of the base image need the fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>

#include "format_test_support.h"
#include "formats/image_format.h"
#include "formats/pcd_parser.h"
#include "image/cimage.h"

using namespace formats_test;

namespace {

constexpr size_t kAttribute = 0x0E02;

// A pack that holds only the smallest step (192 x 128 at 0x2000): luminance y, chroma
// 156 / 137 (no colour) unless changed by the caller.
Bytes SmallPack(uint8_t y) {
  // 8192 bytes of lead-in plus 36864 of picture, 45056 in all. The factor 3 / 2 is one luminance
  // byte per pixel plus two chroma planes at a quarter of the size each.
  Bytes b(0x2000 + 192 * 128 * 3 / 2, 0);
  const char sig[] = "PCD_IPI";
  std::copy(sig, sig + 7, b.begin() + 2048);
  // A group covers two rows in 3 * 192 = 576 bytes: two lines of 192 luminance bytes, then 96
  // bytes of the first chroma and 96 of the second. 64 groups make the 128 rows, so group 1 starts
  // at 0x2000 + 576.
  for (size_t g = 0; g < 64; ++g) {
    const size_t at = 0x2000 + g * 3 * 192;
    std::fill(b.begin() + at, b.begin() + at + 2 * 192, y);
    std::fill(b.begin() + at + 2 * 192, b.begin() + at + 2 * 192 + 96, 156);
    std::fill(b.begin() + at + 2 * 192 + 96, b.begin() + at + 3 * 192, 137);
  }
  return b;
}

std::string Save(const Bytes& b, const std::string& name = "made.pcd") { return WriteTemp(b, name); }

}  // namespace

TEST(PcdReader, ConvertsTheLuminanceAndChroma) {
  uint8_t r, g, b;
  PcdParser::YccToRgb(0, 156, 137, r, g, b);
  EXPECT_EQ(r + g + b, 0);
  // 1.407488 x 182 is about 256.2, limited to 255.
  PcdParser::YccToRgb(182, 156, 137, r, g, b);
  EXPECT_EQ(r, 255);
  EXPECT_EQ(g, 255);
  EXPECT_EQ(b, 255);
  PcdParser::YccToRgb(100, 156, 137, r, g, b);
  EXPECT_EQ(r, 141);
  EXPECT_EQ(g, 141);
  EXPECT_EQ(b, 141);
  // A blue chroma step raises blue (2.036 per step) and lowers green.
  PcdParser::YccToRgb(100, 166, 137, r, g, b);
  // With luminance 100 the grey level is 140.7. Ten steps of blue chroma give 140.7 + 20.4 = 161
  // for blue and 140.7 - 3.95 = 137 for green.
  EXPECT_EQ(r, 141);
  EXPECT_EQ(g, 137);
  EXPECT_EQ(b, 161);
  PcdParser::YccToRgb(0, 0, 0, r, g, b);
  // Red and blue would fall below zero here, so this also checks the lower limit.
  EXPECT_EQ(r, 0);
  EXPECT_EQ(g, 154) << "0.3954176 x 156 + 0.67392 x 137 = 154.01";
  EXPECT_EQ(b, 0);
}

TEST(PcdReader, PairsOfPixelsShareTheirChroma) {
  Bytes pack = SmallPack(100);
  // Chroma sample 2 of the first group: pixels 4 and 5 of rows 0 and 1.
  pack[0x2000 + 2 * 192 + 2] = 166;
  CImage img;
  ASSERT_TRUE(PcdParser().LoadPictureFromFile(Save(pack), img, 2));
  ASSERT_EQ(img.Width(), 192);
  ASSERT_EQ(img.Height(), 128);
  EXPECT_EQ(img.PixelFormat(), PixelFormat24bppRGB);
  EXPECT_EQ(img.RawImageFormat(), ImageFormatPcd);
  // Pixels are stored blue first, so the byte at 3 * x is the blue one, which reacts most to the
  // changed chroma sample.
  auto blue = [&](int x, int y) { return img.Pointer()[y * img.Stride() + 3 * x]; };
  for (int y : {0, 1}) {
    EXPECT_EQ(blue(3, y), 141);
    EXPECT_EQ(blue(4, y), 161);
    EXPECT_EQ(blue(5, y), 161);
    EXPECT_EQ(blue(6, y), 141);
  }
  EXPECT_EQ(blue(5, 2), 141) << "the next group has its own chroma";
}

TEST(PcdReader, EveryStepMatchesAnIndependentDecode) {
  std::ifstream in(Fixture("pcd/portrait.pcd.samples"));
  std::string line;
  CImage steps[4];
  // Indexed by the step number as {width, height}; entry 0 is a filler, as the loop starts at 1.
  const int32_t sizes[4][2] = {{0, 0}, {512, 768}, {128, 192}, {256, 384}};
  for (int s = 1; s <= 3; ++s) {
    ASSERT_TRUE(PcdParser().LoadPictureFromFile(Fixture("pcd/portrait.pcd"), steps[s], s));
    EXPECT_EQ(steps[s].Width(), sizes[s][0]) << "stored turned, shown upright";
    EXPECT_EQ(steps[s].Height(), sizes[s][1]);
  }
  int checked = 0;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    int s, x, y, r, g, b;
    ASSERT_TRUE(fields >> s >> x >> y >> r >> g >> b);
    const uint8_t* p = steps[s].Pointer() + y * steps[s].Stride() + 3 * x;
    ASSERT_EQ(int(p[2]), r) << line;
    ASSERT_EQ(int(p[1]), g) << line;
    ASSERT_EQ(int(p[0]), b) << line;
    ++checked;
  }
  // Without this count a samples file that is missing or cut short would pass, since the loop
  // above would simply end early.
  EXPECT_EQ(checked, 3 * 97);
  // Any step other than 2 and 3 is the base image.
  CImage other;
  ASSERT_TRUE(PcdParser().LoadPictureFromFile(Fixture("pcd/portrait.pcd"), other, 7));
  EXPECT_EQ(ImageRgba(other), ImageRgba(steps[1]));
}

TEST(PcdReader, TurnsThePictureAsTheToolShowsIt) {
  if (!ToolAvailable()) GTEST_SKIP() << "no ImageMagick";
  Bytes pack = ReadBytes(Fixture("pcd/portrait.pcd"));
  ASSERT_GT(pack.size(), kAttribute);
  for (uint8_t turn = 0; turn < 4; ++turn) {
    SCOPED_TRACE(int(turn));
    // The low two bits of this byte hold the turn; the mask keeps the other six as the fixture has
    // them. Odd turns swap the sides, which is why the expected width changes between 768 and 512.
    pack[kAttribute] = uint8_t((pack[kAttribute] & ~3) | turn);
    const std::string path = Save(pack);
    CImage img;
    ASSERT_TRUE(PcdParser().LoadPictureFromFile(path, img, 1));
    EXPECT_EQ(img.Width(), turn % 2 ? 512 : 768);
    // The tool numbers the resolution steps from the smallest; 3 is the base image.
    std::optional<Bytes> tool = ToolRgba(path, 3);
    ASSERT_TRUE(tool);
    // The tool leaves a half turn as stored; the pack's attribute means the picture
    // stands on its head.
    if (turn == 2)
      for (size_t a = 0, b = tool->size() - 4; a < b; a += 4, b -= 4) std::swap_ranges(&(*tool)[a], &(*tool)[a] + 4, &(*tool)[b]);
    const Bytes ours = ImageRgba(img);
    ASSERT_EQ(tool->size(), ours.size());
    // The tool maps the colours differently, so only its plain black and white areas
    // are compared.
    int compared = 0, wrong = 0;
    // A pixel counts as black when the tool's brightest channel is under 40, and ours may then
    // average at most 80. It counts as white when the darkest is over 215, and ours must average
    // at least 170.
    for (size_t i = 0; i < ours.size(); i += 4) {
      const int lo = std::min({(*tool)[i], (*tool)[i + 1], (*tool)[i + 2]});
      const int hi = std::max({(*tool)[i], (*tool)[i + 1], (*tool)[i + 2]});
      const int mine = ours[i] + ours[i + 1] + ours[i + 2];
      if (hi < 40) ++compared, wrong += mine > 3 * 80;
      else if (lo > 215) ++compared, wrong += mine < 3 * 170;
    }
    // More than half of the 393216 pixels must fall into the two classes, or a count of zero wrong
    // ones would prove little.
    EXPECT_GT(compared, 768 * 512 / 2);
    EXPECT_EQ(wrong, 0);
  }
}

TEST(PcdReader, RefusesPacksWithoutTheirData) {
  CImage img;
  Bytes pack = SmallPack(50);
  EXPECT_TRUE(PcdParser().IsPcd(Save(pack)));
  EXPECT_FALSE(PcdParser().LoadPictureFromFile(Save(pack), img, 1)) << "no base image";
  EXPECT_FALSE(PcdParser().LoadPictureFromFile(Save(pack), img, 3));
  EXPECT_EQ(img.Handle(), 0u);
  // One byte short of the last chroma line is enough for a refusal.
  pack.pop_back();
  EXPECT_FALSE(PcdParser().LoadPictureFromFile(Save(pack), img, 2));
  // The signature fills bytes 2048 to 2054, so a length of 2054 loses its last letter.
  pack.resize(2054);
  EXPECT_FALSE(PcdParser().IsPcd(Save(pack)));
  pack = SmallPack(50);
  pack[2054] = 'X';
  EXPECT_FALSE(PcdParser().IsPcd(Save(pack)));
}

TEST(PcdReader, SurvivesDamagedFiles) {
  std::mt19937 rnd(23);
  const Bytes good = SmallPack(90);
  int loaded = 0;
  for (int n = 0; n < 2000; ++n) {
    Bytes b = good;
    if (rnd() % 2) b.resize(rnd() % good.size());
    else
      for (int k = 1 + int(rnd() % 8); k > 0; --k) b[rnd() % b.size()] = uint8_t(rnd());
    b[kAttribute] = uint8_t(rnd());
    const std::string path = TempPath("pcd_mutant");
    WriteBytes(path, b);
    CImage img;
    if (PcdParser().LoadPictureFromFile(path, img, int32_t(rnd() % 4))) {
      ++loaded;
      // A quarter turn swaps width and height, so the product is compared, not the sides.
      ASSERT_EQ(int64_t(img.Width()) * img.Height(), 192 * 128);
    }
    std::remove(path.c_str());
  }
  EXPECT_GT(loaded, 0);
}

TEST(PcdReader, TheLoadDispatchTakesTheBaseImage) {
  CImage img;
  ASSERT_TRUE(img.LoadPictureFromFile(Fixture("pcd/portrait.pcd")));
  EXPECT_EQ(img.RawImageFormat(), ImageFormatPcd);
  // 512 x 768 is the size of step 1, which shows that the dispatch did not pick a smaller step.
  EXPECT_EQ(img.Width(), 512);
  EXPECT_EQ(img.Height(), 768);
}
