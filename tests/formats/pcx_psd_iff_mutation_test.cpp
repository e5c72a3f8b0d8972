#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <random>
#include <string>

#include "format_test_support.h"
#include "formats/iff_parser.h"
#include "formats/pcx_parser.h"
#include "formats/psd_parser.h"
#include "image/cimage.h"

using namespace formats_test;

namespace {

using Loader = std::function<bool(const std::string&, CImage&)>;

// Damaged copies of a good file: cut short, bytes flipped, header fields set to
// extreme values. Every one must be refused or loaded whole, never crash, hang or
// overrun (the sanitizer build checks the latter).
void Mutate(const std::string& fixture, const Loader& load, int cases, uint32_t seed, size_t headBytes) {
  const Bytes good = ReadBytes(Fixture(fixture));
  ASSERT_GT(good.size(), 8u);
  std::mt19937 rnd(seed);
  const std::string folder = TempPath("");
  const uint32_t extremes[] = {0, 1, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu, 0x10000, 0xFFFF, 0x7FFF, 0x8000, 255};
  for (int n = 0; n < cases; ++n) {
    Bytes b = good;
    switch (rnd() % 3) {
      case 0: b.resize(rnd() % good.size()); break;
      case 1:
        for (uint32_t k = 1 + rnd() % 4; k > 0; --k) b[rnd() % b.size()] ^= uint8_t(1u << (rnd() % 8));
        break;
      default: {
        const size_t at = rnd() % std::min<size_t>(headBytes, b.size() - 4);
        PutU32(b, at, extremes[rnd() % (sizeof extremes / sizeof extremes[0])]);
      }
    }
    const std::string path = folder + "mutant" + std::to_string(n);
    WriteBytes(path, b);
    CImage img;
    if (load(path, img)) {
      ASSERT_GT(img.Width(), 0) << "case " << n;
      ASSERT_GT(img.Height(), 0) << "case " << n;
      // No picture larger than its file could fill: a run packet's 64 bytes a byte, 8
      // pixels a byte at 1 bit.
      ASSERT_LE(int64_t(img.Width()) * img.Height(), int64_t(b.size()) * 512) << "case " << n;
    }
    std::remove(path.c_str());
  }
}

}  // namespace

TEST(PcxMutation, ReaderSurvivesDamagedFiles) {
  const Loader load = [](const std::string& p, CImage& img) { return PcxParser().LoadPictureFromFile(p, img); };
  Mutate("pcx/rgb24.pcx", load, 1500, 11, 128);
  Mutate("pcx/pal8.pcx", load, 1500, 12, 128);
  Mutate("pcx/pal4.pcx", load, 800, 13, 128);
}

TEST(IffMutation, ReaderSurvivesDamagedFiles) {
  const Loader load = [](const std::string& p, CImage& img) { return IffParser().LoadPictureFromFile(p, img); };
  Mutate("iff/rgb24.iff", load, 1500, 21, 80);
  Mutate("iff/five.iff", load, 1500, 22, 80);
  Mutate("iff/five_plain.iff", load, 800, 23, 80);
}

TEST(PsdMutation, ReaderSurvivesDamagedFiles) {
  const Loader load = [](const std::string& p, CImage& img) { return PsdParser().LoadPictureFromFile(p, img); };
  const Loader thumb = [](const std::string& p, CImage& img) { return PsdParser().GetThumbNail(p, img); };
  Mutate("psd/rgb_rle.psd", load, 1500, 31, 120);
  Mutate("psd/indexed.psd", load, 800, 32, 40);
  Mutate("psd/cmyk.psd", load, 800, 33, 60);
  Mutate("psd/thumb1036.psd", thumb, 800, 34, 90);
}
