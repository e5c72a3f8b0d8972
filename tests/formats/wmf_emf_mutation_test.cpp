#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "format_test_support.h"
#include "formats/emf_parser.h"
#include "formats/wmf_parser.h"
#include "image/cimage.h"

using namespace formats_test;

namespace {

// Damaged copies of a metafile: flipped bytes and extreme values in the records
// (the headers stay, so the pictures keep their small size), cut-off files.
Bytes Mutate(const Bytes& good, size_t protect, std::mt19937& rng) {
  Bytes b = good;
  const size_t n = b.size();
  auto pos = [&](size_t width) { return protect + rng() % (n - protect - width + 1); };
  switch (rng() % 4) {
    case 0:
      for (int k = 1 + int(rng() % 8); k > 0; --k) b[pos(1)] ^= uint8_t(1u << (rng() % 8));
      break;
    case 1: {
      static const uint32_t extremes[] = {0, 1, 3, 0x7FFF, 0x8000, 0xFFFF, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu};
      const uint32_t v = extremes[rng() % 9];
      if (rng() % 2) PutU16(b, pos(2) & ~size_t(1), uint16_t(v));
      else PutU32(b, pos(4) & ~size_t(1), v);
      break;
    }
    case 2: b.resize(protect + rng() % (n - protect)); break;
    default:
      for (int k = 0; k < 64; ++k) b[pos(1)] = uint8_t(rng());
      break;
  }
  return b;
}

template <class Parser>
void RunMutations(const std::vector<std::string>& sources, size_t protect, uint32_t seed, int cases) {
  std::mt19937 rng(seed);
  std::vector<Bytes> files;
  for (const std::string& s : sources) files.push_back(ReadBytes(s));
  const std::string path = TempPath("mutated.bin");
  for (int i = 0; i < cases; ++i) {
    const Bytes& good = files[size_t(i) % files.size()];
    WriteBytes(path, Mutate(good, protect, rng));
    CImage img;
    if (Parser().LoadPictureFromFile(path, img)) {
      ASSERT_GT(img.Width(), 0);
      ASSERT_NE(img.Pointer(), nullptr);
    }
  }
}

}  // namespace

TEST(WmfMutation, DamagedRecordsNeverCrash) {
  CImage src;
  ASSERT_TRUE(src.CreateNewImage(9, 4, 24, 0));
  const std::string written = TempPath("written.wmf");
  ASSERT_TRUE(WmfParser().SavePictureToFile(written, src));
  // The placeable fixtures keep their first 40 bytes, the plain ones 18 as well (the
  // size a plain file is drawn at may then come from its damaged records).
  RunMutations<WmfParser>({Fixture("wmf/line_placeable.wmf"), Fixture("wmf/shapes_placeable.wmf"),
                           Fixture("wmf/text_placeable.wmf")},
                          40, 11, 900);
  RunMutations<WmfParser>({Fixture("wmf/bitmap_plain.wmf"), Fixture("wmf/window_plain.wmf"), written}, 18, 12, 600);
}

TEST(EmfMutation, DamagedRecordsNeverCrash) {
  CImage src;
  ASSERT_TRUE(src.CreateNewImage(9, 4, 24, 0));
  const std::string written = TempPath("written.emf");
  ASSERT_TRUE(EmfParser().SavePictureToFile(written, src));
  RunMutations<EmfParser>({Fixture("emf/line.emf"), Fixture("emf/shapes.emf"), Fixture("emf/text.emf"), written}, 108,
                          13, 1200);
}

TEST(MetafileMutation, HugeSizesAreRefused) {
  CImage img;
  // A placeable box of 32767 units at one unit an inch, and a frame of 2^31 - 1.
  Bytes wmf = ReadBytes(Fixture("wmf/line_placeable.wmf"));
  PutU16(wmf, 10, 0x7FFF);
  PutU16(wmf, 12, 0x7FFF);
  PutU16(wmf, 14, 1);
  uint16_t sum = 0;
  for (int i = 0; i < 10; ++i) sum ^= U16At(wmf, 2 * i);
  PutU16(wmf, 20, sum);
  const std::string w = TempPath("huge.wmf");
  WriteBytes(w, wmf);
  EXPECT_FALSE(WmfParser().LoadPictureFromFile(w, img));
  // A plain file whose first bitmap record claims 65535 x 65535.
  Bytes plain = ReadBytes(Fixture("wmf/bitmap_plain.wmf"));
  PutU16(plain, 32, 0xFFFF);
  PutU16(plain, 34, 0xFFFF);
  WriteBytes(w, plain);
  EXPECT_FALSE(WmfParser().LoadPictureFromFile(w, img));

  Bytes emf = ReadBytes(Fixture("emf/line.emf"));
  PutU32(emf, 32, 0x7FFFFFFF);
  PutU32(emf, 36, 0x7FFFFFFF);
  const std::string e = TempPath("huge.emf");
  WriteBytes(e, emf);
  EXPECT_FALSE(EmfParser().LoadPictureFromFile(e, img));
  // A handle count of 65535 and records naming handles past it are harmless.
  emf = ReadBytes(Fixture("emf/shapes.emf"));
  PutU16(emf, 56, 0xFFFF);
  WriteBytes(e, emf);
  EXPECT_TRUE(EmfParser().LoadPictureFromFile(e, img));
}
