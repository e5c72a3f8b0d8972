#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

#include "format_test_support.h"
#include "formats/dicom/dcm_parser.h"
#include "image/cimage.h"
#include "support/recording_message_box.h"

using namespace formats_test;

namespace {

// Damaged copies of a good file: cut short, bits flipped, 16- and 32-bit fields set to
// extreme values anywhere in the headers. Every one is refused or read whole, never
// with a crash, an overrun (the sanitizer build checks that) or a picture larger than
// the file could fill.
void Mutate(const std::string& fixture, int cases, uint32_t seed) {
  const Bytes good = ReadBytes(Fixture("dicom/" + fixture));
  ASSERT_GT(good.size(), 300u);
  std::mt19937 rnd(seed);
  const uint32_t extremes[] = {0, 1, 2, 13, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu, 0xFFFFFFFEu, 0xFFFF, 0x8000, 255};
  int loaded = 0;
  for (int n = 0; n < cases; ++n) {
    Bytes b = good;
    switch (rnd() % 4) {
      case 0: b.resize(132 + rnd() % (good.size() - 132)); break;
      case 1:
        for (uint32_t k = 1 + rnd() % 4; k > 0; --k) b[132 + rnd() % (b.size() - 132)] ^= uint8_t(1u << (rnd() % 8));
        break;
      case 2: {
        const size_t at = 132 + rnd() % (b.size() - 136);
        PutU32(b, at, extremes[rnd() % (sizeof extremes / sizeof extremes[0])]);
        break;
      }
      default: {
        const size_t at = 132 + rnd() % (b.size() - 134);
        PutU16(b, at, uint16_t(extremes[rnd() % (sizeof extremes / sizeof extremes[0])]));
      }
    }
    const std::string path = TempPath("mutant" + std::to_string(n) + ".dcm");
    WriteBytes(path, b);
    CImage img;
    if (DcmParser().LoadPictureFromFile(path, img)) {
      ++loaded;
      ASSERT_NE(img.Handle(), 0u) << "case " << n;
      ASSERT_LE(int64_t(img.Width()) * img.Height(), int64_t(b.size())) << "case " << n;
    }
    std::remove(path.c_str());
  }
  test::MessageBoxes().Clear();  // a flipped transfer syntax may read as a compressed one
  EXPECT_GT(loaded, 0) << "some mutants still load";
}

}  // namespace

TEST(DcmMutation, ReaderSurvivesDamagedFiles) {
  Mutate("grey16.dcm", 1500, 11);
  Mutate("rgb8_big.dcm", 1000, 12);
  Mutate("grey8_nested_undefined.dcm", 1500, 13);
  Mutate("grey16_implicit.dcm", 1000, 14);
}
