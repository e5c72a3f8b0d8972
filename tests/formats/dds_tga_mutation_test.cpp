#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <random>
#include <string>

#include "format_test_support.h"
#include "formats/dds_parser.h"
#include "formats/tga_parser.h"
#include "image/cimage.h"

using namespace formats_test;

namespace {

using Loader = std::function<bool(const std::string&, CImage&)>;

// Damaged copies of a good file: cut short, bytes flipped, header fields set to
// extreme values, the tail (a Targa footer) rewritten. Each must be refused or loaded
// at a size its file can fill, never crash, hang or overrun (the sanitizer build
// checks the latter).
void Mutate(const Bytes& good, const Loader& load, int cases, uint32_t seed, size_t headBytes) {
  ASSERT_GT(good.size(), 32u);
  std::mt19937 rnd(seed);
  const std::string folder = TempPath("");
  const uint32_t extremes[] = {0, 1, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu, 0x10000, 0xFFFF, 0x7FFF, 0x8000, 255,
                               0x31545844, 0x35545844, 0x40, 0x41, 0x4};
  for (int n = 0; n < cases; ++n) {
    Bytes b = good;
    switch (rnd() % 4) {
      case 0: b.resize(rnd() % good.size()); break;
      case 1:
        for (uint32_t k = 1 + rnd() % 4; k > 0; --k) b[rnd() % b.size()] ^= uint8_t(1u << (rnd() % 8));
        break;
      case 2: {
        const size_t at = rnd() % std::min<size_t>(headBytes, b.size() - 4);
        PutU32(b, at, extremes[rnd() % (sizeof extremes / sizeof extremes[0])]);
        break;
      }
      default: {
        const size_t at = b.size() - 4 - rnd() % 26;
        PutU32(b, at, extremes[rnd() % (sizeof extremes / sizeof extremes[0])]);
      }
    }
    const std::string path = folder + "mutant" + std::to_string(n);
    WriteBytes(path, b);
    CImage img;
    if (load(path, img)) {
      ASSERT_GT(img.Width(), 0) << "case " << n;
      ASSERT_GT(img.Height(), 0) << "case " << n;
      // No picture larger than its file could fill: 128 pixels from a two-byte
      // run packet, 16 pixels from a DXT1 block of 8 bytes.
      ASSERT_LE(int64_t(img.Width()) * img.Height(), int64_t(b.size()) * 64) << "case " << n;
    }
    std::remove(path.c_str());
  }
}

void Mutate(const std::string& fixture, const Loader& load, int cases, uint32_t seed, size_t headBytes) {
  Mutate(ReadBytes(Fixture(fixture)), load, cases, seed, headBytes);
}

}  // namespace

TEST(DdsMutation, ReaderSurvivesDamagedFiles) {
  const Loader load = [](const std::string& p, CImage& img) { return DdsParser().LoadPictureFromFile(p, img); };
  Mutate("dds/dxt1.dds", load, 1000, 41, 128);
  Mutate("dds/dxt5.dds", load, 1000, 42, 128);
  Mutate("dds/rgb24.dds", load, 600, 43, 128);
  Mutate("dds/a1r5g5b5.dds", load, 600, 44, 128);
}

TEST(TgaMutation, ReaderSurvivesDamagedFiles) {
  const Loader load = [](const std::string& p, CImage& img) { return TgaParser().LoadPictureFromFile(p, img); };
  Mutate("tga/rgb24_rle.tga", load, 1000, 51, 18);
  Mutate("tga/pal8_rle.tga", load, 1000, 52, 18);
  Mutate("tga/argb32.tga", load, 600, 53, 18);
  Mutate("tga/rgb16.tga", load, 400, 54, 18);
}

TEST(TgaMutation, WrittenFilesWithFootersSurviveDamage) {
  // Files of our own writer carry the extension area and the footer whose signature
  // alone makes a file recognised.
  CImage src;
  ASSERT_TRUE(src.LoadPictureFromFile(Fixture("tga/pal8.tga")));
  const std::string path = TempPath("footer.tga");
  bool rle = true;
  ASSERT_TRUE(TgaParser().SavePictureToFile(path, src, rle, "someone", "a comment"));
  const Loader load = [](const std::string& p, CImage& img) { return TgaParser().LoadPictureFromFile(p, img); };
  Mutate(ReadBytes(path), load, 1000, 55, 18);
}
