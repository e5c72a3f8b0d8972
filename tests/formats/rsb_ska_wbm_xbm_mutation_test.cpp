#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <random>
#include <string>

#include "format_test_support.h"
#include "formats/rsb_parser.h"
#include "formats/ska_parser.h"
#include "formats/wbm_parser.h"
#include "formats/xbm_parser.h"
#include "image/cimage.h"

using namespace formats_test;

namespace {

using Loader = std::function<bool(const std::string&, CImage&)>;

// Damaged copies of a good file: cut short, bits flipped, header fields set to extreme
// values, and for text formats characters swapped for ones that mean something to
// the parser. Every one must be refused or loaded whole, never crash, hang or overrun
// (the sanitizer build checks the latter).
void Mutate(const std::string& fixture, const Loader& load, int cases, uint32_t seed, size_t headBytes,
            bool text = false) {
  const Bytes good = ReadBytes(Fixture(fixture));
  ASSERT_GT(good.size(), 8u);
  std::mt19937 rnd(seed);
  const std::string folder = TempPath("");
  const uint32_t extremes[] = {0, 1, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu, 0x10000, 0xFFFF, 0x7FFF, 0x8000, 255};
  const char meaningful[] = ",\r\n{}x0F9 #/*";
  int loaded = 0;
  for (int n = 0; n < cases; ++n) {
    Bytes b = good;
    switch (rnd() % (text ? 4 : 3)) {
      case 0: b.resize(rnd() % good.size()); break;
      case 1:
        for (uint32_t k = 1 + rnd() % 4; k > 0; --k) b[rnd() % b.size()] ^= uint8_t(1u << (rnd() % 8));
        break;
      case 2: {
        const size_t at = rnd() % std::min<size_t>(headBytes, b.size() - 4);
        PutU32(b, at, extremes[rnd() % (sizeof extremes / sizeof extremes[0])]);
        break;
      }
      default:
        for (uint32_t k = 1 + rnd() % 3; k > 0; --k)
          b[rnd() % b.size()] = uint8_t(meaningful[rnd() % (sizeof meaningful - 1)]);
    }
    const std::string path = folder + "mutant" + std::to_string(n);
    WriteBytes(path, b);
    CImage img;
    if (load(path, img)) {
      ++loaded;
      ASSERT_NE(img.Handle(), 0u) << "case " << n;
      ASSERT_GT(img.Width(), 0) << "case " << n;
      ASSERT_GT(img.Height(), 0) << "case " << n;
      // No picture larger than its file could fill: 16 pixels a byte at most (two
      // characters for a 16-bit text item).
      ASSERT_LE(int64_t(img.Width()) * img.Height(), int64_t(b.size()) * 16) << "case " << n;
    }
    std::remove(path.c_str());
  }
  EXPECT_GT(loaded, 0) << "some mutants still load";
}

}  // namespace

TEST(RsbMutation, ReaderSurvivesDamagedFiles) {
  const Loader load = [](const std::string& p, CImage& img) { return RsbParser().LoadPictureFromFile(p, img); };
  Mutate("rsb/w19.rsb", load, 1500, 41, 32);
  Mutate("rsb/w3.rsb", load, 600, 42, 32);
}

TEST(SkaMutation, ReaderSurvivesDamagedFiles) {
  const Loader load = [](const std::string& p, CImage& img) { return SkaParser().LoadPictureFromFile(p, img); };
  Mutate("ska/pal5.ska", load, 1500, 43, 12);
  Mutate("ska/grey19.ska", load, 600, 44, 12);
}

TEST(WbmMutation, ReaderSurvivesDamagedFiles) {
  const Loader load = [](const std::string& p, CImage& img) { return WbmParser().LoadPictureFromFile(p, img); };
  Mutate("wbmp/small_netpbm.wbmp", load, 1500, 45, 8);
  Mutate("wbmp/wide_netpbm.wbmp", load, 600, 46, 8);
}

TEST(XbmMutation, ReaderSurvivesDamagedFiles) {
  const Loader load = [](const std::string& p, CImage& img) { return XbmParser().LoadPictureFromFile(p, img); };
  Mutate("xbm/small_x11.xbm", load, 1500, 47, 60, true);
  Mutate("xbm/small_x10.xbm", load, 1000, 48, 60, true);
  Mutate("xbm/hand.xbm", load, 600, 49, 60, true);
}
