#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

#include "format_test_support.h"
#include "image/cimage.h"

using namespace formats_test;

namespace {

// Damaged copies of a good file: cut short, bytes flipped, header fields set to
// extreme values. Every one must be refused or loaded whole, never crash or overrun
// (the sanitizer build checks the latter).
void Mutate(const std::string& fixture, int cases, uint32_t seed) {
  const Bytes good = ReadBytes(Fixture(fixture));
  ASSERT_FALSE(good.empty());
  std::mt19937 rnd(seed);
  const std::string folder = TempPath("");
  const uint32_t extremes[] = {0, 1, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu, 0x10000, 0xFFFF, 255, 256};
  int loaded = 0;
  for (int n = 0; n < cases; ++n) {
    Bytes b = good;
    switch (rnd() % 3) {
      case 0: b.resize(rnd() % good.size()); break;
      case 1:
        for (uint32_t k = 1 + rnd() % 4; k > 0; --k) b[rnd() % b.size()] ^= uint8_t(1u << (rnd() % 8));
        break;
      default: {
        // Fields of the first 80 bytes, where the headers and directories lie.
        const size_t at = rnd() % std::min<size_t>(77, b.size() - 4);
        PutU32(b, at, extremes[rnd() % (sizeof extremes / sizeof extremes[0])]);
      }
    }
    // A new file each time: rewriting one file in place makes the file system flush it.
    const std::string path = folder + "mutant" + std::to_string(n);
    WriteBytes(path, b);
    CImage img;
    int32_t index = int32_t(rnd() % 4);
    if (img.LoadPictureFromFile(path, index)) {
      ++loaded;
      ASSERT_NE(img.Handle(), 0u) << "case " << n;
      ASSERT_GT(img.Width(), 0);
      ASSERT_GT(img.Height(), 0);
      // No picture larger than the file could fill (run-length aside, a few bytes make
      // at most one pixel each at 1 bit).
      ASSERT_LE(int64_t(img.Width()) * img.Height(), int64_t(b.size()) * 65536) << "case " << n;
    }
    std::remove(path.c_str());
  }
  EXPECT_GT(loaded, 0) << "some mutants still load";
}

}  // namespace

TEST(FormatMutation, BitmapReaderSurvivesDamagedFiles) {
  Mutate("bmp/rgb24.bmp", 1200, 1);
  Mutate("bmp/rle8.bmp", 1200, 2);
  Mutate("bmp/rgb565.bmp", 600, 3);
  Mutate("bmp/os2pal.bmp", 600, 4);
}

TEST(FormatMutation, IconReaderSurvivesDamagedFiles) {
  Mutate("ico/multi.ico", 1500, 5);
  Mutate("ico/ico4.ico", 1000, 6);
}
