#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "format_test_support.h"
#include "metafile_builders.h"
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
  Bytes wmf = PlaceableBox(0x7FFF, 0x7FFF, 1);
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

// A picture is as large as its file can plausibly describe: a few records may not ask
// for a page of millions of pixels (2048 x 2048 and 256 pixels a byte of file).
TEST(MetafileMutation, PictureSizeFollowsTheContent) {
  const Bytes line = EmfRecord(54, {100, 100});  // a line to (100, 100)
  CImage img;
  // Under 200 bytes asking for 634000 x 200 pixels, and a little more than the allowance.
  const Bytes wide = MakeEmf(634000, 200, {EmfRecord(27, {0, 0}), line, EmfRecord(70, {0})});
  ASSERT_LT(wide.size(), 200u);
  EXPECT_FALSE(EmfParser().LoadPictureFromFile(WriteTemp(wide, "wide.emf"), img));
  EXPECT_FALSE(EmfParser().LoadPictureFromFile(WriteTemp(MakeEmf(2100, 2100, {line}), "over.emf"), img));
  ASSERT_TRUE(EmfParser().LoadPictureFromFile(WriteTemp(MakeEmf(2000, 2000, {line}), "under.emf"), img));
  EXPECT_EQ(img.Width(), 2000);
  EXPECT_EQ(img.Height(), 2000);
  // The allowance grows with the file: 16 KiB of records pay for 2700 x 2700.
  const std::vector<Bytes> many(16384 / line.size(), line);
  EXPECT_TRUE(EmfParser().LoadPictureFromFile(WriteTemp(MakeEmf(2700, 2700, many), "many.emf"), img));

  // Windows metafiles: a placeable box of 3000 x 3000 pixels, a plain window extent of
  // 6000 x 6000, a first bitmap record of 8000 x 8000, each in a few hundred bytes.
  EXPECT_FALSE(WmfParser().LoadPictureFromFile(WriteTemp(PlaceableBox(3000, 3000, 96), "box.wmf"), img));
  const Bytes window = MakePlainWmf({{0x020C, {6000, 6000}}, {0x0213, {10, 10}}});
  EXPECT_FALSE(WmfParser().LoadPictureFromFile(WriteTemp(window, "window.wmf"), img));
  Bytes bitmap = ReadBytes(Fixture("wmf/bitmap_plain.wmf"));
  PutU16(bitmap, 32, 8000);
  PutU16(bitmap, 34, 8000);
  EXPECT_FALSE(WmfParser().LoadPictureFromFile(WriteTemp(bitmap, "bitmap.wmf"), img));
  const Bytes small = MakePlainWmf({{0x020C, {1500, 1500}}, {0x0213, {10, 10}}});
  ASSERT_TRUE(WmfParser().LoadPictureFromFile(WriteTemp(small, "small.wmf"), img));
  EXPECT_EQ(img.Width(), 1500);
}

// Thousands of records that each paint the whole page: the drawing stops once the
// file has painted 2^27 pixels, and what it painted up to there stays.
TEST(MetafileMutation, DrawingWorkIsBounded) {
  std::vector<Bytes> records = {EmfRecord(39, {1, 0, 0x0000FF, 0}), EmfRecord(37, {1})};  // a red brush
  const Bytes page = EmfRecord(43, {0, 0, 2000, 2000});
  while (records.size() < 2600) records.push_back(page);
  records.push_back(EmfRecord(37, {0x80000004}));  // the black stock brush
  records.push_back(EmfRecord(43, {0, 0, 10, 10}));
  const Bytes file = MakeEmf(2000, 2000, records);
  ASSERT_LT(file.size(), 65536u);
  CImage img;
  ASSERT_TRUE(EmfParser().LoadPictureFromFile(WriteTemp(file, "pages.emf"), img));
  const Bytes rgba = ImageRgba(img);
  ExpectProbes(rgba, img, {{1000, 1000, 255, 0, 0, 255}, {5, 5, 255, 0, 0, 255}});
}
